#pragma once

#include <iosfwd>
#include <string>

#include "platform/vcl/presenter.h"

namespace vcl {

// The presenter of the host's console: one line per form shown and per message box (kind and text), and
// answers read line by line from a script or from the terminal. Commands:
//   answer yes|no|ok|cancel|abort|retry|ignore     input TEXT | input-cancel
//   file PATH | file-cancel                         print ok|cancel      setup ok|cancel
//   click NAME   dblclick NAME   focus NAME   type NAME TEXT   key SHORTCUT (Enter, Esc, Ctrl+S ...)
//   select NAME ITEM   row NAME N   close
// The acts are handed back as data and carried out by the layer of the library that owns the form.
// Blank lines and lines starting with '#' are skipped. At the end of the input a question fails with
// ScriptFailure (the host reports it and stops) instead of waiting.
class ConsolePresenter : public Presenter {
public:
    ConsolePresenter(std::istream& in, std::ostream& out);

    int MessageBox(const MessageRequest& request) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& default_value) override;
    void FormShown(TCustomForm& form, bool modal) override;
    void FormHidden(TCustomForm& form) override;
    UserAct ModalStep(TCustomForm& form) override;
    void ActRefused(TCustomForm& form, const std::string& why) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    bool PrintDialog(PrintDialogRequest& request) override;
    bool PrinterSetup(const std::string& printer_name) override;
    void CursorChanged(TCursor cursor) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;
    void Beep() override;

private:
    // The next command line, split into its word and the rest; fails at the end of the input.
    std::pair<std::string, std::string> Next(const std::string& what);
    std::istream& FIn;
    std::ostream& FOut;
    std::string FClipboard;
};

}  // namespace vcl
