#include "framework/U_Conexao.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "platform/os/installation.h"
#include "testkit/host.h"
#include "testkit/https_test_server.h"

#include <gtest/gtest.h>

namespace {

using testkit::HttpsTestServer;
using testkit::TestPki;

const char* const kSenhaBanco = "senha-do-banco-9";
const char* const kSenhaRole = "senha-da-role-7";
const char* const kSenhaApi = "senha-da-api-3";
const char* const kForaDoPadrao =
    "Atenção Json fora do padrão esperado pelo Brolvane ERP! Campos esperados: status e message, por favor "
    "verifique!";

struct LinhaLog {
    double Id = 0;
    double IdRecurso = 0;
    std::string Identificador, Chave, Situacao, Envio, Retorno, Mensagem;
    int Resolve = -1;
    dbengine::Value IdResolve;
    double Timestamp = 0;
};

// Runs a schema file of the project's database as the host loads it.
void LoadSchema(dbengine::Session& owner, const std::string& file) {
    host::RunSchemaFile(owner, file);
}

class TConexaoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Pki = std::make_unique<TestPki>(); }
    static void TearDownTestSuite() { Pki.reset(); }

    TConexaoTest() : Server(Pki->ServerCertFile(), Pki->ServerKeyFile()) {}

    void SetUp() override {
        // A database on disk, as the plant runs it: another connection can still read while the caller's
        // transaction is open.
        char pasta[] = "/tmp/erp-conexao-XXXXXX";
        ASSERT_NE(mkdtemp(pasta), nullptr);
        Pasta = pasta;
        Db = dbengine::Database::CreateFolder(Pasta, host::ProjectDatabaseConfig());
        Owner = Db->ConnectOwner();
        LoadSchema(*Owner, "KORVA.sql");  // users and roles live there
        LoadSchema(*Owner, "KORVA_MAT.sql");
        LoadSchema(*Owner, "KORVA_VEN.sql");
        Db->CreateUser("ERP_USER", kSenhaBanco);
        Db->CreateRole("KORVA_USER", kSenhaRole);
        Db->GrantRole("ERP_USER", "KORVA_USER");
        db::RegisterServer("KORVA_TESTE", Db.get());

        Host = std::make_unique<TDatabase>(nullptr);
        Host->SetDatabaseName("Data_Base");
        Host->LoginPrompt = false;
        Host->Params().Add("SERVER NAME=KORVA_TESTE");
        Host->Params().Add("USER NAME=ERP_USER");
        Host->Params().Add(std::string("PASSWORD=") + kSenhaBanco);
        Host->Params().Add("DEFAULT COMPANY=1");
        Host->Open();

        // The installation's role password, as the shared data module reads it.
        if (const char* antes = std::getenv("KORVA_ROLE_PASSWORD")) SenhaRoleAntes = antes;
        setenv("KORVA_ROLE_PASSWORD", kSenhaRole, 1);
        ConexaoConfiguracao() = ConexaoSettings{Pki->CaFile(), 5000};
        // The API's address ends with a slash, as people type it.
        AddApi(1, "BrolvaneWebhooks", Server.Url() + "/webhooks/");
        AddRecurso(10, 1, "Produtos", "produtos");
    }

    void TearDown() override {
        // Whatever a test sent, no secret reached the log.
        for (const auto& linha : Log())
            for (const std::string* texto : {&linha.Envio, &linha.Retorno, &linha.Mensagem, &linha.Situacao})
                for (const char* segredo : {kSenhaApi, kSenhaBanco, kSenhaRole})
                    EXPECT_EQ(texto->find(segredo), std::string::npos) << "secret in log row " << linha.Id;
        Host.reset();
        db::UnregisterServer("KORVA_TESTE");
        Owner.reset();
        Db.reset();
        ConexaoConfiguracao() = ConexaoSettings{};
        if (SenhaRoleAntes)
            setenv("KORVA_ROLE_PASSWORD", SenhaRoleAntes->c_str(), 1);
        else
            unsetenv("KORVA_ROLE_PASSWORD");
        std::error_code ignorado;
        std::filesystem::remove_all(Pasta, ignorado);
    }

    void AddApi(int id, const std::string& nome, const std::string& url) {
        Owner->Execute("insert into korva_mat.integracao_api values (:id, :nome, :url, :usuario, :senha)",
                       {{"ID", dbengine::Value::Integer(id)},
                        {"NOME", dbengine::Value::Text(nome)},
                        {"URL", dbengine::Value::Text(url)},
                        {"USUARIO", dbengine::Value::Text(" api-user ")},
                        {"SENHA", dbengine::Value::Text(std::string(" ") + kSenhaApi + " ")}});
    }
    void AddRecurso(int id, int id_api, const std::string& nome, const std::string& servico) {
        Owner->Execute(
            "insert into korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
            "stored_procedure) values (:id, :api, :nome, :servico)",
            {{"ID", dbengine::Value::Integer(id)},
             {"API", dbengine::Value::Integer(id_api)},
             {"NOME", dbengine::Value::Text(nome)},
             {"SERVICO", dbengine::Value::Text(servico)}});
    }

    std::vector<LinhaLog> Log() const {
        std::vector<LinhaLog> linhas;
        auto st = Owner->Prepare(
            "select id_integracao_log, id_integracao_recurso, identificador, chave, situacao, json_envio, "
            "json_retorno, mensagem_retorno, resolve_integracao, id_resolve_integracao, timestamp_log "
            "from korva_mat.integracao_log order by id_integracao_log");
        st->Open();
        while (st->Next()) {
            LinhaLog l;
            l.Id = st->Get(0).AsNumber();
            l.IdRecurso = st->Get(1).AsNumber();
            l.Identificador = st->Get(2).AsText();
            l.Chave = st->Get(3).AsText();
            l.Situacao = st->Get(4).AsText();
            l.Envio = st->Get(5).AsText();
            l.Retorno = st->Get(6).AsText();
            l.Mensagem = st->Get(7).AsText();
            l.Resolve = static_cast<int>(st->Get(8).AsInteger());
            l.IdResolve = st->Get(9);
            l.Timestamp = st->Get(10).AsNumber();
            linhas.push_back(l);
        }
        return linhas;
    }
    std::string UltimaMensagem() const {
        return Owner
            ->QueryValue("select ultima_mensagem from korva_mat.integracao_recurso where id_integracao_recurso = 10")
            .AsText();
    }

    void EnviaDentroDaTransacao(const std::string& gravacao);

    static std::unique_ptr<TConexao> Cria() { return std::unique_ptr<TConexao>(vcl::CreateForm<TConexao>(nullptr)); }

    static TJSONObject Envelope() {
        TJSONObject dados;
        dados.AddPair("codigo", 123).AddPair("nome", "Picanha maturada");
        TJSONObject envelope;
        envelope.AddPair("documento", "Produtos").AddPair("operacao", "insert").AddPair("id_integracao", "123");
        envelope.AddPair("dados", dados);
        return envelope;
    }

    // Sends the envelope as the product registry does; an exception's message comes back in `erro`.
    std::string Envia(const std::string& operacao, const std::string& chave, int& status, std::string& erro,
                      const std::string& json_retorno = "N", const std::string& metodo_log = "I") {
        auto conexao = Cria();
        erro.clear();
        try {
            return conexao->RequestJson("BrolvaneWebhooks", operacao, "produtos", chave, Envelope(), status, metodo_log,
                                        json_retorno);
        } catch (const Exception& e) {
            erro = e.Message;
            return {};
        }
    }

    static std::unique_ptr<TestPki> Pki;
    HttpsTestServer Server;
    std::string Pasta;
    std::optional<std::string> SenhaRoleAntes;
    std::unique_ptr<dbengine::Database> Db;
    std::unique_ptr<dbengine::Session> Owner;
    std::unique_ptr<TDatabase> Host;
};
std::unique_ptr<TestPki> TConexaoTest::Pki;

TEST(TConexaoRegras, OutcomeByStatusCode) {
    struct Caso {
        int status;
        const char* situacao;
        const char* ultima;
        int resolve;
    };
    const Caso casos[] = {
        {200, "Integração Concluida", "Integração OK", 0},
        {299, "Integração Concluida", "Integração OK", 0},
        {300, "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {414, "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {415, "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {500, "Integração Pendente (Servidor)", "Integração com pendências", 1},
        {511, "Integração Pendente (Servidor)", "Integração com pendências", 1},
        {512, "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {10061, "Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1},
        {0, "ERRO DESCONHECIDO", "Integração com pendências", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        const SituacaoIntegracao s = TConexao::RetornaSituacao(c.status);
        EXPECT_EQ(s.Situacao, c.situacao);
        EXPECT_EQ(s.UltimaMensagem, c.ultima);
        EXPECT_EQ(s.ResolveIntegracao, c.resolve);
    }
}

TEST(TConexaoRegras, OperationLetters) {
    struct Caso {
        const char* operacao;
        const char* palavra;
        int codigo;
        const char* identificador;
    };
    const Caso casos[] = {
        {"I", "insert", 0, "INCLUSÃO"},      {"U", "update", 1, "ALTERAÇÃO"}, {"G", "update", 2, "CONSULTA"},
        {"Delete", "delete", 3, "EXCLUSÃO"}, {"P", "update", 4, "PATCH"},     {"", "update", 4, "PATCH"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operacao);
        EXPECT_EQ(TConexao::RetornaOperacao(c.operacao), c.palavra);
        EXPECT_EQ(TConexao::RetornaCodigoOperacao(c.operacao), c.codigo);
        EXPECT_EQ(TConexao::RetornaIdentificador(TConexao::RetornaCodigoOperacao(c.operacao)), c.identificador);
    }
    EXPECT_EQ(TConexao::CriaJsonErro("falhou \"x\"").ToString(),
              R"({"errorCode":"404","status":"Erro","message":"falhou \"x\""})");
}

TEST_F(TConexaoTest, ResourceLookUps) {
    AddApi(2, "Outra API", "");
    AddRecurso(20, 2, "Pedidos", "pedidos");
    auto conexao = Cria();
    struct Caso {
        const char* api;
        const char* recurso;
        bool habilitado;
        const char* servico;
    };
    const Caso casos[] = {
        {"BrolvaneWebhooks", "Produtos", true, "produtos"},
        {"webhooks", "PRODUTOS", true, "produtos"},  // part of the API's name, any case
        {"Outra", "Pedidos", false, "Pedidos"},      // the API has no URL
        {"BrolvaneWebhooks", "Clientes", false, "Clientes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.api) + "/" + c.recurso);
        EXPECT_EQ(conexao->RecursoHabilitado(c.api, c.recurso), c.habilitado);
        EXPECT_EQ(conexao->RetornaNomeServico(c.api, c.recurso), c.servico);
    }
}

TEST_F(TConexaoTest, SendsTheEnvelopeToTheServiceWithTheSystemsHeaders) {
    struct Caso {
        const char* operacao;
        const char* metodo;
        const char* metodo_log;
        const char* identificador;
    };
    const Caso casos[] = {
        {"I", "POST", "I", "INCLUSÃO"},
        {"U", "PUT", "U", "ALTERAÇÃO"},
        {"D", "DELETE", "D", "EXCLUSÃO"},
    };
    Server.SetReply(200, R"({"status":"OK","message":"gravado"})");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.metodo);
        int status = -1;
        std::string erro;
        const std::string chave = std::string("chave-") + c.operacao;
        // Any reply text other than "N" asks for the reply as it came.
        EXPECT_EQ(Envia(c.operacao, chave, status, erro, "S", c.metodo_log), R"({"status":"OK","message":"gravado"})");
        EXPECT_EQ(erro, "");
        EXPECT_EQ(status, 200);

        const auto pedido = Server.Requests().back();
        EXPECT_EQ(pedido.Method, c.metodo);
        EXPECT_EQ(pedido.Path, "/webhooks/produtos");
        EXPECT_EQ(pedido.Body, Envelope().ToString());
        EXPECT_EQ(pedido.Header("Content-Type"), "application/json");
        EXPECT_EQ(pedido.Header("Content-Encoding"), "UTF-8");
        EXPECT_EQ(pedido.Header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        EXPECT_EQ(pedido.Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
        // " api-user " and the password, both trimmed, as basic authentication.
        EXPECT_EQ(pedido.Header("Authorization"), "Basic YXBpLXVzZXI6c2VuaGEtZGEtYXBpLTM=");

        const LinhaLog linha = Log().back();
        EXPECT_EQ(linha.IdRecurso, 10);
        EXPECT_EQ(linha.Identificador, c.identificador);
        EXPECT_EQ(linha.Chave, chave);
        EXPECT_EQ(linha.Situacao, "Integração Concluida");
        EXPECT_EQ(linha.Envio, Envelope().ToString());
        EXPECT_EQ(linha.Retorno, R"({"status":"OK","message":"gravado"})");
        EXPECT_EQ(linha.Mensagem, linha.Retorno);
        EXPECT_EQ(linha.Resolve, 0);
        EXPECT_TRUE(linha.IdResolve.IsNull());
        EXPECT_GT(linha.Timestamp, 0);
    }
    EXPECT_EQ(Log().size(), std::size(casos));
    EXPECT_EQ(UltimaMensagem(), "Integração OK");
}

TEST_F(TConexaoTest, RepliesAreJudgedAndLogged) {
    const char* const ok = "Integração OK";
    const char* const pendente = "Integração com pendências";
    const char* const nao_objeto = "Atenção Json de retorno não é um objeto JSON válido, por favor verifique!";
    struct Caso {
        const char* name;
        int status;
        std::string reply;
        std::string resultado;  // when the send returns
        std::string erro;       // when it raises
        // A reply refused after the format check adds the row of its own status before the pending one.
        bool linha_do_status;
        const char* situacao;  // of the exchange's last row
        std::string retorno_log, mensagem_log;
        const char* ultima;
    };
    const std::string erro_403 = R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})";
    const Caso casos[] = {
        {"status OK with any message gives OK", 200, R"({"status":"OK","message":"qualquer"})", "OK", "", false,
         "Integração Concluida", R"({"status":"OK","message":"qualquer"})", R"({"status":"OK","message":"qualquer"})",
         ok},
        {"mensagem is read as message", 201, R"({"status":"OK","mensagem":"ok"})", "OK", "", false,
         "Integração Concluida", R"({"status":"OK","message":"ok"})", R"({"status":"OK","message":"ok"})", ok},
        {"a status other than OK raises its message and leaves the exchange pending", 200,
         R"({"status":"Erro","message":"Produto inválido"})", "", "Produto inválido", true,
         "Integração Pendente (Cliente)", R"({"status":"Erro","message":"Produto inválido"})", "Produto inválido",
         pendente},
        {"without a status member the reply is the result", 200, R"({"message":"status ignorado"})",
         R"({"message":"status ignorado"})", "", false, "Integração Concluida", R"({"message":"status ignorado"})",
         R"({"message":"status ignorado"})", ok},
        {"a reply without status and message raises before it is logged", 200, R"({"ok":true})", "", kForaDoPadrao,
         false, "Integração Pendente (Cliente)", R"({"ok":true})", kForaDoPadrao, pendente},
        {"a reply that is not an object raises", 200, R"(["status","message"])", "", nao_objeto, true,
         "Integração Pendente (Cliente)", R"(["status","message"])", nao_objeto, pendente},
        {"404 with a body comes back as the result", 404, R"({"status":"Erro","message":"rota"})",
         R"({"status":"Erro","message":"rota"})", "", false, "Integração Pendente (Cliente)",
         R"({"status":"Erro","message":"rota"})", R"({"status":"Erro","message":"rota"})", pendente},
        {"500 comes back as the result", 500, "falha interna", "falha interna", "", false,
         "Integração Pendente (Servidor)", "falha interna", "falha interna", pendente},
        {"403 without a body gives the error object", 403, "", erro_403, "", false, "Integração Pendente (Cliente)", "",
         "", pendente},
        {"another status without a body gives the error object naming it", 302, "",
         R"({"errorCode":"404","status":"Erro","message":"302 : Found"})", "", false, "Integração Pendente (Cliente)",
         "", "", pendente},
    };
    int n = 0;
    std::size_t linhas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Server.SetReply(c.status, c.reply);
        int status = -1;
        std::string erro;
        const std::string chave = "k" + std::to_string(++n);
        EXPECT_EQ(Envia("I", chave, status, erro), c.resultado);
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(status, c.status);

        const auto log = Log();
        linhas += c.linha_do_status ? 2 : 1;
        ASSERT_EQ(log.size(), linhas);
        if (c.linha_do_status) {
            const LinhaLog& primeira = log[linhas - 2];
            EXPECT_EQ(primeira.Chave, chave);
            EXPECT_EQ(primeira.Situacao, "Integração Concluida");
            EXPECT_EQ(primeira.Retorno, c.reply);
            EXPECT_EQ(primeira.Resolve, 0);
        }
        EXPECT_EQ(log.back().Chave, chave);
        EXPECT_EQ(log.back().Situacao, c.situacao);
        EXPECT_EQ(log.back().Retorno, c.retorno_log);
        EXPECT_EQ(log.back().Mensagem, c.mensagem_log);
        EXPECT_EQ(log.back().Resolve, c.ultima == ok ? 0 : 1);
        EXPECT_EQ(UltimaMensagem(), c.ultima);
    }
}

TEST_F(TConexaoTest, AReplyOverTheLimitIsAFailedExchange) {
    ConexaoConfiguracao().MaxRespostaBytes = 64 * 1024;
    Server.SetReply(200, R"({"status":"OK","message":")" + std::string(100 * 1024, 'x') + "\"}");
    int status = -1;
    std::string erro;
    EXPECT_EQ(Envia("I", "9", status, erro), "");
    EXPECT_NE(erro, "");
    EXPECT_EQ(status, TConexao::kFalha);
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Situacao, "Integração Pendente (Cliente)");
    EXPECT_EQ(log[0].Resolve, 1);
    EXPECT_EQ(log[0].Retorno, TConexao::CriaJsonErro(erro).ToString());
    EXPECT_EQ(UltimaMensagem(), "Integração com pendências");
}

TEST_F(TConexaoTest, EachExchangeResolvesThePendingOnesOfTheSameKeyAndOperation) {
    int status = 0;
    std::string erro;
    Server.SetReply(404, R"({"status":"Erro","message":"ainda não"})");
    Envia("I", "77", status, erro);
    Envia("I", "77", status, erro);
    ASSERT_EQ(erro, "");
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    // The second exchange closes the first and stays pending itself.
    EXPECT_EQ(log[0].Resolve, 0);
    EXPECT_EQ(log[0].IdResolve.AsNumber(), log[1].Id);
    EXPECT_EQ(log[1].Resolve, 1);
    EXPECT_EQ(UltimaMensagem(), "Integração com pendências");
}

TEST_F(TConexaoTest, ASuccessClosesEveryPendingRowOfItsKeyAndLeavesTheSummary) {
    // Earlier pending rows: two of key 123 on insert, one of another key, one of another operation.
    struct Pendente {
        const char* chave;
        const char* identificador;
    };
    const Pendente pendentes[] = {{"123", "INCLUSÃO"}, {"123", "INCLUSÃO"}, {"999", "INCLUSÃO"}, {"123", "ALTERAÇÃO"}};
    for (const auto& p : pendentes)
        Owner->Execute(
            "insert into korva_mat.integracao_log (id_integracao_log, id_integracao_recurso, identificador, chave, "
            "situacao, resolve_integracao) values (korva_mat.sq_integracao_log.nextval, 10, :identificador, :chave, "
            "'Integração Pendente (Cliente)', 1)",
            {{"IDENTIFICADOR", dbengine::Value::Text(p.identificador)}, {"CHAVE", dbengine::Value::Text(p.chave)}});
    Owner->Execute(
        "update korva_mat.integracao_recurso set ultima_mensagem = 'marca' where id_integracao_recurso = 10");

    int status = 0;
    std::string erro;
    Server.SetReply(200, R"({"status":"OK","message":"ok"})");
    EXPECT_EQ(Envia("I", "123", status, erro), "OK");

    const auto log = Log();
    ASSERT_EQ(log.size(), 5u);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].Resolve, 0);
        EXPECT_EQ(log[i].IdResolve.AsNumber(), log[4].Id);
    }
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].Resolve, 1);
        EXPECT_TRUE(log[i].IdResolve.IsNull());
    }
    EXPECT_EQ(log[4].Resolve, 0);
    EXPECT_EQ(UltimaMensagem(), "marca");
}

TEST_F(TConexaoTest, TransportFailuresAreLoggedThenRaised) {
    testkit::RefusingPort recusa;
    HttpsTestServer estranho(Pki->WrongNameCertFile(), Pki->ServerKeyFile());
    AddApi(3, "ApiRecusa", recusa.Url());
    AddRecurso(30, 3, "Recusa", "recusa");
    AddApi(4, "ApiEstranha", estranho.Url());
    AddRecurso(40, 4, "Estranha", "estranha");
    struct Caso {
        const char* api;
        const char* servico;
        int status;
        const char* situacao;
        const char* ultima;
    };
    const Caso casos[] = {
        {"ApiRecusa", "recusa", 10061, "Conexão Recusada (Servidor não está online)", "Não Houve Integração"},
        {"ApiEstranha", "estranha", 404, "Integração Pendente (Cliente)", "Integração com pendências"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.api);
        auto conexao = Cria();
        int status = 0;
        try {
            conexao->RequestJson(c.api, "I", c.servico, "7", Envelope(), status, "I", "N");
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message.empty());
            const LinhaLog linha = Log().back();
            EXPECT_EQ(linha.Situacao, c.situacao);
            EXPECT_EQ(linha.Resolve, 1);
            EXPECT_EQ(linha.Retorno, TConexao::CriaJsonErro(e.Message).ToString());
            EXPECT_EQ(linha.Mensagem, linha.Retorno);
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Owner
                      ->QueryValue("select ultima_mensagem from korva_mat.integracao_recurso where nome_recurso = '" +
                                   std::string(c.api == std::string("ApiRecusa") ? "Recusa" : "Estranha") + "'")
                      .AsText(),
                  c.ultima);
    }
    EXPECT_EQ(Log().size(), 2u);
    EXPECT_TRUE(estranho.Requests().empty());  // the unverified server never saw the envelope
}

TEST_F(TConexaoTest, QueryAndPatchSendNothingAndLogOnePendingRow) {
    for (const char* operacao : {"G", "P"}) {
        SCOPED_TRACE(operacao);
        int status = -1;
        std::string erro;
        EXPECT_EQ(Envia(operacao, "5", status, erro, "N", operacao), "");
        EXPECT_EQ(erro, kForaDoPadrao);
        EXPECT_EQ(status, TConexao::kFalha);
        const LinhaLog linha = Log().back();
        EXPECT_EQ(linha.Situacao, "Integração Pendente (Cliente)");
        EXPECT_EQ(linha.Resolve, 1);
        EXPECT_EQ(linha.Retorno, "");
        EXPECT_EQ(linha.Mensagem, kForaDoPadrao);
        EXPECT_EQ(UltimaMensagem(), "Integração com pendências");
    }
    EXPECT_EQ(Log().size(), 2u);
    EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(TConexaoTest, AnApiWithoutAddressSendsAndLogsNothing) {
    AddApi(5, "SemUrl", "");
    AddRecurso(50, 5, "Produtos", "produtos");
    for (const char* api : {"SemUrl", "Inexistente", "Brolvane"}) {  // exact name only
        SCOPED_TRACE(api);
        auto conexao = Cria();
        int status = -1;
        EXPECT_EQ(conexao->RequestJson(api, "I", "produtos", "1", Envelope(), status, "I", "N"),
                  R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})");
    }
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(TConexaoTest, TheInstallationNamesTheAuthoritiesThatVerifyTheApis) {
    const std::filesystem::path conf = std::filesystem::path(os::ProgramFolder()) / os::kInstallationFile;
    ASSERT_FALSE(std::filesystem::exists(conf));
    struct Caso {
        const char* name;
        bool variavel, arquivo, aceita;
    };
    const Caso casos[] = {
        {"the environment variable", true, false, true},
        {"the settings file beside the program", false, true, true},
        {"neither: the system's authorities do not know the server", false, false, false},
    };
    Server.SetReply(200, R"({"status":"OK","message":"ok"})");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        if (c.variavel) setenv("KORVA_WEBHOOK_CA_FILE", Pki->CaFile().c_str(), 1);
        if (c.arquivo) {
            std::ofstream(conf) << "WEBHOOK_CA_FILE=" << Pki->CaFile() << "\n";
            std::filesystem::permissions(conf, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::replace);
        }
        ConexaoConfiguracao() = ConexaoInstalacao();
        unsetenv("KORVA_WEBHOOK_CA_FILE");
        std::filesystem::remove(conf);
        int status = 0;
        std::string erro;
        EXPECT_EQ(Envia("I", "1", status, erro), c.aceita ? "OK" : "");
        EXPECT_EQ(erro.empty(), c.aceita) << erro;
    }
    EXPECT_EQ(Server.Requests().size(), 2u);
}

// The caller saves its record on the host's connection and sends from inside that transaction; the log
// rows stay when the save is undone.
void TConexaoTest::EnviaDentroDaTransacao(const std::string& gravacao) {
    TQuery grava(nullptr);
    grava.SetDatabaseName("Data_Base");
    grava.SQL().Add(gravacao);
    Host->StartTransaction();
    grava.ExecSQL();

    auto conexao = Cria();
    EXPECT_TRUE(conexao->Conexao->Session().RoleEnabled("KORVA_USER"));
    EXPECT_NE(&conexao->Conexao->Session(), Host->Handle());
    // The sender's look-ups of the resource leave nothing held that the log's writes would wait for.
    EXPECT_TRUE(conexao->RecursoHabilitado("BrolvaneWebhooks", "Produtos"));
    EXPECT_EQ(conexao->RetornaNomeServico("BrolvaneWebhooks", "Produtos"), "produtos");
    int status = 0;
    Server.SetReply(404, R"({"status":"Erro","message":"x"})");
    conexao->RequestJson("BrolvaneWebhooks", "I", "produtos", "1", Envelope(), status, "I", "N");
    Host->Rollback();

    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(UltimaMensagem(), "Integração com pendências");
}

TEST_F(TConexaoTest, LogRowsSurviveTheRollbackOfTheCallersTransaction) {
    EnviaDentroDaTransacao("insert into korva_ven.entidade (id_entidade, nome) values (1, 'gravada e desfeita')");
    EXPECT_EQ(Owner->QueryValue("select count(*) from korva_ven.entidade").AsInteger(), 0);
}

// A family save writes the log's own schema before it sends; the log tables live in their own tablespace,
// so the client's write does not wait for the caller's open transaction.
TEST_F(TConexaoTest, LogRowsSurviveWhenTheCallerWroteTheLogsSchema) {
    EnviaDentroDaTransacao("update korva_mat.integracao_api set nome = nome where id_integracao_api = 1");
}

}  // namespace
