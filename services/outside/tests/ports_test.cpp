// The NF-e, MDF-e and CT-e ports on the wire: every operation over verified HTTPS to the replay service and
// back, the requests of the edge cases, and recorded replies read back.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/soap/describe.h"
#include "platform/soap/envelope.h"
#include "platform/soap/http_transport.h"
#include "services/outside/WSCTe.h"
#include "services/outside/WSMDFe.h"
#include "services/outside/WSNFe.h"
#include "services/outside/tests/registries.h"
#include "services/tms_cargo/WSCargas.h"
#include "services/tms_cargo/tests/generated.h"
#include "testkit/soap_replay.h"

#include <gtest/gtest.h>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char pattern[] = "/tmp/erp-outside-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The four modules in a library's order, in fresh registries.
class Ports : public outside_test::LibraryRegistries {
protected:
    TInvokableClassRegistry::InterfaceEntry Entry(const soap::PortInfo& port) const { return *interfaces.Find(port); }
    // The request of one call with the given arguments (one pointer per parameter, in order).
    std::string Request(const soap::PortInfo& port, const char* op, const std::vector<const void*>& args) const {
        const soap::MethodDecl* decl = port.FindMethod(op);
        EXPECT_EQ(decl->params.size(), args.size());
        return soap::WriteRequest(Entry(port), *decl, args.data(), types);
    }
};

TEST_F(Ports, EveryOperationTravelsOverVerifiedHttpsToTheReplayService) {
    const tms_test::Generator generate(types, 2);
    for (const soap::PortInfo* port : {&WSNFe::INFe::Info(), &WSMDFe::IMDFe::Info(), &WSCTe::ICTe::Info()}) {
        SCOPED_TRACE(port->name);
        const auto entry = Entry(*port);
        TempDir replies, record;
        std::map<std::string, std::string> answered;
        for (const soap::MethodDecl& decl : port->methods) {
            soap::Value result(decl.result);
            generate.Set(decl.result, result.Data(), 0, "Result");
            answered[decl.name] = soap::DumpValue("R", decl.result, result.Data());
            std::ofstream(replies.path / (std::string(decl.name) + ".xml"), std::ios::binary)
                << soap::WriteResponse(entry, decl, result.Data(), types);
        }
        testkit::TestPki pki;
        testkit::SoapReplay replay(pki, replies.path.string(), record.path.string());
        soap::HttpTransport transport;
        transport.CaFile = pki.CaFile();
        soap::Invoker invoker(transport, replay.Url() + "/" + port->name + ".svc", interfaces, types);
        std::size_t k = 0;
        for (const soap::MethodDecl& decl : port->methods) {
            SCOPED_TRACE(decl.name);
            std::vector<soap::Value> args;
            std::vector<soap::Value*> pointers;
            std::string sent, received;
            for (const soap::ParamDecl& p : decl.params) {
                generate.Set(p.type, args.emplace_back(p.type).Data(), 0, p.name);
                sent += soap::DumpValue(p.name, p.type, args.back().Data());
            }
            for (soap::Value& v : args) pointers.push_back(&v);
            const soap::Value result = invoker.Invoke(*port, decl.name, pointers);
            EXPECT_EQ(soap::DumpValue("R", result.Type(), result.Data()), answered[decl.name]);
            const auto requests = replay.Requests();
            ASSERT_EQ(requests.size(), ++k);
            EXPECT_EQ(requests.back().Header("SOAPAction"), "\"" + kTmsServiceNs + port->name + "/" + decl.name + "\"");
            std::vector<soap::Value> read;
            std::vector<void*> slots;
            for (const soap::ParamDecl& p : decl.params) slots.push_back(read.emplace_back(p.type).Data());
            soap::ReadRequest(requests.back().Body, entry, decl, slots.data(), types);
            for (std::size_t i = 0; i < read.size(); ++i) {
                received += soap::DumpValue(decl.params[i].name, read[i].Type(), read[i].Data());
            }
            EXPECT_EQ(received, sent);
        }
    }
}

// The body of a request: from the operation's element to the end of the body.
std::string Body(const std::string& request, const char* op) {
    const auto from = request.find(std::string("<ns1:") + op);
    const auto to = request.find("</SOAP-ENV:Body>");
    if (from == std::string::npos || to == std::string::npos) return request;
    return request.substr(from, to - from);
}

TEST_F(Ports, RequestsOfTheNFePort) {
    const soap::PortInfo& nfe = WSNFe::INFe::Info();
    const TByteDynArray file{'<', 'n', 'f', 'e', '/', '>', 0, 255};
    const std::string upload = Request(nfe, "EnviarXMLNotaFiscal", {&file});
    EXPECT_NE(upload.find("xmlns:ns2=\"http://schemas.microsoft.com/Message\""), std::string::npos) << upload;
    EXPECT_NE(upload.find("<ns1:EnviarXMLNotaFiscal><ns2:arquivo>PG5mZS8+AP8=</ns2:arquivo></ns1:EnviarXMLNotaFiscal>"),
              std::string::npos)
        << upload;
    const TByteDynArray empty;
    const std::string none = Request(nfe, "EnviarStreamImagemCanhoto", {&empty});
    EXPECT_NE(none.find("imagem"), std::string::npos) << none;  // written on every call, never nil
    EXPECT_EQ(none.find("nil"), std::string::npos) << none;

    // Two seals, three keys; the tare without a registered namespace.
    const std::string os = "OS-1", container = "CONT<1>";
    const auto tara_owned = std::make_unique<TXSDecimal>("2250.5");
    TXSDecimal* tara = tara_owned.get();
    const WSNFe::ArrayOfstring seals{"L1", "L2"}, keys{"K1", "K2", "K3"};
    const std::string coleta =
        Body(Request(nfe, "EnvioNFeColeta", {&os, &container, &tara, &seals, &keys}), "EnvioNFeColeta");
    const std::string arrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
    EXPECT_NE(coleta.find("<ns1:taraContainer>2250.5</ns1:taraContainer>"), std::string::npos) << coleta;
    EXPECT_NE(coleta.find("<ns1:numeroContainer>CONT&lt;1&gt;</ns1:numeroContainer>"), std::string::npos) << coleta;
    std::size_t items = 0;
    for (auto at = coleta.find(":string>"); at != std::string::npos; at = coleta.find(":string>", at + 1)) ++items;
    EXPECT_EQ(items, 10u) << coleta;  // five items, each opened and closed
    EXPECT_NE(coleta.find("<ns2:listaLacres><ns2:string>L1</ns2:string><ns2:string>L2</ns2:string></ns2:listaLacres>"
                          "<ns2:listaChaves><ns2:string>K1</ns2:string>"),
              std::string::npos)
        << coleta;
    EXPECT_NE(
        Request(nfe, "EnvioNFeColeta", {&os, &container, &tara, &seals, &keys}).find("xmlns:ns2=\"" + arrays + "\""),
        std::string::npos);

    // No date given: the date parameter is nil.
    const std::string lat = "-23.5", text = "t";
    const std::int32_t n = 1;
    TXSDateTime* no_date = nullptr;
    const std::string canhoto =
        Request(nfe, "EnviarImagemCanhoto", {&lat, &lat, &n, &n, &text, &no_date, &text, &n, &n, &text});
    EXPECT_NE(canhoto.find("<ns1:dataEntregaNotaCliente xsi:nil=\"true\"/>"), std::string::npos) << canhoto;

    // Two tokens: the protocol in its path, the tokens in theirs.
    WSNFe::Protocolos4* protocolo = new WSNFe::Protocolos4;
    protocolo->SetprotocoloIntegracaoCarga(77);
    WSNFe::ArrayOfTokenNF tokens{new WSNFe::TokenNF2, new WSNFe::TokenNF2};
    tokens[0]->SetToken("a");
    tokens[1]->SetToken("b");
    const std::string integrar = Request(nfe, "IntegrarNotasFiscais", {&protocolo, &tokens});
    EXPECT_NE(integrar.find("xmlns:ns3=\"" + TmsNs("Dominio.ObjetosDeValor.Embarcador.NFe") + "\" xmlns:ns2=\"" +
                            TmsNs("Dominio.ObjetosDeValor.WebService.Carga") + "\""),
              std::string::npos)
        << integrar;
    EXPECT_NE(integrar.find("<ns1:IntegrarNotasFiscais><ns2:protocolo><ns2:protocoloIntegracaoCarga>77"
                            "</ns2:protocoloIntegracaoCarga></ns2:protocolo><ns3:TokensXMLNotasFiscais><ns3:TokenNF>"
                            "<ns3:Token>a</ns3:Token></ns3:TokenNF><ns3:TokenNF><ns3:Token>b</ns3:Token></ns3:TokenNF>"
                            "</ns3:TokensXMLNotasFiscais></ns1:IntegrarNotasFiscais>"),
              std::string::npos)
        << integrar;
    delete protocolo;
    for (auto* t : tokens) delete t;

    WSNFe::NotaFiscalChave2 chave;
    EXPECT_EQ(soap::Dump(chave), "ROOT NotaFiscalChave2\n");
    chave.SetStatus(WSNFe::StatusNfe::Autorizado);
    EXPECT_EQ(soap::Dump(chave), "ROOT NotaFiscalChave2\n  Status = Autorizado\n");
}

TEST_F(Ports, RequestsOfTheMDFeAndCTePorts) {
    const soap::PortInfo& mdfe = WSMDFe::IMDFe::Info();
    const std::string from = "01/12/2026", to = "16/12/2026";
    const auto xml = WSMDFe::TipoDocumentoRetorno::XML;
    const std::int32_t zero = 0, ten = 10;
    const std::string periodo = Request(mdfe, "BuscarMDFesPorPeriodo", {&from, &to, &xml, &zero, &ten});
    EXPECT_NE(periodo.find("<ns2:tipoDocumentoRetorno>XML</ns2:tipoDocumentoRetorno>"), std::string::npos) << periodo;
    EXPECT_NE(periodo.find("xmlns:ns2=\"" + TmsNs("Dominio.ObjetosDeValor.Embarcador.Enumeradores") + "\""),
              std::string::npos)
        << periodo;

    // statusMDFe in its own namespace; the date without a registration and without an object written as a
    // required date-time is.
    const std::string chave = "3526", texto = "ok";
    const auto encerrado = WSMDFe::StatusMDFe::Encerrado;
    TXSDateTime* no_date = nullptr;
    const std::string situacao =
        Request(mdfe, "AtualizarSituacaoMDFeAquaviario", {&chave, &encerrado, &texto, &no_date, &texto, &texto});
    EXPECT_NE(situacao.find("<ns2:statusMDFe>Encerrado</ns2:statusMDFe>"), std::string::npos) << situacao;
    EXPECT_NE(situacao.find("xmlns:ns2=\"" + TmsNs("Dominio.Enumeradores") + "\""), std::string::npos) << situacao;
    // A date-time without value that may not be nil is left out: an empty element is no date-time.
    EXPECT_NE(situacao.find("<ns1:protocolo>ok</ns1:protocolo><ns1:mensagemRetornoSefaz>"), std::string::npos)
        << situacao;
    EXPECT_EQ(situacao.find("nil"), std::string::npos) << situacao;
    EXPECT_EQ(interfaces.GetActionURIOfInfo(mdfe, "AtualizarSituacaoMDFeAquaviario"),
              kTmsServiceNs + "IMDFe/AtualizarSituacaoMDFeAquaviario");

    // Two CIOT, one toll voucher, three cargo protocols.
    auto manual = std::make_unique<WSMDFe::MDFeManual2>();
    manual->SetListaCIOT({new WSMDFe::CIOT2, new WSMDFe::CIOT2});
    auto* vale = new WSMDFe::ValePedagio2;
    vale->SetValorValePedagio(new TXSDecimal("12.30"));
    manual->SetListaValePedagio({vale});
    manual->SetProtocolosDasCargas({1, 2, 3});
    WSMDFe::MDFeManual2* manual_arg = manual.get();
    const std::string emissao = Request(mdfe, "SolicitarEmissaoMDFe", {&manual_arg});
    EXPECT_NE(emissao.find("<ns2:ListaCIOT><ns3:CIOT/><ns3:CIOT/></ns2:ListaCIOT>"), std::string::npos) << emissao;
    EXPECT_NE(emissao.find("<ns2:ListaValePedagio><ns3:ValePedagio><ns3:ValorValePedagio>12.3</ns3:ValorValePedagio>"
                           "</ns3:ValePedagio></ns2:ListaValePedagio>"),
              std::string::npos)
        << emissao;
    EXPECT_NE(emissao.find("<ns2:ProtocolosDasCargas><ns4:int>1</ns4:int><ns4:int>2</ns4:int><ns4:int>3</ns4:int>"),
              std::string::npos)
        << emissao;

    const soap::PortInfo& cte = WSCTe::ICTe::Info();
    EXPECT_EQ(interfaces.GetActionURIOfInfo(cte, "IntegrarDadosCTesAnteriores"),
              kTmsServiceNs + "ICTe/IntegrarDadosCTesAnteriores");
    EXPECT_EQ(interfaces.GetActionURIOfInfo(cte, "IntegrarDadosCTeAnteriores"),
              kTmsServiceNs + "ICTe/IntegrarDadosCTeAnteriores");
    EXPECT_EQ(cte.methods[30].name, std::string("IntegrarDadosCTesAnteriores"));
    EXPECT_EQ(cte.methods[39].name, std::string("IntegrarDadosCTeAnteriores"));
    const WSCTe::ArrayOfstring keys{"K1", "K2", "K3"};
    const std::string verificar = Body(Request(cte, "VerificarSituacaoCTe", {&keys}), "VerificarSituacaoCTe");
    EXPECT_EQ(verificar,
              "<ns1:VerificarSituacaoCTe><ns2:chavesCTe><ns2:string>K1</ns2:string><ns2:string>K2</ns2:string>"
              "<ns2:string>K3</ns2:string></ns2:chavesCTe></ns1:VerificarSituacaoCTe>");
}

// Recorded replies of the three ports, read as their operations' results.
TEST_F(Ports, RecordedRepliesReadBackExactly) {
    struct Case {
        const soap::PortInfo& port;
        const char* op;
        const char* dump;
    };
    const Case cases[] = {
        {WSNFe::INFe::Info(), "EnviarXMLNotaFiscal",
         "R RetornoOfstring2\n  CodigoMensagem = 200\n  DataRetorno = \"16/12/2026 10:00:00\"\n"
         "  Mensagem = \"XML recebido\"\n  Objeto = \"tok-7781\"\n  Status = true\n"},
        {WSMDFe::IMDFe::Info(), "ConsultaStatusMDFePorChaveCTe",
         "R RetornoOfStatusMDFeCgwIm_SdB2\n  CodigoMensagem = 200\n  DataRetorno = \"16/12/2026 10:00:00\"\n"
         "  Objeto = Encerrado\n  Status = true\n"},
        {WSCTe::ICTe::Info(), "VerificarSituacaoCTe",
         "R RetornoOfArrayOfSituacaoCTepIzbOyUQ2\n  CodigoMensagem = 200\n  DataRetorno = \"16/12/2026 10:00:00\"\n"
         "  Mensagem = \"Consulta feita\"\n  Objeto [2]\n    [0] SituacaoCTe2\n      ChaveCTe = \"3526\"\n"
         "    [1] SituacaoCTe2\n      ChaveCTe = \"3527\"\n  Status = true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const soap::MethodDecl& decl = *c.port.FindMethod(c.op);
        soap::Value result(decl.result);
        soap::ReadResponse(ReadFile(std::string(OUTSIDE_REPLIES_DIR) + "/" + c.op + ".xml"), Entry(c.port), decl,
                           result.Data(), types);
        EXPECT_EQ(soap::DumpValue("R", result.Type(), result.Data()), c.dump);
    }
}

// Hostile replies, one operation of each port: each is refused with a clear error and frees what was read.
TEST_F(Ports, HostileRepliesAreRefusedNamingTheFault) {
    const std::string env = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    const std::string ruz = "xmlns:a=\"" + TmsNs("RUZ.WebService") + "\"";
    struct Call {
        const soap::PortInfo& port;
        const char* op;
    };
    const Call calls[] = {{WSNFe::INFe::Info(), "BuscarCanhoto"},
                          {WSMDFe::IMDFe::Info(), "ConsultaStatusMDFePorChaveCTe"},
                          {WSCTe::ICTe::Info(), "VerificarSituacaoCTe"}};
    for (const Call& c : calls) {
        SCOPED_TRACE(c.op);
        const std::string head =
            env + "<" + c.op + "Response xmlns=\"http://tempuri.org/\"><" + c.op + "Result " + ruz + ">";
        const std::string tail = std::string("</") + c.op + "Result></" + c.op + "Response></s:Body></s:Envelope>";
        std::string deep;
        for (int i = 0; i < 200; ++i) deep = "<a:Objeto>" + deep + "</a:Objeto>";
        const std::pair<std::string, const char*> cases[] = {
            {"<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaa\">]>" + env + "&a;</s:Body></s:Envelope>",
             "DOCTYPE"},
            {head + deep + tail, "nested deeper"},
            {head + "<a:CodigoMensagem>20", "malformed"},
            {"<html/>", "not a SOAP envelope"},
            {head + "<a:CodigoMensagem>2147483648</a:CodigoMensagem>" + tail, "element CodigoMensagem"},
            {head + "<a:Status>talvez</a:Status>" + tail, "element Status"},
            {head + std::string(soap::kMaxDocumentBytes, ' ') + tail, "larger than 33554432 bytes"},
        };
        const soap::MethodDecl& decl = *c.port.FindMethod(c.op);
        for (const auto& [body, message] : cases) {
            soap::Value result(decl.result);
            try {
                soap::ReadResponse(body, Entry(c.port), decl, result.Data(), types);
                ADD_FAILURE() << "no exception for " << message;
            } catch (const ESOAPDomConvertError& e) {
                EXPECT_NE(e.Message.find(message), std::string::npos) << e.Message;
            }
        }
    }
}

}  // namespace
