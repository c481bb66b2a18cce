#include "testkit/scripted_user.h"

#include "platform/vcl/menus.h"
#include "platform/vcl/user_actions.h"

namespace testkit {

namespace {

const char* StepWhat(int kind) {
    switch (kind) {
        case 0: return "an answer to a message box";
        case 1: return "an answer to an input box";
        case 2: return "a file chosen in a file dialog";
        case 3: return "an answer to a print dialog";
        case 4: return "an answer to a printer set-up";
        default: return "an act inside a form";
    }
}

TMsgDlgBtn ButtonOfResult(int modal_result) {
    switch (modal_result) {
        case mrYes: return mbYes;
        case mrNo: return mbNo;
        case mrOk: return mbOK;
        case mrCancel: return mbCancel;
        case mrAbort: return mbAbort;
        case mrRetry: return mbRetry;
        case mrIgnore: return mbIgnore;
        case mrAll: return mbAll;
        case mrNoToAll: return mbNoToAll;
        case mrYesToAll: return mbYesToAll;
        default: return mbHelp;
    }
}

}  // namespace

ScriptedUser::ScriptedUser() { FPrevious = vcl::SetPresenter(this); }

ScriptedUser::~ScriptedUser() { vcl::SetPresenter(FPrevious); }

ScriptedUser& ScriptedUser::Push(Step step) {
    FSteps.push_back(std::move(step));
    return *this;
}

ScriptedUser& ScriptedUser::Answer(int modal_result) {
    return Push({Kind::Answer, "answer " + vcl::ButtonName(ButtonOfResult(modal_result)), modal_result, {}, true, {}, {}});
}

ScriptedUser& ScriptedUser::Input(std::string text) {
    std::string d = "type \"" + text + "\" into an input box";
    return Push({Kind::Input, d, 0, std::move(text), true, {}, {}});
}

ScriptedUser& ScriptedUser::CancelInput() { return Push({Kind::Input, "cancel an input box", 0, std::nullopt, false, {}, {}}); }

ScriptedUser& ScriptedUser::ChooseFile(std::string path) {
    std::string d = "choose the file " + path;
    return Push({Kind::File, d, 0, std::move(path), true, {}, {}});
}

ScriptedUser& ScriptedUser::CancelFile() { return Push({Kind::File, "cancel a file dialog", 0, std::nullopt, false, {}, {}}); }

ScriptedUser& ScriptedUser::ConfirmPrint(bool confirm) {
    return Push({Kind::Print, confirm ? "confirm a print dialog" : "cancel a print dialog", 0, {}, confirm, {}, {}});
}

ScriptedUser& ScriptedUser::ConfirmPrinterSetup(bool confirm) {
    return Push({Kind::PrinterSetup, confirm ? "confirm a printer set-up" : "cancel a printer set-up", 0, {}, confirm,
                 {}, {}});
}

ScriptedUser& ScriptedUser::In(std::string form_name) {
    FNextForm = std::move(form_name);
    return *this;
}

ScriptedUser& ScriptedUser::PushAct(std::string description, std::function<void(TCustomForm&)> act) {
    Step s{Kind::Act, std::move(description), 0, {}, true, FNextForm, std::move(act)};
    if (!s.form.empty()) s.description += " in " + s.form;
    return Push(std::move(s));
}

ScriptedUser& ScriptedUser::Type(std::string control, std::string text) {
    std::string d = "type \"" + text + "\" into " + control;
    return PushAct(d, [control, text](TCustomForm& f) { vcl::UserType(f, control, text); });
}

ScriptedUser& ScriptedUser::Key(WORD key, TShiftState shift) {
    std::string name = ShortCutToText(ShortCut(key, shift));
    if (name.empty()) name = "key " + std::to_string(key);
    return PushAct("press " + name, [key, shift](TCustomForm& f) { vcl::UserKey(f, key, shift); });
}

ScriptedUser& ScriptedUser::Key(const std::string& shortcut_text) {
    TShortCut sc = TextToShortCut(shortcut_text);
    if (!sc) throw vcl::ScriptFailure("unknown key \"" + shortcut_text + "\" in the script");
    TShiftState shift = 0;
    if (sc & scShift) shift |= ssShift;
    if (sc & scCtrl) shift |= ssCtrl;
    if (sc & scAlt) shift |= ssAlt;
    return Key(static_cast<WORD>(sc & 0xFF), shift);
}

ScriptedUser& ScriptedUser::Click(std::string name) {
    return PushAct("click " + name, [name](TCustomForm& f) { vcl::UserClick(f, name); });
}

ScriptedUser& ScriptedUser::DblClick(std::string name) {
    return PushAct("double-click " + name, [name](TCustomForm& f) { vcl::UserDblClick(f, name); });
}

ScriptedUser& ScriptedUser::Focus(std::string name) {
    return PushAct("focus " + name, [name](TCustomForm& f) { vcl::UserFocus(f, name); });
}

ScriptedUser& ScriptedUser::Select(std::string control, std::string item) {
    std::string d = "choose \"" + item + "\" in " + control;
    return PushAct(d, [control, item](TCustomForm& f) { vcl::UserSelect(f, control, item); });
}

ScriptedUser& ScriptedUser::ChooseRow(std::string grid, int row) {
    std::string d = "choose row " + std::to_string(row) + " of " + grid;
    return PushAct(d, [grid, row](TCustomForm& f) { vcl::UserChooseRow(f, grid, row); });
}

ScriptedUser& ScriptedUser::ClickTitle(std::string grid, std::string column) {
    std::string d = "click the title " + column + " of " + grid;
    return PushAct(d, [grid, column](TCustomForm& f) { vcl::UserClickTitle(f, grid, column); });
}

ScriptedUser& ScriptedUser::Close() {
    return PushAct("close the form", [](TCustomForm& f) { vcl::UserClose(f); });
}

ScriptedUser& ScriptedUser::Do(std::string description, std::function<void(TCustomForm&)> act) {
    return PushAct(std::move(description), std::move(act));
}

std::string ScriptedUser::Pending() const {
    std::string out;
    for (const auto& s : FSteps) {
        if (!out.empty()) out += "; ";
        out += s.description;
    }
    return out;
}

std::vector<std::string> ScriptedUser::MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : Messages) out.push_back(m.text);
    return out;
}

ScriptedUser::Step ScriptedUser::Take(Kind expected, const std::string& what) {
    if (FSteps.empty()) throw vcl::ScriptFailure("the script ran out at " + what);
    if (FSteps.front().kind != expected)
        throw vcl::ScriptFailure(what + " needs " + StepWhat(static_cast<int>(expected)) +
                                 ", but the script's next step is: " + FSteps.front().description);
    Step s = std::move(FSteps.front());
    FSteps.pop_front();
    return s;
}

void ScriptedUser::RunAct(Step& step, TCustomForm& form) {
    if (!step.form.empty() && step.form != form.Name())
        throw vcl::ScriptFailure("the step \"" + step.description + "\" is meant for " + step.form + ", but " +
                                 form.Name() + " is the form in front");
    step.act(form);
}

int ScriptedUser::MessageBox(const vcl::MessageRequest& request) {
    std::string what = "the " + vcl::KindName(request.kind) + " message \"" + request.text + "\" [" +
                       vcl::ButtonsText(request.buttons) + "]";
    Messages.push_back({request.kind, request.text, request.caption, request.buttons, 0});
    Step s = Take(Kind::Answer, what);
    TMsgDlgBtn button = ButtonOfResult(s.answer);
    if (!(request.buttons & button))
        throw vcl::ScriptFailure("the script answers " + vcl::ButtonName(button) + " to " + what +
                                 ", which does not offer it");
    Messages.back().answer = s.answer;
    return s.answer;
}

std::optional<std::string> ScriptedUser::InputBox(const std::string& caption, const std::string& prompt,
                                                  const std::string&) {
    InputCaptions.push_back(caption);
    Step s = Take(Kind::Input, "the input box \"" + caption + "\" (" + prompt + ")");
    return s.text;
}

void ScriptedUser::FormShown(TCustomForm& form, bool modal) {
    Forms.push_back({form.Name(), form.ClassName(), form.Caption, modal});
}

void ScriptedUser::FormHidden(TCustomForm&) {}

vcl::UserAct ScriptedUser::ModalStep(TCustomForm& form) {
    std::string what = "the modal form " + form.Name() + " (\"" + form.Caption + "\")";
    Step s = Take(Kind::Act, what);
    if (!s.form.empty() && s.form != form.Name())
        throw vcl::ScriptFailure("the step \"" + s.description + "\" is meant for " + s.form + ", but " +
                                 form.Name() + " is the form in front");
    vcl::UserAct act;
    act.verb = "custom";
    act.custom = std::move(s.act);
    return act;
}

void ScriptedUser::ActOn(TCustomForm& form) {
    while (!FSteps.empty() && FSteps.front().kind == Kind::Act) {
        Step s = std::move(FSteps.front());
        FSteps.pop_front();
        try {
            RunAct(s, form);
        } catch (const vcl::ScriptFailure&) {
            throw;
        } catch (...) {
            Application->HandleException(&form);
        }
    }
}

std::optional<std::string> ScriptedUser::FileDialog(const vcl::FileDialogRequest& request) {
    FileDialogs.push_back(request);
    Step s = Take(Kind::File, std::string(request.save ? "a save" : "an open") + " dialog");
    return s.text;
}

bool ScriptedUser::PrintDialog(vcl::PrintDialogRequest&) {
    Step s = Take(Kind::Print, "a print dialog");
    return s.confirm;
}

bool ScriptedUser::PrinterSetup(const std::string& printer_name) {
    PrinterSetups.push_back(printer_name);
    Step s = Take(Kind::PrinterSetup, "the printer set-up of " + printer_name);
    return s.confirm;
}

void ScriptedUser::CursorChanged(TCursor cursor) { Cursors.push_back(cursor); }

void ScriptedUser::SetClipboardText(const std::string& text) { Clipboard = text; }

std::string ScriptedUser::ClipboardText() { return Clipboard; }

void ScriptedUser::Beep() { ++Beeps; }

}  // namespace testkit
