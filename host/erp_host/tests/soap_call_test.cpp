// erp-host soap-call run as a program against the SOAP replay program, as an integrator runs them.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "host/erp_host/tests/run_command.h"
#include "testkit/https_test_server.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using erp_host_test::Outcome;

const std::string kHost = ERP_HOST_PATH;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// soap-replay started for the test's life: its folders, its address, its process (stopped at the end).
class Replay {
public:
    // count: the replay exits after that many requests (0: when stopped).
    explicit Replay(int count = 0) {
        char pattern[] = "/tmp/erp-soap-call-XXXXXX";
        FDir = mkdtemp(pattern);
        fs::create_directories(Replies());
        fs::copy(TMS_REPLIES_DIR, Replies(), fs::copy_options::recursive);
        fs::copy(OUTSIDE_REPLIES_DIR, Replies(), fs::copy_options::recursive);
        // A reply that a hostile service could send: an entity declaration.
        std::ofstream(Replies() / "BuscarDiarioBordo.xml")
            << "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaa\">]><s:Envelope "
               "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>&a;</s:Body></s:Envelope>";
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        FPid = fork();
        if (FPid < 0) throw std::runtime_error("fork");
        if (FPid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string counted = std::to_string(count);
            execl(SOAP_REPLAY_PATH, SOAP_REPLAY_PATH, "--tls", (FDir / "tls").c_str(), "--replies", Replies().c_str(),
                  "--record", Record().c_str(), count > 0 ? "--count" : static_cast<char*>(nullptr), counted.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char buffer[256] = {};
        const bool printed = fgets(buffer, sizeof buffer, lines) != nullptr;
        fclose(lines);
        if (!printed) {
            Stop();
            throw std::runtime_error("soap-replay printed no address");
        }
        FUrl = buffer;
        while (!FUrl.empty() && (FUrl.back() == '\n' || FUrl.back() == '\r')) FUrl.pop_back();
    }
    ~Replay() { Stop(); }
    // Whether the replay ended by itself within the seconds given.
    bool Exited(int seconds) {
        for (int waited = 0; waited < seconds * 20; ++waited) {
            if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
                FPid = -1;
                return true;
            }
            usleep(50000);
        }
        return false;
    }
    const std::string& Url() const { return FUrl; }
    std::string CaFile() const { return (FDir / "tls" / "ca.pem").string(); }
    fs::path Replies() const { return FDir / "replies"; }
    fs::path Record() const { return FDir / "record"; }
    fs::path Dir() const { return FDir; }
    std::size_t Recorded() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(Record())) ++n;
        return n;
    }

private:
    void Stop() {
        if (FPid > 0) {
            kill(FPid, SIGTERM);
            waitpid(FPid, nullptr, 0);
            FPid = -1;
        }
        fs::remove_all(FDir);
    }

    fs::path FDir;
    pid_t FPid = -1;
    std::string FUrl;
};

struct CallOutcome {
    int status;
    std::string out, err;
};

// Standard output and standard error apart.
CallOutcome SoapCall(const Replay& replay, const std::string& env_and_args) {
    const std::string err_file = (replay.Dir() / "stderr.txt").string();
    const Outcome r = erp_host_test::RunCommand(env_and_args + " 2>" + err_file);
    return {r.status, r.output, ReadFile(err_file)};
}

std::string Call(const Replay& replay, const std::string& rest) {
    return kHost + " soap-call --url " + replay.Url() + "/Cargas.svc --ca-file " + replay.CaFile() + " " + rest;
}

const std::string kFecharCarga =
    "FecharCargaResult RetornoOfboolean2\n"
    "  CodigoMensagem = 200\n"
    "  DataRetorno = \"16/12/2026 10:00:00\"\n"
    "  Mensagem = \"Carga fechada\"\n"
    "  Objeto = true\n"
    "  Status = true\n";

TEST(SoapCall, CallsAnOperationOverVerifiedHttpsFromEitherLibrary) {
    Replay replay;
    for (const char* library : {"prodpatch", "recvpatch"}) {
        SCOPED_TRACE(library);
        const CallOutcome r = SoapCall(replay, Call(replay, std::string("--library ") + library +
                                                                " ICargas FecharCarga protocoloIntegracaoCarga=12"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, kFecharCarga);
        EXPECT_EQ(r.err, "");
    }
    const std::string request = ReadFile(replay.Record() / "2.request");
    EXPECT_NE(request.find("SOAPAction: \"http://tempuri.org/ICargas/FecharCarga\""), std::string::npos) << request;
    EXPECT_NE(request.find("<ns1:protocoloIntegracaoCarga>12</ns1:protocoloIntegracaoCarga>"), std::string::npos)
        << request;

    // A contract from a file, as its element's content; the reply read back in full.
    std::ofstream(replay.Dir() / "protocolo.xml")
        << "<protocoloIntegracaoCarga>1201</protocoloIntegracaoCarga><RastreamentoPedido>R&amp;1</RastreamentoPedido>";
    const CallOutcome carga =
        SoapCall(replay, Call(replay, "ICargas BuscarCarga protocolo=@" + (replay.Dir() / "protocolo.xml").string()));
    EXPECT_EQ(carga.status, 0) << carga.err;
    EXPECT_EQ(carga.out.rfind("BuscarCargaResult RetornoOfArrayOfCargaIntegracaoVQbIXuKl2\n", 0), 0u) << carga.out;
    EXPECT_NE(carga.out.find("\n      ProtocoloCotacao = 5000000001\n"), std::string::npos) << carga.out;
    const std::string sent = ReadFile(replay.Record() / "3.request");
    EXPECT_NE(sent.find(">R&amp;1</"), std::string::npos) << sent;
    EXPECT_NE(sent.find(">1201</"), std::string::npos) << sent;
}

// One operation of each of the NF-e, MDF-e and CT-e ports, as the cargo port's are called.
TEST(SoapCall, CallsTheNFeMDFeAndCTePorts) {
    Replay replay;
    const fs::path xml = replay.Dir() / "nota.xml";
    std::ofstream(xml, std::ios::binary) << std::string("<nfe>\x01\xff</nfe>", 13);
    const CallOutcome nfe = SoapCall(replay, Call(replay, "INFe EnviarXMLNotaFiscal arquivo=@" + xml.string()));
    EXPECT_EQ(nfe.status, 0) << nfe.err;
    EXPECT_EQ(nfe.out,
              "EnviarXMLNotaFiscalResult RetornoOfstring2\n"
              "  CodigoMensagem = 200\n"
              "  DataRetorno = \"16/12/2026 10:00:00\"\n"
              "  Mensagem = \"XML recebido\"\n"
              "  Objeto = \"tok-7781\"\n"
              "  Status = true\n");
    const std::string sent = ReadFile(replay.Record() / "1.request");
    EXPECT_NE(sent.find("SOAPAction: \"http://tempuri.org/INFe/EnviarXMLNotaFiscal\""), std::string::npos) << sent;
    EXPECT_NE(sent.find(">PG5mZT4B/zwvbmZlPg==</"), std::string::npos) << sent;
    EXPECT_NE(sent.find("http://schemas.microsoft.com/Message"), std::string::npos) << sent;

    const CallOutcome mdfe =
        SoapCall(replay, Call(replay, "--library recvpatch IMDFe ConsultaStatusMDFePorChaveCTe chaveCTe=3526"));
    EXPECT_EQ(mdfe.status, 0) << mdfe.err;
    EXPECT_NE(mdfe.out.find("\n  Objeto = Encerrado\n"), std::string::npos) << mdfe.out;
    EXPECT_EQ(mdfe.out.find("\n  Mensagem"), std::string::npos) << mdfe.out;  // nil in the reply: not read

    std::ofstream(replay.Dir() / "chaves.xml") << "<string>3526</string><string>3527</string>";
    const CallOutcome cte = SoapCall(
        replay, Call(replay, "ICTe VerificarSituacaoCTe chavesCTe=@" + (replay.Dir() / "chaves.xml").string()));
    EXPECT_EQ(cte.status, 0) << cte.err;
    EXPECT_NE(cte.out.find("  Objeto [2]\n    [0] SituacaoCTe2\n      ChaveCTe = \"3526\"\n"), std::string::npos)
        << cte.out;
    const std::string keys = ReadFile(replay.Record() / "3.request");
    EXPECT_NE(keys.find("http://schemas.microsoft.com/2003/10/Serialization/Arrays"), std::string::npos) << keys;
    EXPECT_NE(keys.find(">3527</"), std::string::npos) << keys;
}

// One operation of each small outside-service port and of the trip-monitoring ports: results under their
// registered name or "return", var values after them, nothing for an operation without result, the
// insurance port's request in ISO-8859-1.
TEST(SoapCall, CallsTheSmallServicesPorts) {
    Replay replay;
    std::ofstream(replay.Dir() / "pedido.xml")
        << "<context>Viagem</context><fields><key>viagem.id</key><value>88123</value></fields>";
    const std::pair<std::string, std::string> cases[] = {
        {"WSTransacional execute arg0=@" + (replay.Dir() / "pedido.xml").string(),
         "return [2]\n  [0] fieldTO\n    key = \"mensagem.codigo\"\n    value = \"0\"\n"
         "  [1] fieldTO\n    key = \"viagem.id\"\n    value = \"88123\"\n"},
        {"--library recvpatch ISDM XmlArmazenado grupo=G chave=3526", "return = 255\n"},
        {"ISDMCep AS_GetParams ProviderName=Cep OwnerData=sessao", "return = 3\nOwnerData = \"sessao 9\"\n"},
        {"ISDMCep ConsultaCep pHashAut=env:HASH_CEP cep=88000-000 pInfo=",
         "return [1]\n  [0] CepStruct\n    cod_munic = \"4205407\"\n    cep = \"88000-000\"\n"
         "    endereco = \"Rua Felipe Schmidt\"\n    uf = \"SC\"\n    nome_munic = \"Florian\xc3\xb3polis\"\n"
         "    bairro = \"Centro\"\n"},
        {"InvoiceCareServicesSoap ObterDadosNFe userName=u Password=env:HASH_CEP chaveNFe=3526",
         "return = \"<nfeProc/>\"\n"},
        {"VisiLog_Rotas_PRO_WSSoap getRotas SeacAut=env:HASH_CEP Lote=7 status=A codRota=12 date=16/12/2026",
         "return = \"ROTA 12;LOTE 7\"\n"},
        {"LeitorCarnesWS xml 'xml=<lote/>' codigoEmpresa=1 senha=env:HASH_CEP", "return = \"RECEBIDO\"\n"},
        {"SiviraFullWebServiceHttpPost Autenticar Login=u Senha=env:HASH_CEP",
         "return Retorno\n  Id = 1\n  Mensagem = \"Autenticado\"\n"},
        {"SiviraFullWebServiceSoap GravarLog Login=u Senha=env:HASH_CEP Texto=t Arquivo=a", ""},
        {"--library recvpatch SiviraFullWebServiceHttpGet RetornarStatusVeiculo Login=u Senha=env:HASH_CEP "
         "Placa=ABC1D23",
         "return StatusVeiculo\n  Placa = \"ABC1D23\"\n  Status = \"Em viagem\"\n  CodigoStatus = 2\n"},
        {"ATMWebSvrPortType averbaCTe usuario=u senha=env:HASH_CEP codatm=9 xmlCTe=Averba\xc3\xa7\xc3\xa3o",
         "return = \"Averba\xc3\xa7\xc3\xa3o 0042 registrada\"\n"},
    };
    for (const auto& [rest, expected] : cases) {
        SCOPED_TRACE(rest);
        const CallOutcome r = SoapCall(replay, "HASH_CEP=h4sh-s3gr3d0 " + Call(replay, rest));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.out.find("h4sh-s3gr3d0"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
    const std::string atm = ReadFile(replay.Record() / "11.request");
    EXPECT_NE(atm.find("Content-Type: text/xml; charset=ISO-8859-1"), std::string::npos) << atm;
    EXPECT_NE(atm.find("SOAPAction: \"urn:ATMWebSvr#averbaCTe\""), std::string::npos) << atm;
    EXPECT_NE(atm.find(">Averba\xe7\xe3o</xmlCTe>"), std::string::npos) << atm;
    const std::string pamcard = ReadFile(replay.Record() / "1.request");
    EXPECT_NE(pamcard.find("<arg0><context>Viagem</context><fields><key>viagem.id</key>"), std::string::npos)
        << pamcard;
    EXPECT_NE(pamcard.find("SOAPAction: \"\""), std::string::npos) << pamcard;
    const std::string twin = ReadFile(replay.Record() / "8.request");
    EXPECT_NE(twin.find("SOAPAction: \"\""), std::string::npos) << twin;
    EXPECT_NE(twin.find("<Login xsi:type=\"xsd:string\">u</Login>"), std::string::npos) << twin;
}

TEST(SoapCall, AFaultIsOneLineAndAValueFromTheEnvironmentIsNeverShown) {
    Replay replay;
    const CallOutcome r =
        SoapCall(replay, "SEGREDO_TMS=s3cr3t-42 " +
                             Call(replay, "ICargas AlterarNumeroCarga protocoloCarga=3 numeroCarga=env:SEGREDO_TMS"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "erp-host: SOAP fault s:Client: no recorded reply for AlterarNumeroCarga\n");
    EXPECT_NE(ReadFile(replay.Record() / "1.request").find(">s3cr3t-42<"), std::string::npos) << "it was sent";

    // Nor as a var value that the reply leaves out: the value sent is not printed back.
    std::ofstream(replay.Replies() / "AS_GetParams.xml")
        << "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<SOAP-ENV:Body><ns1:AS_GetParamsResponse xmlns:ns1=\"urn:U_SDM-ISDMCep\">"
           "<return xsi:type=\"xsd:int\">3</return>"
           "</ns1:AS_GetParamsResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    const CallOutcome var =
        SoapCall(replay, "SEGREDO_TMS=s3cr3t-42 " +
                             Call(replay, "ISDMCep AS_GetParams ProviderName=Cep OwnerData=env:SEGREDO_TMS"));
    EXPECT_EQ(var.status, 0) << var.err;
    EXPECT_EQ(var.out, "return = 3\n");

    // Nor in a usage error about it.
    const CallOutcome bad =
        SoapCall(replay, "SEGREDO_TMS=s3cr3t-42 " +
                             Call(replay, "ICargas FecharCarga protocoloIntegracaoCarga=env:SEGREDO_TMS"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.find("s3cr3t-42"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("the value of parameter protocoloIntegracaoCarga is not valid for its type"),
              std::string::npos)
        << bad.err;
    // Of a contract only the element is named.
    const CallOutcome contract =
        SoapCall(replay, "SEGREDO_TMS='<protocoloIntegracaoCarga>s3cr3t-42</protocoloIntegracaoCarga>' " +
                             Call(replay, "ICargas BuscarCarga protocolo=env:SEGREDO_TMS"));
    EXPECT_EQ(contract.status, 2);
    EXPECT_EQ(contract.err.find("s3cr3t-42"), std::string::npos) << contract.err;
    EXPECT_NE(contract.err.find("the value of parameter protocolo is not valid (element protocoloIntegracaoCarga)"),
              std::string::npos)
        << contract.err;
    EXPECT_EQ(replay.Recorded(), 2u);
}

TEST(SoapCall, UsageErrorsSendNothing) {
    Replay replay;
    std::ofstream(replay.Dir() / "truncated.xml") << "<protocoloIntegracaoCarga>1</protocoloInteg";
    const auto file = [&](const std::string& name, const std::string& content) {
        std::ofstream(replay.Dir() / name) << content;
        return "protocolo=@" + (replay.Dir() / name).string();
    };
    const std::string plain = kHost + " soap-call --url " + replay.Url() + " ";
    const std::pair<std::string, const char*> cases[] = {
        {Call(replay, "INada FecharCarga"), "no SOAP port INada"},
        {Call(replay, "ICargas Fechar"), "ICargas has no operation Fechar"},
        {Call(replay, "ICargas FecharCarga protocolo=1"), "ICargas.FecharCarga has no parameter protocolo"},
        {Call(replay, "ICargas FecharCarga protocoloIntegracaoCarga=doze"),
         "the value of parameter protocoloIntegracaoCarga is not valid: 'doze' is not a valid int value"},
        // An element the contract does not know is refused, not left out of the call; a refusal names the
        // element and the value.
        {Call(replay, "ICargas BuscarCarga " + file("zzz.xml", "<Zzz>1</Zzz>")),
         "the value of parameter protocolo is not valid: element Zzz is not an element of Protocolos"},
        {Call(replay, "ICargas BuscarCarga " + file("eixos.xml",
                                                    "<protocoloIntegracaoCarga>1</protocoloIntegracaoCarga>"
                                                    "<NumeroEixos>3</NumeroEixos>")),
         "element NumeroEixos is not an element of Protocolos"},
        {Call(replay,
              "ICargas BuscarCarga " + file("doze.xml", "<protocoloIntegracaoCarga>doze</protocoloIntegracaoCarga>")),
         "element protocoloIntegracaoCarga: 'doze' is not a valid int value"},
        {Call(replay, "ICargas FecharCarga protocoloIntegracaoCarga"), "NAME=VALUE"},
        {Call(replay, "ICargas FecharCarga protocoloIntegracaoCarga=env:NAO_DEFINIDA_TMS"), "NAO_DEFINIDA_TMS"},
        {Call(replay, "ICargas BuscarCarga protocolo=@/nonexistent/p.xml"), "cannot read"},
        {Call(replay, "ICargas BuscarCarga protocolo=@" + (replay.Dir() / "truncated.xml").string()), "protocolo"},
        {Call(replay, "ICargas"), "a port and an operation"},
        {kHost + " soap-call ICargas FecharCarga", "needs --url"},
        {plain + "--timeout soon ICargas FecharCarga", "--timeout"},
        {plain + "--library nope ICargas FecharCarga", "unknown library nope"},
        {plain + "--verbose ICargas FecharCarga", "does not take --verbose"},
        // Operations that hand the service command text or data changes, and a WHERE fragment, are not sent.
        {Call(replay, "ISDMCep AS_GetRecords ProviderName=P CommandText=x"), "ISDMCep.AS_GetRecords is not called"},
        {Call(replay, "ISDM AS_ApplyUpdates"), "ISDM.AS_ApplyUpdates is not called"},
        {Call(replay, "ISDM AS_DataRequest"), "is not called"},
        {Call(replay, "ISDM AS_RowRequest"), "is not called"},
        {Call(replay, "ISDMCep AS_Execute CommandText=x"), "is not called"},
        {Call(replay, "ISDM ConsultaNotasDestinadas grupo=G 'customwhere=1=1'"), "customwhere is not sent"},
    };
    for (const auto& [command, message] : cases) {
        SCOPED_TRACE(command);
        const CallOutcome r = SoapCall(replay, command);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: erp-host"), std::string::npos);
    }
    EXPECT_EQ(replay.Recorded(), 0u);
}

// What a hostile service replies: a fault that would forge lines and move the terminal, long past a screen; a
// value cut short by a reference to character 0; a member twice (the last would win); an envelope of another
// namespace, another operation's answer, another service's namespace. Each is one bounded error line, and
// nothing of the reply passes for a result.
TEST(SoapCall, HostileRepliesAreOneBoundedErrorLine) {
    Replay replay;
    const std::string head = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    const std::string result =
        "<FecharCargaResponse xmlns=\"http://tempuri.org/\"><FecharCargaResult "
        "xmlns:a=\"http://schemas.datacontract.org/2004/07/RUZ.WebService\"><a:CodigoMensagem>200</a:CodigoMensagem>";
    const std::string tail = "</FecharCargaResult></FecharCargaResponse></s:Body></s:Envelope>";
    struct Case {
        const char* name;
        std::string reply;
        std::string told;  // what the error line holds
    };
    const Case cases[] = {
        {"a fault forging lines",
         head + "<s:Fault><faultcode>s:Server</faultcode><faultstring>falhou\nerp-host: ok\x1b[2J" +
             std::string(100000, 'x') + "</faultstring></s:Fault></s:Body></s:Envelope>",
         "erp-host: SOAP fault s:Server: falhou\\nerp-host: ok\\x1b[2J" + std::string(1963, 'x') +
             "... (98037 more bytes)\n"},
        {"a value cut short", head + result + "<a:Mensagem>Carga&#0; fechada</a:Mensagem>" + tail,
         "reference to character 0"},
        {"a member twice",
         head + result + "<a:Mensagem>Carga fechada</a:Mensagem><a:Mensagem>outra</a:Mensagem>" + tail,
         "element Mensagem appears more than once"},
        {"another envelope",
         "<s:Envelope xmlns:s=\"urn:outro\"><s:Body>" + result + tail.substr(0, tail.find("</s:Body>")) +
             "</s:Body></s:Envelope>",
         "the envelope is not in SOAP's namespace (it is in urn:outro)"},
        {"another operation's answer", ReadFile(fs::path(TMS_REPLIES_DIR) / "BuscarCarga.xml"),
         "the reply is not an answer of FecharCarga: its Body holds BuscarCargaResponse, not FecharCargaResponse"},
        {"a SOAP 1.2 envelope",
         "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>" + result +
             tail.substr(0, tail.find("</s:Body>")) + "</e:Body></e:Envelope>",
         "SOAP 1.2 envelope"},
        {"another service's namespace",
         head + "<FecharCargaResponse xmlns=\"http://outro.example/\"><FecharCargaResult/>" +
             tail.substr(tail.find("</FecharCargaResponse>")),
         "element FecharCargaResponse is in namespace http://outro.example/, not the service's http://tempuri.org/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(replay.Replies() / "FecharCarga.xml", std::ios::binary | std::ios::trunc) << c.reply;
        const CallOutcome r = SoapCall(replay, Call(replay, "ICargas FecharCarga protocoloIntegracaoCarga=1"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("erp-host: ", 0), 0u) << r.err.substr(0, 300);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        EXPECT_LT(r.err.size(), 2200u);
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err.substr(0, 300);
    }
}

// A connection whose handshake the client refused is no request: the replay still answers the call after it.
TEST(SoapCall, TheReplayCountsRequestsNotConnections) {
    Replay replay(1);
    const std::string rest = " ICargas FecharCarga protocoloIntegracaoCarga=12";
    EXPECT_EQ(SoapCall(replay, kHost + " soap-call --url " + replay.Url() + rest).status, 1);
    const CallOutcome r = SoapCall(replay, Call(replay, rest));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kFecharCarga);
    EXPECT_TRUE(replay.Exited(10));
}

TEST(SoapCall, FailuresAreOneErrorLineWithinTheTimeOut) {
    Replay replay;
    testkit::RefusingPort refusing;
    testkit::SilentPort silent;
    const std::string rest = " ICargas FecharCarga protocoloIntegracaoCarga=1";
    const std::pair<std::string, const char*> cases[] = {
        {kHost + " soap-call --url " + replay.Url() + rest, ""},  // the system's store does not know the test CA
        {kHost + " soap-call --url http" + replay.Url().substr(5) + " --ca-file " + replay.CaFile() + rest, "https://"},
        {kHost + " soap-call --url " + refusing.Url() + " --ca-file " + replay.CaFile() + rest, ""},
        {kHost + " soap-call --timeout 0.5 --url " + silent.Url() + " --ca-file " + replay.CaFile() + rest, ""},
        {Call(replay, "ICargas BuscarDiarioBordo protocoloCarga=1"), "DOCTYPE"},
    };
    for (const auto& [command, message] : cases) {
        SCOPED_TRACE(command);
        const CallOutcome r = SoapCall(replay, command);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("erp-host: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    // Only the hostile reply's call reached the service: the others were refused before anything was sent.
    EXPECT_EQ(replay.Recorded(), 1u);
}

}  // namespace
