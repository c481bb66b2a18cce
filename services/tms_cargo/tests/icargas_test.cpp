// The cargo port: its registration as recorded, every operation through the proxy, recorded replies read
// back exactly, and the destruction of the graphs it returns.

#include "services/tms_cargo/ICargas.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

#include "platform/soap/describe.h"
#include "platform/soap/envelope.h"
#include "platform/soap/http_transport.h"
#include "services/tms_cargo/WSCargas.h"
#include "services/tms_cargo/tests/generated.h"
#include "testkit/soap_replay.h"

#include <gtest/gtest.h>

namespace {

// The arguments of one call, one value per parameter of the operation, found by the parameter's name.
struct Arguments {
    const soap::MethodDecl& decl;
    std::vector<soap::Value> values;
    template <class T>
    const T& Get(const char* name) const {
        for (std::size_t i = 0; i < decl.params.size(); ++i) {
            if (std::string_view(decl.params[i].name) == name) return *static_cast<const T*>(values[i].Data());
        }
        throw std::logic_error(std::string("no parameter ") + name);
    }
};

// Each operation called through its proxy method, with the arguments' C++ types taken from ICargas.def.
struct ProxyCall {
    const char* name;
    TRemotable* (*call)(ICargasProxy& proxy, const Arguments& args);
};
#undef SOAP_OPERATION
#undef SOAP_PARAM
#undef SOAP_PARAM_REG
#undef SOAP_PARAM_ARRAY
#undef SOAP_END_OPERATION
#define SOAP_OPERATION(Name, R, Flags, Ns) \
    {                                      \
#Name, [](ICargasProxy & proxy, [[maybe_unused]] const Arguments& a) -> TRemotable* {                    \
         const auto call = [&proxy](const auto&... x) -> TRemotable* { return proxy.Name(x...); }; \
         return std::apply(call, std::tuple_cat(std::tuple<>()
#define SOAP_PARAM(Name, T) , std::tuple<SOAP_CTYPE_##T>(a.Get<SOAP_CTYPE_##T>(#Name))
#define SOAP_PARAM_REG(Name, T, Flags, Ns) SOAP_PARAM(Name, T)
#define SOAP_PARAM_ARRAY(Name, T, Flags, Ns, ItemName) SOAP_PARAM(Name, T)
#define SOAP_END_OPERATION() \
    ));                      \
    }                        \
    }                        \
    ,
const ProxyCall kProxyCalls[] = {
#include "services/tms_cargo/ICargas.def"
};
#undef SOAP_OPERATION
#undef SOAP_PARAM
#undef SOAP_PARAM_REG
#undef SOAP_PARAM_ARRAY
#undef SOAP_END_OPERATION

// A service in the same process: it reads each request through the registries and answers through handler.
class Loopback : public soap::Transport {
public:
    soap::TransportResponse Send(const soap::TransportRequest& request) override {
        last = request;
        return {200, "text/xml; charset=utf-8", handler(request)};
    }
    std::function<std::string(const soap::TransportRequest&)> handler;
    soap::TransportRequest last;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ICargasTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterWSCargas(interfaces, types);
        entry = *interfaces.Find(ICargas::Info());
    }
    const soap::MethodDecl& Decl(const char* name) const { return *ICargas::Info().FindMethod(name); }

    // The result of a recorded reply, read as the operation's result.
    std::unique_ptr<TRemotable> ReadReply(const char* operation) const {
        const std::string reply = ReadFile(std::string(TMS_REPLIES_DIR) + "/" + operation + ".xml");
        EXPECT_FALSE(reply.empty()) << operation;
        soap::Value result(Decl(operation).result);
        soap::ReadResponse(reply, entry, Decl(operation), result.Data(), types);
        TRemotable* object = result.Type().cls().load(result.Data());
        result.Type().cls().store(result.Data(), nullptr);
        return std::unique_ptr<TRemotable>(object);
    }

    TInvokableClassRegistry interfaces;
    TRemotableTypeRegistry types;
    TInvokableClassRegistry::InterfaceEntry entry;
};

TEST_F(ICargasTest, PortRegistrationIsAsRecorded) {
    const std::string ns = "http://tempuri.org/";
    const std::string dc = "http://schemas.datacontract.org/2004/07/";
    const std::string result = " [Namespace=\"" + dc + "RUZ.WebService\"]";
    struct Case {
        const char* operation;
        std::vector<std::string> lines;  // the operation's line, then its param lines
    };
    const Case cases[] = {
        {"AverbarCarga",
         {"operation ICargas.AverbarCarga flags=5 action=" + ns +
              "ICargas/AverbarCarga [ReturnName=\"AverbarCargaResult\"]",
          "param ICargas.AverbarCarga.numeroBooking flags=4", "param ICargas.AverbarCarga.numeroOrgemServico flags=4",
          "param ICargas.AverbarCarga.forma flags=0 [Namespace=\"" + dc + "Dominio.Enumeradores\"]",
          "param ICargas.AverbarCarga.AverbarCargaResult flags=5" + result}},
        {"AlterarQuantidadeContainerBooking",
         {"operation ICargas.AlterarQuantidadeContainerBooking flags=5 action=" + ns +
              "ICargas/AlterarQuantidadeContainerBooking [ReturnName=\"AlterarQuantidadeContainerBookingResult\"]",
          "param ICargas.AlterarQuantidadeContainerBooking.numeroBooking flags=4",
          "param ICargas.AlterarQuantidadeContainerBooking.AlterarQuantidadeContainerBookingResult flags=5" + result}},
        {"CriarFaixaTemperatura",
         {"operation ICargas.CriarFaixaTemperatura flags=5 action=" + ns +
              "ICargas/CriarFaixaTemperatura [ReturnName=\"CriarFaixaTemperaturaResult\"]",
          "param ICargas.CriarFaixaTemperatura.codigoIntegracao flags=4",
          "param ICargas.CriarFaixaTemperatura.descricao flags=4",
          "param ICargas.CriarFaixaTemperatura.CriarFaixaTemperaturaResult flags=5" + result}},
        {"AtualizarFaixaTemperatura",
         {"operation ICargas.AtualizarFaixaTemperatura flags=5 action=" + ns +
              "ICargas/AtualizarFaixaTemperatura [ReturnName=\"AtualizarFaixaTemperaturaResult\"]",
          "param ICargas.AtualizarFaixaTemperatura.codigoIntegracao flags=4",
          "param ICargas.AtualizarFaixaTemperatura.descricao flags=4",
          "param ICargas.AtualizarFaixaTemperatura.faixaInicial flags=4",
          "param ICargas.AtualizarFaixaTemperatura.faixaFinal flags=4",
          "param ICargas.AtualizarFaixaTemperatura.AtualizarFaixaTemperaturaResult flags=5" + result}},
        {"BuscarCargasPorTransportadorV2",
         {"operation ICargas.BuscarCargasPorTransportadorV2 flags=5 action=" + ns +
              "ICargas/BuscarCargasPorTransportadorV2 [ReturnName=\"BuscarCargasPorTransportadorV2Result\"]",
          "param ICargas.BuscarCargasPorTransportadorV2.naoRetornarCargasComplementares flags=4",
          "param ICargas.BuscarCargasPorTransportadorV2.BuscarCargasPorTransportadorV2Result flags=5" + result}},
        {"VincularCargas",
         {"operation ICargas.VincularCargas flags=5 action=" + ns +
              "ICargas/VincularCargas [ReturnName=\"VincularCargasResult\"]",
          "param ICargas.VincularCargas.protocolos flags=4 [Namespace=\"" + dc +
              "Dominio.ObjetosDeValor.WebService.Carga\", ArrayItemName=\"Protocolos\"]",
          "param ICargas.VincularCargas.VincularCargasResult flags=5" + result}},
        {"AgruparCargas",
         {"operation ICargas.AgruparCargas flags=5 action=" + ns +
              "ICargas/AgruparCargas [ReturnName=\"AgruparCargasResult\"]",
          "param ICargas.AgruparCargas.ProtocoloCargas flags=4 [Namespace=\"" + kTmsArraysNs +
              "\", ArrayItemName=\"int\"]",
          "param ICargas.AgruparCargas.AgruparCargasResult flags=5" + result}},
    };
    const auto lines = soap::Describe(interfaces, types);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "port ICargas {84AE44A1-D31A-3469-0250-07F89224BC94} ns=" + ns +
                            " encoding=utf-8 style=document action=" + ns + "ICargas/%operationName%");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        const std::string head = std::string("operation ICargas.") + c.operation + " ";
        auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
        ASSERT_NE(at, lines.end());
        std::vector<std::string> got(at, std::min(lines.end(), at + static_cast<long>(c.lines.size()) + 1));
        if (got.size() > c.lines.size() && got.back().rfind("param ", 0) != 0) got.pop_back();
        EXPECT_EQ(got, c.lines);
    }
    EXPECT_EQ(interfaces.GetActionURIOfInfo(ICargas::Info(), "FecharCarga"), ns + "ICargas/FecharCarga");
    EXPECT_EQ(interfaces.GetActionURIOfInfo(ICargas::Info(), "AtualizarPrevisaoEntrega"),
              ns + "ICargas/AtualizarPrevisaoEntrega");
}

TEST_F(ICargasTest, EveryOperationCarriesItsArgumentsAndItsResultThroughTheProxy) {
    ASSERT_EQ(std::size(kProxyCalls), ICargas::Info().methods.size());
    const tms_test::Generator generate(types, 2);
    Loopback transport;
    soap::Invoker invoker(transport, "https://tms.test/Cargas.svc", interfaces, types);
    ICargasProxy proxy(invoker);
    for (const ProxyCall& c : kProxyCalls) {
        SCOPED_TRACE(c.name);
        const soap::MethodDecl& decl = Decl(c.name);
        Arguments args{decl, {}};
        std::string sent, received, answered;
        for (const soap::ParamDecl& p : decl.params) {
            args.values.emplace_back(p.type);
            generate.Set(p.type, args.values.back().Data(), 0, p.name);
            sent += soap::DumpValue(p.name, p.type, args.values.back().Data());
        }
        transport.handler = [&](const soap::TransportRequest& request) {
            std::vector<soap::Value> read;
            std::vector<void*> slots;
            for (const soap::ParamDecl& p : decl.params) slots.push_back(read.emplace_back(p.type).Data());
            soap::ReadRequest(request.body, entry, decl, slots.data(), types);
            for (std::size_t i = 0; i < read.size(); ++i) {
                received += soap::DumpValue(decl.params[i].name, read[i].Type(), read[i].Data());
            }
            soap::Value result(decl.result);
            generate.Set(decl.result, result.Data(), 0, "Result");
            answered = soap::DumpValue("R", decl.result, result.Data());
            return soap::WriteResponse(entry, decl, result.Data(), types);
        };
        std::unique_ptr<TRemotable> result(c.call(proxy, args));
        EXPECT_EQ(received, sent);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(soap::Dump(*result, "R"), answered);
        EXPECT_EQ(transport.last.soap_action, kTmsServiceNs + "ICargas/" + c.name);
    }
}

// A folder of the test's own, removed with it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char pattern[] = "/tmp/erp-soap-replay-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST_F(ICargasTest, EveryOperationTravelsOverVerifiedHttpsToTheReplayService) {
    const tms_test::Generator generate(types, 2);
    TempDir replies, record;
    std::map<std::string, std::string> answered;
    for (const soap::MethodDecl& decl : ICargas::Info().methods) {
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
    soap::Invoker invoker(transport, replay.Url() + "/Cargas.svc", interfaces, types);
    ICargasProxy proxy(invoker);
    std::size_t k = 0;
    for (const ProxyCall& c : kProxyCalls) {
        SCOPED_TRACE(c.name);
        const soap::MethodDecl& decl = Decl(c.name);
        Arguments args{decl, {}};
        std::string sent, received;
        for (const soap::ParamDecl& p : decl.params) {
            args.values.emplace_back(p.type);
            generate.Set(p.type, args.values.back().Data(), 0, p.name);
            sent += soap::DumpValue(p.name, p.type, args.values.back().Data());
        }
        std::unique_ptr<TRemotable> result(c.call(proxy, args));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(soap::Dump(*result, "R"), answered[c.name]);
        // What the service received, read back through the registries.
        const auto requests = replay.Requests();
        ASSERT_EQ(requests.size(), ++k);
        EXPECT_EQ(requests.back().Header("SOAPAction"), "\"" + kTmsServiceNs + "ICargas/" + c.name + "\"");
        std::vector<soap::Value> read;
        std::vector<void*> slots;
        for (const soap::ParamDecl& p : decl.params) slots.push_back(read.emplace_back(p.type).Data());
        soap::ReadRequest(requests.back().Body, entry, decl, slots.data(), types);
        for (std::size_t i = 0; i < read.size(); ++i) {
            received += soap::DumpValue(decl.params[i].name, read[i].Type(), read[i].Data());
        }
        EXPECT_EQ(received, sent);
    }
    // Each request is on record: request line, headers, a blank line and the body.
    const std::string first = ReadFile((record.path / "1.request").string());
    EXPECT_EQ(first.rfind("POST /Cargas.svc HTTP/1.1\r\n", 0), 0u) << first.substr(0, 80);
    EXPECT_NE(first.find("\r\n\r\n<?xml"), std::string::npos);
}

TEST_F(ICargasTest, TheReplayServiceAnswersAFaultWhereNothingIsRecorded) {
    TempDir replies;
    testkit::TestPki pki;
    testkit::SoapReplay replay(pki, replies.path.string());
    soap::HttpTransport transport;
    transport.CaFile = pki.CaFile();
    soap::Invoker invoker(transport, replay.Url(), interfaces, types);
    ICargasProxy proxy(invoker);
    try {
        std::unique_ptr<RetornoOfboolean2>(proxy.FecharCarga(std::int32_t{7}));
        ADD_FAILURE() << "no fault";
    } catch (const ERemotableException& e) {
        EXPECT_EQ(e.Message, "no recorded reply for FecharCarga");
        EXPECT_EQ(e.FaultCode, "s:Client");
    }
}

TEST_F(ICargasTest, ParametersTravelInTheNamespaceTheirRegistrationGives) {
    Loopback transport;
    transport.handler = [](const soap::TransportRequest&) {
        return std::string(
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            "<GerarEncaixeRetiraResponse xmlns=\"http://tempuri.org/\"/></s:Body></s:Envelope>");
    };
    soap::Invoker invoker(transport, "https://tms.test/Cargas.svc", interfaces, types);
    ICargasProxy proxy(invoker);
    auto carregamento = std::make_unique<Carregamento4>();
    carregamento->SetDataHoraEncaixe("2026-12-16 08:00");
    auto* pedido = new Pedido8;
    pedido->SetCodigoIntegracao(31);
    auto* produto = new Produto4;
    produto->SetCodigoIntegracao("P-1");
    produto->SetPeso(new TXSDecimal("10.5"));
    pedido->SetProdutos({produto});
    carregamento->SetPedidos({pedido});
    std::unique_ptr<RetornoOfArrayOfProtocolosVQbIXuKl2>(proxy.GerarEncaixeRetira(carregamento.get()));
    const std::string dc = "http://schemas.datacontract.org/2004/07/";
    EXPECT_EQ(transport.last.body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
              "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:ns2=\"" +
                  dc +
                  "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira\" xmlns:ns1=\"http://tempuri.org/\">"
                  "<SOAP-ENV:Body><ns1:GerarEncaixeRetira>"
                  "<ns2:carregamentoIntegracao><ns2:DataHoraEncaixe>2026-12-16 08:00</ns2:DataHoraEncaixe>"
                  "<ns2:Pedidos><ns2:Pedido><ns2:CodigoIntegracao>31</ns2:CodigoIntegracao><ns2:Produtos><ns2:Produto>"
                  "<ns2:CodigoIntegracao>P-1</ns2:CodigoIntegracao><ns2:Peso>10.5</ns2:Peso></ns2:Produto>"
                  "</ns2:Produtos></ns2:Pedido></ns2:Pedidos></ns2:carregamentoIntegracao></ns1:GerarEncaixeRetira>"
                  "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST_F(ICargasTest, RecordedRepliesReadBackExactly) {
    struct Case {
        const char* operation;
        std::string dump;
    };
    const Case cases[] = {
        {"BuscarCarga",
         "BuscarCargaResult RetornoOfArrayOfCargaIntegracaoVQbIXuKl2\n"
         "  CodigoMensagem = 200\n"
         "  DataRetorno = \"16/12/2026 10:00:00\"\n"
         "  Objeto [1]\n"
         "    [0] CargaIntegracao2\n"
         "      DiasRestricaoEntrega [2]\n"
         "        [0] = Segunda\n"
         "        [1] = Sabado\n"
         "      NumeroCarga = \"C-2026/77\"\n"
         "      ProtocoloCarga = 1201\n"
         "      ProtocoloCotacao = 5000000001\n"
         "      Veiculo Veiculo4\n"
         "        Placa = \"ABC1D23\"\n"
         "        Reboques [2]\n"
         "          [0] Veiculo4\n"
         "            Placa = \"REB0A01\"\n"
         "          [1] Veiculo4\n"
         "            Placa = \"REB0A02\"\n"
         "            Reboques [0]\n"
         "  Status = true\n"},
        // A nil text is not received; a nil vehicle is, as no object.
        {"BuscarPreCarga",
         "BuscarPreCargaResult RetornoOfCarregamentoPreCargaYCIsJlsP2\n"
         "  CodigoMensagem = 200\n"
         "  Objeto CarregamentoPreCarga2\n"
         "    Motoristas [1]\n"
         "      [0] Motorista6\n"
         "        CPF = \"11122233344\"\n"
         "        Nome = \"Jo\xC3\xA3o da Silva\"\n"
         "    NumeroPreCarga = \"PC-9\"\n"
         "    Transportador Empresa3\n"
         "      CNPJ = \"12345678000199\"\n"
         "      RazaoSocial = \"Transportes & Cia\"\n"
         "    Veiculo = nil\n"
         "  Status = true\n"},
        {"ConsultarRateioFreteProdutos",
         "ConsultarRateioFreteProdutosResult RetornoOfArrayOfRateioFreteProdutoknUzgH842\n"
         "  Mensagem = \"ok\"\n"
         "  Objeto [1]\n"
         "    [0] RateioFreteProduto2\n"
         "      CodigoProduto = \"4711\"\n"
         "      ListaRateioComponentes [1]\n"
         "        [0] RateioFreteProdutoComponentes2\n"
         "          DescricaoComponente = \"Ped\xC3\xA1gio\"\n"
         "          ValorRateadoComponete = 12.34\n"
         "      ValorRateado = 1234567890123.45\n"
         "      ValorRateadoICMS = -0.5\n"
         "  Status = true\n"},
        {"FecharCarga",
         "FecharCargaResult RetornoOfboolean2\n"
         "  CodigoMensagem = 200\n"
         "  DataRetorno = \"16/12/2026 10:00:00\"\n"
         "  Mensagem = \"Carga fechada\"\n"
         "  Objeto = true\n"
         "  Status = true\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        const auto result = ReadReply(c.operation);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(soap::Dump(*result, std::string(c.operation) + "Result"), c.dump);
    }
}

// Counts destroyed objects, to show each object of a graph is freed exactly once.
int g_destroyed = 0;
class CountedVeiculo : public Veiculo4 {
public:
    ~CountedVeiculo() override { ++g_destroyed; }
};
class CountedPessoa : public Pessoa2 {
public:
    ~CountedPessoa() override { ++g_destroyed; }
};
class CountedDadosBancarios : public DadosBancarios2 {
public:
    ~CountedDadosBancarios() override { ++g_destroyed; }
};

TEST_F(ICargasTest, DestroyingACargoFreesNestedTrailersAndPersonsOnce) {
    g_destroyed = 0;
    auto carga = std::make_unique<CargaIntegracao2>();
    // A tractor with two trailers, the second pulling a third; an absent trailer is skipped.
    auto* tractor = new CountedVeiculo;
    auto* second = new CountedVeiculo;
    second->SetReboques({new CountedVeiculo});
    tractor->SetReboques({new CountedVeiculo, nullptr, second});
    carga->SetVeiculo(tractor);
    // A person whose bank account names its holder, another person: the chain goes down, never back up.
    auto* destinatario = new CountedPessoa;
    auto* conta = new CountedDadosBancarios;
    conta->SetPortadorConta(new CountedPessoa);
    destinatario->SetDadosBancarios(conta);
    carga->SetDestinatario(destinatario);
    carga->SetProtocoloCotacao(5000000001LL);
    carga.reset();
    EXPECT_EQ(g_destroyed, 4 + 3);
}

TEST_F(ICargasTest, AReadCargoIsFreedWithItsResult) {
    // The recorded reply holds a vehicle with two trailers; reading and dropping it leaks nothing (the
    // sanitizer build checks) and frees what was read once.
    auto result = ReadReply("BuscarCarga");
    auto* retorno = dynamic_cast<RetornoOfArrayOfCargaIntegracaoVQbIXuKl2*>(result.get());
    ASSERT_NE(retorno, nullptr);
    ASSERT_EQ(retorno->Objeto().size(), 1u);
    const CargaIntegracao2* carga = retorno->Objeto()[0];
    EXPECT_EQ(carga->ProtocoloCotacao(), 5000000001LL);
    ASSERT_NE(carga->Veiculo(), nullptr);
    EXPECT_EQ(carga->Veiculo()->Reboques().size(), 2u);
    EXPECT_EQ(carga->DiasRestricaoEntrega(), (ArrayOfDiaSemana{DiaSemana::Segunda, DiaSemana::Sabado}));
}

}  // namespace
