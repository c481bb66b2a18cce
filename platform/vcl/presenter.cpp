#include "platform/vcl/presenter.h"

#include "platform/vcl/forms.h"

static_assert(mrOk == hostapi::kResultOk && mrCancel == hostapi::kResultCancel && mrAbort == hostapi::kResultAbort &&
              mrRetry == hostapi::kResultRetry && mrIgnore == hostapi::kResultIgnore && mrYes == hostapi::kResultYes &&
              mrNo == hostapi::kResultNo && mrAll == hostapi::kResultAll && mrNoToAll == hostapi::kResultNoToAll &&
              mrYesToAll == hostapi::kResultYesToAll && mrNone == hostapi::kResultNone);
static_assert(ssShift == hostapi::kShift && ssAlt == hostapi::kAlt && ssCtrl == hostapi::kCtrl);

namespace vcl {

int ModalResultOfButton(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        case mbHelp:
            return mrNone;
    }
    return mrNone;
}

std::string ButtonName(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return "Yes";
        case mbNo:
            return "No";
        case mbOK:
            return "OK";
        case mbCancel:
            return "Cancel";
        case mbAbort:
            return "Abort";
        case mbRetry:
            return "Retry";
        case mbIgnore:
            return "Ignore";
        case mbAll:
            return "All";
        case mbNoToAll:
            return "NoToAll";
        case mbYesToAll:
            return "YesToAll";
        case mbHelp:
            return "Help";
    }
    return "?";
}

std::string ButtonsText(TMsgDlgButtons buttons) {
    std::string out;
    for (unsigned bit = 1; bit <= mbHelp; bit <<= 1) {
        if (!(buttons & bit)) continue;
        if (!out.empty()) out += ",";
        out += ButtonName(static_cast<TMsgDlgBtn>(bit));
    }
    return out;
}

std::string KindName(TMsgDlgType kind) {
    switch (kind) {
        case mtWarning:
            return "warning";
        case mtError:
            return "error";
        case mtInformation:
            return "information";
        case mtConfirmation:
            return "confirmation";
        case mtCustom:
            return "custom";
    }
    return "custom";
}

namespace {

// Without a presenter nobody can answer: every question fails loudly instead of being answered by guess.
class RefusingPresenter : public Presenter {
public:
    int MessageBox(const MessageRequest& r) override {
        throw ScriptFailure("no presenter to answer the " + KindName(r.kind) + " message \"" + r.text + "\"");
    }
    std::optional<std::string> InputBox(const std::string& caption, const std::string&, const std::string&) override {
        throw ScriptFailure("no presenter to answer the input box \"" + caption + "\"");
    }
    void FormShown(const hostapi::FormView&) override {}
    void FormChanged(const hostapi::FormView&) override {}
    void FormHidden(const hostapi::FormView&) override {}
    UserAct ModalStep(const hostapi::FormView& form) override {
        throw ScriptFailure("no presenter to act in the modal form " + form.name);
    }
    void ActRefused(const hostapi::FormView&, const std::string& why) override { throw ScriptFailure(why); }
    std::optional<std::string> FileDialog(const FileDialogRequest&) override {
        throw ScriptFailure("no presenter to answer a file dialog");
    }
    bool PrintDialog(PrintDialogRequest&) override { throw ScriptFailure("no presenter to answer a print dialog"); }
    bool PrinterSetup(const std::string& name) override {
        throw ScriptFailure("no presenter to answer the printer set-up of " + name);
    }
    void OpenWithProgram(const std::string& path) override { throw ScriptFailure("no presenter to open " + path); }
    void CursorChanged(int) override {}
    void SetClipboardText(const std::string& text) override { FClipboard = text; }
    std::string ClipboardText() override { return FClipboard; }
    void Beep() override {}

private:
    std::string FClipboard;
};

// Never destroyed: forms freed while the library unloads still report to it.
RefusingPresenter& Refusing() {
    static auto* p = new RefusingPresenter;
    return *p;
}

Presenter* g_presenter = nullptr;

}  // namespace

Presenter& CurrentPresenter() {
    return g_presenter ? *g_presenter : Refusing();
}

Presenter* SetPresenter(Presenter* presenter) {
    Presenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

}  // namespace vcl
