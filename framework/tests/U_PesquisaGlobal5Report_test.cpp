#include "framework/U_PesquisaGlobal5Report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/database.h"
#include "testkit/fresh_database.h"
#include "testkit/scripted_user.h"

namespace {

const char* const kEntidades = "SELECT ID_ENTIDADE, NOME, ATIVA, 0 SEL FROM KORVA_VEN.ENTIDADE";

class PesquisaGlobal5ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db.SetDatabaseName("Data_Base");
        Db.SetHandle(&Fresh.Session());
        const std::vector<std::tuple<int, const char*, int>> linhas = {
            {1, "Abacate Ltda", 1}, {2, "Cabana Carnes", 1}, {3, "Frigorífico Sul", 0}, {4, "Abrigo", 1}};
        for (const auto& [id, nome, ativa] : linhas)
            Fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:1, :2, :3)",
                       {{"1", dbengine::Value::Integer(id)},
                        {"2", dbengine::Value::Text(nome)},
                        {"3", dbengine::Value::Integer(ativa)}});
        F.reset(vcl::CreateForm<TF_PesquisaGlobal5Report>(nullptr));
    }

    void Parametros() {
        F->parametrosPesquisa.Sql = kEntidades;
        F->parametrosPesquisa.nomeCampoAtivo = "ATIVA";
        F->parametrosPesquisa.utilizaMultiplasSelecao = true;
    }

    testkit::FreshDatabase Fresh;
    TDatabase Db{nullptr};
    testkit::ScriptedUser User;
    vcl::Owned<TF_PesquisaGlobal5Report> F;
};

TEST_F(PesquisaGlobal5ReportTest, OpensFilteredToActiveRowsAndReturnsTheTickedOnes) {
    std::string texto;
    int linhas = 0, linha_atual = 0;
    bool painel = false;
    User.In("F_PesquisaGlobal5Report")
        .Do("reads",
            [&](TCustomForm&) {
                texto = F->Query->SQL().Text();
                linhas = F->Query->RecordCount();
                painel = F->Panel_Ativos->Visible();
            })
        .ChooseRow("DBGrid1", 1)
        .Click("B_SelecionarTodos")
        .Click("B_DesmarcarTodos")
        .Click("B_InverterSelecao")
        .Do("reads", [&](TCustomForm&) { linha_atual = F->Query->RecNo(); })
        .Click("B_OK");
    Parametros();
    auto escolhidos = F->Open();
    ASSERT_NE(escolhidos, nullptr);
    EXPECT_EQ(texto, std::string("SELECT T.*  FROM (\r\n") + kEntidades +
                         "\r\n) T \r\n/* Clausula WHERE */\r\nWHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA AND ATIVA = 1 "
                         "\r\n/* Clausula ORDER BY */\r\n");
    EXPECT_EQ(linhas, 3);
    EXPECT_TRUE(painel);
    EXPECT_EQ(escolhidos->ToVector(), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(linha_atual, 2);  // the buttons return to the row that was current
    EXPECT_TRUE(User.Finished()) << User.Pending();
    // Back to the defaults after the use.
    EXPECT_TRUE(F->parametrosPesquisa.Sql.empty());
    EXPECT_FALSE(F->parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(F->parametrosPesquisa.DefaultOperator.AsInteger(), 3);
}

TEST_F(PesquisaGlobal5ReportTest, DoubleClickTicksAndClosesAndInactiveRowsCanBeChosen) {
    User.In("F_PesquisaGlobal5Report")
        .Click("B_SelecionarTodos")
        .ChooseRow("DBGrid1", 1)
        .Click("CheckBox_Ativos")  // neither situation: refused with a message
        .Key("F3");
    User.Answer(mrOk);
    User.In("F_PesquisaGlobal5Report")
        .Click("CheckBox_Inativos")
        .Key("F3");  // the single inactive row closes the dialog
    Parametros();
    F->Word_Search->SetText("");
    auto escolhidos = F->Open();
    ASSERT_NE(escolhidos, nullptr);
    EXPECT_EQ(escolhidos->ToVector(), (std::vector<std::string>{"3"}));
    ASSERT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(User.Messages[0].kind, mtInformation);
    EXPECT_NE(F->Query->SQL().Text().find("LIKE :VALOR_PESQUISA AND ATIVA = 0 \r\n"), std::string::npos);
    EXPECT_TRUE(User.Finished()) << User.Pending();

    User.In("F_PesquisaGlobal5Report").ChooseRow("DBGrid1", 2).DblClick("DBGrid1");
    Parametros();
    escolhidos = F->Open();
    ASSERT_NE(escolhidos, nullptr);
    EXPECT_EQ(escolhidos->ToVector(), (std::vector<std::string>{"4"}));

    User.In("F_PesquisaGlobal5Report").Key(VK_ESCAPE);
    Parametros();
    EXPECT_EQ(F->Open(), nullptr);
}

}  // namespace
