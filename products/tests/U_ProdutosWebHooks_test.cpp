// The product's announcement to the outside integration: the envelope, the commit hook that sends it
// inside the save, and what a refusal or a missing configuration does to the save.

#include "products/U_ProdutosWebHooks.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "framework/U_Conexao.h"
#include "platform/db/database.h"
#include "products/tests/produtos_fixture.h"
#include "testkit/host.h"
#include "testkit/https_test_server.h"

namespace {

using testkit::HttpsTestServer;
using testkit::TestPki;

const char* const kSenhaIntegracao = "senha-da-integracao-5";

// The registry with the webhook client able to open its own connection: the host's parameters lead to
// the fresh database, and the HTTPS test server's authority is the installation's.
class WebHooksTest : public produtos_test::ProdutosTest {
protected:
    static void SetUpTestSuite() { Pki = std::make_unique<TestPki>(); }
    static void TearDownTestSuite() { Pki.reset(); }

    WebHooksTest() : Server(Pki->ServerCertFile(), Pki->ServerKeyFile()) {}

    void SetUp() override {
        ProdutosTest::SetUp();
        fresh.Db().CreateUser("INTEGRACAO", kSenhaIntegracao);
        fresh.Db().GrantRole("INTEGRACAO", host::kApplicationRole);
        db::RegisterServer("KORVA_PRODUTOS", &fresh.Db());
        // The parameters change only while the database holds no connection.
        TDatabase* host = DataModule_Library->Database1;
        host->SetHandle(nullptr);
        host->Params().SetText(std::string("SERVER NAME=KORVA_PRODUTOS\nUSER NAME=INTEGRACAO\nPASSWORD=") +
                               kSenhaIntegracao + "\nDEFAULT COMPANY=1\n");
        host->SetHandle(&fresh.Session());
        if (const char* antes = std::getenv("KORVA_ROLE_PASSWORD")) SenhaRoleAntes = antes;
        setenv("KORVA_ROLE_PASSWORD", fresh.RolePassword().c_str(), 1);
        ConexaoConfiguracao() = ConexaoSettings{Pki->CaFile(), 5000};
    }
    void TearDown() override {
        ProdutosTest::TearDown();
        db::UnregisterServer("KORVA_PRODUTOS");
        ConexaoConfiguracao() = ConexaoSettings{};
        if (SenhaRoleAntes)
            setenv("KORVA_ROLE_PASSWORD", SenhaRoleAntes->c_str(), 1);
        else
            unsetenv("KORVA_ROLE_PASSWORD");
    }

    void Configura() {
        fresh.Exec(
            "INSERT INTO KORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
            "VALUES (1, 'BrolvaneWebhooks', :URL, 'erp', 'segredo')",
            {{"URL", dbengine::Value::Text(Server.Url() + "/webhooks")}});
        fresh.Exec(
            "INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
            "STORED_PROCEDURE) VALUES (10, 1, 'Produtos', 'produtos')");
    }
    std::string Logs() { return Scalar("SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_LOG"); }
    std::string Descricao() { return Scalar("SELECT DESCRICAO FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"); }

    // Changes the product's description in its detail form and saves it with the save button.
    void GravaDescricao(TF_Produtos* f, const std::string& descricao) {
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe").Type("DBEdit8", descricao).Key("Tab").Click("B_Grava");
        user.ActOn(*f);
    }

    static std::unique_ptr<TestPki> Pki;
    HttpsTestServer Server;
    std::optional<std::string> SenhaRoleAntes;
};
std::unique_ptr<TestPki> WebHooksTest::Pki;

TEST_F(WebHooksTest, AChangedDescriptionIsPostedWithTheSavedRecord) {
    Configura();
    TF_Produtos* f = ShownList();
    GravaDescricao(f, "PICANHA NOVA");
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Descricao(), "PICANHA NOVA");
    const auto pedidos = Server.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Method, "POST");
    EXPECT_EQ(pedidos[0].Path, "/webhooks/produtos");
    // The three codes are whole numbers, the product without a warehouse sends 0.
    EXPECT_EQ(pedidos[0].Body,
              R"({"documento":"Produtos","operacao":"update","id_integracao":4001,"dados":{"codigo_produto":"4001",)"
              R"("nome":"PICANHA NOVA","tipo":"P","codigo_unidade_medida":"KG","codigo_almoxarifado":0,)"
              R"("codigo_familia":10,"codigo_grupo":1}})");
    EXPECT_EQ(Scalar("SELECT IDENTIFICADOR || '|' || CHAVE || '|' || SITUACAO FROM KORVA_MAT.INTEGRACAO_LOG"),
              "ALTERAÇÃO|4001|Integração Concluida");
    EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
}

// A new product is announced as an insert until a send of it was accepted, also after a refused first save
// (the row then waits in edit, still to be inserted).
TEST_F(WebHooksTest, ANewProductIsPostedAsAnInsert) {
    for (bool recusado : {false, true}) {
        SCOPED_TRACE(recusado ? "first send refused" : "accepted at once");
        fresh.Exec("DELETE KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO <> 1");
        fresh.Exec("DELETE KORVA_MAT.INTEGRACAO_LOG");
        fresh.Exec("DELETE KORVA_MAT.INTEGRACAO_RECURSO");
        fresh.Exec("DELETE KORVA_MAT.INTEGRACAO_API");
        Configura();
        Server.SetReply(
            200, recusado ? R"({"status":"Erro","message":"Produto recusado"})" : R"({"status":"OK","message":"ok"})");
        user.Messages.clear();
        TF_Produtos* f = ShownList();
        const size_t antes = Server.Requests().size();
        std::string codigo;
        user.In("F_Produtos").Click("B_Novo");
        user.In("F_ProdutosDetalhe").Do("fill in and save the new product", [&](TCustomForm&) {
            TQuery* r = Record();
            FillRequired(*r, "COSTELA", "7891000000038");
            r->FieldByName("CODIGO_ALMOXARIFADO")->SetAsInteger(3);
            r->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetAsString("CX");
            // The first save of a new product goes without the check of its child lists.
            F_Produtos->ValidarTabelasFilhasProduto = false;
            if (recusado) {
                EXPECT_THROW(F_ProdutosDetalhe->Grava(), Exception);
                EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO"), "1");
                Server.SetReply(200, R"({"status":"OK","message":"ok"})");
            }
            F_ProdutosDetalhe->Grava();
            codigo = r->FieldByName("CODIGO_PRODUTO")->AsString();
        });
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        const auto pedidos = Server.Requests();
        ASSERT_EQ(pedidos.size(), antes + (recusado ? 2u : 1u));
        EXPECT_EQ(pedidos.back().Body,
                  R"({"documento":"Produtos","operacao":"insert","id_integracao":)" + codigo +
                      R"(,"dados":{"codigo_produto":")" + codigo +
                      R"(","nome":"COSTELA","tipo":"P","codigo_unidade_medida":"CX","codigo_almoxarifado":3,)"
                      R"("codigo_familia":10,"codigo_grupo":1}})");
        EXPECT_EQ(Scalar("SELECT IDENTIFICADOR FROM KORVA_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG DESC"),
                  "INCLUSÃO");
        f->Free();
        F_Produtos = nullptr;
        F_ProdutosDetalhe = nullptr;
    }
}

TEST_F(WebHooksTest, DeletionsAndOtherChangesSendNothing) {
    Configura();
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").Type("dbEspecie", "PC").Key("Tab").Click("B_Grava");
    user.ActOn(*f);
    EXPECT_EQ(Scalar("SELECT ESPECIE_VOLUME FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"), "PC");

    // A deletion sends nothing even with the flags of a pending send.
    F_ProdutosDetalhe->Tipo_Operacao = "U";
    F_ProdutosDetalhe->EnviaWebHooks = "S";
    user.In("F_Produtos").Click("B_Exclui");
    user.Answer(mrYes);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO"), "0");
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_EQ(Logs(), "0");
}

TEST_F(WebHooksTest, ARefusalUndoesTheSaveAndTheNextSaveSendsAgain) {
    Configura();
    Server.SetReply(200, R"({"status":"Erro","message":"Produto recusado"})");
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").Type("DBEdit8", "PICANHA NOVA").Key("Tab").Click("B_Grava");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalhe").Do("the peer accepts from now on", [&](TCustomForm&) {
        EXPECT_EQ(Descricao(), "PICANHA BOVINA RESFRIADA");
        EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "S");
        Server.SetReply(200, R"({"status":"OK","message":"ok"})");
    });
    user.In("F_ProdutosDetalhe").Click("B_Grava");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_GE(user.Messages.size(), 1u);
    // The application's error box (its sentence ends with a full stop) shows the hook's message.
    EXPECT_EQ(user.Messages[0].text, "Erro ao comunicar com o WebHooks Produto recusado.");
    EXPECT_EQ(Descricao(), "PICANHA NOVA");
    EXPECT_EQ(Server.Requests().size(), 2u);
    // The refused exchange's two rows stayed through the rollback; the accepted one closed them.
    EXPECT_EQ(Rows("SELECT SITUACAO FROM KORVA_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG"),
              "Integração Concluida|Integração Pendente (Cliente)|Integração Concluida");
    EXPECT_EQ(Scalar("SELECT SUM(RESOLVE_INTEGRACAO) FROM KORVA_MAT.INTEGRACAO_LOG"), "0");
}

TEST_F(WebHooksTest, WithoutTheIntegrationNothingIsSentOrLogged) {
    TF_Produtos* f = ShownList();
    GravaDescricao(f, "PICANHA NOVA");
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Descricao(), "PICANHA NOVA");
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_EQ(Logs(), "0");
}

TEST_F(WebHooksTest, TheSenderReportsWhatKeepsAProductFromBeingSent) {
    Configura();
    fresh.Exec("INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (7, 'AB-1', 'X')");
    struct Caso {
        const char* name;
        const char* sequencial;
        std::string resultado;
    };
    const Caso casos[] = {
        {"a code that is not a number", "7", "Código do produto inválido para a integração: AB-1"},
        {"no such product", "999", "Produto não foi encontrado, Verifique."},
        {"a key that is not a number looks for 0", "sete", "Produto não foi encontrado, Verifique."},
        {"a product that is sent", "1", "OK"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        vcl::Owned<TProdutos> produtos(vcl::CreateForm<TProdutos>(nullptr));
        EXPECT_EQ(produtos->Post_Produto_Novo(c.sequencial, "U", "N"), c.resultado);
    }
    EXPECT_EQ(Server.Requests().size(), 1u);
}

TEST(IdIntegracao, OnlyACodeOfDigitsIsANumber) {
    EXPECT_EQ(TProdutos::IdIntegracao("4001"), 4001);
    EXPECT_EQ(TProdutos::IdIntegracao("0042"), 42);
    for (const char* codigo : {"", "12a", " 12", "-5", "1.5", "99999999999999999999"}) {
        SCOPED_TRACE(codigo);
        EXPECT_THROW(TProdutos::IdIntegracao(codigo), Exception);
    }
}

// A copy announces the new product as an insert inside its transaction; a refused send undoes the copy.
TEST_F(WebHooksTest, ACopyIsPostedAsAnInsertAndARefusalUndoesIt) {
    Configura();
    struct Caso {
        const char* name;
        const char* resposta;
        std::string mensagem;
        const char* produtos;
    } const casos[] = {
        {"refused", R"({"status":"Erro","message":"Produto recusado"})",
         "Problemas ao Copiar Produto\rErro ao comunicar com o WebHooks \rProduto recusado", "1"},
        {"accepted", R"({"status":"OK","message":"ok"})",
         "Operação concluída com sucesso! \rNovo Produto cadastrado.\rDeseja realizar uma nova cópia?", "2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Server.SetReply(200, c.resposta);
        user.Messages.clear();
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("btnCopiar");
        const bool recusado = std::string(c.name) == "refused";
        user.In("F_ProdutosCopiar").Key("Tab").Click("SpeedButton2").Answer(recusado ? mrOk : mrNo);
        if (recusado) user.In("F_ProdutosCopiar").Click("SpeedButton1");
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        ASSERT_EQ(user.Messages.size(), 1u);
        EXPECT_EQ(user.Messages[0].text, c.mensagem);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO"), c.produtos);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO_PCP"), c.produtos);
        const auto pedidos = Server.Requests();
        ASSERT_FALSE(pedidos.empty());
        EXPECT_NE(pedidos.back().Body.find(R"("operacao":"insert")"), std::string::npos) << pedidos.back().Body;
        EXPECT_NE(pedidos.back().Body.find(R"("nome":"PICANHA BOVINA RESFRIADA")"), std::string::npos)
            << "the peer reads the copy before it is committed";
        f->Close();
        f->Free();
        F_Produtos = nullptr;
        F_ProdutosDetalhe = nullptr;
    }
}

}  // namespace
