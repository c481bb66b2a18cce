/*
 * Drives the search dialog with a scripted user over two stored entities and checks its SQL, its
 * lists and the value it returns. A test queues the user's acts first and then calls Open, which
 * plays them while the dialog is up and returns the picked value, or Null on cancel. Values that
 * change during the dialog are copied out by steps inside the script, and the rest is read from
 * the form after Open.
 */
#include "framework/U_PesquisaGlobal2.h"

#include <string>
#include <vector>

#include "platform/db/database.h"
#include "testkit/fresh_database.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

const char* const kEntidades = "SELECT ID_ENTIDADE CODIGO, NOME, ROWID FROM KORVA_VEN.ENTIDADE";

class PesquisaGlobal2Test : public ::testing::Test {
protected:
    void SetUp() override {
        Db.SetDatabaseName("Data_Base");
        Db.SetHandle(&Fresh.Session());
        const std::vector<std::pair<int, const char*>> linhas = {{1, "Abacate Ltda"}, {2, "Cabana Carnes"}};
        for (const auto& [id, nome] : linhas)
            Fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:1, :2, 1)",
                       {{"1", dbengine::Value::Integer(id)}, {"2", dbengine::Value::Text(nome)}});
        F.reset(vcl::CreateForm<TF_PesquisaGlobal2>(nullptr));
    }

    // Members are destroyed in reverse order, so the form goes before the database component, and
    // that before the session it was given.
    testkit::FreshDatabase Fresh;
    TDatabase Db{nullptr};
    testkit::ScriptedUser User;
    vcl::Owned<TF_PesquisaGlobal2> F;
};

// This dialog lists "Contendo" first, so its callers' DefaultOperator 1 means containing.
TEST_F(PesquisaGlobal2Test, OwnOperatorOrderAndNoClosingOnASingleRow) {
    std::vector<std::string> operadores, colunas;
    std::string operador, texto, ligado;
    int linhas = 0;
    User.In("F_PesquisaGlobal2")
        .Do("looks at the lists",
            [&](TCustomForm&) {
                operadores = F->ComboBox2->Items.ToVector();
                operador = F->ComboBox2->Text();
                colunas = F->ComboBox1->Items.ToVector();
            })
        .Type("Word_Search", "cab")
        .Click("B_Pesquisa")
        .Do("reads the search",
            [&](TCustomForm&) {
                // Copied here because the title click further down rewrites the statement.
                texto = F->Query->SQL().Text();
                ligado = F->Query->ParamByName(kit::kSearchParameter)->AsString();
                linhas = F->Query->RecordCount();
            })
        .ClickTitle("DBGrid1", "CODIGO")
        .Focus("Word_Search")
        .Key(VK_RETURN)   // the search text's Enter searches again and moves to the grid
        .Key(VK_RETURN);  // Enter in the grid picks the row
    // The first 2 asks for the second column, NOME, as the result, which is why a name comes back
    // and not the code.
    EXPECT_EQ(F->Open(kEntidades, 2, 2, 1, pgWordSearch), Variant("Cabana Carnes"));
    EXPECT_EQ(operadores,
              (std::vector<std::string>{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(operador, "Contendo");
    EXPECT_EQ(colunas.size(), 3u);  // ROWID stays in this dialog's list
    EXPECT_EQ(texto, std::string("SELECT * FROM (\r\n") + kEntidades +
                         "\r\n)\r\n/* Clausula WHERE */\r\nWHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA\r\n"
                         "/* Clausula ORDER BY */\r\n");
    // The typed text is put in capitals to match Upper("NOME") and wrapped for containing: cab
    // becomes %CAB%, which Cabana Carnes matches and Abacate Ltda does not.
    EXPECT_EQ(ligado, "%CAB%");
    EXPECT_EQ(linhas, 1);
    // The sort fills the part under the ORDER BY marker and leaves the condition above it as it
    // was.
    EXPECT_EQ(F->Query->SQL().Text(), std::string("SELECT * FROM (\r\n") + kEntidades +
                                          "\r\n)\r\n/* Clausula WHERE */\r\nWHERE Upper(\"NOME\") LIKE "
                                          ":VALOR_PESQUISA\r\n/* Clausula ORDER BY */\r\nORDER BY \"CODIGO\"\r\n");
    EXPECT_TRUE(User.Finished()) << User.Pending();
}

TEST_F(PesquisaGlobal2Test, PickListFocusesTheGridAndEscCancels) {
    TWinControl* foco = nullptr;
    User.In("F_PesquisaGlobal2").Do("looks", [&](TCustomForm&) { foco = F->FocusedControl(); }).Key(VK_ESCAPE);
    // pgSingle hides the search panel, so the grid is what gets the focus.
    EXPECT_TRUE(VarIsNull(F->Open(kEntidades, 1, 2, 1, pgSingle)));
    EXPECT_EQ(foco, F->DBGrid1);
    EXPECT_FALSE(F->Panel1->Visible());
    EXPECT_FALSE(F->Query->Active());
}

}  // namespace
