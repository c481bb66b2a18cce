/*
 * Checks a modal dialog base whose OK and Cancel buttons must let the edit being left run its exit
 * handler before the dialog closes, and whose Enter key moves the focus even out of a memo.
 * TF_Copia adds two edits and a memo and logs the exits; the script is queued first and runs
 * inside ShowModal.
 */
#include "framework/C_Filter5.h"

#include "platform/vcl/stdctrls.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// A copy dialog: the origin code is checked when its edit is left.
class TF_Copia : public TFilter5 {
    VCL_CLASS(TF_Copia)
public:
    explicit TF_Copia(TComponent* AOwner) : TFilter5(AOwner) {
        SetName("F_Copia");
        Edit1 = Own<TEdit>("Edit1", this);
        Edit1->TabStop = true;
        // The text is logged along with the event, so the test also sees that the typed value was
        // there when the handler ran.
        Edit1->OnExit = [this](TObject*) { Log.push_back("exit " + Edit1->Text()); };
        Memo1 = Own<TMemo>("Memo1", this);
        Memo1->TabStop = true;
        Edit2 = Own<TEdit>("Edit2", this);
        Edit2->TabStop = true;
    }
    TEdit* Edit1 = nullptr;
    TMemo* Memo1 = nullptr;
    TEdit* Edit2 = nullptr;
    std::vector<std::string> Log;
};

struct Filter5Test : ::testing::Test {
    testkit::ScriptedUser user;
    void TearDown() override { vcl::ResetApplication(); }
};

TEST_F(Filter5Test, OkAndCancelRunThePendingExitFirst) {
    struct Case {
        const char* name;
        const char* button;
        TModalResult expected;
    };
    const Case cases[] = {{"OK", "SpeedButton2", mrOk}, {"Cancel", "SpeedButton1", mrCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = vcl::CreateForm<TF_Copia>(Application);
        // Nothing leaves Edit1 before the button is clicked, so the one log entry has to come from
        // the button's own handling, for Cancel as well as OK.
        user.In("F_Copia").Type("Edit1", "123").Click(c.button);
        EXPECT_EQ(f->ShowModal(), c.expected);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(f->Log, (std::vector<std::string>{"exit 123"}));
        f->Free();
    }
}

TEST_F(Filter5Test, EnterInAMemoMovesTheFocus) {
    auto* f = vcl::CreateForm<TF_Copia>(Application);
    EXPECT_EQ(f->Caption, "Filter5");
    user.In("F_Copia")
        .Type("Memo1", "linha")
        .Key("Enter")
        .Do("note", [&](TCustomForm& form) { EXPECT_EQ(form.FocusedControl(), f->Edit2); })
        .Click("SpeedButton1");
    f->ShowModal();
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(f->Memo1->Text(), "linha") << "no line break went into the memo";
}

}  // namespace
