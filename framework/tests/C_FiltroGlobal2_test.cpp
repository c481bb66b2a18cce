/*
 * Checks how rows of criteria typed in the filter dialog become conditions with bound parameters
 * in a list's query. The fixture opens a query over four items; Script queues the typing, and
 * Filtro shows the dialog, runs the script and rewrites the query when it is confirmed. New
 * conditions go after a WHERE marker and ahead of the kept order, replacing earlier ones. A
 * cancelled or invalid filter must leave the statement and the open rows alone, with OK false.
 */
#include "framework/C_FiltroGlobal2.h"

#include "framework/tests/form_bases_fixture.h"

#include <gtest/gtest.h>

namespace {

using bases_test::Column;
using bases_test::Lines;

// Empty strings mean that the script skips that step, so the dialog's default or an empty value
// stays in the row.
struct Row {
    const char* conector;  // "" keeps the default
    const char* campo;
    const char* operador;
    const char* valor1;
    const char* valor2;
};

class FiltroGlobal2Test : public bases_test::BasesTest {
protected:
    void SetUp() override {
        BasesTest::SetUp();
        Item(1, "Picanha", "10/01/2026", 10.5);
        Item(2, "Alcatra", "20/02/2026", 20);
        // The quote in this name would end a literal early if the value were written into the
        // statement instead of bound. Rows 3 and 4 have no date, and the empty name of row 4 is
        // what the NULO case finds.
        Item(3, "Costela d'Ouro", "", 30);
        Item(4, "", "", 0);
        Owner = new TComponent(Application);
        Q = Owner->Own<TQuery>("Q_Lista");
        Q->SetDatabaseName("Data_Base");
        Q->SQL().SetText(
            "SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM\n/* Clausula ORDER BY */\n"
            "ORDER BY CODIGO");
        Q->Open();
    }
    TF_FiltroGlobal2* Dialog() { return vcl::CreateForm<TF_FiltroGlobal2>(Owner); }
    // The navigator inserts before the current row, so the rows are typed last first to stand in the
    // order given.
    void Script(const std::vector<Row>& rows) {
        user.In("F_FiltroGlobal2");
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const Row& r = *it;
            user.Select("DBNavigator1", "Insert");
            if (*r.conector) user.Select("DBComboBox3", r.conector);
            // The operator is chosen before the values are typed, because changing it can clear
            // values already in the row.
            user.Select("DBComboBox1", r.campo).Select("DBComboBox2", r.operador);
            if (*r.valor1) user.Type("DBEdit1", r.valor1);
            if (*r.valor2) user.Type("DBEdit2", r.valor2);
        }
        // With no rows given, this is just a confirmation of an empty dialog, which removes the
        // conditions.
        user.Click("B_OK");
    }
    TComponent* Owner = nullptr;
    TQuery* Q = nullptr;
};

struct FilterCase {
    const char* name;
    std::vector<Row> rows;
    std::vector<std::string> where;  // the lines after "WHERE "
    std::string codes;
};
// Some results depend on detail. "ca" finds Picanha and Alcatra but not Costela, as case counts.
// "10,5" is read as 10.5, so rows 1 and 4, valued 10.5 and 0, are at or below it. "1, 3" is split
// into two parameters, and "3" as a prefix matches 30 as text.
const FilterCase kFilters[] = {
    {"equal, a value with a quote is bound",
     {{"", "NOME", "IGUAL", "Costela d'Ouro", ""}},
     {"  \"NOME\" = :CRITERIO_1"},
     "3"},
    {"contains", {{"", "NOME", "CONTENDO", "ca", ""}}, {"  \"NOME\" LIKE :CRITERIO_1"}, "1|2"},
    {"starts with", {{"", "NOME", "INICIADO", "Pi", ""}}, {"  \"NOME\" LIKE :CRITERIO_1"}, "1"},
    {"ends with", {{"", "NOME", "FINALIZADO", "ra", ""}}, {"  \"NOME\" LIKE :CRITERIO_1"}, "2"},
    {"a pattern on a number field is compared as text",
     {{"", "VALOR", "INICIADO", "3", ""}},
     {"  \"VALOR\" LIKE :CRITERIO_1"},
     "3"},
    {"greater, a number typed", {{"", "VALOR", "MAIOR", "15", ""}}, {"  \"VALOR\" > :CRITERIO_1"}, "2|3"},
    {"less or equal, decimal comma", {{"", "VALOR", "MENOR IGUAL", "10,5", ""}}, {"  \"VALOR\" <= :CRITERIO_1"}, "1|4"},
    {"between dates",
     {{"", "DATA", "ENTRE", "01/01/2026", "31/01/2026"}},
     {"  \"DATA\" BETWEEN :CRITERIO_1 AND :CRITERIO_2"},
     "1"},
    {"in a list", {{"", "CODIGO", "DENTRO", "1, 3", ""}}, {"  \"CODIGO\" IN (:CRITERIO_1, :CRITERIO_2)"}, "1|3"},
    {"null takes no value", {{"", "NOME", "NULO", "", ""}}, {"  \"NOME\" IS NULL "}, "4"},
    {"two rows joined by E",
     {{"", "VALOR", "MAIOR IGUAL", "10", ""}, {"E", "VALOR", "MENOR", "30", ""}},
     {"  \"VALOR\" >= :CRITERIO_1", "AND  \"VALOR\" < :CRITERIO_2"},
     "1|2"},
};

TEST_F(FiltroGlobal2Test, CriteriaBecomeBoundConditionsBeforeTheKeptOrder) {
    for (const auto& c : kFilters) {
        SCOPED_TRACE(c.name);
        Q->Close();
        // The statement is reset for each case, so the conditions of the previous one can't
        // influence the rows.
        Q->SQL().SetText(
            "SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM\n/* Clausula ORDER BY */\n"
            "ORDER BY CODIGO");
        Q->Open();
        auto* f = Dialog();
        Script(c.rows);
        f->Filtro(Q);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_TRUE(f->OK);
        // The WHERE line ends in a blank and the conditions follow as separate items, which is why
        // they are inserted between it and the order marker.
        std::vector<std::string> expected{"SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM",
                                          "/* Clausula WHERE */", "WHERE "};
        expected.insert(expected.end(), c.where.begin(), c.where.end());
        expected.push_back("/* Clausula ORDER BY */");
        expected.push_back("ORDER BY CODIGO");
        EXPECT_EQ(Lines(Q->SQL()), expected);
        EXPECT_EQ(Column(Q, "CODIGO"), c.codes);
        f->Free();
    }
}

TEST_F(FiltroGlobal2Test, TheConnectorOuJoinsRowsWithOr) {
    auto* f = Dialog();
    // The first row has the default connector, but nothing is written for it, since no condition
    // precedes it. The second row's "OU" becomes the "OR" in front of its own condition.
    Script({{"", "NOME", "IGUAL", "Picanha", ""}, {"OU", "CODIGO", "IGUAL", "2", ""}});
    f->Filtro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Lines(Q->SQL()),
              (std::vector<std::string>{"SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM",
                                        "/* Clausula WHERE */", "WHERE ", "  \"NOME\" = :CRITERIO_1",
                                        "OR  \"CODIGO\" = :CRITERIO_2", "/* Clausula ORDER BY */", "ORDER BY CODIGO"}));
    EXPECT_EQ(Column(Q, "CODIGO"), "1|2");
}

TEST_F(FiltroGlobal2Test, NewCriteriaReplaceThePreviousOnesAndNoRowsShowEverything) {
    Q->Close();
    // The list's own WHERE stands inside the subquery, ahead of the marker, so replacing
    // conditions doesn't touch it.
    Q->SQL().SetText(
        "SELECT * FROM (SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM WHERE CODIGO > :MINIMO)\n/* Clausula WHERE */");
    Q->ParamByName("MINIMO")->SetAsInteger(1);
    Q->Open();
    auto* f = Dialog();
    Script({{"", "NOME", "INICIADO", "Al", ""}});
    f->Filtro(Q);
    EXPECT_EQ(Column(Q, "CODIGO"), "2");
    f->Free();

    f = Dialog();
    // If "Al" were still in force next to "Co", no name could match both; finding row 3 shows that
    // it was replaced.
    Script({{"", "NOME", "INICIADO", "Co", ""}});
    f->Filtro(Q);
    EXPECT_EQ(Lines(Q->SQL()), (std::vector<std::string>{
                                   "SELECT * FROM (SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM WHERE CODIGO > :MINIMO)",
                                   "/* Clausula WHERE */", "WHERE ", "  \"NOME\" LIKE :CRITERIO_1"}));
    EXPECT_EQ(Column(Q, "CODIGO"), "3") << "the list's own parameter stays bound";
    f->Free();

    f = Dialog();
    Script({});
    f->Filtro(Q);
    EXPECT_TRUE(f->OK);
    // Confirming without rows takes away the marker too. MINIMO is still 1, so "everything" means
    // codes 2 to 4.
    EXPECT_EQ(
        Lines(Q->SQL()),
        (std::vector<std::string>{"SELECT * FROM (SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM WHERE CODIGO > :MINIMO)"}));
    EXPECT_EQ(Column(Q, "CODIGO"), "2|3|4");
    EXPECT_TRUE(user.Finished()) << user.Pending();
}

TEST_F(FiltroGlobal2Test, AnInvalidDateLeavesTheListAsItWas) {
    auto* f = Dialog();
    // February has no 31st. The first date is valid, so the failure comes at the second value,
    // when one condition value has already been accepted.
    Script({{"", "DATA", "ENTRE", "01/02/2026", "31/02/2026"}});
    user.Answer(mrOk);
    // The message is shown first, then the silent exception leaves Filtro, and a caller has to
    // expect it.
    EXPECT_THROW(f->Filtro(Q), EAbort);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{"Data Inválida!\r\nFormato válido : DD/MM/AAAA"}));
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].kind, mtError);
    EXPECT_FALSE(f->OK);
    EXPECT_EQ(Lines(Q->SQL()), (std::vector<std::string>{"SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM",
                                                         "/* Clausula ORDER BY */", "ORDER BY CODIGO"}));
    EXPECT_TRUE(Q->Active());
}

TEST_F(FiltroGlobal2Test, RowsStartWithDefaultsAndTheOperatorDecidesWhichValuesCount) {
    auto* f = Dialog();
    user.In("F_FiltroGlobal2")
        .Select("DBNavigator1", "Insert")
        .Do("defaults",
            [&](TCustomForm&) {
                // CAMPO starts with the first field of the list's query, so a new row is usable
                // without choosing one.
                EXPECT_EQ(f->Q_Criterio->FieldByName("CONECTOR")->AsString(), "E");
                EXPECT_EQ(f->Q_Criterio->FieldByName("OPERADOR")->AsString(), "IGUAL");
                EXPECT_EQ(f->Q_Criterio->FieldByName("CAMPO")->AsString(), "CODIGO");
            })
        .Select("DBComboBox2", "ENTRE")
        .Type("DBEdit1", "1")
        .Type("DBEdit2", "3")
        .Select("DBComboBox2", "MAIOR")
        .Do("second value cleared",
            [&](TCustomForm&) {
                // Going from ENTRE to MAIOR drops the second value, which that operator doesn't
                // use, and keeps the first.
                EXPECT_TRUE(f->Q_Criterio->FieldByName("VALOR2")->IsNull());
                EXPECT_EQ(f->Q_Criterio->FieldByName("VALOR1")->AsString(), "1");
            })
        .Select("DBComboBox2", "NULO")
        .Click("DBEdit1")
        .Do("no value for null",
            [&](TCustomForm&) {
                // With NULO the first value is cleared as well, and entering its edit makes it
                // read-only with a "no" cursor.
                EXPECT_TRUE(f->Q_Criterio->FieldByName("VALOR1")->IsNull());
                EXPECT_TRUE(f->DBEdit1->ReadOnly);
                EXPECT_EQ(f->DBEdit1->Cursor, crNo);
            })
        .Click("B_Cancela");
    // The steps queued above run inside this call, while the dialog is open, and end with its
    // cancellation.
    f->Filtro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_FALSE(f->OK);
    EXPECT_EQ(Column(Q, "CODIGO"), "1|2|3|4");
}

}  // namespace
