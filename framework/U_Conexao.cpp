#include "framework/U_Conexao.h"

#include <memory>
#include <optional>

#include "framework/U_DataModule_Library.h"
#include "framework/kit/query.h"
#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "platform/os/installation.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strutils.h"

namespace {

const char* const kForaDoPadrao =
    "Atenção Json fora do padrão esperado pelo Brolvane ERP! Campos esperados: status e message, por favor "
    "verifique!";
constexpr int kTamanhoMensagem = 4000;
const char* const kRetornoNaoObjeto = "Atenção Json de retorno não é um objeto JSON válido, por favor verifique!";

void SetSQL(TStrings& sql, std::initializer_list<const char*> lines) {
    sql.Clear();
    for (const char* line : lines) sql.Add(line);
}

}  // namespace

ConexaoSettings ConexaoInstalacao() {
    ConexaoSettings settings;
    settings.CaFile = os::InstallationSetting("WEBHOOK_CA_FILE", "KORVA_WEBHOOK_CA_FILE").value_or("");
    return settings;
}

ConexaoSettings& ConexaoConfiguracao() {
    static ConexaoSettings settings = ConexaoInstalacao();
    return settings;
}

TConexao::TConexao(TComponent* AOwner) : TDataModule(AOwner) {
    OnCreate = [this](TObject* s) { DataModuleCreate(s); };

    Conexao = Own<TFDConnection>("Conexao");
    Conexao->DriverName = "Ora";
    Conexao->LoginPrompt = false;
    Conexao->AutoReconnect = true;
    Conexao->AfterConnect = [this](TObject* s) { ConexaoAfterConnect(s); };

    TDadosAPI = Own<TFDQuery>("TDadosAPI");
    TDadosAPI->SetConnection(Conexao);

    TIntegracaoRecurso = Own<TFDQuery>("TIntegracaoRecurso");
    TIntegracaoRecurso->SetConnection(Conexao);

    TIntegracaoLog = Own<TFDQuery>("TIntegracaoLog");
    TIntegracaoLog->SetConnection(Conexao);

    const ConexaoSettings& settings = ConexaoConfiguracao();
    idHTTP.CaFile = settings.CaFile;
    idHTTP.TimeoutMs = settings.TimeoutMs;
    idHTTP.MaxBodyBytes = settings.MaxRespostaBytes;
}

TConexao::~TConexao() = default;

void TConexao::DataModuleCreate(TObject*) {
    TDatabase* host = Session()->FindDatabase("Data_Base");
    if (!host) DatabaseError("Unknown database: 'Data_Base'");
    const TStringList& params = host->Params();
    Conexao->Params().SetValues("Database", params.Values("SERVER NAME"));
    Conexao->Params().SetValues("User_Name", params.Values("USER NAME"));
    Conexao->Params().SetValues("Password", params.Values("PASSWORD"));
    Conexao->Params().SetValues("DEFAULT COMPANY", params.Values("DEFAULT COMPANY"));
    Conexao->Open();
}

void TConexao::ConexaoAfterConnect(TObject*) {
    // The role is enabled through the session rather than by a statement text, so the password never sits
    // in a statement that caches, recorders or error texts could show.
    Conexao->Session().SetRole("KORVA_USER", SenhaRoleKorva());
}

bool TConexao::RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso) {
    auto query = ConsultaConexao({
        "select 1",
        "  from korva_mat.integracao_recurso r, korva_mat.integracao_api a",
        " where r.id_integracao_api = a.id_integracao_api",
        "   and upper(r.nome_recurso) = upper(:NomeRecurso)",
        "   and upper(a.nome) like '%' || upper(:nomeApi) || '%'",
        "   and a.url is not null",
    });
    query->ParamByName("NomeRecurso")->SetAsString(ANomeRecurso);
    query->ParamByName("nomeApi")->SetAsString(ANomeApi);
    query->Open();
    return !query->IsEmpty();
}

std::string TConexao::RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso) {
    auto query = ConsultaConexao({
        "select r.stored_procedure",
        "  from korva_mat.integracao_recurso r, korva_mat.integracao_api a",
        " where r.id_integracao_api = a.id_integracao_api",
        "   and upper(r.nome_recurso) = upper(:NomeRecurso)",
        "   and upper(a.nome) like '%' || upper(:nomeApi) || '%'",
        "   and a.url is not null",
    });
    query->ParamByName("NomeRecurso")->SetAsString(ANomeRecurso);
    query->ParamByName("nomeApi")->SetAsString(ANomeApi);
    query->Open();
    const std::string servico = query->IsEmpty() ? std::string() : query->FieldByName("STORED_PROCEDURE")->AsString();
    return servico.empty() ? ANomeRecurso : servico;
}

std::string TConexao::RetornaNomeRecurso(const std::string& ANomeApi, const std::string& AServico) {
    TIntegracaoRecurso->Close();
    SetSQL(TIntegracaoRecurso->SQL(), {
                                          "select r.nome_recurso",
                                          "  from korva_mat.integracao_recurso r, korva_mat.integracao_api a",
                                          " where r.id_integracao_api = a.id_integracao_api",
                                          "   and upper(r.stored_procedure) = upper(:stored_procedure)",
                                          "   and upper(a.nome) like '%' || upper(:nome_api) || '%'",
                                      });
    TIntegracaoRecurso->ParamByName("stored_procedure")->SetAsString(AServico);
    TIntegracaoRecurso->ParamByName("nome_api")->SetAsString(ANomeApi);
    TIntegracaoRecurso->Open();
    const std::string nome =
        TIntegracaoRecurso->IsEmpty() ? std::string() : TIntegracaoRecurso->FieldByName("NOME_RECURSO")->AsString();
    TIntegracaoRecurso->Close();
    return nome.empty() ? AServico : nome;
}

std::string TConexao::RetornaOperacao(const std::string& AOperacao) {
    const char letra = AOperacao.empty() ? '\0' : AOperacao[0];
    if (letra == 'D') return "delete";
    if (letra == 'I') return "insert";
    return "update";
}

int TConexao::RetornaCodigoOperacao(const std::string& AOperacao) {
    switch (AOperacao.empty() ? '\0' : AOperacao[0]) {
        case 'I':
            return 0;
        case 'U':
            return 1;
        case 'G':
            return 2;
        case 'D':
            return 3;
        default:
            return 4;
    }
}

std::string TConexao::RetornaIdentificador(int ACodigoOperacao) {
    switch (ACodigoOperacao) {
        case 0:
            return "INCLUSÃO";
        case 1:
            return "ALTERAÇÃO";
        case 2:
            return "CONSULTA";
        case 3:
            return "EXCLUSÃO";
        default:
            return "PATCH";
    }
}

SituacaoIntegracao TConexao::RetornaSituacao(int AStatusCode) {
    if (AStatusCode >= 200 && AStatusCode <= 299) return {"Integração Concluida", "Integração OK", 0};
    if (AStatusCode >= 300 && AStatusCode <= 414)
        return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (AStatusCode >= 500 && AStatusCode <= 511)
        return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    if (AStatusCode == kConexaoRecusada)
        return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

TJSONObject TConexao::CriaJsonErro(const std::string& AMensagem) {
    TJSONObject erro;
    erro.AddPair("errorCode", "404").AddPair("status", "Erro").AddPair("message", AMensagem);
    return erro;
}

// The resource look-ups run on the client's own connection, outside the caller's save: a read of the
// resources there would hold them until the save ends, and the log's summary of the resource, written
// before that, would wait for it.
std::unique_ptr<TFDQuery> TConexao::ConsultaConexao(std::initializer_list<const char*> lines) {
    auto query = std::make_unique<TFDQuery>(nullptr);
    query->SetConnection(Conexao);
    SetSQL(query->SQL(), lines);
    return query;
}

double TConexao::RetornaSequencial(const std::string& ASequence) {
    const std::string nome = Trim(ASequence);
    try {
        auto query = kit::CallQuery();
        query->SQL().Add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        query->Open();
        return query->FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        throw Exception("Sequence " + nome + " não existe!");
    }
}

// "302 : Found" from the status line "HTTP/1.1 302 Found"; 403 as the clerks know it.
static std::string TextoDoStatus(int AStatusCode, const std::string& ALinhaStatus) {
    if (AStatusCode == 403) return "403 : Permissão negada";
    std::string texto = std::to_string(AStatusCode);
    const std::string::size_type codigo = ALinhaStatus.find(' ');
    const std::string::size_type razao = codigo == std::string::npos ? codigo : ALinhaStatus.find(' ', codigo + 1);
    if (razao != std::string::npos && razao + 1 < ALinhaStatus.size())
        texto += " : " + Trim(ALinhaStatus.substr(razao + 1));
    return texto;
}

std::string TConexao::RequestJson(const std::string& ANomeApi, const std::string& AOperacao,
                                  const std::string& AServico, const std::string& Aid_integracao,
                                  const TJSONObject& AJson, int& AStatusCode, const std::string& AMetodoLog,
                                  const std::string& AJsonRetorno) {
    enum class Desfecho { Resposta, ErroHttp, Falha };
    AStatusCode = kSemResposta;
    const std::string envio = AJson.ToString();
    const int codigo_log = RetornaCodigoOperacao(AMetodoLog);

    Desfecho desfecho = Desfecho::Resposta;
    std::string resposta;
    bool recebida = false;          // a reply arrived and AStatusCode is its status
    bool resposta_mantida = false;  // the reply (empty when nothing was sent) was kept for the log
    bool formato_ok = false;        // the reply passed the format check: its exchange is logged as it came
    std::string resultado;
    std::string falha;
    std::string linha_status;  // of an HTTP error: "HTTP/1.1 302 Found"
    int status_log = kFalha;
    try {
        TDadosAPI->Close();
        SetSQL(TDadosAPI->SQL(), {
                                     "select a.id_integracao_api, a.nome, a.url, a.usuario, a.senha",
                                     "  from korva_mat.integracao_api a",
                                     " where upper(a.nome) = :nome_api",
                                 });
        TDadosAPI->ParamByName("nome_api")->SetAsString(AnsiUpperCase(ANomeApi));
        TDadosAPI->Open();
        std::string url = TDadosAPI->IsEmpty() ? std::string() : TDadosAPI->FieldByName("URL")->AsString();
        if (url.empty()) {
            TDadosAPI->Close();
            return CriaJsonErro("URL API não informado.").ToString();
        }
        if (url.back() == '/') url.pop_back();

        net::HttpRequest request;
        request.Url = url + "/" + AServico;
        request.Body = envio;
        request.Headers = {
            {"Content-Type", "application/json"},
            {"Content-Encoding", "UTF-8"},
            {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
            {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
        };
        request.BasicAuthentication = true;
        request.Username = Trim(TDadosAPI->FieldByName("USUARIO")->AsString());
        request.Password = Trim(TDadosAPI->FieldByName("SENHA")->AsString());
        TDadosAPI->Close();

        const char* metodo = nullptr;  // query and patch send nothing: the empty reply is judged below
        switch (RetornaCodigoOperacao(AOperacao)) {
            case 0:
                metodo = "POST";
                break;
            case 1:
                metodo = "PUT";
                break;
            case 3:
                metodo = "DELETE";
                break;
            default:
                break;
        }
        if (metodo) {
            request.Method = metodo;
            try {
                const net::HttpResponse reply = idHTTP.Send(request);
                AStatusCode = reply.StatusCode;
                resposta = reply.Body;
            } catch (const net::EHttpProtocolError& e) {
                desfecho = Desfecho::ErroHttp;
                AStatusCode = e.ErrorCode;
                resposta = e.ErrorMessage;
                linha_status = e.Message;
            }
            recebida = true;
        }
        if (desfecho == Desfecho::Resposta) {
            resposta_mantida = true;
            const std::string::size_type mensagem = resposta.find("\"mensagem\"");
            if (mensagem != std::string::npos) resposta.replace(mensagem, 10, "\"message\"");
            if (resposta.find("status") == std::string::npos || resposta.find("message") == std::string::npos)
                throw Exception(kForaDoPadrao);
            formato_ok = true;
            resultado = resposta;
            if (AJsonRetorno == "N") {
                const auto retorno = TJSONObject::ParseJSONValue(resposta);
                if (!retorno) throw Exception(kRetornoNaoObjeto);
                if (const auto status = retorno->Value("status")) {
                    if (*status != "OK") throw Exception(retorno->Value("message").value_or(resposta));
                    resultado = "OK";
                }
            }
        }
    } catch (const net::ETransportError& e) {
        desfecho = Desfecho::Falha;
        falha = e.Message;
        if (e.Kind == net::TransportErrorKind::Refused) status_log = kConexaoRecusada;
    } catch (const std::exception& e) {
        desfecho = Desfecho::Falha;
        falha = e.what();
    }

    // The log is written outside the send's error handling: a failure to write it reaches the caller as it
    // is.
    switch (desfecho) {
        case Desfecho::Resposta:
            GravaLogIntegracao(AServico, codigo_log, ANomeApi, resposta, envio, Aid_integracao, AStatusCode, "");
            return resultado;
        case Desfecho::ErroHttp:
            GravaLogIntegracao(AServico, codigo_log, ANomeApi, resposta, envio, Aid_integracao, AStatusCode, "");
            // A reply without a body is told by its status, so the caller never gets an empty error.
            if (resposta.empty()) return CriaJsonErro(TextoDoStatus(AStatusCode, linha_status)).ToString();
            return resposta;
        case Desfecho::Falha:
            break;
    }
    // A reply refused after the format check was an exchange of its own status first; the failure then
    // leaves the exchange pending.
    if (formato_ok)
        GravaLogIntegracao(AServico, codigo_log, ANomeApi, resposta, envio, Aid_integracao, AStatusCode, "");
    const std::string retorno = resposta_mantida ? resposta : CriaJsonErro(falha).ToString();
    if (!recebida) AStatusCode = status_log;
    GravaLogIntegracao(AServico, codigo_log, ANomeApi, retorno, envio, Aid_integracao, status_log,
                       resposta_mantida ? falha : "");
    throw Exception(falha);
}

void TConexao::GravaLogIntegracao(const std::string& AServico, int ACodigoOperacao, const std::string& ANomeApi,
                                  const std::string& ARetorno, const std::string& AEnvio, const std::string& AChave,
                                  int AStatusCode, const std::string& AMensagem) {
    const SituacaoIntegracao situacao = RetornaSituacao(AStatusCode);
    // The message column holds 4000 characters; the returned text, kept whole in json_retorno, must not make
    // a send the peer already accepted fail while it is logged.
    const std::string mensagem = Copy(AMensagem.empty() ? ARetorno : AMensagem, 1, kTamanhoMensagem);
    const std::string identificador = RetornaIdentificador(ACodigoOperacao);

    const std::string nome_recurso = RetornaNomeRecurso(ANomeApi, AServico);
    TIntegracaoRecurso->Close();
    SetSQL(TIntegracaoRecurso->SQL(), {
                                          "select r.id_integracao_recurso",
                                          "  from korva_mat.integracao_recurso r",
                                          " where upper(r.nome_recurso) = upper( :nome_recurso )",
                                          "   and upper(r.stored_procedure) like ('%'||upper(:stored_procedure)||'%')",
                                          "   and rownum <= 1",
                                      });
    TIntegracaoRecurso->ParamByName("nome_recurso")->SetAsString(nome_recurso);
    TIntegracaoRecurso->ParamByName("stored_procedure")->SetAsString(AnsiUpperCase(AServico));
    TIntegracaoRecurso->Open();
    if (TIntegracaoRecurso->IsEmpty()) {
        TIntegracaoRecurso->Close();
        return;
    }
    const Variant id_recurso = TIntegracaoRecurso->FieldByName("ID_INTEGRACAO_RECURSO")->Value();
    TIntegracaoRecurso->Close();

    const double id_log = RetornaSequencial("KORVA_MAT.SQ_INTEGRACAO_LOG");
    const TDateTime agora = Now();

    // The resolving of earlier rows, the new row and the resource's summary are one unit: a row that
    // failed to be written never leaves earlier ones pointing at it.
    Conexao->StartTransaction();
    try {
        TIntegracaoLog->Close();
        SetSQL(TIntegracaoLog->SQL(), {
                                          "select il.id_integracao_log",
                                          "  from korva_mat.integracao_log il",
                                          " where il.id_integracao_recurso = :id_integracao_recurso",
                                          "   and il.id_integracao_log < :id_integracao_log",
                                          "   and il.identificador = :identificador",
                                          "   and il.resolve_integracao = 1",
                                          "   and il.chave = :chave",
                                      });
        TIntegracaoLog->ParamByName("id_integracao_recurso")->SetValue(id_recurso);
        TIntegracaoLog->ParamByName("id_integracao_log")->SetAsFloat(id_log);
        TIntegracaoLog->ParamByName("identificador")->SetAsString(identificador);
        TIntegracaoLog->ParamByName("chave")->SetAsString(AChave);
        TIntegracaoLog->Open();
        const bool havia_pendentes = !TIntegracaoLog->IsEmpty();
        TIntegracaoLog->Close();

        if (havia_pendentes) {
            SetSQL(TIntegracaoLog->SQL(), {
                                              "update korva_mat.integracao_log il",
                                              "   set il.id_resolve_integracao = :id_resolve_integracao,",
                                              "       il.resolve_integracao = 0",
                                              " where il.id_integracao_recurso = :id_integracao_recurso",
                                              "   and il.id_integracao_log < :id_resolve_integracao",
                                              "   and il.identificador = :identificador",
                                              "   and il.resolve_integracao = 1",
                                              "   and il.chave = :chave",
                                          });
            TIntegracaoLog->ParamByName("id_resolve_integracao")->SetAsFloat(id_log);
            TIntegracaoLog->ParamByName("id_integracao_recurso")->SetValue(id_recurso);
            TIntegracaoLog->ParamByName("identificador")->SetAsString(identificador);
            TIntegracaoLog->ParamByName("chave")->SetAsString(AChave);
            TIntegracaoLog->ExecSQL();
        }

        SetSQL(TIntegracaoLog->SQL(),
               {
                   "insert into korva_mat.integracao_log",
                   "  (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, situacao,",
                   "   json_envio, json_retorno, mensagem_retorno, resolve_integracao)",
                   "values",
                   "  (:id_integracao_log, :id_integracao_recurso, :timestamp_log, :identificador, :chave, :situacao,",
                   "   :json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao)",
               });
        TIntegracaoLog->ParamByName("id_integracao_log")->SetAsFloat(id_log);
        TIntegracaoLog->ParamByName("id_integracao_recurso")->SetValue(id_recurso);
        TIntegracaoLog->ParamByName("timestamp_log")->SetAsDateTime(agora);
        TIntegracaoLog->ParamByName("identificador")->SetAsString(identificador);
        TIntegracaoLog->ParamByName("chave")->SetAsString(AChave);
        TIntegracaoLog->ParamByName("situacao")->SetAsString(situacao.Situacao);
        TIntegracaoLog->ParamByName("json_envio")->SetAsMemo(AEnvio);
        TIntegracaoLog->ParamByName("json_retorno")->SetAsMemo(ARetorno);
        TIntegracaoLog->ParamByName("mensagem_retorno")->SetAsMemo(mensagem);
        TIntegracaoLog->ParamByName("resolve_integracao")->SetAsInteger(situacao.ResolveIntegracao);
        TIntegracaoLog->ExecSQL();

        if (!havia_pendentes) {
            SetSQL(TIntegracaoRecurso->SQL(), {
                                                  "update korva_mat.integracao_recurso r",
                                                  "   set r.ponteiro_integracao = :ponteiro_integracao,",
                                                  "       r.ultima_mensagem = :ultima_mensagem",
                                                  " where r.id_integracao_recurso = :id_integracao_recurso",
                                              });
            TIntegracaoRecurso->ParamByName("ponteiro_integracao")->SetAsDateTime(agora);
            TIntegracaoRecurso->ParamByName("ultima_mensagem")->SetAsString(situacao.UltimaMensagem);
            TIntegracaoRecurso->ParamByName("id_integracao_recurso")->SetValue(id_recurso);
            TIntegracaoRecurso->ExecSQL();
        }
        Conexao->Commit();
    } catch (const std::exception&) {
        if (Conexao->InTransaction()) Conexao->Rollback();
        throw;
    }
}
