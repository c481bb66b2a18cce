/*
 * Covers the search dialog that wraps the caller's SELECT in an outer one and writes its own
 * condition and order under two marker comments. Open takes the statement, the result column, the
 * search column, the starting operator, the mode and the order field; it runs the dialog and
 * returns the picked value, or Null on cancel. Acts are queued before Open, and steps inside the
 * script copy out what changes while the dialog is up. The statement and its bound value stay
 * readable after Open has closed the query. One form serves several Open calls in some tests,
 * which shows what is kept between look-ups.
 */
#include "framework/U_PesquisaGlobal5.h"

#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "testkit/fresh_database.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

const char* const kEntidades = "SELECT ID_ENTIDADE CODIGO, NOME FROM KORVA_VEN.ENTIDADE";

class PesquisaGlobal5Test : public ::testing::Test {
protected:
    void SetUp() override {
        Db.SetDatabaseName("Data_Base");
        Db.SetHandle(&Fresh.Session());
        // Three names contain "ab" when case is ignored: Abacate, Cabana and abóbora. The last
        // begins with a small letter, so it is found only because the condition compares Upper of
        // the name.
        const std::vector<std::pair<int, const char*>> linhas = {
            {1, "Abacate Ltda"}, {2, "Cabana Carnes"}, {3, "Frigorífico Sul"}, {4, "abóbora & cia"}};
        for (const auto& [id, nome] : linhas)
            Fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:1, :2, 1)",
                       {{"1", dbengine::Value::Integer(id)}, {"2", dbengine::Value::Text(nome)}});
        F.reset(vcl::CreateForm<TF_PesquisaGlobal5>(nullptr));
    }

    // Reads whatever the query holds at the moment of the call, so it serves both inside the
    // dialog and after Open.
    std::string Texto() const { return F->Query->SQL().Text(); }
    std::string Ligado() const { return F->Query->ParamByName(kit::kSearchParameter)->AsString(); }

    // The form is declared last and therefore destroyed first, while the database and its session
    // still exist.
    testkit::FreshDatabase Fresh;
    TDatabase Db{nullptr};
    testkit::ScriptedUser User;
    vcl::Owned<TF_PesquisaGlobal5> F;
};

TEST_F(PesquisaGlobal5Test, PickListWithoutSearchPanelReturnsTheChosenRowOrNull) {
    // Both start true, the opposite of what is expected, so a script step that never ran would
    // fail the test.
    bool painel_visivel = true, localiza_visivel = true;
    TWinControl* foco = nullptr;
    User.In("F_PesquisaGlobal5")
        .Do("looks at the dialog",
            [&](TCustomForm&) {
                painel_visivel = F->Panel1->Visible();
                localiza_visivel = F->B_Localiza->Visible();
                foco = F->FocusedControl();
            })
        .ChooseRow("DBGrid1", 1)
        .Key(VK_RETURN);
    // The order field comes with blanks around it and must end up trimmed and quoted, as ORDER BY
    // "NOME". In that order the second row is Cabana Carnes; abóbora, in small letters, does not
    // come before it.
    EXPECT_EQ(F->Open(kEntidades, 2, 2, 3, pgSingle, " NOME "), Variant("Cabana Carnes"));
    EXPECT_FALSE(painel_visivel);
    EXPECT_FALSE(localiza_visivel);
    EXPECT_EQ(foco, F->DBGrid1);
    EXPECT_FALSE(F->Pesquisar1->Enabled());
    // Both marker comments stay in the statement even when nothing is written under the first.
    EXPECT_EQ(Texto(), std::string("SELECT * FROM (\r\n") + kEntidades +
                           "\r\n)\r\n/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\nORDER BY \"NOME\"\r\n");
    EXPECT_FALSE(F->Query->Active());

    User.In("F_PesquisaGlobal5").Key(VK_ESCAPE);
    EXPECT_TRUE(VarIsNull(F->Open(kEntidades, 1, 2, 3, pgSingle, "")));
    EXPECT_EQ(Texto(), std::string("SELECT * FROM (\r\n") + kEntidades +
                           "\r\n)\r\n/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\n");

    User.In("F_PesquisaGlobal5").ChooseRow("DBGrid1", 2).DblClick("DBGrid1");
    // With the rows in order of CODIGO, index 2 is code 3, and the result column 1 returns it as a
    // number.
    EXPECT_EQ(F->Open(kEntidades, 1, 2, 3, pgSingle, "CODIGO").AsInteger(), 3);
    EXPECT_TRUE(User.Finished()) << User.Pending();
}

TEST_F(PesquisaGlobal5Test, RowIdIsNeitherOfferedNorShown) {
    std::vector<std::string> colunas;
    std::string escolhida, operador;
    // Starts true, so the test also fails if the grid has no ROWID column: it has to be there, but
    // hidden.
    bool rowid_visivel = true;
    User.In("F_PesquisaGlobal5")
        .Do("looks at the lists",
            [&](TCustomForm&) {
                colunas = F->ComboBox1->Items.ToVector();
                escolhida = F->ComboBox1->Text();
                operador = F->ComboBox2->Text();
                for (int i = 0; i < F->DBGrid1->Columns.Count(); ++i)
                    if (UpperCase(F->DBGrid1->Columns[i]->FieldName) == "ROWID")
                        rowid_visivel = F->DBGrid1->Columns[i]->Visible;
            })
        .Key(VK_ESCAPE);
    // The 2 selects NOME as the search column and the 3 selects Contendo as the operator. Compare
    // the 1 that gives Iniciado in a later test.
    F->Open("SELECT ID_ENTIDADE CODIGO, NOME, ROWID FROM KORVA_VEN.ENTIDADE", 1, 2, 3, pgWordSearch, "");
    EXPECT_EQ(colunas, (std::vector<std::string>{"CODIGO", "NOME"}));
    EXPECT_EQ(escolhida, "NOME");
    EXPECT_EQ(operador, "Contendo");
    EXPECT_FALSE(rowid_visivel);
}

TEST_F(PesquisaGlobal5Test, SearchBindsTheValueReplacesTheConditionAndClosesOnASingleRow) {
    std::string primeiro_texto, primeiro_ligado;
    int linhas = 0;
    TWinControl* foco = nullptr;
    User.In("F_PesquisaGlobal5")
        .Type("Word_Search", "ab")
        .Key(VK_RETURN)  // several rows: the search text keeps the focus
        .Do("reads the first search",
            [&](TCustomForm&) {
                primeiro_texto = Texto();
                primeiro_ligado = Ligado();
                linhas = F->Query->RecordCount();
                foco = F->FocusedControl();
            })
        .Type("Word_Search", "cabana")
        .Key(VK_RETURN);  // one row: the dialog closes by itself
    // The user picks no row here. The second search leaves one row, and Open returns that row's
    // code, 2.
    EXPECT_EQ(F->Open(kEntidades, 1, 2, 3, pgWordSearch, "CODIGO").AsInteger(), 2);
    const std::string cabeca = std::string("SELECT * FROM (\r\n") + kEntidades + "\r\n)\r\n/* Clausula WHERE */\r\n";
    const std::string condicao = "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA\r\n";
    const std::string ordem = "/* Clausula ORDER BY */\r\nORDER BY \"CODIGO\"\r\n";
    // The statement never holds the typed text, only the parameter's name, so both searches give
    // the same text and differ in the bound value.
    EXPECT_EQ(primeiro_texto, cabeca + condicao + ordem);
    EXPECT_EQ(primeiro_ligado, "%AB%");
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(foco, F->Word_Search);
    EXPECT_EQ(Texto(), cabeca + condicao + ordem);  // replaced, not added to
    EXPECT_EQ(Ligado(), "%CABANA%");
    EXPECT_TRUE(User.Finished()) << User.Pending();
}

TEST_F(PesquisaGlobal5Test, CaseOptionsAndOperatorsShapeTheCondition) {
    struct Caso {
        const char* name;
        const char* radio;
        const char* operador;
        const char* digitado;
        const char* condicao;
        const char* ligado;
    };
    // None of the three values matches a stored name. That keeps the dialog open after the search,
    // since a single match would close it before the statement is read.
    const Caso casos[] = {
        {"small letters", "RadioMinuscula", "Iniciado", " ZZ ", "WHERE Lower(\"NOME\") LIKE :VALOR_PESQUISA", "zz%"},
        {"as typed", "RadioIdentico", "Finalizado", "Nada", "WHERE \"NOME\" LIKE :VALOR_PESQUISA", "%Nada"},
        {"quote in the value stays a value", "RadioIdentico", "=", "x' OR '1'='1", "WHERE \"NOME\" = :VALOR_PESQUISA",
         "x' OR '1'='1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        std::string texto, ligado;
        User.In("F_PesquisaGlobal5")
            .Click(c.radio)
            .Select("ComboBox2", c.operador)
            .Type("Word_Search", c.digitado)
            .Click("B_Localiza")
            .Do("reads the search",
                [&](TCustomForm&) {
                    texto = Texto();
                    ligado = Ligado();
                })
            .Key(VK_ESCAPE);
        EXPECT_TRUE(VarIsNull(F->Open(kEntidades, 1, 2, 3, pgWordSearch, "")));
        // Looks for the condition between the two markers, which shows that it stands alone under
        // WHERE.
        EXPECT_NE(texto.find(std::string("/* Clausula WHERE */\r\n") + c.condicao + "\r\n/* Clausula ORDER BY */"),
                  std::string::npos)
            << texto;
        EXPECT_EQ(ligado, c.ligado);
    }
    // The case option and the text stay for the next look-up; the operator is set again by Open.
    std::string digitado, operador;
    // The previous Open ended with the third case, so its radio button and its text are what must
    // still be there.
    User.In("F_PesquisaGlobal5")
        .Do("looks",
            [&](TCustomForm&) {
                digitado = F->Word_Search->Text();
                operador = F->ComboBox2->Text();
            })
        .Key(VK_ESCAPE);
    F->Open(kEntidades, 1, 2, 1, pgWordSearch, "");
    EXPECT_TRUE(F->RadioIdentico->Checked());
    EXPECT_EQ(digitado, "x' OR '1'='1");
    // Operator 1 is Iniciado, although the last look-up had left the list at "=".
    EXPECT_EQ(operador, "Iniciado");
    EXPECT_EQ(Fresh.Value("SELECT COUNT(*) FROM KORVA_VEN.ENTIDADE").AsInteger(), 4);
}

// Calls Predicado directly, without opening the dialog. It returns the comparison for the SQL and
// writes the value to bind into its last argument.
TEST_F(PesquisaGlobal5Test, PredicadoOfEveryOperator) {
    struct Caso {
        const char* operador;
        const char* comparacao;
        const char* ligado;
    };
    const Caso casos[] = {
        {"Iniciado", "LIKE :VALOR_PESQUISA", "10_%"},
        {"Finalizado", "LIKE :VALOR_PESQUISA", "%10_"},
        {"Contendo", "LIKE :VALOR_PESQUISA", "%10_%"},
        {"=", "= :VALOR_PESQUISA", "10_"},
        {"<", "< :VALOR_PESQUISA", "10_"},
        {"<=", "<= :VALOR_PESQUISA", "10_"},
        {">", "> :VALOR_PESQUISA", "10_"},
        {">=", ">= :VALOR_PESQUISA", "10_"},
        {"<>", "<> :VALOR_PESQUISA", "10_"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operador);
        std::string ligado;
        // The blanks around 10_ are trimmed before any % is added, and the underscore is passed on
        // unchanged for every operator.
        EXPECT_EQ(F->Predicado(c.operador, " 10_ ", ligado), c.comparacao);
        EXPECT_EQ(ligado, c.ligado);
    }
    std::string ligado;
    // An operator outside the list raises an exception and does not fall back to another
    // comparison.
    EXPECT_THROW(F->Predicado("Parecido", "x", ligado), Exception);
}

TEST_F(PesquisaGlobal5Test, TitleClickSortsAscendingAndKeepsTheCondition) {
    std::string texto;
    // Three names contain an "a", so the search does not close the dialog and the title can still
    // be clicked.
    User.In("F_PesquisaGlobal5")
        .Type("Word_Search", "a")
        .Key("F3")
        .ClickTitle("DBGrid1", "NOME")
        .Do("reads the sort", [&](TCustomForm&) { texto = Texto(); })
        .Key(VK_ESCAPE);
    F->Open(kEntidades, 1, 2, 3, pgWordSearch, "CODIGO");
    // The order by CODIGO given to Open is replaced by NOME. No direction is written, which in SQL
    // means ascending.
    EXPECT_EQ(texto, std::string("SELECT * FROM (\r\n") + kEntidades +
                         "\r\n)\r\n/* Clausula WHERE */\r\nWHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA\r\n"
                         "/* Clausula ORDER BY */\r\nORDER BY \"NOME\"\r\n");
}

TEST_F(PesquisaGlobal5Test, LocateButtonFollowsTheSearchText) {
    // Each starts as the opposite of its expected value, so a step that was skipped cannot pass.
    bool antes = true, depois = false;
    User.In("F_PesquisaGlobal5")
        .Do("looks", [&](TCustomForm&) { antes = F->B_Localiza->Enabled(); })
        .Type("Word_Search", "x")
        .Do("looks", [&](TCustomForm&) { depois = F->B_Localiza->Enabled(); })
        .Key(VK_ESCAPE);
    // The box keeps its text between look-ups, so it is cleared to make the dialog open with
    // nothing typed.
    F->Word_Search->Clear();
    F->Open(kEntidades, 1, 2, 3, pgWordSearch, "");
    EXPECT_FALSE(antes);
    EXPECT_TRUE(depois);
}

TEST_F(PesquisaGlobal5Test, ABadStatementReachesTheCallerAndLeavesTheQueryClosed) {
    // No acts are queued: the error has to come out of Open without any help from the user.
    EXPECT_THROW(F->Open("SELECT NADA FROM KORVA_VEN.NAO_EXISTE", 1, 1, 3, pgWordSearch, ""), Exception);
    EXPECT_FALSE(F->Query->Active());
}

}  // namespace
