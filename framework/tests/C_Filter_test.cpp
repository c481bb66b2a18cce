/*
 * Checks a modal dialog base where Cancel closes by itself and OK is decided by the descendant,
 * and where Enter walks through the columns of a grid. TF_Motivo refuses OK while its edit is
 * empty. Scripts are queued before ShowModal, which runs them.
 */
#include "framework/C_Filter.h"

#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/stdctrls.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// A reason dialog: OK is accepted only with a reason typed.
class TF_Motivo : public TFilter {
    VCL_CLASS(TF_Motivo)
public:
    explicit TF_Motivo(TComponent* AOwner) : TFilter(AOwner) {
        SetName("F_Motivo");
        Edit1 = Own<TEdit>("Edit1", this);
        Edit1->TabStop = true;
        DBGrid1 = Own<TDBGrid>("DBGrid1", this);
        DBGrid1->Columns.Add()->FieldName = "A";
        DBGrid1->Columns.Add()->FieldName = "B";
        DBGrid1->Columns.Add()->FieldName = "C";
    }
    // Abort leaves the handler by a silent exception before ModalResult is set, so the dialog
    // stays open. The inherited handler doesn't close it; the assignment at the end does.
    void B_OKClick(TObject* Sender) override {
        if (Edit1->Text().empty()) Abort();
        TFilter::B_OKClick(Sender);
        ModalResult = mrOk;
    }
    TEdit* Edit1 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
};

struct FilterTest : ::testing::Test {
    testkit::ScriptedUser user;
    void TearDown() override { vcl::ResetApplication(); }
};

TEST_F(FilterTest, OkAndCancelClose_TheDescendantDecidesOk) {
    struct Case {
        const char* name;
        const char* button;
        TModalResult expected;
    };
    const Case cases[] = {{"OK after the descendant's check", "B_OK", mrOk}, {"Cancel", "B_Cancela", mrCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = vcl::CreateForm<TF_Motivo>(Application);
        // The first OK meets an empty edit and is refused. The script can go on typing only
        // because the dialog is still open.
        user.In("F_Motivo").Click("B_OK").Type("Edit1", "Avaria").Click(c.button);
        EXPECT_EQ(f->ShowModal(), c.expected);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        f->Free();
    }
}

TEST_F(FilterTest, EnterInTheLastGridColumnSelectsTheFirst) {
    auto* f = vcl::CreateForm<TF_Motivo>(Application);
    EXPECT_EQ(f->Caption, "Filter");
    std::vector<int> columns;
    auto note = [&](TCustomForm&) { columns.push_back(f->DBGrid1->SelectedIndex()); };
    user.In("F_Motivo")
        .Focus("DBGrid1")
        .Key("Enter")
        .Do("note", note)
        .Key("Enter")
        .Do("note", note)
        .Key("Enter")
        .Do("note", note)
        .Focus("Edit1")
        .Key("Enter")
        .Do("note", [&](TCustomForm& form) { EXPECT_EQ(form.FocusedControl(), f->DBGrid1); })
        .Click("B_Cancela");
    f->ShowModal();
    EXPECT_TRUE(user.Finished()) << user.Pending();
    // Starting at column 0, three presses of Enter give 1, 2 and, from the last column, 0 again.
    // The focus stays in the grid meanwhile.
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 0}));
}

}  // namespace
