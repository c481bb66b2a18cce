#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/db/fd_client.h"
#include "platform/net/http_client.h"
#include "platform/net/json.h"
#include "platform/vcl/forms.h"

// What the installation configures for the webhook client's HTTPS requests: the certificate authorities
// that verify the APIs (empty: the system's trust store), the time-out of one request and the largest
// reply read (a larger one is a failed exchange). The role password of the client's own connection is the
// shared data module's setting (SenhaRoleKorva).
struct ConexaoSettings {
    std::string CaFile;
    long TimeoutMs = net::HttpClient::kDefaultTimeoutMs;
    std::size_t MaxRespostaBytes = net::HttpClient::kDefaultMaxBodyBytes;
};
// The settings the installation gives: the certificate authorities from the environment variable
// KORVA_WEBHOOK_CA_FILE, else the line WEBHOOK_CA_FILE= of korva.conf beside the host's executable; the
// rest as the client's defaults. An API on http:// needs no authorities.
ConexaoSettings ConexaoInstalacao();
// The process's settings (the installation's, read on first use), read by every TConexao when it is
// created.
ConexaoSettings& ConexaoConfiguracao();

// Outcome of one exchange, by its status code, as the log row and the resource record it.
struct SituacaoIntegracao {
    std::string Situacao;        // the log row's situacao
    std::string UltimaMensagem;  // the resource's ultima_mensagem
    int ResolveIntegracao = 1;   // 1 while the exchange awaits a later one that resolves it
};

// The webhook client: tells an outside system (an API configured in KORVA_MAT.INTEGRACAO_API) about a
// document by an HTTP request with a JSON body, and records every exchange in KORVA_MAT.INTEGRACAO_LOG.
// It opens a database connection of its own, built from the parameters of the host's database
// ("Data_Base"), so its log rows are committed whatever becomes of the caller's transaction there.
// Created for one send (vcl::CreateForm<TConexao>(nullptr)) and freed right after it.
class TConexao : public TDataModule {
    VCL_CLASS(TConexao)
public:
    explicit TConexao(TComponent* AOwner);
    ~TConexao() override;

    TFDConnection* Conexao = nullptr;
    net::HttpClient idHTTP;
    TFDQuery* TDadosAPI = nullptr;
    TFDQuery* TIntegracaoRecurso = nullptr;
    TFDQuery* TIntegracaoLog = nullptr;

    virtual void DataModuleCreate(TObject* Sender);
    virtual void ConexaoAfterConnect(TObject* Sender);

    // A resource of that name (any case) exists for an API whose name contains ANomeApi (any case) and that
    // has a URL. Read on the client's own connection, so a save that sends holds no lock on the resources.
    bool RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso);
    // The resource's service path, or ANomeRecurso when there is none (on the client's own connection).
    std::string RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso);
    // The envelope's word for an operation letter: "delete", "insert" or "update".
    static std::string RetornaOperacao(const std::string& AOperacao);

    // Sends AJson to the API's URL + "/" + AServico and logs the exchange. HTTP error statuses come back
    // as the reply's text (AStatusCode holds the status); transport and format failures raise after they
    // are logged as pending (404, or 10061 for a refused connection). With AJsonRetorno "N" the reply is
    // checked and a "status" of "OK" gives "OK"; a reply refused there is logged twice: with its own status,
    // then as pending.
    std::string RequestJson(const std::string& ANomeApi, const std::string& AOperacao, const std::string& AServico,
                            const std::string& Aid_integracao, const TJSONObject& AJson, int& AStatusCode,
                            const std::string& AMetodoLog, const std::string& AJsonRetorno);

    // Operation letter to code: "I" 0, "U" 1, "G" 2, "D" 3, anything else 4.
    static int RetornaCodigoOperacao(const std::string& AOperacao);
    // Log identifier of an operation code ("INCLUSÃO", "ALTERAÇÃO", ...).
    static std::string RetornaIdentificador(int ACodigoOperacao);
    static SituacaoIntegracao RetornaSituacao(int AStatusCode);
    // {"errorCode": "404", "status": "Erro", "message": AMensagem}
    static TJSONObject CriaJsonErro(const std::string& AMensagem);

    // AStatusCode when nothing was sent or logged (an API without an address).
    static constexpr int kSemResposta = 0;
    // The status logged for a failed exchange (query and patch, which send nothing, fail so too).
    static constexpr int kFalha = 404;
    // The status logged when the server refused the connection (the socket layer's number for it).
    static constexpr int kConexaoRecusada = 10061;

private:
    void GravaLogIntegracao(const std::string& AServico, int ACodigoOperacao, const std::string& ANomeApi,
                            const std::string& ARetorno, const std::string& AEnvio, const std::string& AChave,
                            int AStatusCode, const std::string& AMensagem);
    std::string RetornaNomeRecurso(const std::string& ANomeApi, const std::string& AServico);
    double RetornaSequencial(const std::string& ASequence);
    std::unique_ptr<TFDQuery> ConsultaConexao(std::initializer_list<const char*> lines);
};
