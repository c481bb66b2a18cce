#pragma once

#include <string>

#include "platform/rtl/component.h"
#include "platform/vcl/presenter.h"

// Message and input boxes and the common dialogs; all answered by the presenter.

// Shows the message with the kind's caption ("Warning", "Error", "Information", "Confirm"; the
// application's title for mtCustom) and returns the modal result of the chosen button.
int MessageDlg(const std::string& msg, TMsgDlgType kind, TMsgDlgButtons buttons, int help_context = 0);
// The same with an explicit caption.
int MessageDlgCaption(const std::string& msg, const std::string& caption, TMsgDlgType kind, TMsgDlgButtons buttons);
void ShowMessage(const std::string& msg);
// The typed text, or the default when cancelled.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& default_value);
// True when confirmed; value holds the default on entry and the typed text on return.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

enum TOpenOption { ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofNoChangeDir };

// Open and save dialogs: filter, default extension, proposed file name; Execute asks the presenter and
// keeps the chosen path in FileName.
class TOpenDialog : public TComponent {
    VCL_CLASS(TOpenDialog)
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
    std::string FileName;
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;
    std::string InitialDir;
    std::string Title;
    virtual bool Execute();

protected:
    virtual bool IsSave() const { return false; }
};

class TSaveDialog : public TOpenDialog {
    VCL_CLASS(TSaveDialog)
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
    bool IsSave() const override { return true; }
};

enum TPrintRange { prAllPages, prSelection, prPageNums };

class TPrintDialog : public TComponent {
    VCL_CLASS(TPrintDialog)
public:
    explicit TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}
    int Copies = 1;
    int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
    bool AllowPageNums = false;
    TPrintRange PrintRange = prAllPages;
    bool Execute();
};

// Printer set-up of a printer chosen by name.
class TPrinterSetupDialog : public TComponent {
    VCL_CLASS(TPrinterSetupDialog)
public:
    explicit TPrinterSetupDialog(TComponent* AOwner) : TComponent(AOwner) {}
    std::string PrinterName;
    bool Execute();
};
