/*
 * Runs the single-dialog base form modally under a scripted user to check its key handling, its
 * frame and its close button. A small derived form supplies controls that treat Enter differently,
 * and callbacks queued between the keys note where the focus or grid column is at that moment. The
 * script must be complete before ShowModal, which returns only when the dialog closes.
 */
#include "framework/C_Form5.h"

#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/stdctrls.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// A tool form on the single-dialog base: two edits around a memo, and a grid of two columns.
class TF_Ferramenta : public TF_Single_Form5 {
    VCL_CLASS(TF_Ferramenta)
public:
    explicit TF_Ferramenta(TComponent* AOwner) : TF_Single_Form5(AOwner) {
        SetName("F_Ferramenta");
        Caption = "Ferramenta";
        // The edits and the memo are created in the order in which Enter is expected to visit
        // them: from Edit1 the focus goes to Memo1.
        Edit1 = Own<TEdit>("Edit1", this);
        Edit1->TabStop = true;
        Memo1 = Own<TMemo>("Memo1", this);
        Memo1->TabStop = true;
        Edit2 = Own<TEdit>("Edit2", this);
        Edit2->TabStop = true;
        DBGrid1 = Own<TDBGrid>("DBGrid1", this);
        DBGrid1->Columns.Add()->FieldName = "CODIGO";
        DBGrid1->Columns.Add()->FieldName = "NOME";
    }
    TEdit* Edit1 = nullptr;
    TMemo* Memo1 = nullptr;
    TEdit* Edit2 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
};

struct SingleForm5Test : ::testing::Test {
    testkit::ScriptedUser user;
    // The forms are created under Application, which outlives a single test, so it is reset after
    // each one.
    void TearDown() override { vcl::ResetApplication(); }
};

TEST_F(SingleForm5Test, EnterMovesOnExceptInMemosAndGridsAndEscCloses) {
    auto* f = vcl::CreateForm<TF_Ferramenta>(Application);
    std::vector<std::string> seen;
    auto focused = [&](TCustomForm& form) { seen.push_back(form.FocusedControl()->Name()); };
    user.In("F_Ferramenta")
        .Focus("Edit1")
        .Key("Enter")
        .Do("note", focused)
        .Type("Memo1", "a")
        .Key("Enter")
        .Do("note", focused)
        .Focus("DBGrid1")
        .Key("Enter")
        .Do("column", [&](TCustomForm&) { seen.push_back(std::to_string(f->DBGrid1->SelectedIndex())); })
        .Key("Enter")
        .Do("column", [&](TCustomForm&) { seen.push_back(std::to_string(f->DBGrid1->SelectedIndex())); })
        .Key("Esc");
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    // The grid starts at column 0, so the first Enter gives 1 and the second wraps to 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"Memo1", "Memo1", "1", "0"}))
        << "Enter leaves an edit, stays in a memo and walks the grid's columns back to the first";
    EXPECT_NE(f->Memo1->Text().find('\n'), std::string::npos) << "the memo took the line break";
    ASSERT_GE(user.Forms.size(), 1u);
    EXPECT_EQ(user.Forms.back().caption, "Ferramenta");
}

TEST_F(SingleForm5Test, FrameAndCloseButton) {
    auto* f = vcl::CreateForm<TF_Single_Form5>(Application);
    EXPECT_EQ(f->Caption, "<Inserir um Título>");
    EXPECT_TRUE(f->KeyPreview);
    EXPECT_EQ(f->Panel_ToolBar->Height, 37);
    EXPECT_EQ(f->B_Sair->Hint, "Fechar a tela");
    user.In("F_Single_Form5").Click("B_Sair");
    // B_Sair ends the dialog with the same result as Esc.
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Finished());
}

}  // namespace
