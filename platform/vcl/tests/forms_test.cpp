/*
 * Checks the behaviour of forms as a user and a program meet it: events, focus with its enter and
 * exit handlers, the modal loop, keys and shortcuts, editing, pages, message boxes, and creation
 * and destruction. Small forms built in code log what their handlers hear, and the tests compare
 * whole logs, so the order of calls is checked and an extra call fails. A scripted user plays
 * queued steps, either inside ShowModal or through ActOn. Application is shared by the tests, so
 * the fixture resets it after each of its own.
 */
#include "platform/vcl/forms.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// A small editor: two panels with an edit each, a memo, a speed button, a button, a pop-up menu.
class TF_Editor : public TForm {
    VCL_CLASS(TF_Editor)
public:
    explicit TF_Editor(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Editor");
        Caption = "Editor";
        Panel1 = Own<TPanel>("Panel1", this);
        Edit1 = Own<TEdit>("Edit1", Panel1);
        Panel2 = Own<TPanel>("Panel2", this);
        Edit2 = Own<TEdit>("Edit2", Panel2);
        Memo1 = Own<TMemo>("Memo1", this);
        B_Grava = Own<TSpeedButton>("B_Grava", this);
        B_OK = Own<TButton>("B_OK", this);
        PopupMenu1 = Own<TPopupMenu>("PopupMenu1");
        Sair1 = Own<TMenuItem>("Sair1", PopupMenu1);
        // Works without opening the menu, because the menu is set as the form's own below and its
        // shortcuts are tried when a key arrives.
        Sair1->ShortCut = TextToShortCut("Esc");
        Sair1->OnClick = [this](TObject*) { Close(); };
        PopupMenu = PopupMenu1;
        // The element type is spelled out because the pointers differ in type. B_Grava is left
        // out: a speed button does not take the focus, so it has no enter or exit to log.
        for (TWinControl* c : std::vector<TWinControl*>{Panel1, Edit1, Panel2, Edit2, Memo1, B_OK}) {
            c->OnEnter = [this](TObject* s) { Log.push_back("enter " + static_cast<TComponent*>(s)->Name()); };
            c->OnExit = [this](TObject* s) { Log.push_back("exit " + static_cast<TComponent*>(s)->Name()); };
        }
    }
    TPanel* Panel1 = nullptr;
    TEdit* Edit1 = nullptr;
    TPanel* Panel2 = nullptr;
    TEdit* Edit2 = nullptr;
    TMemo* Memo1 = nullptr;
    TSpeedButton* B_Grava = nullptr;
    TButton* B_OK = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Sair1 = nullptr;
    std::vector<std::string> Log;
};

// Google Test calls TearDown before it destroys the fixture, so the scripted user still exists
// while the reset frees the forms Application owns.
struct FormsTest : ::testing::Test {
    testkit::ScriptedUser user;
    void TearDown() override { vcl::ResetApplication(); }
};

TEST_F(FormsTest, HandlersAreValuesReadSavedClearedAndRestored) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    int shows = 0;
    f->OnShow = [&](TObject*) { ++shows; };
    TNotifyEvent saved = f->OnShow;
    f->OnShow = nullptr;
    f->Show();
    f->Hide();
    EXPECT_EQ(shows, 0);
    f->OnShow = saved;
    f->Show();
    EXPECT_EQ(shows, 1);

    // A click calls what is bound at click time, even when the handler rebinds itself while it runs.
    std::vector<int> calls;
    f->B_Grava->OnClick = [&](TObject*) {
        calls.push_back(1);
        // This replaces the function that is running, so Click has to keep the old one alive until
        // it returns. The first click logs 1 and the second logs 2.
        f->B_Grava->OnClick = [&](TObject*) { calls.push_back(2); };
    };
    f->B_Grava->Click();
    f->B_Grava->Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(FormsTest, FreeingAFormClearsWhatPointedAtItsControls) {
    // Owned by Application, which the naming check at the end needs, so no Owned holds it;
    // TearDown frees it.
    auto* f = vcl::CreateForm<TF_Editor>(Application);
    auto* label = f->Own<TLabel>("Label1", f);
    label->FocusControl = f->Edit1;
    f->Show();
    f->Edit1->SetFocus();
    EXPECT_EQ(f->ActiveControl(), f->Edit1);
    f->Edit1->Free();
    // The edit was at once the label's target, the active control and the focused one, so each of
    // those pointers would dangle if freeing did not clear it.
    EXPECT_EQ(label->FocusControl.get(), nullptr);
    EXPECT_EQ(f->ActiveControl(), nullptr);
    EXPECT_EQ(f->FocusedControl(), nullptr);
    EXPECT_EQ(f->Panel1->ControlCount(), 0);

    // A second form of the same name under one owner is renamed, as the class library does.
    auto* g = vcl::CreateForm<TF_Editor>(Application);
    EXPECT_EQ(g->Name(), "F_Editor_1");
    EXPECT_EQ(Application->FindComponent("F_Editor"), f);
}

TEST_F(FormsTest, FocusRunsExitsInnerToOuterThenEntersOuterToInner) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    f->Show();  // the first control in tab order takes the focus
    EXPECT_EQ(f->Log, (std::vector<std::string>{"enter Panel1", "enter Edit1"}));
    f->Log.clear();
    // Edit1 and Edit2 share no container below the form, so both panels are crossed on the way.
    f->Edit2->SetFocus();
    EXPECT_EQ(f->Log, (std::vector<std::string>{"exit Edit1", "exit Panel1", "enter Panel2", "enter Edit2"}));
    f->Log.clear();
    f->SetActiveControl(nullptr);  // clearing the active control runs the pending exits
    EXPECT_EQ(f->Log, (std::vector<std::string>{"exit Edit2", "exit Panel2"}));
    EXPECT_EQ(f->ActiveControl(), nullptr);
}

TEST_F(FormsTest, AnExitHandlerExceptionReachesWhoMovedTheFocusAndKeepsIt) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    f->Show();
    // The exception leaves through SetFocus to its caller instead of going to the application's
    // handler, as a failure in the modal loop does.
    f->Edit1->OnExit = [](TObject*) { throw Exception("Código inválido"); };
    EXPECT_THROW(f->Edit2->SetFocus(), Exception);
    EXPECT_EQ(f->FocusedControl(), f->Edit1);
    EXPECT_THROW(f->SetActiveControl(nullptr), Exception);
    EXPECT_EQ(f->ActiveControl(), f->Edit1);

    // An exit handler that keeps the focus itself ends the change there.
    f->Edit1->OnExit = [&](TObject*) { f->Edit1->SetFocus(); };
    // No exception this time: the move to Edit2 is given up quietly because the handler has chosen
    // the focus.
    f->Edit2->SetFocus();
    EXPECT_EQ(f->FocusedControl(), f->Edit1);
}

// A refusal in an exit handler brings the focus back through the field's containers, as the refusals of
// the system's forms do: focusing a container of the focused field is no move away from it, and a handler
// that moves the focus does not run its own exit again.
TEST_F(FormsTest, ARefusalInAnExitHandlerKeepsTheFocusWithoutAnotherExit) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    f->Show();
    int recusas = 0;
    f->Edit1->OnExit = [&](TObject*) {
        f->Log.push_back("exit Edit1");
        if (++recusas > 3) return;  // without the rules each refusal would exit the field again
        // Panel1 already holds the focused edit, so neither of these two calls may run an exit or
        // an enter.
        f->Panel1->SetFocus();
        f->Edit1->SetFocus();
        throw Exception("Chave inválida");
    };
    f->Log.clear();
    EXPECT_THROW(f->Edit2->SetFocus(), Exception);
    EXPECT_EQ(recusas, 1);
    EXPECT_EQ(f->FocusedControl(), f->Edit1);
    EXPECT_EQ(f->ActiveControl(), f->Edit1);
    EXPECT_EQ(f->Log, std::vector<std::string>{"exit Edit1"}) << "no enter, no other exit";

    // A handler that sends the focus elsewhere itself: its own exit does not run twice.
    recusas = 0;
    f->Edit1->OnExit = [&](TObject*) {
        ++recusas;
        // The move to Memo1 is completed inside the handler: it exits Panel1 and enters the memo.
        // The outer move then finds the focus gone elsewhere and leaves Edit2 alone.
        f->Memo1->SetFocus();
    };
    f->Log.clear();
    f->Edit2->SetFocus();
    EXPECT_EQ(recusas, 1);
    EXPECT_EQ(f->FocusedControl(), f->Memo1);
    EXPECT_EQ(f->Log, (std::vector<std::string>{"exit Panel1", "enter Memo1"}));
}

TEST_F(FormsTest, SelectNextFollowsTabOrderAndSkipsWhatCannotTakeTheFocus) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    f->Show();
    f->Memo1->SetTabOrder(0);  // the memo now comes before both panels
    f->Edit2->SetEnabled(false);
    std::vector<std::string> order;
    TWinControl* c = f->FocusedControl();
    // The order is now Memo1, Edit1, Edit2, B_OK. Starting at Edit1, forward steps pass the
    // disabled Edit2 to B_OK, wrap to Memo1, and come round to Edit1 and B_OK again.
    for (int i = 0; i < 4; ++i) {
        f->SelectNext(c, true, true);
        c = f->FocusedControl();
        order.push_back(c->Name());
    }
    // Panels carry no tab stop; the disabled edit is skipped; the walk wraps round.
    EXPECT_EQ(order, (std::vector<std::string>{"B_OK", "Memo1", "Edit1", "B_OK"}));
    // False as the second argument walks backwards, from B_OK over Edit2 to Edit1.
    f->SelectNext(f->FocusedControl(), false, true);
    EXPECT_EQ(f->FocusedControl(), f->Edit1);
    EXPECT_THROW(f->Edit2->SetFocus(), EInvalidOperation);
}

TEST_F(FormsTest, ClickingAButtonLeavesTheEditFirstASpeedButtonDoesNot) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    f->B_OK->OnClick = [&](TObject*) { f->Log.push_back("click B_OK"); };
    f->B_Grava->OnClick = [&](TObject*) { f->Log.push_back("click B_Grava"); };
    f->B_OK->ModalResult = mrOk;
    // Clicking B_Grava leaves the focus in Edit1, so the exits come only when B_OK is clicked, and
    // they come before its own click handler. That order lets an edit check its text before the
    // button acts on it.
    user.Type("Edit1", "x").Click("B_Grava").Click("B_OK");
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(f->Log, (std::vector<std::string>{"enter Panel1", "enter Edit1", "click B_Grava", "exit Edit1",
                                                "exit Panel1", "enter B_OK", "click B_OK"}));
}

TEST_F(FormsTest, ModalLoopHonoursCloseHandlersAndReleases) {
    // Owned by Application and held by a plain pointer, because the form frees itself in the last
    // part.
    auto* f = vcl::CreateForm<TF_Editor>(Application);
    int asked = 0;
    f->OnClose = [&](TObject*, TCloseAction& action) {
        // On the second call action keeps the value it came in with, and the form closes with
        // mrCancel.
        if (++asked == 1) action = caNone;  // the first close is refused: the form stays open
    };
    user.In("F_Editor").Key(VK_ESCAPE).Key("Alt+F4");  // the menu's Esc, then the window's own Alt+F4
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(f->Visible());

    // A close handler that fails keeps the form open and reports through the application's handler.
    f->OnClose = [&](TObject*, TCloseAction&) {
        // asked stands at 2 when this handler is set, so its first call makes it 3 and throws, and
        // its second makes it 4 and lets the form close.
        if (++asked == 3) throw Exception("ORA-00001: unique constraint violated");
    };
    // The answer in the middle closes the error box that the failed first Close brings up.
    user.Close().Answer(mrOk).Close();
    EXPECT_EQ(f->ShowModal(), mrCancel);
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].kind, mtError);
    EXPECT_EQ(user.Messages[0].text, "ORA-00001: unique constraint violated.");

    // Release inside the loop frees the form once the loop has returned and messages are processed.
    vcl::Ref<TCustomForm> alive(f);
    // caFree only books the freeing: the form must outlive ShowModal, which is still running on
    // it, so alive turns false at ProcessMessages and not before.
    f->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    user.Close();
    f->ShowModal();
    EXPECT_TRUE(alive);
    Application->ProcessMessages();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(user.Finished()) << user.Pending();
}

TEST_F(FormsTest, PostedCloseRunsFromTheLoop) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    f->OnCreate = nullptr;
    // Posted before the loop exists, so the request has to wait in the queue until ShowModal reads
    // it.
    f->PostClose();
    EXPECT_EQ(f->ShowModal(), mrCancel);  // no script step needed
    // ShowModal refuses a form that is already visible.
    EXPECT_THROW(
        {
            f->Show();
            f->ShowModal();
        },
        EInvalidOperation);
}

TEST_F(FormsTest, ExceptionsOfHandlersReachTheApplicationHandlerAbortPassesSilently) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    std::vector<std::string> handled;
    Application->OnException = [&](TObject*, const Exception& e) { handled.push_back(e.Message); };
    f->B_Grava->OnClick = [](TObject*) { Abort(); };
    f->B_OK->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    // The loop goes on after each failing click, or the Close step would never be played.
    user.Click("B_Grava").Click("B_OK").Close();
    f->ShowModal();
    EXPECT_EQ(handled, std::vector<std::string>{"'x' is not a valid integer value"});
    // With OnException set, no error box is shown, unlike in the test of the close handlers above.
    EXPECT_TRUE(user.Messages.empty());
}

// A form for the path of a key: shortcuts of the menus first, then the form's own handlers, then
// the focused control. Both menus carry Ctrl+S, one set on the form and one on Edit2, so a test
// can tell which wins. Log gets the name of a fired item or the number of a key that reached
// OnKeyDown.
class TF_Keys : public TForm {
    VCL_CLASS(TF_Keys)
public:
    explicit TF_Keys(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Keys");
        KeyPreview = true;
        Edit1 = Own<TEdit>("Edit1", this);
        Memo1 = Own<TMemo>("Memo1", this);
        Edit2 = Own<TEdit>("Edit2", this);
        PopupMenu1 = Own<TPopupMenu>("PopupMenu1");
        Novo1 = Own<TMenuItem>("Novo1", PopupMenu1);
        Novo1->ShortCut = TextToShortCut("Ins");
        Grava1 = Own<TMenuItem>("Grava1", PopupMenu1);
        Grava1->ShortCut = TextToShortCut("Ctrl+S");
        Oculto1 = Own<TMenuItem>("Oculto1", PopupMenu1);
        Oculto1->ShortCut = TextToShortCut("Ctrl+Tab");
        Oculto1->SetVisible(false);
        PopupMenu = PopupMenu1;
        PopupMenu2 = Own<TPopupMenu>("PopupMenu2");
        Localizar1 = Own<TMenuItem>("Localizar1", PopupMenu2);
        Localizar1->ShortCut = TextToShortCut("Ctrl+S");
        Edit2->PopupMenu = PopupMenu2;
        for (TMenuItem* m : {Novo1, Grava1, Oculto1, Localizar1})
            m->OnClick = [this](TObject* s) { Log.push_back(static_cast<TComponent*>(s)->Name()); };
        // Enter moves to the next control, except in a memo, which takes the line break.
        OnKeyPress = [this](TObject*, char32_t& key) {
            // ActiveControl decides who gets Enter: outside a memo the key is set to zero, which
            // keeps it from the control, and the focus moves on.
            if (key == U'\r' && !dynamic_cast<TMemo*>(ActiveControl())) {
                key = 0;
                SelectNext(ActiveControl(), true, true);
            }
        };
        OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
            Log.push_back("down " + std::to_string(key) + (shift & ssCtrl ? " ctrl" : ""));
        };
    }
    TEdit* Edit1 = nullptr;
    TMemo* Memo1 = nullptr;
    TEdit* Edit2 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Novo1 = nullptr;
    TMenuItem* Grava1 = nullptr;
    TMenuItem* Oculto1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Localizar1 = nullptr;
    std::vector<std::string> Log;
};

TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndCanSwallowThem) {
    vcl::Owned<TF_Keys> f(vcl::CreateForm<TF_Keys>(nullptr));
    f->Show();
    f->SendKey(VK_RETURN);  // swallowed by the form: the focus moves on
    EXPECT_EQ(f->FocusedControl(), f->Memo1);
    // UserType puts text in directly and logs no key-down, so the log below holds only the two
    // Returns.
    f->Memo1->UserType("a");
    f->SendKey(VK_RETURN);  // the memo takes it
    f->Memo1->UserType("b");
    EXPECT_EQ(f->Memo1->Text(), "a\r\nb");
    EXPECT_EQ(f->Memo1->Lines().Count(), 2);
    EXPECT_EQ(f->FocusedControl(), f->Memo1);
    EXPECT_EQ(f->Log, (std::vector<std::string>{"down 13", "down 13"}));
}

// prepare may be null and runs before the form is shown. log is the whole expected log, so a
// shortcut that fires and still passes the key on would fail its row.
struct ShortCutCase {
    const char* name;
    const char* focus;
    const char* key;
    std::function<void(TF_Keys&)> prepare;
    std::vector<std::string> log;
};

TEST_F(FormsTest, ShortcutsFireAlongTheParentChainUnlessDisabled) {
    const ShortCutCase cases[] = {
        {"the form's pop-up menu", "Edit1", "Ins", nullptr, {"Novo1"}},
        {"the control's own menu comes before the form's", "Edit2", "Ctrl+S", nullptr, {"Localizar1"}},
        {"the form's menu when the control has none", "Edit1", "Ctrl+S", nullptr, {"Grava1"}},
        {"a hidden item still fires", "Edit1", "Ctrl+Tab", nullptr, {"Oculto1"}},
        {"a disabled item passes the key on",
         "Edit1",
         "Ins",
         [](TF_Keys& f) { f.Novo1->SetEnabled(false); },
         {"down 45"}},
        {"a disabled item of the control's menu lets the form's fire",
         "Edit2",
         "Ctrl+S",
         [](TF_Keys& f) { f.Localizar1->SetEnabled(false); },
         {"Grava1"}},
        {"no shortcut: key-down with its shift state", "Edit1", "Ctrl+Q", nullptr, {"down 81 ctrl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcl::Owned<TF_Keys> f(vcl::CreateForm<TF_Keys>(nullptr));
        if (c.prepare) c.prepare(*f);
        f->Show();
        static_cast<TWinControl*>(f->FindComponent(c.focus))->SetFocus();
        TShortCut sc = TextToShortCut(c.key);
        ASSERT_NE(sc, 0);
        // A shortcut packs the key in its low byte and the modifiers in higher bits, while SendKey
        // takes them apart; Ctrl+Q becomes key 81 with ssCtrl, which the form logs as "down 81
        // ctrl".
        TShiftState shift = (sc & scCtrl ? ssCtrl : 0) | (sc & scShift ? ssShift : 0) | (sc & scAlt ? ssAlt : 0);
        f->SendKey(static_cast<WORD>(sc & 0xFF), shift);
        EXPECT_EQ(f->Log, c.log);
    }
}

// Alt and a caption's underlined letter: a label focuses the control it names, a button is pressed, a box is
// ticked; a letter no caption underlines, or a caption that does not show, is the focused control's key.
TEST_F(FormsTest, AltAndTheUnderlinedLetterReachTheCaptionsControl) {
    struct Case {
        const char* name;
        WORD key;
        std::function<void(TF_Editor&)> prepare;
        std::string focused;
        int clicks, ticks;
    };
    const Case cases[] = {
        {"a label focuses its control", 'N', nullptr, "Edit2", 0, 0},
        {"a speed button is pressed", 'G', nullptr, "Edit1", 1, 0},
        {"a box is focused and ticked", 'T', nullptr, "Ativo", 0, 1},
        {"\"&&\" underlines nothing", 'E', nullptr, "Edit1", 0, 0},
        {"a hidden caption does not take it", 'N', [](TF_Editor& f) { f.Panel2->Hide(); }, "Edit1", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
        // The label sits in Panel2, so the row that hides the panel hides the caption as well as
        // the edit it points to.
        auto* nome = f->Own<TLabel>("Label1", f->Panel2);
        nome->Caption = "&Nome";
        nome->FocusControl = f->Edit2;
        // A doubled ampersand is a literal one, so this caption offers no letter and Alt+E moves
        // no focus.
        f->Own<TLabel>("Label2", f.get())->Caption = "P&&E";
        f->B_Grava->Caption = "&Grava";
        int clicks = 0, ticks = 0;
        f->B_Grava->OnClick = [&](TObject*) { ++clicks; };
        auto* ativo = f->Own<TCheckBox>("Ativo", f.get());
        ativo->Caption = "A&tivo";
        ativo->OnClick = [&](TObject*) { ++ticks; };
        if (c.prepare) c.prepare(*f);
        f->Show();
        f->Edit1->SetFocus();
        f->SendKey(c.key, ssAlt);
        EXPECT_EQ(f->ActiveControl()->Name(), c.focused);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(ativo->Checked(), c.ticks == 1);
    }
}

TEST(ShortCutText, RoundTrips) {
    struct Case {
        const char* text;
        TShortCut sc;
    };
    const Case cases[] = {{"Ins", VK_INSERT},
                          {"Alt+Enter", static_cast<TShortCut>(scAlt | VK_RETURN)},
                          {"Ctrl+Del", scCtrl | VK_DELETE},
                          {"Ctrl+F", scCtrl | 'F'},
                          {"Alt+F4", scAlt | VK_F4},
                          {"Esc", VK_ESCAPE},
                          {"F3", VK_F3},
                          {"Enter", VK_RETURN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.sc);
        EXPECT_EQ(ShortCutToText(c.sc), c.text);
    }
    // An unknown modifier gives 0, the value for no shortcut, and does not throw.
    EXPECT_EQ(TextToShortCut("Hyper+X"), 0);
    EXPECT_EQ(TextToShortCut(""), 0);
}

TEST_F(FormsTest, EditingTextCountsCharactersAndRespectsLimits) {
    vcl::Owned<TF_Editor> f(vcl::CreateForm<TF_Editor>(nullptr));
    f->Show();
    int changes = 0;
    f->Edit1->OnChange = [&](TObject*) { ++changes; };
    f->Edit1->SetText("ação");
    // Positions count characters, not UTF-8 bytes: start 1 and length 2 in ação cover ç and ã.
    // Typing x replaces them and leaves the caret after it, so the backspace that follows removes
    // the x.
    f->Edit1->SetSelStart(1);
    f->Edit1->SetSelLength(2);
    EXPECT_EQ(f->Edit1->SelText(), "çã");
    f->Edit1->UserType("x");
    EXPECT_EQ(f->Edit1->Text(), "axo");
    f->SendKey(VK_BACK);
    EXPECT_EQ(f->Edit1->Text(), "ao");
    f->Edit1->MaxLength = 3;
    // Typed one at a time: ao has room for one z before the limit of 3, and the second is refused
    // with a beep.
    f->Edit1->UserType("zz");
    EXPECT_EQ(f->Edit1->Text(), "azo");
    EXPECT_EQ(user.Beeps, 1);
    f->Edit1->ReadOnly = true;
    f->Edit1->UserType("q");
    EXPECT_EQ(f->Edit1->Text(), "azo");
    // SetText, x, the backspace and the one z that fitted make four; refused typing raises no
    // change.
    EXPECT_EQ(changes, 4);
    // Ctrl+C and Ctrl+V go through the clipboard.
    f->Edit1->ReadOnly = false;
    // Zero lifts the limit, which the pasted result of six characters needs.
    f->Edit1->MaxLength = 0;
    f->Edit1->SelectAll();
    f->SendKey('C', ssCtrl);
    // Drops the selection and puts the caret at the end, so the paste appends instead of replacing
    // the text.
    f->Edit1->SetSelStart(3);
    f->SendKey('V', ssCtrl);
    EXPECT_EQ(user.Clipboard, "azo");
    EXPECT_EQ(f->Edit1->Text(), "azoazo");
}

TEST_F(FormsTest, ControlsOfAHiddenPageCannotTakeTheFocus) {
    vcl::Owned<TForm> f(vcl::CreateForm<TForm>(nullptr));
    auto* pc = f->Own<TPageControl>("PageControl1", f.get());
    auto* tab1 = f->Own<TTabSheet>("TabSheet1", pc);
    auto* tab2 = f->Own<TTabSheet>("TabSheet2", pc);
    tab2->Caption = "Fiscal";
    auto* e1 = f->Own<TEdit>("Edit1", tab1);
    auto* e2 = f->Own<TEdit>("Edit2", tab2);
    int changes = 0;
    pc->OnChange = [&](TObject*) { ++changes; };
    f->Show();
    EXPECT_EQ(pc->ActivePage(), tab1);
    EXPECT_TRUE(e1->CanFocus());
    EXPECT_FALSE(e2->CanFocus());
    e1->SetFocus();
    // By the program: no change event; the focus leaves the hidden page for the first field of the one in
    // front, so a control stays focused.
    pc->SetActivePage(tab2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(f->FocusedControl(), e2);
    EXPECT_TRUE(e2->CanFocus());
    // A page with no field to take it: the page control itself.
    auto* tab3 = f->Own<TTabSheet>("TabSheet3", pc);
    pc->SetActivePage(tab3);
    EXPECT_EQ(f->FocusedControl(), pc);
    // The focus elsewhere (on the tabs) stays where it is.
    pc->SetActivePage(tab2);
    // Edit2 could take the focus now, but only a focus lying on the page being hidden is moved.
    EXPECT_EQ(f->FocusedControl(), pc);
    user.Select("PageControl1", "TabSheet1");
    user.ActOn(*f);
    EXPECT_EQ(pc->ActivePage(), tab1);
    // Of all the page changes, only the user's own choice raises OnChange.
    EXPECT_EQ(changes, 1);
}

// A click on an outer page control's tab takes the focus to that page control, from an inner page control
// or a field of the page it hides, so the hidden page does not leave the form without a focused control.
TEST_F(FormsTest, ChoosingAnOuterPageFocusesItsPageControl) {
    vcl::Owned<TForm> f(vcl::CreateForm<TForm>(nullptr));
    auto* externo = f->Own<TPageControl>("PageControl1", f.get());
    auto* tab1 = f->Own<TTabSheet>("TabSheet1", externo);
    f->Own<TTabSheet>("TabSheet2", externo);
    auto* interno = f->Own<TPageControl>("PageControl2", tab1);
    f->Own<TTabSheet>("TabSheet3", interno);
    auto* tab4 = f->Own<TTabSheet>("TabSheet4", interno);
    auto* edit = f->Own<TEdit>("Edit1", tab4);
    std::vector<std::string> saidas;
    // externo is not in the list: it contains the others and takes the focus itself, so it is not
    // left.
    for (TWinControl* c : std::vector<TWinControl*>{edit, tab4, interno, tab1})
        c->OnExit = [&saidas](TObject* s) { saidas.push_back(static_cast<TComponent*>(s)->Name()); };
    f->Show();
    struct Caso {
        const char* nome;
        TWinControl* focado;
        std::vector<std::string> saidas;
    };
    const Caso kCasos[] = {
        {"from the inner page control", interno, {"PageControl2", "TabSheet1"}},
        {"from a field of an inner page", edit, {"Edit1", "TabSheet4", "PageControl2", "TabSheet1"}},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        // From the second row on, the outer control still shows the other page, so the outer page
        // and then the inner one are brought to the front before the focus is set.
        externo->SetActivePage(tab1);
        user.Select("PageControl2", "TabSheet4");
        user.ActOn(*f);
        c.focado->SetFocus();
        ASSERT_EQ(f->FocusedControl(), c.focado);
        saidas.clear();
        user.Select("PageControl1", "TabSheet2");
        user.ActOn(*f);
        EXPECT_EQ(f->FocusedControl(), externo);
        EXPECT_EQ(saidas, c.saidas);
    }
}

TEST_F(FormsTest, MessageBoxesCarryKindButtonsAndCaptions) {
    user.Answer(mrYes).Answer(mrCancel).Answer(mrOk).Answer(mrOk);
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYes | mbNo), mrYes);
    EXPECT_EQ(Application->MessageBox("Dados alterados.", "Atenção", MB_YESNOCANCEL | MB_ICONWARNING), IDCANCEL);
    ShowMessage("Pronto");
    Application->Title = "Korva";
    Application->MessageBox("Erro", ".:: Advertência ::.", MB_OK | MB_ICONERROR);
    ASSERT_EQ(user.Messages.size(), 4u);
    // MessageDlg is given no caption, so the title comes from the kind of message.
    EXPECT_EQ(user.Messages[0].caption, "Confirmação");
    EXPECT_EQ(user.Messages[1].kind, mtWarning);
    EXPECT_EQ(user.Messages[1].buttons, mbYesNoCancel);
    EXPECT_EQ(user.Messages[1].caption, "Atenção");
    EXPECT_EQ(user.Messages[2].kind, mtCustom);
    EXPECT_EQ(user.Messages[3].kind, mtError);
    EXPECT_EQ(user.Messages[3].caption, ".:: Advertência ::.");
}

}  // namespace

namespace {

// The handlers bound in the constructor call virtual methods, but they run only after the whole
// object is built and before any of it is taken down. That timing is what lets an override in a
// derived form be reached and use its components.
class TF_Base : public TForm {
    VCL_CLASS(TF_Base)
public:
    explicit TF_Base(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Base");
        OnCreate = [this](TObject* s) { FormCreate(s); };
        OnDestroy = [this](TObject* s) { FormDestroy(s); };
    }
    virtual void FormCreate(TObject*) { Log.push_back("base create"); }
    virtual void FormDestroy(TObject*) { (*Destroyed).push_back("base destroy"); }
    std::vector<std::string> Log;
    // Points to a list outside the form, since Log is gone once the form is destroyed. It must be
    // set before the form is freed, because FormDestroy writes through it.
    std::vector<std::string>* Destroyed = nullptr;
};

class TF_Derived : public TF_Base {
    VCL_CLASS(TF_Derived)
public:
    explicit TF_Derived(TComponent* AOwner) : TF_Base(AOwner) { Edit1 = Own<TEdit>("Edit1", this); }
    void FormCreate(TObject* s) override {
        // The base part runs first on creation and, in this class, on destruction too, which gives
        // the order the lifecycle test expects.
        TF_Base::FormCreate(s);
        Log.push_back("derived create " + Edit1->Name());
    }
    void FormDestroy(TObject* s) override {
        TF_Base::FormDestroy(s);
        (*Destroyed).push_back("derived destroy " + Edit1->Name());  // the form's components are still there
    }
    TEdit* Edit1 = nullptr;
};

TEST(FormLifecycle, TheFormUnderAClosedModalOneIsActiveAgain) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_Editor> list(vcl::CreateForm<TF_Editor>(nullptr));
    vcl::Owned<TF_Editor> editor(vcl::CreateForm<TF_Editor>(nullptr));
    // Both forms are of the same class and would have one name; the script needs two to address
    // the right one.
    editor->SetName("F_Detalhe");
    int activations = 0;
    list->OnActivate = [&](TObject*) { ++activations; };
    list->Show();
    EXPECT_EQ(Screen->ActiveForm(), list.get());
    user.In("F_Detalhe")
        .Do("check the active form",
            [&](TCustomForm& f) {
                EXPECT_EQ(Screen->ActiveForm(), &f);
                EXPECT_FALSE(list->Active());
            })
        .Close();
    editor->ShowModal();
    EXPECT_EQ(Screen->ActiveForm(), list.get());
    EXPECT_TRUE(list->Active());
    EXPECT_EQ(activations, 2);
}

TEST(FormLifecycle, CreateAndDestroyHandlersSeeTheWholeForm) {
    std::vector<std::string> destroyed;
    TF_Derived* f = nullptr;
    Application->CreateForm(f);
    EXPECT_EQ(f->Log, (std::vector<std::string>{"base create", "derived create Edit1"}));
    EXPECT_STREQ(f->ClassName(), "TF_Derived");
    f->Destroyed = &destroyed;
    vcl::ResetApplication();  // the owner frees it
    EXPECT_EQ(destroyed, (std::vector<std::string>{"base destroy", "derived destroy Edit1"}));
    destroyed.clear();
    // The same again with no owner: here the Owned pointer frees the form, and the two destroy
    // entries must still appear.
    vcl::Owned<TF_Derived> g(vcl::CreateForm<TF_Derived>(nullptr));
    g->Destroyed = &destroyed;
    g.reset();
    EXPECT_EQ(destroyed.size(), 2u);
}

}  // namespace
