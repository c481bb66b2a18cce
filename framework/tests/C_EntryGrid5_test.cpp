/*
 * Checks the newer list form: its buttons, sorting, filtering and printing, all over one query
 * that feeds both a data-aware grid and a grid view. TF_Itens fills in the SQL and the two grids
 * on top of the query, update object and data source it inherits. ShowList creates and shows the
 * form, which reads the rights and opens the list, so table rows and rights are prepared first.
 * Scripted steps then run in ActOn, and confirmed filter criteria are kept in Q_Criterio_Filtro2
 * between two openings of the dialog.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/C_DetailGrid5.h"
#include "framework/kit/sort.h"
#include "framework/tests/form_bases_fixture.h"

#include <gtest/gtest.h>

namespace {

using bases_test::Column;
using bases_test::Lines;

// A list of items on the list base, with a data-aware grid and a grid view over the same query.
class TF_Itens : public TF_EntryGrid5 {
    VCL_CLASS(TF_Itens)
public:
    explicit TF_Itens(TComponent* AOwner) : TF_EntryGrid5(AOwner) {
        SetName("F_Itens");
        Caption = "Itens";
        // The inherited query is ready for use in the constructor, so the statement can be set
        // here, before Show opens it.
        MainTable->SQL().SetText("SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM");
        // The tests append a row through the form, and none changes or deletes one that way, so an
        // insert statement is enough.
        UPD_MainTable->InsertSQL().SetText(
            "INSERT INTO KORVA.TESTE_ITEM (CODIGO, NOME, DATA, VALOR) VALUES (:CODIGO, :NOME, :DATA, :VALOR)");
        DBGrid1 = Own<TDBGrid>("DBGrid1", this);
        DBGrid1->SetDataSource(DS_MainTable);
        DBGrid1->OnTitleClick = [this](TColumn* c) { CliqueTitulo(c); };
        cxGrid1 = Own<TcxGrid>("cxGrid1", this);
        cxGrid1DBTableView1 = Own<TcxGridDBTableView>("cxGrid1DBTableView1");
        cxGrid1DBTableView1->SetParent(cxGrid1);
        cxGrid1DBTableView1->DataController.DataSource = DS_MainTable;
        // The order matters: the header test takes Columns(1) to be the NOME column.
        for (const char* field : {"CODIGO", "NOME"}) {
            auto* c = Own<TcxGridDBColumn>(std::string("cxGrid1DBTableView1") + field);
            c->SetParent(cxGrid1DBTableView1);
            c->DataBinding.FieldName = field;
        }
        // The handler passes on both the view and the clicked column, but the sort goes by the
        // view's focused column, as the header test shows.
        cxGrid1DBTableView1->OnColumnHeaderClick = [this](TcxGridDBTableView* v, TcxGridDBColumn* c) {
            CliqueTituloCxGrid(v, c);
        };
    }
    TDBGrid* DBGrid1 = nullptr;
    TcxGrid* cxGrid1 = nullptr;
    TcxGridDBTableView* cxGrid1DBTableView1 = nullptr;
};

class EntryGrid5Test : public bases_test::BasesTest {
protected:
    TF_Itens* ShowList() {
        auto* f = vcl::CreateForm<TF_Itens>(Application);
        f->Show();
        return f;
    }
};

// The no_ flags are denials, rows tells whether the table holds a row, and the last four fields
// are the expected states, shared by each button and its menu item.
struct StateCase {
    const char* name;
    bool no_insert, no_update, no_delete;
    bool rows;
    bool novo, altera, exclui, print;
};
// Novo follows the insertion right alone, Altera and Print follow the presence of rows, and Exclui
// needs both a row and the right. So with deletion denied and one row, Altera and Print are on and
// Exclui is off.
const StateCase kStates[] = {
    {"everything allowed, rows", false, false, false, true, true, true, true, true},
    {"everything allowed, empty list", false, false, false, false, true, false, false, false},
    {"deletion denied, rows", false, false, true, true, true, true, false, true},
    {"deletion denied, empty list", false, false, true, false, true, false, false, false},
    {"insertion denied", true, false, false, true, false, true, true, true},
    {"changes denied leave the change button to the descendant", false, true, false, true, true, true, true, true},
};

TEST_F(EntryGrid5Test, ButtonsFollowRightsAndRows) {
    for (const auto& c : kStates) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so it is emptied first; otherwise the row of an earlier case
        // would make an "empty list" case fail.
        fresh.Exec("DELETE KORVA.TESTE_ITEM");
        if (c.rows) Item(1, "Picanha");
        Rights(c.no_insert, c.no_update, c.no_delete);
        auto* f = ShowList();
        // The form just publishes the denied change right here; B_Altera stays enabled when there
        // are rows, and a descendant reads NO_Update to decide.
        EXPECT_EQ(f->NO_Update, c.no_update);
        EXPECT_EQ(f->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(f->B_Altera->Enabled(), c.altera);
        EXPECT_EQ(f->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(f->B_Print->Enabled(), c.print);
        EXPECT_EQ(f->Novo1->Enabled(), c.novo);
        EXPECT_EQ(f->Altera1->Enabled(), c.altera);
        EXPECT_EQ(f->Exclui1->Enabled(), c.exclui);
        EXPECT_EQ(f->Imprime1->Enabled(), c.print);
        f->Free();
    }
}

TEST_F(EntryGrid5Test, TheRightsStatementIsOneQueryAndAPostedFirstRowEnablesTheButtons) {
    Rights(false, false, false);
    TF_Itens* f = nullptr;
    // Recording covers just the time in which the form is created and shown, which is when the
    // rights are read.
    auto sent = Recorded([&] { f = ShowList(); });
    int rights_statements = 0;
    // The comparison counts as 1 when it holds. The line break is added because the recorded text
    // comes from a string list, which ends its last item with one.
    for (const auto& st : sent) rights_statements += st.Text == std::string(kit::kUserRightsSQL) + "\r\n";
    EXPECT_EQ(rights_statements, 1);
    EXPECT_EQ(std::string(kit::kUserRightsSQL),
              "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) "
              "NO_UPDATE, NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL");
    EXPECT_FALSE(f->B_Altera->Enabled());
    // The table is empty at this point. Posting its first row must be enough to switch the buttons
    // on, since the test makes no call to refresh them.
    f->MainTable->Append();
    f->MainTable->FieldByName("CODIGO")->SetAsInteger(7);
    f->MainTable->Post();
    EXPECT_TRUE(f->B_Altera->Enabled());
    EXPECT_TRUE(f->B_Exclui->Enabled());
    EXPECT_TRUE(f->Imprime1->Enabled());

    // A hidden button keeps the state it had.
    f->B_Exclui->SetEnabled(false);
    f->B_Exclui->SetVisible(false);
    f->Ativa_Desativa_Botoes();
    EXPECT_FALSE(f->B_Exclui->Enabled());
}

TEST_F(EntryGrid5Test, AFailingRightsQueryKeepsTheFormFromShowing) {
    fresh.Exec("DROP TABLE KORVA.DIREITO_USUARIO");
    // ShowList isn't used because the exception would leave it before the form pointer came back,
    // and the pointer is needed for the check after the throw.
    auto* f = vcl::CreateForm<TF_Itens>(Application);
    EXPECT_THROW(f->Show(), EDatabaseError);
    // The list is still closed, so the rights are read before the main query is opened.
    EXPECT_FALSE(f->MainTable->Active());
}

TEST_F(EntryGrid5Test, TitleClickSortsAscendingAndAddsTheSearchMarkerOnce) {
    Item(1, "Picanha");
    Item(2, "Alcatra");
    Item(3, "Maminha");
    auto* f = ShowList();
    user.ClickTitle("DBGrid1", "NOME").ClickTitle("DBGrid1", "NOME");
    user.ActOn(*f);
    // The second click changes nothing: this sort has no direction to toggle, unlike the older
    // list form. The empty WHERE marker goes in ahead of the order, once, and marks where filter
    // conditions are placed later.
    EXPECT_EQ(Lines(f->MainTable->SQL()),
              (std::vector<std::string>{"SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM",
                                        "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    EXPECT_EQ(Column(f->MainTable, "NOME"), "Alcatra|Maminha|Picanha");
    // The assertion stops the test on an empty list, for which back() would be undefined.
    ASSERT_GE(user.Cursors.size(), 1u);
    // The waiting cursor must appear at some point and the default one must come last, so the sort
    // puts the cursor back when it is done.
    EXPECT_EQ(user.Cursors.back(), crDefault);
    EXPECT_NE(std::find(user.Cursors.begin(), user.Cursors.end(), crSQLWait), user.Cursors.end());
}

TEST_F(EntryGrid5Test, TitleClickReplacesThePreviousOrderAndKeepsAnExistingSearchMarker) {
    Item(1, "Picanha");
    Item(2, "Alcatra");
    // The form is created without being shown, so that the statement can be replaced before Show
    // opens the query.
    auto* f = vcl::CreateForm<TF_Itens>(Application);
    f->MainTable->SQL().SetText(
        "SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM\n/* Clausula WHERE */\nWHERE CODIGO > 0\n"
        "/* Clausula ORDER BY */\nORDER BY CODIGO");
    f->Show();
    user.ClickTitle("DBGrid1", "NOME");
    user.ActOn(*f);
    // The marker and its condition stay as they were and no second marker appears; just the line
    // after the ORDER BY marker is replaced.
    EXPECT_EQ(Lines(f->MainTable->SQL()),
              (std::vector<std::string>{"SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM", "/* Clausula WHERE */",
                                        "WHERE CODIGO > 0", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    EXPECT_EQ(Column(f->MainTable, "NOME"), "Alcatra|Picanha");
    EXPECT_EQ(kit::QuoteName("O\"K"), "\"O\"\"K\"") << "an embedded double quote is doubled";
}

TEST_F(EntryGrid5Test, HeaderClickOfAViewSortsByTheFocusedColumnAgainstItsOrder) {
    Item(1, "Picanha");
    Item(2, "Alcatra");
    auto* f = ShowList();
    // The focus is moved to NOME inside the script, right before the click on CODIGO, so that the
    // clicked and the focused column differ.
    user.Do("focus the name column",
            [&](TCustomForm&) {
                f->cxGrid1DBTableView1->Controller.SetFocusedColumn(f->cxGrid1DBTableView1->Columns(1));
            })
        .ClickTitle("cxGrid1", "CODIGO");
    user.ActOn(*f);
    // The click turned the code column ascending; the name column has no order yet, so it goes ascending.
    EXPECT_EQ(f->MainTable->SQL()[f->MainTable->SQL().Count() - 1], "ORDER BY \"NOME\" ASC");
    // This click turns the name column itself ascending, and the query is then sorted the opposite
    // way, so Picanha comes before Alcatra.
    user.ClickTitle("cxGrid1", "NOME");
    user.ActOn(*f);
    EXPECT_EQ(Lines(f->MainTable->SQL()),
              (std::vector<std::string>{"SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM",
                                        "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\" DESC"}));
    EXPECT_EQ(Column(f->MainTable, "NOME"), "Picanha|Alcatra");
}

TEST_F(EntryGrid5Test, ConfirmedCriteriaComeBackUntilTheFormCloses) {
    Item(1, "Picanha");
    Item(2, "Alcatra");
    auto* f = ShowList();
    std::vector<std::string> seen;
    // Notes the fields and first values shown in the dialog as "fields/values". A dialog without
    // criteria gives a bare "/".
    auto criteria = [&](TCustomForm& form) {
        auto* dialog = static_cast<TF_FiltroGlobal2*>(&form);
        seen.push_back(Column(dialog->Q_Criterio, "CAMPO") + "/" + Column(dialog->Q_Criterio, "VALOR1"));
    };
    user.In("F_Itens").Click("B_Filtro");
    user.In("F_FiltroGlobal2")
        .Select("DBNavigator1", "Insert")
        .Select("DBComboBox1", "NOME")
        .Type("DBEdit1", "Picanha")
        .Click("B_OK");
    user.ActOn(*f);
    // The dialog is released through the message queue, so pending messages are run before the
    // list is used again.
    Application->ProcessMessages();
    EXPECT_EQ(Column(f->MainTable, "CODIGO"), "1");
    // The confirmed row now lies in the form's own criteria query, from which the next dialog is
    // filled.
    EXPECT_EQ(Column(f->Q_Criterio_Filtro2, "VALOR1"), "Picanha");

    user.In("F_Itens").Click("B_Filtro");
    user.In("F_FiltroGlobal2").Do("criteria shown", criteria).Click("B_Cancela");
    user.ActOn(*f);
    Application->ProcessMessages();

    // The same form object is closed and shown again. The closing drops the kept criteria, which
    // is why the second note is "/".
    f->Close();
    f->Show();
    user.In("F_Itens").Click("B_Filtro");
    user.In("F_FiltroGlobal2").Do("criteria shown", criteria).Click("B_Cancela");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(seen, (std::vector<std::string>{"NOME/Picanha", "/"}));
    Application->ProcessMessages();
    EXPECT_EQ(f->F_FiltroGlobal2.get(), nullptr) << "the dialog is released after each filtering";
}

TEST_F(EntryGrid5Test, RejectedCriteriaKeepTheListAndTheKeptCriteria) {
    Item(1, "Picanha");
    auto* f = ShowList();
    user.Click("B_Filtro");
    user.In("F_FiltroGlobal2")
        .Select("DBNavigator1", "Insert")
        .Select("DBComboBox1", "VALOR")
        .Type("DBEdit1", "muito")
        .Click("B_OK");
    // The message is answered and no cancel step follows: a rejected value ends the filtering,
    // while the older dialog stays open.
    user.Answer(mrOk);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_GE(user.MessageTexts().size(), 1u);
    EXPECT_EQ(user.MessageTexts().back(), "Erro no Critério de Seleção!");
    // Not even a marker comment was added, so the statement is untouched by the rejected attempt.
    EXPECT_EQ(Lines(f->MainTable->SQL()),
              (std::vector<std::string>{"SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM"}));
    EXPECT_TRUE(f->MainTable->Active());
    // The criteria are copied to the form after a successful filter, so the rejected row must not
    // turn up here.
    EXPECT_EQ(f->Q_Criterio_Filtro2->RecordCount(), 0);
}

struct PrintCase {
    const char* name;
    int grid;  // 0 none, 1 data-aware grid, 2 grid view
    int language;
    int calls;
    std::string title;
};
// The title is a word chosen by the language followed by the form's caption. "Listagem " ends in a
// blank and the other two words don't, hence "Listagem Itens" but "ListadoItens" and
// "ReportItens".
const PrintCase kPrints[] = {
    {"nothing set prints nothing", 0, 1, 0, ""},
    {"data-aware grid, Portuguese title keeps its blank", 1, 1, 1, "Listagem Itens"},
    {"grid view, Spanish title", 2, 2, 1, "ListadoItens"},
    {"English title", 1, 3, 1, "ReportItens"},
};

TEST_F(EntryGrid5Test, PrintHandsTheGridAndTitleToTheListing) {
    for (const auto& c : kPrints) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA.TESTE_ITEM");
        // The print button is enabled only when the list has rows, so a row has to exist before
        // the form is shown.
        Item(1, "Picanha");
        std::vector<kit::ListingRequest> calls;
        // The former printer is returned and put back at the end of the case, because the lambda
        // refers to a vector local to this round.
        kit::ListingPrinter previous = kit::SetListingPrinter(
            kit::ListingReport::Listagem5, [&](const kit::ListingRequest& p) { calls.push_back(p); });
        DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(c.language);
        auto* f = ShowList();
        // Case 0 leaves both unset, so the click must not reach the printer.
        if (c.grid == 1) f->Grid = f->DBGrid1;
        if (c.grid == 2) f->cxGridTV = f->cxGrid1DBTableView1;
        user.Click("B_Print");
        user.ActOn(*f);
        ASSERT_EQ(static_cast<int>(calls.size()), c.calls);
        if (c.calls) {
            EXPECT_EQ(calls[0].Title, c.title);
            EXPECT_EQ(calls[0].Report, kit::ListingReport::Listagem5);
            // The request carries whichever grid was set and a null pointer for the other.
            EXPECT_EQ(calls[0].Grid, c.grid == 1 ? f->DBGrid1 : nullptr);
            EXPECT_EQ(calls[0].cxGridTV, c.grid == 2 ? f->cxGrid1DBTableView1 : nullptr);
        }
        kit::SetListingPrinter(kit::ListingReport::Listagem5, previous);
        DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(1);
        f->Free();
    }
}

TEST_F(EntryGrid5Test, CopiaCriteriosCopiesEveryRowByPosition) {
    auto* f = ShowList();
    auto* origem = f->Own<TQuery>("Origem");
    auto* upd = f->Own<TUpdateSQL>("UpdOrigem");
    // Gives the source query the criteria columns filled in below, so that it matches the form's
    // own criteria query.
    PreparaCriterios(*origem, *upd);
    origem->Open();
    for (const char* campo : {"NOME", "VALOR"}) {
        origem->Append();
        // "OU" and "NULO" differ from the "E" and "IGUAL" a new criteria row starts with, so a
        // copy that lost these values would be noticed.
        origem->FieldByName("CONECTOR")->SetAsString("OU");
        origem->FieldByName("CAMPO")->SetAsString(campo);
        origem->FieldByName("OPERADOR")->SetAsString("NULO");
        origem->Post();
    }
    // This older row is there to be removed by the copy; if it stayed, the result would contain
    // ANTIGO.
    f->Q_Criterio_Filtro2->Append();
    f->Q_Criterio_Filtro2->FieldByName("CAMPO")->SetAsString("ANTIGO");
    f->Q_Criterio_Filtro2->Post();
    CopiaCriterios(f->Q_Criterio_Filtro2, origem);
    EXPECT_EQ(Column(f->Q_Criterio_Filtro2, "CAMPO"), "NOME|VALOR") << "the destination starts empty";
    EXPECT_EQ(Column(f->Q_Criterio_Filtro2, "CONECTOR"), "OU|OU");
    EXPECT_EQ(Column(f->Q_Criterio_Filtro2, "OPERADOR"), "NULO|NULO");
}

}  // namespace
