/*
 * Checks the picture of a form that the library hands to its host: which controls it lists, in
 * what order and with what state, and when a new picture is sent. A scripted user takes the host's
 * place; it keeps the latest view of each form under the form's name, counts the changes, and
 * plays queued steps back as user acts. The modal tests queue their steps before ShowModal,
 * because that call returns only after the form has closed. Tests of a form that is not modal play
 * the queue with ActOn or send acts by handle.
 */
#include "platform/vcl/form_view.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/user_actions.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

using hostapi::ControlKind;

// The form under test. It mixes a password edit, a read-only edit, nested containers, a hidden tab
// and a disabled button, so that one view covers many kinds of state.
class TF_View : public TForm {
    VCL_CLASS(TF_View)
public:
    explicit TF_View(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_View");
        Caption = "Visão";
        Label1 = Own<TLabel>("Label1", this);
        Label1->Caption = "Nome:";
        Nome = Own<TEdit>("Nome", this);
        Codigo = Own<TEdit>("Codigo", this);
        Codigo->SetTabOrder(0);  // typed first, though made second
        Codigo->ReadOnly = true;
        Senha = Own<TEdit>("Senha", this);
        Senha->PasswordChar = "*";
        Senha->SetText("sigilo");
        Panel1 = Own<TPanel>("Panel1", this);
        Ativo = Own<TCheckBox>("Ativo", Panel1);
        Ativo->Caption = "Ativo";
        Ativo->SetChecked(true);
        Tipo = Own<TRadioGroup>("Tipo", Panel1);
        Tipo->Items.Add("Boi");
        Tipo->Items.Add("Vaca");
        Tipo->SetItemIndex(1);
        Pages = Own<TPageControl>("Pages", this);
        // Made with no parent; SetPageControl is what puts a sheet under Pages, and the view then
        // names Pages as the parent.
        Geral = Own<TTabSheet>("Geral");
        Geral->Caption = "Geral";
        Geral->SetPageControl(Pages);
        Unidade = Own<TComboBox>("Unidade", Geral);
        Unidade->Items.Add("KG");
        Unidade->Items.Add("UN");
        Unidade->SetItemIndex(1);
        Outros = Own<TTabSheet>("Outros");
        Outros->Caption = "Outros";
        Outros->SetPageControl(Pages);
        Outros->TabVisible = false;
        Pages->SetActivePage(Geral);
        B_Gravar = Own<TSpeedButton>("B_Gravar", this);
        B_Gravar->Caption = "Gravar";
        B_Gravar->SetEnabled(false);
        B_OK = Own<TButton>("B_OK", this);
        B_OK->Caption = "OK";
        // A click runs OnClick first and then ends ShowModal with this result.
        B_OK->ModalResult = mrOk;
    }
    TLabel* Label1 = nullptr;
    TEdit* Nome = nullptr;
    TEdit* Codigo = nullptr;
    TEdit* Senha = nullptr;
    TPanel* Panel1 = nullptr;
    TCheckBox* Ativo = nullptr;
    TRadioGroup* Tipo = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet* Geral = nullptr;
    TComboBox* Unidade = nullptr;
    TTabSheet* Outros = nullptr;
    TSpeedButton* B_Gravar = nullptr;
    TButton* B_OK = nullptr;
};

// The reference points into the view passed in and is good only as long as that view's list is. An
// unknown name throws, so a misspelt control fails the test at once instead of comparing an empty
// entry.
const hostapi::ControlView& ControlOf(const hostapi::FormView& view, const std::string& name) {
    for (const auto& c : view.controls)
        if (c.name == name) return c;
    throw vcl::ScriptFailure("no control " + name + " in the view of " + view.name);
}

TEST(FormView, EachControlDescribesItselfInTabOrder) {
    // Declared before the form, so that it is destroyed after it and is still there while the form
    // goes.
    testkit::ScriptedUser user;
    vcl::Owned<TF_View> f(vcl::CreateForm<TF_View>(nullptr));
    f->Show();
    const hostapi::FormView& v = user.View("F_View");
    EXPECT_EQ(v.handle, f->View().handle);
    EXPECT_EQ(v.class_name, "TF_View");
    EXPECT_EQ(v.caption, "Visão");
    EXPECT_FALSE(v.modal);
    EXPECT_EQ(v.focused, "Codigo");  // the first in tab order took the focus before the view was sent

    std::vector<std::string> names;
    for (const auto& c : v.controls) names.push_back(c.name);
    // The label keeps its place; windowed controls follow their tab order; a container is followed by
    // what it holds; a radio group's buttons are its items, not controls of their own.
    EXPECT_EQ(names, (std::vector<std::string>{"Label1", "Codigo", "Nome", "Senha", "Panel1", "Ativo", "Tipo", "Pages",
                                               "Geral", "Unidade", "Outros", "B_Gravar", "B_OK"}));

    struct PartCase {
        const char* name;
        ControlKind kind;
        std::string parent, text;
        bool enabled, visible, read_only, checked;
        std::vector<std::string> items;
        int item_index;
    };
    // An item_index of -1 stands for no choice. Senha holds the six letters of sigilo and shows
    // six asterisks; Unidade gives the chosen item UN as its text, while Tipo reports its choice
    // through the index alone.
    const PartCase kCases[] = {
        {"Label1", ControlKind::Label, "", "Nome:", true, true, false, false, {}, -1},
        {"Codigo", ControlKind::Edit, "", "", true, true, true, false, {}, -1},
        {"Senha", ControlKind::Edit, "", "******", true, true, false, false, {}, -1},
        {"Panel1", ControlKind::Group, "", "", true, true, false, false, {}, -1},
        {"Ativo", ControlKind::CheckBox, "Panel1", "Ativo", true, true, false, true, {}, -1},
        {"Tipo", ControlKind::RadioGroup, "Panel1", "", true, true, false, false, {"Boi", "Vaca"}, 1},
        {"Unidade", ControlKind::ComboBox, "Geral", "UN", true, true, false, false, {"KG", "UN"}, 1},
        {"Outros", ControlKind::TabSheet, "Pages", "Outros", true, false, false, false, {}, -1},
        {"B_Gravar", ControlKind::Button, "", "Gravar", false, true, false, false, {}, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto& got = ControlOf(v, c.name);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.parent, c.parent);
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(got.enabled, c.enabled);
        EXPECT_EQ(got.visible, c.visible);
        EXPECT_EQ(got.read_only, c.read_only);
        EXPECT_EQ(got.checked, c.checked);
        EXPECT_EQ(got.items, c.items);
        EXPECT_EQ(got.item_index, c.item_index);
    }
    // Outros is listed although its tab is hidden, and active_page is an index, 0 for Geral.
    EXPECT_EQ(ControlOf(v, "Pages").pages, (std::vector<std::string>{"Geral", "Outros"}));
    EXPECT_EQ(ControlOf(v, "Pages").active_page, 0);
    // The first view of a form is not counted as a change.
    EXPECT_EQ(user.ViewChanges, 0);
}

TEST(FormView, ColoursAndHintsAreInTheViewAndAChangeOfColourIsSent) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_View> f(vcl::CreateForm<TF_View>(nullptr));
    f->Panel1->Color = clWhite;
    f->Ativo->ParentColor = true;  // takes the white of its panel
    f->Nome->Font.Color = clNavy;
    f->B_Gravar->Hint = "Gravar o registro";
    f->Color = clWhite;
    f->Show();
    EXPECT_EQ(user.View("F_View").colors, (hostapi::Colors{clWhite, clWindowText}));
    struct ColourCase {
        const char* name;
        hostapi::Colors colors;
    };
    // Label1 stands on the white form but keeps clBtnFace, since it was not told to follow its
    // container as Ativo was.
    const ColourCase kCases[] = {
        {"Panel1", {clWhite, clWindowText}},
        {"Ativo", {clWhite, clWindowText}},
        {"Nome", {clWindow, clNavy}},
        {"Label1", {clBtnFace, clWindowText}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ControlOf(user.View("F_View"), c.name).colors, c.colors);
    }
    EXPECT_EQ(ControlOf(user.View("F_View"), "B_Gravar").hint, "Gravar o registro");

    // Test code runs outside any user act, so the test asks for the sending itself. The panel and
    // the box that follows it both change, yet they go out as one view change.
    f->Panel1->Color = clRed;
    vcl::SendChangedViews();
    EXPECT_EQ(user.ViewChanges, 1);
    EXPECT_EQ(ControlOf(user.View("F_View"), "Ativo").colors.background, clRed);
}

TEST(FormView, ChangesAreSentOncePerActAndBeforeEveryQuestion) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_View> f(vcl::CreateForm<TF_View>(nullptr));
    std::string label_when_asked;
    f->B_OK->OnClick = [&](TObject*) {
        f->Label1->Caption = "Gravando";
        f->Label1->Caption = "Gravado";  // two writes, one change
        MessageDlg("Gravar?", mtConfirmation, mbYes | mbNo);
        // Read while the handler is still running, so the new caption can only have been sent by
        // the question.
        label_when_asked = ControlOf(user.View("F_View"), "Label1").text;
    };
    // The last step answers the dialog that the click before it opens; mrYes goes to MessageDlg
    // and does not become the form's own result.
    user.In("F_View").Type("Nome", "Boi gordo").Select("Unidade", "KG").Click("B_OK").Answer(mrYes);
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    // Typing nine characters is one act: one change, then one for the choice, one before the question.
    EXPECT_EQ(user.ViewChanges, 3);
    EXPECT_EQ(label_when_asked, "Gravado");
    const auto& v = user.View("F_View");
    EXPECT_EQ(ControlOf(v, "Nome").text, "Boi gordo");
    EXPECT_EQ(ControlOf(v, "Unidade").item_index, 0);
    EXPECT_EQ(v.focused, "B_OK");
    EXPECT_TRUE(v.modal);
}

TEST(FormView, ActsAreCarriedOutByName) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_View> f(vcl::CreateForm<TF_View>(nullptr));
    f->Outros->TabVisible = true;
    user.In("F_View").ChoosePage("Pages", "Outros").Close();
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(f->Pages->ActivePage(), f->Outros);

    // A step that reaches into the form itself needs a form of this process.
    hostapi::FormView elsewhere;
    // This view names no form of the process, so there is no TCustomForm to pass to the Do step,
    // and playing it must throw.
    elsewhere.name = "F_Elsewhere";
    elsewhere.handle = 1;
    user.In("F_Elsewhere").Do("look inside", [](TCustomForm&) {});
    try {
        user.ModalStep(elsewhere);
        ADD_FAILURE() << "reached into a form of another library";
    } catch (const vcl::ScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("not a form of the test's own process"), std::string::npos) << e.what();
    }
}

// A label that acts on a click hears the pointer come and go; the font style it sets is in its view.
TEST(FormView, ThePointerReachesAControlAndItsFontStyleIsInTheView) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_View> f(vcl::CreateForm<TF_View>(nullptr));
    std::vector<std::string> heard;
    f->Label1->OnClick = [&](TObject*) { heard.push_back("click"); };
    f->Label1->OnMouseEnter = [&](TObject*) {
        heard.push_back("enter");
        f->Label1->Font.Style = {fsBold, fsUnderline};
    };
    f->Label1->OnMouseLeave = [&](TObject*) {
        heard.push_back("leave");
        f->Label1->Font.Style = {fsUnderline};
    };
    std::vector<hostapi::ControlView> seen;
    // Starts as true so that the final check fails if look never ran.
    bool edit_takes_clicks = true;
    auto look = [&](TCustomForm& form) {
        // A copy is kept, because the handlers go on changing the label between one look and the
        // next.
        seen.push_back(ControlOf(form.View(), "Label1"));
        edit_takes_clicks = ControlOf(form.View(), "Nome").takes_clicks;
    };
    user.In("F_View").Do("before", look).MouseEnter("Label1").Do("over", look).Click("Label1").MouseLeave("Label1");
    user.In("F_View").Do("off", look).Close();
    f->ShowModal();
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "click", "leave"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].takes_clicks);
    // The three looks fall before the enter, while over the label and after the leave, and should
    // show plain, then bold and underlined, then underlined only.
    EXPECT_FALSE(seen[0].font_bold || seen[0].font_underline);
    EXPECT_TRUE(seen[1].font_bold && seen[1].font_underline);
    EXPECT_TRUE(!seen[2].font_bold && seen[2].font_underline);
    EXPECT_FALSE(edit_takes_clicks);
    EXPECT_THROW(vcl::UserMouseEnter(*f, "B_Gravar"), vcl::ScriptFailure) << "a disabled control hears nothing";
}

TEST(FormView, AHandleNamesOneShowingAndIsNeverGivenAgain) {
    testkit::ScriptedUser user;
    hostapi::UserAct click;
    click.kind = hostapi::ActKind::Click;
    click.control = "B_OK";
    // Shared by the buttons of both forms, so an act that reached either of them would be counted.
    int clicks = 0;
    auto show = [&] {
        auto* f = vcl::CreateForm<TF_View>(nullptr);
        f->B_OK->OnClick = [&](TObject*) { ++clicks; };
        f->Show();
        return f;
    };

    TF_View* first = show();
    const std::uint64_t freed = first->Handle();
    EXPECT_NE(freed, 0u);
    EXPECT_EQ(user.View("F_View").handle, freed);
    // The form has no owner, so the test frees it by hand; its handle has been copied out above.
    first->Free();
    vcl::Owned<TF_View> second(show());
    const std::uint64_t earlier = second->Handle();
    // Hiding and showing the same object gives it a new handle, which makes the earlier one stale
    // though the form still lives.
    second->Hide();
    second->Show();

    // An act queued for a form that has gone, or for an earlier showing, reaches no form.
    EXPECT_NE(earlier, freed);
    EXPECT_NE(second->Handle(), earlier);
    EXPECT_NE(second->Handle(), freed);
    // A handle that matches no showing is dropped without an exception, so the count stays at 0
    // until the current handle is used.
    vcl::PerformShownFormAct(freed, click);
    vcl::PerformShownFormAct(earlier, click);
    EXPECT_EQ(clicks, 0);
    vcl::PerformShownFormAct(second->Handle(), click);
    EXPECT_EQ(clicks, 1);
}

TEST(FormView, ActsOnAFormShownNotModalTakeTheHostsPath) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_View> f(vcl::CreateForm<TF_View>(nullptr));
    f->B_OK->OnClick = [&](TObject*) { f->Close(); };
    std::vector<std::string> handled;
    Application->OnException = [&](TObject*, const Exception& e) { handled.push_back(e.Message); };
    f->Show();
    // A handler's failure goes to the application's handler, as from the host's loop, and the acts go on.
    user.In("F_View").Do("fail", [](TCustomForm&) { throw Exception("falhou"); }).Type("Nome", "Boi").Click("B_OK");
    // Plays the three queued steps; the first one throws, and the text typed by the second shows
    // that the rest still ran.
    user.ActOn(*f);
    // Application outlives this test while handled does not, so the handler that refers to it has
    // to be taken off.
    Application->OnException = nullptr;
    EXPECT_EQ(handled, std::vector<std::string>{"falhou"});
    EXPECT_EQ(f->Nome->Text(), "Boi");
    EXPECT_FALSE(f->Visible());

    // Once the form is closed, a step left for it cannot be taken.
    user.In("F_View").Click("B_OK");
    try {
        user.ActOn(*f);
        ADD_FAILURE() << "acted on a closed form";
    } catch (const vcl::ScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("not shown not modal"), std::string::npos) << e.what();
    }
}

TEST(FormView, MenusAreInTheViewAndTheirItemsAreClickedByName) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_View> f(vcl::CreateForm<TF_View>(nullptr));
    auto* menu = f->Own<TMainMenu>("MainMenu1");
    f->Menu = menu;
    auto* arquivo = f->Own<TMenuItem>("Arquivo1", menu);
    arquivo->Caption = "&Arquivo";
    // The second argument places the item: under a menu for Arquivo1, under another item here. The
    // view lists both flat, with the parent's name to rebuild the tree.
    auto* sair = f->Own<TMenuItem>("Sair1", arquivo);
    sair->Caption = "Sair";
    sair->ShortCut = TextToShortCut("Ctrl+Q");
    auto* popup = f->Own<TPopupMenu>("PopupMenu1");
    auto* limpar = f->Own<TMenuItem>("Limpar1", popup);
    limpar->Caption = "Limpar";
    limpar->SetEnabled(false);
    f->Nome->PopupMenu = popup;
    // Setting the form's ModalResult from a handler is enough to end the loop, so the script needs
    // no Close step.
    sair->OnClick = [&](TObject*) { f->ModalResult = mrAbort; };

    user.In("F_View").Click("Sair1");
    EXPECT_EQ(f->ShowModal(), mrAbort);
    const auto& v = user.View("F_View");
    // The pop-up menu is in the view too, after the main menu, and its disabled item is listed
    // rather than left out.
    ASSERT_EQ(v.menus.size(), 2u);
    EXPECT_TRUE(v.menus[0].main);
    EXPECT_EQ(v.menus[0].name, "MainMenu1");
    ASSERT_EQ(v.menus[0].items.size(), 2u);
    EXPECT_EQ(v.menus[0].items[0].caption, "&Arquivo");
    EXPECT_EQ(v.menus[0].items[1].parent, "Arquivo1");
    EXPECT_EQ(v.menus[0].items[1].shortcut, "Ctrl+Q");
    EXPECT_FALSE(v.menus[1].main);
    ASSERT_EQ(v.menus[1].items.size(), 1u);
    EXPECT_FALSE(v.menus[1].items[0].enabled);
    EXPECT_EQ(ControlOf(v, "Nome").popup_menu, "PopupMenu1");
}

TEST(FormView, AnEntryPointSendsTheChangesItLeavesOnShownForms) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_View> f(vcl::CreateForm<TF_View>(nullptr));
    vcl::RunEntry([&] {
        f->Show();
        f->Label1->Caption = "Pronto";
    });
    EXPECT_EQ(ControlOf(user.View("F_View"), "Label1").text, "Pronto");
    try {
        // The caption is set before the throw, and the changes must be sent on this way out as
        // well as on a normal return.
        vcl::RunEntry([&] {
            f->Label1->Caption = "Falhou";
            throw Exception("falha");
        });
    } catch (const Exception&) {
    }
    EXPECT_EQ(ControlOf(user.View("F_View"), "Label1").text, "Falhou");
    f->Hide();
}

}  // namespace
