#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostapi/presenter.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/presenter.h"

namespace testkit {

// A form as it was shown.
struct ShownForm {
    std::string name;
    std::string class_name;
    std::string caption;
    bool modal = false;
};

// A message box as it was shown, with the answer given.
struct ShownMessage {
    TMsgDlgType kind = mtCustom;
    std::string text;
    std::string caption;
    TMsgDlgButtons buttons = 0;
    int answer = 0;
};

// The scripted user: installed as the presenter while it lives. The script is one queue of steps taken
// in order: answers to message and input boxes and common dialogs, and acts inside the form that is
// modal when they come up. It sees forms only as their views and hands its acts back as data, as the
// host's presenter does, so a test runs the path the host runs; only Do reaches into the form itself,
// which must then be one of this process's own. A step that does not fit what is on screen, or a script
// that runs out while a form is modal or a question is asked, fails at once with vcl::ScriptFailure
// naming the form or the question, so a test never hangs.
//
//   testkit::ScriptedUser user;
//   user.In("F_Filtro").Type("Edit1", "abc").Key(VK_RETURN).Click("B_OK");
//   user.Answer(mrYes);
//   form->ShowModal();
//   EXPECT_TRUE(user.Finished());
class ScriptedUser : public vcl::Presenter {
public:
    ScriptedUser();
    ~ScriptedUser() override;
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // Answers the next message box with the button of that modal result (mrYes, mrOk ...).
    ScriptedUser& Answer(int modal_result);
    ScriptedUser& Input(std::string text);
    ScriptedUser& CancelInput();
    ScriptedUser& ChooseFile(std::string path);
    ScriptedUser& CancelFile();
    ScriptedUser& ConfirmPrint(bool confirm = true);
    ScriptedUser& ConfirmPrinterSetup(bool confirm = true);

    // The acts that follow are meant for the form of that name (checked when they run).
    ScriptedUser& In(std::string form_name);
    ScriptedUser& Type(std::string control, std::string text);
    ScriptedUser& Key(WORD key, TShiftState shift = 0);
    // A key by its shortcut text: "Enter", "Esc", "Ctrl+S", "Alt+F4", "F3".
    ScriptedUser& Key(const std::string& shortcut_text);
    ScriptedUser& Click(std::string name);
    ScriptedUser& DblClick(std::string name);
    // The pointer comes over a control, or leaves it, as the console's `mouseenter` and `mouseleave`.
    ScriptedUser& MouseEnter(std::string name);
    ScriptedUser& MouseLeave(std::string name);
    ScriptedUser& Focus(std::string name);
    ScriptedUser& Select(std::string control, std::string item);
    ScriptedUser& ChooseRow(std::string grid, int row);
    // Several rows at once, written "N,M,..." (from 0), as the console's `rows GRID N,M,...`.
    ScriptedUser& ChooseRows(std::string grid, std::string rows);
    // A column title (by field name or caption) of a grid or grid view.
    ScriptedUser& ClickTitle(std::string grid, std::string column);
    // A page of a page control, by caption or name.
    ScriptedUser& ChoosePage(std::string pages, std::string page);
    // A grid's cell (row from 0, the column by field name or caption) clicked, typed into and left, or its
    // button pressed, as the console's `cellclick`, `cell` and `cellbutton`.
    ScriptedUser& ClickCell(std::string grid, int row, std::string column);
    ScriptedUser& EditCell(std::string grid, int row, std::string column, std::string text);
    ScriptedUser& CellButton(std::string grid, int row, std::string column);
    ScriptedUser& Close();
    // A scrolling control's bars moved to those positions, as the console's `scroll NAME V H`.
    ScriptedUser& Scroll(std::string control, int vert_position, int horz_position);
    // The client area given to a scrolling control, as the console's `resize NAME W H`.
    ScriptedUser& Resize(std::string control, int client_width, int client_height);
    // Anything else a person could do inside the form.
    ScriptedUser& Do(std::string description, std::function<void(TCustomForm&)> act);

    // Runs the queued acts on a form shown not modal (up to the first step that is not an act, or the
    // end) through the host's path, by the form's handle (vcl::PerformShownFormAct): exceptions of the
    // form's handlers go to the application's handler, as from the message loop. An act left for the form
    // once it is closed, or for one not shown so, fails with ScriptFailure.
    void ActOn(TCustomForm& form);

    bool Finished() const { return FSteps.empty(); }
    size_t Remaining() const { return FSteps.size(); }
    // The steps not taken, described, for a failing expectation.
    std::string Pending() const;

    // What was shown.
    std::vector<ShownForm> Forms;
    std::vector<ShownMessage> Messages;
    std::vector<std::string> MessageTexts() const;
    std::vector<TCursor> Cursors;
    std::vector<std::string> InputCaptions;
    std::vector<vcl::FileDialogRequest> FileDialogs;
    std::vector<std::string> PrinterSetups;
    std::string Clipboard;
    int Beeps = 0;
    // The files handed to the program of their type, by their paths (nothing is started).
    std::vector<std::string> OpenedFiles;
    // The last view of each form, by name, as the presenter last heard of it.
    std::map<std::string, hostapi::FormView> Views;
    // How many times a shown form's view was sent again because it changed.
    int ViewChanges = 0;
    // The last view of that form; fails the test's script when it was never shown.
    const hostapi::FormView& View(const std::string& form) const;

    // hostapi::Presenter
    int MessageBox(const hostapi::MessageRequest& request) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& default_value) override;
    void FormShown(const hostapi::FormView& view) override;
    void FormChanged(const hostapi::FormView& view) override;
    void FormHidden(const hostapi::FormView& view) override;
    hostapi::UserAct ModalStep(const hostapi::FormView& view) override;
    void ActRefused(const hostapi::FormView& view, const std::string& why) override;
    std::optional<std::string> FileDialog(const hostapi::FileDialogRequest& request) override;
    bool PrintDialog(hostapi::PrintDialogRequest& request) override;
    bool PrinterSetup(const std::string& printer_name) override;
    void OpenWithProgram(const std::string& path) override;
    void CursorChanged(int cursor) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;
    void Beep() override;

private:
    enum class Kind { Answer, Input, File, Print, PrinterSetup, Act };
    struct Step {
        Kind kind;
        std::string description;
        int answer = 0;
        std::optional<std::string> text;
        bool confirm = true;
        std::string form;  // the form an act is meant for, empty for any
        hostapi::UserAct act;
        std::function<void(TCustomForm&)> custom;  // Do: reaches into the form itself
    };
    ScriptedUser& Push(Step step);
    ScriptedUser& PushAct(std::string description, hostapi::UserAct act);
    Step Take(Kind expected, const std::string& what);
    void CheckForm(const Step& step, const std::string& form_name) const;

    std::deque<Step> FSteps;
    std::string FNextForm;
    vcl::Presenter* FPrevious = nullptr;
};

}  // namespace testkit
