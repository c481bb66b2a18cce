#include "testkit/scripted_user.h"

#include "platform/vcl/clipbrd.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"

#include <gtest/gtest.h>

namespace {

class TF_Small : public TForm {
    VCL_CLASS(TF_Small)
public:
    explicit TF_Small(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Small");
        Caption = "Pequena";
        Edit1 = Own<TEdit>("Edit1", this);
        B_OK = Own<TButton>("B_OK", this);
        // Gives the click a result that ends the modal loop; the first test expects ShowModal to
        // return this mrOk.
        B_OK->ModalResult = mrOk;
    }
    TEdit* Edit1 = nullptr;
    TButton* B_OK = nullptr;
};

TEST(ScriptedUser, DrivesAModalFormAndRecordsIt) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_Small> f(vcl::CreateForm<TF_Small>(nullptr));
    // Queued first because ShowModal does not return until the form closes. In names the form the
    // steps are meant for.
    user.In("F_Small").Type("Edit1", "abc").Click("B_OK");
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(f->Edit1->Text(), "abc");
    // ASSERT rather than EXPECT, since indexing Forms[0] below needs an element to be there.
    ASSERT_EQ(user.Forms.size(), 1u);
    EXPECT_EQ(user.Forms[0].name, "F_Small");
    EXPECT_EQ(user.Forms[0].class_name, "TF_Small");
    EXPECT_EQ(user.Forms[0].caption, "Pequena");
    EXPECT_TRUE(user.Forms[0].modal);
    EXPECT_TRUE(user.Finished());
}

TEST(ScriptedUser, ARunOutScriptFailsWithTheFormsName) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_Small> f(vcl::CreateForm<TF_Small>(nullptr));
    // Typing does not close the form, so the loop is still waiting when the script has no step
    // left.
    user.Type("Edit1", "x");
    try {
        f->ShowModal();
        FAIL() << "the modal loop returned without a script";
    } catch (const vcl::ScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("F_Small"), std::string::npos) << e.what();
    }
    // The exception leaves ShowModal early, yet the form must end up hidden and no longer modal.
    EXPECT_FALSE(f->Visible());
    EXPECT_FALSE(f->Modal());
}

// One mismatch: script queues the step, show opens something it does not fit, and the error text
// must contain expected_in_error.
struct MisfitCase {
    const char* name;
    std::function<void(testkit::ScriptedUser&)> script;
    std::function<void()> show;
    const char* expected_in_error;
};

TEST(ScriptedUser, StepsThatDoNotFitFailClearly) {
    const MisfitCase cases[] = {
        {"an answer the box does not offer", [](testkit::ScriptedUser& u) { u.Answer(mrYes); },
         [] { MessageDlg("Salvo.", mtInformation, mbOK); }, "does not offer"},
        {"a form act where a message is asked", [](testkit::ScriptedUser& u) { u.Click("B_OK"); },
         [] { MessageDlg("Confirma?", mtConfirmation, mbYes | mbNo); }, "click B_OK"},
        {"a message answer where a form waits", [](testkit::ScriptedUser& u) { u.Answer(mrOk); },
         [] {
             vcl::Owned<TF_Small> f(vcl::CreateForm<TF_Small>(nullptr));
             f->ShowModal();
         },
         "answer OK"},
        {"an act meant for another form", [](testkit::ScriptedUser& u) { u.In("F_Other").Click("B_OK"); },
         [] {
             // F_Small does have a B_OK, so the form name given to In is the only thing that makes
             // this click fail.
             vcl::Owned<TF_Small> f(vcl::CreateForm<TF_Small>(nullptr));
             f->ShowModal();
         },
         "F_Other"},
        {"a control the form does not have", [](testkit::ScriptedUser& u) { u.Click("B_Missing"); },
         [] {
             vcl::Owned<TF_Small> f(vcl::CreateForm<TF_Small>(nullptr));
             f->ShowModal();
         },
         "B_Missing"},
        {"a disabled control", [](testkit::ScriptedUser& u) { u.Click("B_OK"); },
         [] {
             vcl::Owned<TF_Small> f(vcl::CreateForm<TF_Small>(nullptr));
             f->B_OK->SetEnabled(false);
             f->ShowModal();
         },
         "disabled"},
    };
    // A new user per case keeps an unconsumed step from leaking into the next one. ADD_FAILURE
    // does not return, so the remaining cases still run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::ScriptedUser user;
        c.script(user);
        try {
            c.show();
            ADD_FAILURE() << "no failure";
        } catch (const vcl::ScriptFailure& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected_in_error), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptedUser, RecordsMessagesDialogsCursorAndClipboard) {
    testkit::ScriptedUser user;
    // Five answers, used up in this order by the five dialog calls below; swapping two of those
    // calls would break the match.
    user.Answer(mrNo).Input("42").CancelInput().ChooseFile("/tmp/rel").ConfirmPrinterSetup(false);
    EXPECT_EQ(MessageDlg("Deseja gravar?", mtConfirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(InputBox("Valor igual a", "Valor", ""), "42");
    // Cancelling yields the default passed in, here "def".
    EXPECT_EQ(InputBox("Contendo", "Valor", "def"), "def");
    TSaveDialog save(nullptr);
    // The chosen name has no extension, so "/tmp/rel" comes back as "/tmp/rel.xlsx".
    save.DefaultExt = "xlsx";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/tmp/rel.xlsx");
    TPrinterSetupDialog setup(nullptr);
    setup.PrinterName = "Matricial";
    EXPECT_FALSE(setup.Execute());
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crDefault);
    Clipboard()->SetAsText("copiado");

    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].kind, mtConfirmation);
    EXPECT_EQ(user.Messages[0].caption, "Confirmação");
    EXPECT_EQ(user.Messages[0].buttons, mbYes | mbNo);
    EXPECT_EQ(user.Messages[0].answer, mrNo);
    // The cancelled box is recorded too, just as the refused printer setup is below.
    EXPECT_EQ(user.InputCaptions, (std::vector<std::string>{"Valor igual a", "Contendo"}));
    ASSERT_EQ(user.FileDialogs.size(), 1u);
    EXPECT_TRUE(user.FileDialogs[0].save);
    EXPECT_EQ(user.PrinterSetups, std::vector<std::string>{"Matricial"});
    EXPECT_EQ(user.Cursors, (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_EQ(user.Clipboard, "copiado");
    EXPECT_TRUE(user.Finished()) << user.Pending();
}

}  // namespace
