/*
 * Runs a small list form through a scripted user against a test table and checks the query text,
 * the rows and the buttons that result. TF_Familias supplies the query, grid and edit that the
 * base form works on, and the fixture fills the table before ShowList opens the form. Script steps
 * are queued on user and carried out by ActOn, so the expectations about them stand after that
 * call. Rights have to be set before the form is shown, and handlers that watch for a reopened
 * query are hooked up after it.
 */
#include "framework/C_EntryGrid2.h"

#include <functional>

#include "framework/tests/form_bases_fixture.h"
#include "platform/rtl/strutils.h"

#include <gtest/gtest.h>

namespace {

using bases_test::Column;
using bases_test::Lines;

// The older list: its own query, assigned in the create handler, and a grid sorting on title clicks.
class TF_Familias : public TF_EntryGrid2 {
    VCL_CLASS(TF_Familias)
public:
    explicit TF_Familias(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
        SetName("F_Familias");
        Caption = "Famílias";
        Q_Lista = Own<TQuery>("Q_Lista");
        Q_Lista->SetDatabaseName("Data_Base");
        Q_Lista->SetCachedUpdates(true);
        UPD_Lista = Own<TUpdateSQL>("UPD_Lista");
        // The statement sets NOME alone and finds the row by OLD_CODIGO. The reread test below
        // compares this text afterwards, so a change here has to be repeated there.
        UPD_Lista->ModifySQL().SetText("UPDATE KORVA.TESTE_ITEM SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO");
        Q_Lista->SetUpdateObject(UPD_Lista);
        Q_Lista->SQL().SetText("SELECT CODIGO, NOME, VALOR FROM KORVA.TESTE_ITEM");
        DS_Lista = Own<TDataSource>("DS_Lista");
        DS_Lista->SetDataSet(Q_Lista);
        DBGrid1 = Own<TDBGrid>("DBGrid1", this);
        DBGrid1->SetDataSource(DS_Lista);
        // Title clicks in the scripts reach the sorting code through this handler; without it the
        // clicks would leave the SQL as it is.
        DBGrid1->OnTitleClick = [this](TColumn* c) { OnCliqueTitulo(c); };
        Edit1 = Own<TEdit>("Edit1", this);
        // The Enter test expects the focus to land here after the grid, so the edit has to be a
        // tab stop.
        Edit1->TabStop = true;
    }
    // The inherited handler runs while MainTable isn't yet assigned here, so nothing in it can
    // count on Q_Lista. Sorting, filtering and rereading come later, once the form is shown.
    void FormCreate(TObject* Sender) override {
        TF_EntryGrid2::FormCreate(Sender);
        MainTable = Q_Lista;
    }
    TQuery* Q_Lista = nullptr;
    TUpdateSQL* UPD_Lista = nullptr;
    TDataSource* DS_Lista = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TEdit* Edit1 = nullptr;
};

class EntryGrid2Test : public bases_test::BasesTest {
protected:
    void SetUp() override {
        BasesTest::SetUp();
        // The names sort differently from the codes: by NOME the order is 2, 3, 1. A sort by name
        // is therefore visible in the result. VALOR rises with CODIGO, so a limit of 20 splits the
        // rows in a predictable way.
        Item(1, "Picanha", "", 10);
        Item(2, "Alcatra", "", 20);
        Item(3, "Maminha", "", 30);
    }
    TF_Familias* ShowList() {
        auto* f = vcl::CreateForm<TF_Familias>(Application);
        f->Show();
        return f;
    }
};

TEST_F(EntryGrid2Test, RightsSetTheButtonsOnceWhenShown) {
    struct Case {
        const char* name;
        bool no_insert, no_update, no_delete;
        bool novo;
        const char* altera;
        bool exclui;
    };
    // The first three flags are denials, so true withholds a right; the last three fields are what
    // the form should show. Denied changes show up in the caption of B_Altera, which turns from
    // "&Altera" to "&Visualiza", while the other two rights switch a button and its menu item off
    // together.
    const Case cases[] = {
        {"everything allowed", false, false, false, true, "&Altera", true},
        {"insertion denied", true, false, false, false, "&Altera", true},
        {"changes denied: view caption", false, true, false, true, "&Visualiza", true},
        {"deletion denied", false, false, true, true, "&Altera", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rights must be in place before ShowList, because the form takes them over while it
        // is being shown.
        Rights(c.no_insert, c.no_update, c.no_delete);
        auto* f = ShowList();
        EXPECT_EQ(f->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(f->Novo1->Enabled(), c.novo);
        EXPECT_EQ(f->B_Altera->Caption, c.altera);
        EXPECT_EQ(f->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(f->Exclui1->Enabled(), c.exclui);
        EXPECT_FALSE(f->B_Print->Enabled()) << "the descendant enables printing itself";
        // The trailing line break comes from the string list, whose Text ends each item with one.
        EXPECT_EQ(f->GetSQLPrincipal(), "SELECT CODIGO, NOME, VALOR FROM KORVA.TESTE_ITEM\r\n");
        f->Free();
    }
}

TEST_F(EntryGrid2Test, TitleClicksToggleTheDirectionAndWrapOnlyOnce) {
    auto* f = ShowList();
    std::vector<std::vector<std::string>> sqls;
    std::vector<std::string> names;
    // Three clicks on one title go through ascending, descending and ascending again; the text and
    // the rows are kept after each click for comparison below.
    for (int i = 0; i < 3; ++i) {
        user.ClickTitle("DBGrid1", "NOME");
        user.ActOn(*f);
        sqls.push_back(Lines(f->Q_Lista->SQL()));
        names.push_back(Column(f->Q_Lista, "NOME"));
    }
    // There is no closing parenthesis because it stands in the next item, ") X". Finding this same
    // first item after the second click shows that the statement wasn't wrapped a second time.
    const std::string wrapped = "SELECT * FROM (SELECT CODIGO, NOME, VALOR FROM KORVA.TESTE_ITEM";
    EXPECT_EQ(sqls[0], (std::vector<std::string>{wrapped, ") X", "/* Clausula ORDER BY */",
                                                 "ORDER BY \"NOME\" ASC /* ORDER ASC */"}));
    EXPECT_EQ(sqls[1], (std::vector<std::string>{wrapped, ") X", "/* Clausula ORDER BY */",
                                                 "ORDER BY \"NOME\" DESC /* ORDER DESC */"}));
    EXPECT_EQ(sqls[2], sqls[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"Alcatra|Maminha|Picanha", "Picanha|Maminha|Alcatra",
                                               "Alcatra|Maminha|Picanha"}));
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"NOME\"") << "the next filter keeps this order";

    // Another column starts ascending; the grid's own sort has no direction marker.
    user.ClickTitle("DBGrid1", "VALOR");
    user.ActOn(*f);
    // Item 3 is the ORDER BY line, after the wrapped statement, ") X" and the marker comment.
    EXPECT_EQ(f->Q_Lista->SQL()[3], "ORDER BY \"VALOR\" ASC /* ORDER ASC */");
    // Calling the sort directly replaces the last line and leaves the existing wrapping alone, so
    // the statement still has four items.
    OrdenaColunaEntryGrid(f->DBGrid1, f->DBGrid1->Columns[0]);
    EXPECT_EQ(Lines(f->Q_Lista->SQL()),
              (std::vector<std::string>{wrapped, ") X", "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"CODIGO\"");
}

TEST_F(EntryGrid2Test, AConfirmedFilterIsKeptAndAnUnchangedOneIsNotApplied) {
    auto* f = ShowList();
    user.In("F_Familias").Click("B_Filtro");
    // SpeedButton15 builds a "greater than or equal" condition on the chosen field and asks for
    // its value. With 20 the rows valued 20 and 30 remain, which are codes 2 and 3.
    user.In("F_FiltroGlobal").Select("ListFieldWhere", "VALOR").Click("SpeedButton15").Input("20").Click("B_OK");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Lines(f->Q_Lista->SQL()),
              (std::vector<std::string>{"SELECT * FROM ( SELECT CODIGO, NOME, VALOR FROM KORVA.TESTE_ITEM\r\n"
                                        ") X where (\"VALOR\" >= :FILTRO_1)"}))
        << "the new statement is one item";
    EXPECT_EQ(Column(f->Q_Lista, "CODIGO"), "2|3");
    EXPECT_EQ(f->GetCriterioFiltro(), " \"VALOR\" >= :FILTRO_1");

    // The dialog opens on the kept criterion; OK without a change leaves the query open as it is.
    bool reopened = false;
    // The hook is set after the first filter has opened the query, so the flag records later
    // openings alone.
    f->Q_Lista->AfterOpen = [&](TDataSet*) { reopened = true; };
    user.In("F_Familias").Click("B_Filtro");
    user.In("F_FiltroGlobal")
        .Do("kept criterion",
            [&](TCustomForm& form) {
                EXPECT_EQ(static_cast<TF_FiltroGlobal&>(form).MemoWhere->Text(), " \"VALOR\" >= :FILTRO_1");
            })
        .Click("B_OK");
    user.ActOn(*f);
    EXPECT_FALSE(reopened);

    // A statement that differs from the dialog's only in letter case counts as unchanged.
    std::string upper = UpperCase(f->Q_Lista->SQL().Text());
    f->Q_Lista->SQL().SetText(upper);
    // The statement was assigned anew and still holds :FILTRO_1, so the parameter gets its value
    // again before the query is opened.
    f->Q_Lista->ParamByName("FILTRO_1")->SetAsFloat(20);
    f->Q_Lista->Open();
    // The Open above fired AfterOpen and set the flag; it has to be cleared before the dialog is
    // tried.
    reopened = false;
    user.In("F_Familias").Click("B_Filtro");
    user.In("F_FiltroGlobal").Click("B_OK");
    user.ActOn(*f);
    EXPECT_EQ(f->Q_Lista->SQL().Text(), upper);
    EXPECT_FALSE(reopened);

    // Cancel leaves everything as it was.
    user.In("F_Familias").Click("B_Filtro");
    user.In("F_FiltroGlobal").Click("SpeedButton1").Click("B_Cancela");
    user.ActOn(*f);
    EXPECT_FALSE(reopened);
    EXPECT_EQ(f->GetCriterioFiltro(), " \"VALOR\" >= :FILTRO_1");
    EXPECT_TRUE(user.Finished()) << user.Pending();
}

TEST_F(EntryGrid2Test, ACancelledFilterLeavesTheQueryAndItsParametersAsTheyWere) {
    auto* f = ShowList();
    const std::string antes = f->Q_Lista->SQL().Text();
    bool reopened = false;
    f->Q_Lista->AfterOpen = [&](TDataSet*) { reopened = true; };
    user.In("F_Familias").Click("B_Filtro");
    user.In("F_FiltroGlobal").Select("ListFieldWhere", "VALOR").Click("SpeedButton15").Input("20").Click("B_Cancela");
    user.ActOn(*f);
    EXPECT_FALSE(reopened);
    EXPECT_EQ(f->Q_Lista->SQL().Text(), antes);
    // A parameter count of zero shows that the value typed in the cancelled dialog left no
    // FILTRO_1 behind on the list's query.
    EXPECT_EQ(f->Q_Lista->ParamCount(), 0);
    EXPECT_EQ(f->GetCriterioFiltro(), "");

    // The next filter starts from what was confirmed, and is applied.
    user.In("F_Familias").Click("B_Filtro");
    user.In("F_FiltroGlobal")
        .Do("nothing kept",
            [&](TCustomForm& form) { EXPECT_EQ(static_cast<TF_FiltroGlobal&>(form).MemoWhere->Text(), ""); })
        .Select("ListFieldWhere", "VALOR")
        .Click("SpeedButton14")
        .Input("20")
        .Click("B_OK");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_TRUE(user.Messages.empty());
    // Row 1 has VALOR 10. Row 2, at exactly 20, is left out, so SpeedButton14 compares strictly.
    // Had the cancelled ">= 20" survived next to this condition, no row would match.
    EXPECT_EQ(Column(f->Q_Lista, "CODIGO"), "1");
}

TEST_F(EntryGrid2Test, PeriodAndPatternButtonsFilterTheList) {
    auto* f = ShowList();
    // A script holds just the steps that build the criterion. The loop opens the dialog before it
    // and presses OK after it.
    struct Caso {
        const char* name;
        std::function<void(testkit::ScriptedUser&)> script;
        const char* codigos;
    };
    // The period 15 to 30 takes in its upper end, so codes 2 and 3 match. The last case types "nha
    // " with a trailing blank and still finds Picanha and Maminha, so that blank doesn't become
    // part of the pattern.
    const Caso casos[] = {
        {"Período", [](auto& u) { u.Select("ListFieldWhere", "VALOR").Click("SpeedButton12").Input("15").Input("30"); },
         "2|3"},
        {"Iniciado por", [](auto& u) { u.Select("ListFieldWhere", "NOME").Click("SpeedButton7").Input("Pi"); }, "1"},
        {"Finalizado por", [](auto& u) { u.Select("ListFieldWhere", "NOME").Click("SpeedButton10").Input("nha "); },
         "1|3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        user.In("F_Familias").Click("B_Filtro");
        // SpeedButton1 drops the criterion kept from the previous case. Otherwise "Pi" would be
        // added to the period 15 to 30, and Picanha, valued 10, wouldn't be found.
        user.In("F_FiltroGlobal").Click("SpeedButton1");
        c.script(user);
        user.Click("B_OK");
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(Column(f->Q_Lista, "CODIGO"), c.codigos);
    }
    EXPECT_TRUE(user.Messages.empty());
}

TEST_F(EntryGrid2Test, TheExtraConditionHoldsWhateverTheCriterionCloses) {
    auto* f = ShowList();
    // This condition hides row 2 and has to stay in force through both cases, which is why each
    // one ends by expecting "1|3".
    f->AplicaFiltro("CODIGO <> 2");
    struct Caso {
        const char* name;
        std::function<void(testkit::ScriptedUser&)> script;
    };
    // The typed text closes a parenthesis and opens another around an OR. Placed unchecked between
    // parentheses, it would read (NOME = NOME) OR (NOME = NOME), and the OR would let row 2 past
    // the extra condition. The second case reaches the same refusal through the buttons.
    const Caso casos[] = {
        {"typed", [](auto& u) { u.Type("MemoWhere", "NOME = NOME) OR (NOME = NOME"); }},
        {"by the buttons",
         [](auto& u) {
             u.Select("ListFieldWhere", "NOME").Click("SpeedButton3").Input("Alcatra");
             u.Click("SpeedButton5").Click("SpeedButton8").Click("SpeedButton4");
             u.Click("SpeedButton3").Input("Alcatra");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        user.Messages.clear();
        user.In("F_Familias").Click("B_Filtro");
        user.In("F_FiltroGlobal");
        c.script(user);
        user.Click("B_OK");
        // The answer closes the error message. The dialog is still open behind it, so the script
        // has to cancel it before ActOn can finish.
        user.Answer(mrOk);
        user.In("F_FiltroGlobal").Click("B_Cancela");
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        ASSERT_EQ(user.Messages.size(), 1u);
        // Comparing rfind at position 0 with 0 tests that the message starts with this text; what
        // follows it is left open.
        EXPECT_EQ(user.Messages[0].text.rfind("Erro no filtro!", 0), 0u);
        EXPECT_EQ(Column(f->Q_Lista, "CODIGO"), "1|3");
    }
}

TEST_F(EntryGrid2Test, AplicaFiltroAddsTheExtraConditionWithoutTheDialog) {
    auto* f = ShowList();
    f->AplicaFiltro("CODIGO <> 2");
    // The single form the user has seen is the list itself.
    EXPECT_TRUE(user.Forms.size() == 1) << "no dialog shown";
    EXPECT_EQ(f->ULTIMA_CONDICAO_EXTRA, "CODIGO <> 2");
    EXPECT_EQ(Column(f->Q_Lista, "CODIGO"), "1|3");
    // With no criterion from the dialog, the extra condition stands alone in the where clause,
    // without an empty pair of parentheses or a stray connector.
    EXPECT_EQ(f->Q_Lista->SQL()[0],
              "SELECT * FROM ( SELECT CODIGO, NOME, VALOR FROM KORVA.TESTE_ITEM\r\n) X where (CODIGO <> 2)");
}

TEST_F(EntryGrid2Test, AtualizaValueFieldsRereadsTheCurrentRow) {
    auto* f = ShowList();
    f->Q_Lista->Locate("CODIGO", Variant(2));
    // The row is changed outside the form's query, so the form still holds the old name and value
    // until it rereads them.
    fresh.Exec("UPDATE KORVA.TESTE_ITEM SET NOME = 'Alcatra Nobre', VALOR = 22 WHERE CODIGO = 2");
    f->AtualizaValueFields("CODIGO");
    EXPECT_EQ(f->Q_Lista->FieldByName("NOME")->AsString(), "Alcatra Nobre");
    EXPECT_EQ(f->Q_Lista->FieldByName("VALOR")->AsFloat(), 22);
    // The query caches updates, so values put into the fields as ordinary edits would be left
    // pending here and could be written back later.
    EXPECT_FALSE(f->Q_Lista->UpdatesPending());
    // The form's own update statement has to be in place after the reread, whatever was used in
    // between.
    EXPECT_EQ(f->UPD_Lista->ModifySQL().Text(),
              "UPDATE KORVA.TESTE_ITEM SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO\r\n");
    EXPECT_EQ(Rows("SELECT NOME FROM KORVA.TESTE_ITEM ORDER BY CODIGO"), "Picanha|Alcatra Nobre|Maminha");
}

TEST_F(EntryGrid2Test, PrintUsesTheOlderListingForAGridAndAFixedTitle) {
    auto* f = ShowList();
    std::vector<kit::ListingRequest> calls;
    // The replaced printer is kept and put back below. The lambda refers to the local calls, so
    // leaving it installed would let a later print write to a vector that is gone.
    kit::ListingPrinter previous =
        kit::SetListingPrinter(kit::ListingReport::Listagem, [&](const kit::ListingRequest& p) { calls.push_back(p); });
    // Language 3 gives an English title in the newer list form; here the title is expected to stay
    // "Listagem".
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(3);
    // This base leaves printing disabled, as the rights test shows, so the test enables the button
    // as a descendant would.
    f->B_Print->SetEnabled(true);
    user.Click("B_Print");
    user.ActOn(*f);
    // The first click came before a grid was set and prints nothing; this one accounts for the
    // single call expected.
    f->Grid = f->DBGrid1;
    user.Click("B_Print");
    user.ActOn(*f);
    kit::SetListingPrinter(kit::ListingReport::Listagem, previous);
    ASSERT_EQ(calls.size(), 1u) << "nothing set prints nothing";
    EXPECT_EQ(calls[0].Report, kit::ListingReport::Listagem);
    EXPECT_EQ(calls[0].Grid, f->DBGrid1);
    EXPECT_EQ(calls[0].Title, "Listagem Famílias");
}

TEST_F(EntryGrid2Test, EnterMovesOnEvenFromTheGrid) {
    auto* f = ShowList();
    user.Focus("DBGrid1").Key("Enter");
    user.ActOn(*f);
    EXPECT_EQ(f->FocusedControl(), f->Edit1);
    // The selected column is unchanged, so Enter moved the focus out of the grid instead of
    // stepping to the next column.
    EXPECT_EQ(f->DBGrid1->SelectedIndex(), 0);
}

}  // namespace
