#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/vcl/controls.h"

class TCustomForm;

// Buttons of a message dialog, as a bit set: mbYes | mbNo.
using TMsgDlgButtons = unsigned;
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

namespace vcl {

// The modal result a button gives (mbYes gives mrYes ...).
int ModalResultOfButton(TMsgDlgBtn button);
// "OK", "Yes" ... for printing and for error texts.
std::string ButtonName(TMsgDlgBtn button);
std::string ButtonsText(TMsgDlgButtons buttons);
std::string KindName(TMsgDlgType kind);  // "warning", "error", "information", "confirmation", "custom"

struct MessageRequest {
    TMsgDlgType kind = mtCustom;
    std::string text;
    std::string caption;
    TMsgDlgButtons buttons = mbOK;
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filter;       // "Planilha|*.xlsx|Todos|*.*"
    std::string default_ext;  // without the dot
    std::string initial_dir;
    std::string file_name;    // proposed name
};

struct PrintDialogRequest {
    int copies = 1;
    bool page_numbers = false;  // the page range may be chosen
    int from_page = 0, to_page = 0, min_page = 0, max_page = 0;
    bool selected_pages = false;  // out: the user chose a page range
};

// A failure of the one who answers (a script that ran out, an answer that does not fit). It is not part
// of the runtime's exception family, so no application exception handler swallows it.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One act of the user inside a modal form, as data, so the form layer of the library that owns the form
// carries it out (a presenter may live in another shared library, whose copy of this layer must not
// touch the form). Verbs: "click", "dblclick", "focus", "type" (name, text), "key" (key, shift),
// "select" (name, item), "row" (name, row), "title" (name, column), "close", and "custom" (run act).
struct UserAct {
    std::string verb;
    std::string name;
    std::string text;
    int row = 0;
    WORD key = 0;
    TShiftState shift = 0;
    std::function<void(TCustomForm&)> custom;
    // A step the user may get wrong at a terminal: a refusal is reported through ActRefused and the
    // form waits for the next act, instead of ending the session.
    bool tolerant = false;
};

// Everything the user sees or answers goes through here: message and input boxes, forms shown (and the
// user's acts inside a modal one), file, print and printer set-up dialogs, the cursor, the clipboard,
// the beep. The scripted user of the tests, the host's console presenter and a desktop presenter
// implement it.
class Presenter {
public:
    virtual ~Presenter() = default;

    // Returns the modal result of the chosen button, which must be one of the request's buttons.
    virtual int MessageBox(const MessageRequest& request) = 0;
    // The typed value, or nothing when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& default_value) = 0;

    virtual void FormShown(TCustomForm& form, bool modal) = 0;
    virtual void FormHidden(TCustomForm& form) = 0;
    // The next act of the user inside the modal form (type, press a key, click, choose a row, close).
    // Raises ScriptFailure naming the form when there is nothing left to do, instead of waiting for ever.
    virtual UserAct ModalStep(TCustomForm& form) = 0;
    // A tolerant act could not be taken (no such control, a disabled one ...).
    virtual void ActRefused(TCustomForm& form, const std::string& why);

    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
    virtual bool PrintDialog(PrintDialogRequest& request) = 0;
    // Printer set-up for the printer of that name: true when confirmed.
    virtual bool PrinterSetup(const std::string& printer_name) = 0;

    virtual void CursorChanged(TCursor cursor) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void Beep() = 0;
};

// The presenter of this library; without one installed every question fails with ScriptFailure.
Presenter& CurrentPresenter();
// Installs a presenter (nullptr restores the refusing default); returns the previous one.
Presenter* SetPresenter(Presenter* presenter);

// Installs a presenter for a scope.
class PresenterScope {
public:
    explicit PresenterScope(Presenter& p) : FPrevious(SetPresenter(&p)) {}
    ~PresenterScope() { SetPresenter(FPrevious); }
    PresenterScope(const PresenterScope&) = delete;
    PresenterScope& operator=(const PresenterScope&) = delete;

private:
    Presenter* FPrevious;
};

}  // namespace vcl
