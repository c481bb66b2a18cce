#include "framework_recv/U_PesquisaGlobalXE.h"

#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/rtl/strutils.h"
#include "testkit/fresh_database.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

const char* const kEntidades = "SELECT ID_ENTIDADE CODIGO, NOME, ROWID FROM KORVA_VEN.ENTIDADE";

class PesquisaGlobalXETest : public ::testing::Test {
protected:
    void SetUp() override {
        Db.SetDatabaseName("Data_Base");
        Db.SetHandle(&Fresh.Session());
        const std::vector<std::pair<int, const char*>> linhas = {
            {1, "Abacate Ltda"}, {2, "Cabana Carnes"}, {3, "Frigorífico Sul"}};
        for (const auto& [id, nome] : linhas)
            Fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:1, :2, 1)",
                       {{"1", dbengine::Value::Integer(id)}, {"2", dbengine::Value::Text(nome)}});
        F.reset(vcl::CreateForm<TF_PesquisaGlobalXE>(nullptr));
    }

    testkit::FreshDatabase Fresh;
    TDatabase Db{nullptr};
    testkit::ScriptedUser User;
    vcl::Owned<TF_PesquisaGlobalXE> F;
};

TEST_F(PesquisaGlobalXETest, SearchesThroughTheProviderAndClosesOnASingleRow) {
    std::vector<std::string> colunas;
    bool rowid_visivel = true;
    std::string texto_ordenado;
    int linhas = 0;
    User.In("F_PesquisaGlobalXE")
        .Do("looks at the lists",
            [&](TCustomForm&) {
                colunas = F->ComboBox1->Items.ToVector();
                for (int i = 0; i < F->DBGrid1->Columns.Count(); ++i)
                    if (UpperCase(F->DBGrid1->Columns[i]->FieldName) == "ROWID")
                        rowid_visivel = F->DBGrid1->Columns[i]->Visible;
            })
        .Type("Word_Search", "a")
        .Key(VK_RETURN)  // Abacate and Cabana
        .ClickTitle("DBGrid1", "NOME")
        .Do("reads",
            [&](TCustomForm&) {
                texto_ordenado = F->query->SQL().Text();
                linhas = F->cdsMain->RecordCount();
            })
        .Type("Word_Search", "sul")
        .Key(VK_RETURN);
    EXPECT_EQ(F->Open(kEntidades, 1, 2, 3, pgWordSearch, "CODIGO").AsInteger(), 3);
    EXPECT_EQ(colunas, (std::vector<std::string>{"CODIGO", "NOME"}));
    EXPECT_FALSE(rowid_visivel);
    EXPECT_EQ(texto_ordenado, std::string("SELECT * FROM (\r\n") + kEntidades +
                                  "\r\n)\r\n/* Clausula WHERE */\r\nWHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA\r\n"
                                  "/* Clausula ORDER BY */\r\nORDER BY \"NOME\"\r\n");
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(F->query->ParamByName(kit::kSearchParameter)->AsString(), "%SUL%");
    EXPECT_FALSE(F->cdsMain->Active());
    EXPECT_TRUE(User.Finished()) << User.Pending();
}

TEST_F(PesquisaGlobalXETest, EscReturnsNull) {
    User.In("F_PesquisaGlobalXE").Key(VK_ESCAPE);
    EXPECT_TRUE(VarIsNull(F->Open(kEntidades, 1, 2, 3, pgSingle, "")));
    EXPECT_FALSE(F->Panel1->Visible());
}

}  // namespace
