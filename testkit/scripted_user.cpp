#include "testkit/scripted_user.h"

#include <cstdint>

#include "platform/vcl/form_view.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/user_actions.h"

namespace testkit {

namespace {

const char* StepWhat(int kind) {
    switch (kind) {
        case 0:
            return "an answer to a message box";
        case 1:
            return "an answer to an input box";
        case 2:
            return "a file chosen in a file dialog";
        case 3:
            return "an answer to a print dialog";
        case 4:
            return "an answer to a printer set-up";
        default:
            return "an act inside a form";
    }
}

TMsgDlgBtn ButtonOfResult(int modal_result) {
    switch (modal_result) {
        case mrYes:
            return mbYes;
        case mrNo:
            return mbNo;
        case mrOk:
            return mbOK;
        case mrCancel:
            return mbCancel;
        case mrAbort:
            return mbAbort;
        case mrRetry:
            return mbRetry;
        case mrIgnore:
            return mbIgnore;
        case mrAll:
            return mbAll;
        case mrNoToAll:
            return mbNoToAll;
        case mrYesToAll:
            return mbYesToAll;
        default:
            return mbHelp;
    }
}

}  // namespace

ScriptedUser::ScriptedUser() {
    FPrevious = vcl::SetPresenter(this);
}

ScriptedUser::~ScriptedUser() {
    vcl::SetPresenter(FPrevious);
}

ScriptedUser& ScriptedUser::Push(Step step) {
    FSteps.push_back(std::move(step));
    return *this;
}

ScriptedUser& ScriptedUser::Answer(int modal_result) {
    return Push(
        {Kind::Answer, "answer " + vcl::ButtonName(ButtonOfResult(modal_result)), modal_result, {}, true, {}, {}, {}});
}

ScriptedUser& ScriptedUser::Input(std::string text) {
    std::string d = "type \"" + text + "\" into an input box";
    return Push({Kind::Input, d, 0, std::move(text), true, {}, {}, {}});
}

ScriptedUser& ScriptedUser::CancelInput() {
    return Push({Kind::Input, "cancel an input box", 0, std::nullopt, false, {}, {}, {}});
}

ScriptedUser& ScriptedUser::ChooseFile(std::string path) {
    std::string d = "choose the file " + path;
    return Push({Kind::File, d, 0, std::move(path), true, {}, {}, {}});
}

ScriptedUser& ScriptedUser::CancelFile() {
    return Push({Kind::File, "cancel a file dialog", 0, std::nullopt, false, {}, {}, {}});
}

ScriptedUser& ScriptedUser::ConfirmPrint(bool confirm) {
    return Push(
        {Kind::Print, confirm ? "confirm a print dialog" : "cancel a print dialog", 0, {}, confirm, {}, {}, {}});
}

ScriptedUser& ScriptedUser::ConfirmPrinterSetup(bool confirm) {
    return Push({Kind::PrinterSetup,
                 confirm ? "confirm a printer set-up" : "cancel a printer set-up",
                 0,
                 {},
                 confirm,
                 {},
                 {},
                 {}});
}

ScriptedUser& ScriptedUser::In(std::string form_name) {
    FNextForm = std::move(form_name);
    return *this;
}

ScriptedUser& ScriptedUser::PushAct(std::string description, hostapi::UserAct act) {
    Step s{Kind::Act, std::move(description), 0, {}, true, FNextForm, std::move(act), {}};
    if (!s.form.empty()) s.description += " in " + s.form;
    return Push(std::move(s));
}

namespace {

hostapi::UserAct Act(hostapi::ActKind kind, std::string control = {}, std::string text = {}) {
    hostapi::UserAct act;
    act.kind = kind;
    act.control = std::move(control);
    act.text = std::move(text);
    return act;
}

}  // namespace

ScriptedUser& ScriptedUser::Type(std::string control, std::string text) {
    std::string d = "type \"" + text + "\" into " + control;
    return PushAct(d, Act(hostapi::ActKind::Type, std::move(control), std::move(text)));
}

ScriptedUser& ScriptedUser::Key(WORD key, TShiftState shift) {
    std::string name = ShortCutToText(ShortCut(key, shift));
    if (name.empty()) name = "key " + std::to_string(key);
    hostapi::UserAct act = Act(hostapi::ActKind::Key);
    act.key = key;
    act.shift = shift;
    return PushAct("press " + name, std::move(act));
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
    return PushAct("click " + name, Act(hostapi::ActKind::Click, name));
}

ScriptedUser& ScriptedUser::DblClick(std::string name) {
    return PushAct("double-click " + name, Act(hostapi::ActKind::DoubleClick, name));
}

ScriptedUser& ScriptedUser::MouseEnter(std::string name) {
    return PushAct("move the pointer over " + name, Act(hostapi::ActKind::MouseEnter, name));
}

ScriptedUser& ScriptedUser::MouseLeave(std::string name) {
    return PushAct("move the pointer off " + name, Act(hostapi::ActKind::MouseLeave, name));
}

ScriptedUser& ScriptedUser::Focus(std::string name) {
    return PushAct("focus " + name, Act(hostapi::ActKind::Focus, name));
}

ScriptedUser& ScriptedUser::Select(std::string control, std::string item) {
    std::string d = "choose \"" + item + "\" in " + control;
    return PushAct(d, Act(hostapi::ActKind::ChooseItem, std::move(control), std::move(item)));
}

ScriptedUser& ScriptedUser::ChooseRow(std::string grid, int row) {
    std::string d = "choose row " + std::to_string(row) + " of " + grid;
    hostapi::UserAct act = Act(hostapi::ActKind::ChooseRow, std::move(grid));
    act.row = row;
    return PushAct(d, std::move(act));
}

ScriptedUser& ScriptedUser::ChooseRows(std::string grid, std::string rows) {
    std::string d = "choose rows " + rows + " of " + grid;
    return PushAct(d, Act(hostapi::ActKind::ChooseRows, std::move(grid), std::move(rows)));
}

ScriptedUser& ScriptedUser::ClickTitle(std::string grid, std::string column) {
    std::string d = "click the title " + column + " of " + grid;
    return PushAct(d, Act(hostapi::ActKind::TitleClick, std::move(grid), std::move(column)));
}

ScriptedUser& ScriptedUser::ChoosePage(std::string pages, std::string page) {
    std::string d = "choose the page " + page + " of " + pages;
    return PushAct(d, Act(hostapi::ActKind::Page, std::move(pages), std::move(page)));
}

namespace {

hostapi::UserAct CellAct(hostapi::ActKind kind, std::string grid, int row, std::string column, std::string text = {}) {
    hostapi::UserAct act = Act(kind, std::move(grid), std::move(text));
    act.row = row;
    act.column = std::move(column);
    return act;
}

std::string CellText(const std::string& grid, int row, const std::string& column) {
    return "the cell " + column + " of row " + std::to_string(row) + " of " + grid;
}

}  // namespace

ScriptedUser& ScriptedUser::ClickCell(std::string grid, int row, std::string column) {
    std::string d = "click " + CellText(grid, row, column);
    return PushAct(d, CellAct(hostapi::ActKind::ClickCell, std::move(grid), row, std::move(column)));
}

ScriptedUser& ScriptedUser::EditCell(std::string grid, int row, std::string column, std::string text) {
    std::string d = "type \"" + text + "\" into " + CellText(grid, row, column);
    return PushAct(d, CellAct(hostapi::ActKind::EditCell, std::move(grid), row, std::move(column), std::move(text)));
}

ScriptedUser& ScriptedUser::CellButton(std::string grid, int row, std::string column) {
    std::string d = "press the button of " + CellText(grid, row, column);
    return PushAct(d, CellAct(hostapi::ActKind::CellButton, std::move(grid), row, std::move(column)));
}

ScriptedUser& ScriptedUser::Close() {
    return PushAct("close the form", Act(hostapi::ActKind::Close));
}

ScriptedUser& ScriptedUser::Scroll(std::string control, int vert_position, int horz_position) {
    std::string d = "scroll " + control + " to " + std::to_string(vert_position) + ", " + std::to_string(horz_position);
    hostapi::UserAct act = Act(hostapi::ActKind::Scroll, std::move(control));
    act.vert_position = vert_position;
    act.horz_position = horz_position;
    return PushAct(d, std::move(act));
}

ScriptedUser& ScriptedUser::Resize(std::string control, int client_width, int client_height) {
    std::string d = "give " + control + " " + std::to_string(client_width) + "x" + std::to_string(client_height);
    hostapi::UserAct act = Act(hostapi::ActKind::Resize, std::move(control));
    act.client_width = client_width;
    act.client_height = client_height;
    return PushAct(d, std::move(act));
}

ScriptedUser& ScriptedUser::Do(std::string description, std::function<void(TCustomForm&)> act) {
    PushAct(std::move(description), Act(hostapi::ActKind::None));
    FSteps.back().custom = std::move(act);
    return *this;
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

void ScriptedUser::CheckForm(const Step& step, const std::string& form_name) const {
    if (!step.form.empty() && step.form != form_name)
        throw vcl::ScriptFailure("the step \"" + step.description + "\" is meant for " + step.form + ", but " +
                                 form_name + " is the form in front");
}

int ScriptedUser::MessageBox(const hostapi::MessageRequest& request) {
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

void ScriptedUser::FormShown(const hostapi::FormView& view) {
    Forms.push_back({view.name, view.class_name, view.caption, view.modal});
    Views[view.name] = view;
}

void ScriptedUser::FormChanged(const hostapi::FormView& view) {
    ++ViewChanges;
    Views[view.name] = view;
}

void ScriptedUser::FormHidden(const hostapi::FormView&) {}

const hostapi::FormView& ScriptedUser::View(const std::string& form) const {
    auto it = Views.find(form);
    if (it == Views.end()) throw vcl::ScriptFailure("the form " + form + " was never shown");
    return it->second;
}

namespace {

// The form of that handle among this process's own, for a step that reaches into it.
TCustomForm& OwnForm(const hostapi::FormView& view, const std::string& step) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f->Handle() == view.handle) return *f;
    }
    throw vcl::ScriptFailure("the step \"" + step + "\" reaches into " + view.name +
                             ", which is not a form of the test's own process");
}

}  // namespace

hostapi::UserAct ScriptedUser::ModalStep(const hostapi::FormView& view) {
    std::string what = "the modal form " + view.name + " (\"" + view.caption + "\")";
    Step s = Take(Kind::Act, what);
    CheckForm(s, view.name);
    if (s.custom) {
        // Exceptions of the form's handlers reach the modal loop, as any act's do.
        s.custom(OwnForm(view, s.description));
        return {};
    }
    return s.act;
}

void ScriptedUser::ActRefused(const hostapi::FormView&, const std::string& why) {
    throw vcl::ScriptFailure(why);
}

void ScriptedUser::ActOn(TCustomForm& form) {
    vcl::Ref<TCustomForm> alive(&form);
    const std::string name = form.Name();
    while (!FSteps.empty() && FSteps.front().kind == Kind::Act) {
        Step s = std::move(FSteps.front());
        FSteps.pop_front();
        CheckForm(s, name);
        // The host hands a form shown not modal the user's acts by its handle; an act for a form that has
        // gone, or is not shown so, could not be taken.
        if (!alive || !alive->Visible() || alive->Modal())
            throw vcl::ScriptFailure("the step \"" + s.description + "\" is meant for " + name +
                                     ", which is not shown not modal");
        if (!s.custom) {
            vcl::PerformShownFormAct(alive->Handle(), s.act);
            continue;
        }
        try {
            s.custom(*alive);
        } catch (const vcl::ScriptFailure&) {
            throw;
        } catch (...) {
            Application->HandleException(alive ? static_cast<TObject*>(alive.get()) : nullptr);
        }
        vcl::SendChangedViews();
    }
}

std::optional<std::string> ScriptedUser::FileDialog(const hostapi::FileDialogRequest& request) {
    FileDialogs.push_back(request);
    Step s = Take(Kind::File, std::string(request.save ? "a save" : "an open") + " dialog");
    return s.text;
}

bool ScriptedUser::PrintDialog(hostapi::PrintDialogRequest&) {
    Step s = Take(Kind::Print, "a print dialog");
    return s.confirm;
}

bool ScriptedUser::PrinterSetup(const std::string& printer_name) {
    PrinterSetups.push_back(printer_name);
    Step s = Take(Kind::PrinterSetup, "the printer set-up of " + printer_name);
    return s.confirm;
}

void ScriptedUser::CursorChanged(int cursor) {
    Cursors.push_back(cursor);
}

void ScriptedUser::SetClipboardText(const std::string& text) {
    Clipboard = text;
}

std::string ScriptedUser::ClipboardText() {
    return Clipboard;
}

void ScriptedUser::OpenWithProgram(const std::string& path) {
    OpenedFiles.push_back(path);
}

void ScriptedUser::Beep() {
    ++Beeps;
}

}  // namespace testkit
