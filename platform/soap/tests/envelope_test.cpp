#include <functional>
#include <memory>

#include "platform/soap/invoker.h"
#include "platform/soap/tests/fixture.h"

#include <gtest/gtest.h>

namespace {

// A service in the same process: it reads the request as a service would and answers through handler.
class Loopback : public soap::Transport {
public:
    soap::TransportResponse Send(const soap::TransportRequest& request) override {
        last = request;
        return {status, content_type, handler(request)};
    }
    std::function<std::string(const soap::TransportRequest&)> handler;
    soap::TransportRequest last;
    int status = 200;
    std::string content_type = "text/xml";
};

class EnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFixtureTypes(types);
        RegisterFixturePort(inv, true);
        transport.handler = [this](const soap::TransportRequest& r) { return Echo(r); };
    }

    // Answers Enviar with a RetornoOfPedido carrying the pedido it received.
    std::string Echo(const soap::TransportRequest& request) {
        const auto entry = *inv.Find(IPedidos::Info());
        const soap::MethodDecl& m = *IPedidos::Info().FindMethod("Enviar");
        Pedido2* pedido = nullptr;
        ArrayOfint ids;
        Cor cor{};
        std::int32_t quantidade = 0;
        std::string nota;
        void* args[] = {&pedido, &ids, &cor, &quantidade, &nota};
        soap::ReadRequest(request.body, entry, m, args, types);
        RetornoOfPedido2 answer;
        answer.SetObjeto(pedido);
        answer.SetStatus(true);
        std::string summary = nota + "|" + std::to_string(quantidade) + "|" + TypeInfo_Cor().names[int(cor)];
        for (int id : ids) summary += "|" + std::to_string(id);
        answer.SetMensagem(summary);
        const RetornoOfPedido2* result = &answer;
        return soap::WriteResponse(entry, m, &result, types);
    }

    std::unique_ptr<RetornoOfPedido2> Enviar(const Pedido2* pedido, const ArrayOfint& ids = {}, Cor cor = Cor::Verde,
                                             std::int32_t quantidade = 3, const std::string& nota = "nota") {
        soap::Invoker invoker(transport, "http://service.test/Pedidos.svc", inv, types);
        PedidosProxy port(invoker);
        return std::unique_ptr<RetornoOfPedido2>(port.Enviar(pedido, ids, cor, quantidade, nota));
    }

    std::string Answer(const std::string& body_content) {
        return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" +
               body_content + "</s:Body></s:Envelope>";
    }

    TRemotableTypeRegistry types;
    TInvokableClassRegistry inv;
    Loopback transport;
};

// A pedido with every kind of element, nested contracts and arrays included.
std::unique_ptr<Pedido2> FullPedido() {
    auto p = std::make_unique<Pedido2>();
    p->SetAtivo(true);
    p->SetBytes({0, 1, 2, 250, 255});
    p->SetCor(Cor::Poupança);
    p->SetCores({Cor::Verde, Cor::Vermelho});
    p->SetData(new TXSDateTime("2024-03-10T08:15:30.1234567-03:00"));
    auto* item = new Item2;
    item->SetNome("Costela <bovina> & cia");
    item->SetValor(new TXSDecimal("123456789012345678.000000001"));
    p->SetItem(item);
    auto* a = new Item2;
    a->SetNome("ação");
    auto* b = new Item2;
    b->SetValor(new TXSDecimal("-0.5"));
    p->SetItens({a, nullptr, b});
    p->SetLivre("sem namespace");
    p->SetMedida(0.1);
    p->SetNumeros({1, -2, 2147483647});
    p->SetPeso(nullptr);
    p->SetQuantidade(42);
    p->SetRepetido({"um", "dois"});
    p->SetSituacao(Situacao2::Pendente);
    p->SetTexto("");
    p->SetTotal(-9007199254740993LL);
    p->SetValores({Variant("x"), Variant(5), Variant(true), Variant(), Variant::MakeInt64(-9007199254740993LL),
                   Variant(0.25), Variant(EncodeDateTime(2024, 3, 10, 8, 15, 30, 500))});
    p->SetDocumento(std::make_shared<TXMLDocument>("<nota numero=\"1\">texto</nota>"));
    p->SetCurto(-32768);
    p->SetOcteto(255);
    return p;
}

TEST_F(EnvelopeTest, ContractGraphTravelsAndComesBackUnchanged) {
    auto sent = FullPedido();
    auto answer = Enviar(sent.get(), {7, 8}, Cor::Verde, 3, "nota");
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->Status());
    EXPECT_EQ(answer->Mensagem(), "nota|3|Verde|7|8");
    const Pedido2* back = answer->Objeto();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ShapeOf(back, types), ShapeOf(sent.get(), types));
    EXPECT_EQ(back->Item()->Valor()->NativeToXS(), "123456789012345678.000000001");
    EXPECT_EQ(back->Item()->Nome(), "Costela <bovina> & cia");
    EXPECT_EQ(back->Data()->NativeToXS(), "2024-03-10T08:15:30.1234567-03:00");
    EXPECT_EQ(back->Cor(), Cor::Poupança);
    ASSERT_EQ(back->Itens().size(), 3u);
    EXPECT_EQ(back->Itens()[0]->Nome(), "ação");
    EXPECT_EQ(back->Itens()[1], nullptr);
    EXPECT_EQ(back->Itens()[2]->Valor()->NativeToXS(), "-0.5");
    EXPECT_FALSE(back->Itens()[2]->Nome_Specified());
    EXPECT_EQ(back->Numeros(), (ArrayOfint{1, -2, 2147483647}));
    EXPECT_EQ(back->Repetido(), (ArrayOfstring{"um", "dois"}));
    EXPECT_EQ(back->Bytes(), (TByteDynArray{0, 1, 2, 250, 255}));
    EXPECT_EQ(back->Medida(), 0.1);
    EXPECT_EQ(back->Total(), -9007199254740993LL);
    EXPECT_TRUE(back->Peso_Specified());
    EXPECT_EQ(back->Peso(), nullptr);
    EXPECT_TRUE(back->Texto_Specified());
    ASSERT_EQ(back->Valores().size(), 7u);
    EXPECT_EQ(back->Valores()[0].VarType(), varString);
    EXPECT_EQ(back->Valores()[1].VarType(), varInteger);
    EXPECT_EQ(back->Valores()[1].AsInteger(), 5);
    EXPECT_TRUE(back->Valores()[2].AsBoolean());
    EXPECT_TRUE(back->Valores()[3].IsEmpty());
    EXPECT_EQ(back->Valores()[4].AsInt64(), -9007199254740993LL);
    EXPECT_EQ(back->Valores()[5].AsDouble(), 0.25);
    EXPECT_EQ(back->Valores()[6].AsString(), "2024-03-10T08:15:30.500");
    EXPECT_EQ(back->Documento()->XML, "<nota numero=\"1\">texto</nota>");
    EXPECT_EQ(back->Quantidade(), 42);
}

TEST_F(EnvelopeTest, RequestCarriesTheOperationsSoapActionAndNamespaces) {
    Pedido2 p;
    p.SetItem(new Item2);
    p.Item()->SetNome("n");
    p.SetNumeros({1});
    p.SetLivre("l");
    p.SetRepetido({"r"});
    Enviar(&p, {5});
    EXPECT_EQ(transport.last.soap_action, kPortNs + "IPedidos/Enviar");
    EXPECT_EQ(transport.last.content_type, "text/xml; charset=utf-8");
    EXPECT_EQ(transport.last.url, "http://service.test/Pedidos.svc");
    // A parameter element takes the namespace its registration gives, else the port's.
    const std::vector<std::string> expected = {
        "Enviar@" + kPortNs,
        "pedido@" + kFixtureNs,
        "Item@" + kFixtureNs,
        "Nome@" + kItemNs,
        "Livre@",
        "Numeros@" + kFixtureNs,
        "int@" + kArraysNs,
        "Repetido@" + kFixtureNs,
        "ids@" + kArraysNs,
        "int@" + kArraysNs,
        "cor@" + kPortNs,
        "quantidade@" + kPortNs,
        "nota@" + kPortNs,
    };
    EXPECT_EQ(NamespacesOf(transport.last.body), expected);
    EXPECT_EQ(BodyShape(transport.last.body),
              "Enviar{pedido{Item{Nome=n};Livre=l;Numeros{int=1};Repetido=r};ids{int=5};cor=Verde;quantidade=3;"
              "nota=nota}");
}

TEST_F(EnvelopeTest, RpcStyleLeavesParametersUnqualified) {
    TInvokableClassRegistry rpc;
    RegisterFixturePort(rpc, false);
    ArrayOfint ids{1, 2};
    const void* args[] = {&ids};
    std::string xml =
        soap::WriteRequest(*rpc.Find(IPedidos::Info()), *IPedidos::Info().FindMethod("Contar"), args, types);
    EXPECT_EQ(NamespacesOf(xml), (std::vector<std::string>{"Contar@" + kPortNs, "ids@", "int@", "int@"}));
    EXPECT_NE(xml.find("encodingStyle"), std::string::npos);
    // SOAP-encoded: each value names its type.
    EXPECT_NE(
        xml.find(
            "<ids SOAP-ENC:arrayType=\"xsd:int[2]\" xsi:type=\"SOAP-ENC:Array\"><int xsi:type=\"xsd:int\">1</int>"),
        std::string::npos)
        << xml;
}

TEST_F(EnvelopeTest, Latin1PortWritesLatin1AndReadsItBack) {
    TInvokableClassRegistry latin;
    RegisterFixturePort(latin, true, "ISO-8859-1");
    Pedido2 p;
    p.SetTexto("Poupança 10€");
    p.SetCor(Cor::Poupança);
    soap::Invoker invoker(transport, "", latin, types);
    transport.handler = [&](const soap::TransportRequest& r) {
        EXPECT_EQ(r.content_type, "text/xml; charset=ISO-8859-1");
        EXPECT_EQ(r.body.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u);
        EXPECT_NE(r.body.find("Poupan\xE7"
                              "a 10&#8364;"),
                  std::string::npos);
        // Answer in ISO-8859-1 too: the reader takes the declared encoding.
        return std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
               "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><EnviarResponse>"
               "<EnviarResult><Mensagem>Poupan\xE7"
               "a</Mensagem><Objeto><Cor>Poupan\xE7"
               "a</Cor></Objeto>"
               "</EnviarResult></EnviarResponse></s:Body></s:Envelope>";
    };
    ArrayOfint ids;
    std::unique_ptr<RetornoOfPedido2> answer(
        invoker.Call<RetornoOfPedido2*>(IPedidos::Info(), "Enviar", &p, ids, Cor::Verde, 0, std::string()));
    EXPECT_EQ(answer->Mensagem(), "Poupança");
    EXPECT_EQ(answer->Objeto()->Cor(), Cor::Poupança);
}

// A service may name the encoding in the reply's header alone; a declaration in the document names it first.
TEST_F(EnvelopeTest, TheReplysCharsetGivesTheEncodingTheDocumentDoesNotDeclare) {
    const std::string latin1 =
        "<EnviarResponse><EnviarResult><Mensagem>Poupan\xE7"
        "a</Mensagem></EnviarResult></EnviarResponse>";
    const std::string envelope = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + latin1 +
                                 "</s:Body></s:Envelope>";
    struct Case {
        const char* name;
        std::string content_type, body;
    };
    const Case cases[] = {
        {"the header alone", "text/xml; charset=ISO-8859-1", envelope},
        {"quoted, any case, among other parameters", "text/xml;action=\"x\"; Charset=\"iso-8859-1\"", envelope},
        {"a declaration without encoding", "text/xml; charset=latin1", "<?xml version=\"1.0\"?>" + envelope},
        {"the declaration over the header", "text/xml; charset=utf-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + envelope},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport.content_type = c.content_type;
        transport.handler = [&](const soap::TransportRequest&) { return c.body; };
        EXPECT_EQ(Enviar(nullptr)->Mensagem(), "Poupança");
    }
    transport.content_type = "text/xml; charset=utf-8";
    transport.handler = [&](const soap::TransportRequest&) { return envelope; };
    EXPECT_THROW(Enviar(nullptr), ESOAPDomConvertError);
    // A fault's text too, with the status that usually comes with it.
    transport.status = 500;
    transport.content_type = "text/xml; charset=ISO-8859-1";
    transport.handler = [&](const soap::TransportRequest&) {
        return Answer(
            "<s:Fault><faultcode>s:Server</faultcode><faultstring>Averba\xE7\xE3o recusada</faultstring>"
            "</s:Fault>");
    };
    try {
        Enviar(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const ERemotableException& e) {
        EXPECT_EQ(e.Message, "Averbação recusada");
    }
}

TEST_F(EnvelopeTest, FaultsRaiseTheServicesMessage) {
    const std::string fault =
        Answer("<s:Fault><faultcode>s:Client</faultcode><faultstring>Carga não encontrada</faultstring></s:Fault>");
    for (int status : {200, 500}) {
        SCOPED_TRACE(status);
        transport.status = status;
        transport.handler = [&](const soap::TransportRequest&) { return fault; };
        try {
            Enviar(nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const ERemotableException& e) {
            EXPECT_EQ(e.Message, "Carga não encontrada");
            EXPECT_EQ(e.FaultCode, "s:Client");
        }
    }
    transport.handler = [&](const soap::TransportRequest&) { return std::string("<html>gateway</html>"); };
    transport.status = 502;
    EXPECT_THROW(Enviar(nullptr), ESOAPHTTPException);
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct BadReply {
    const char* name;
    std::string body;
    std::string message_part;
};

TEST_F(EnvelopeTest, BadRepliesRaiseClearErrorsAndLeakNothing) {
    const std::string ok_head = "<EnviarResponse><EnviarResult><Objeto>";
    const std::string ok_tail = "</Objeto></EnviarResult></EnviarResponse>";
    const BadReply cases[] = {
        {"entity declarations are refused",
         "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>&b;</s:Body></s:Envelope>",
         "DOCTYPE"},
        {"nesting beyond the limit", Answer(ok_head + Repeat("<Item>", 200) + Repeat("</Item>", 200) + ok_tail),
         "nested deeper"},
        {"malformed XML", Answer("<EnviarResponse><EnviarResult>"), "malformed"},
        {"not an envelope", "<html/>", "not a SOAP envelope"},
        {"a number that is not one",
         Answer(ok_head + "<Item><Valor>1,5</Valor></Item><Quantidade>12a</Quantidade>" + ok_tail), "element Valor"},
        {"an int out of range", Answer(ok_head + "<Quantidade>2147483648</Quantidade>" + ok_tail),
         "element Quantidade"},
        {"a name outside the enumeration", Answer(ok_head + "<Cor>Azul</Cor>" + ok_tail), "enumeration Cor"},
        {"text that is not the UTF-8 it declares",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + Answer(ok_head +
                                                               "<Texto>Poupan\xE7"
                                                               "a</Texto>" +
                                                               ok_tail)
                                                            .substr(21),
         "not valid UTF-8"},
        {"a name of another enumeration's spelling", Answer(ok_head + "<Situacao>todos</Situacao>" + ok_tail),
         "enumeration Situacao2"},
        {"a document over the cap", Answer(ok_head + std::string(soap::kMaxDocumentBytes, ' ') + ok_tail),
         "larger than 33554432 bytes"},
        {"a truncated reply", Answer(ok_head + "<Item><Nome>n</Nome></Item>" + ok_tail).substr(0, 150), "malformed"},
        {"an xsi:type of an unrelated class",
         Answer(ok_head + "<Item xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:f=\"" + kFixtureNs +
                "\" i:type=\"f:Reserva\"><Nome>n</Nome></Item>" + ok_tail),
         "xsi:type Reserva is not a kind of Item2"},
        {"another operation's answer", Answer("<PingResponse><PingResult>7</PingResult></PingResponse>"),
         "the reply is not an answer of Enviar: its Body holds PingResponse, not EnviarResponse"},
        {"a SOAP 1.2 envelope",
         "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>" + ok_head + ok_tail +
             "</e:Body></e:Envelope>",
         "SOAP 1.2 envelope"},
        {"an answer of another service's namespace",
         Answer("<EnviarResponse xmlns=\"urn:outro\"><EnviarResult/></EnviarResponse>"),
         "element EnviarResponse is in namespace urn:outro, not the service's " + kPortNs},
        {"a result of another namespace",
         Answer("<EnviarResponse><o:EnviarResult xmlns:o=\"urn:outro\"/></EnviarResponse>"),
         "element EnviarResult is in namespace urn:outro"},
        {"an xsi:type of no registered class",
         Answer(ok_head + "<Item xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:type=\"Nada\"/>" + ok_tail),
         "xsi:type Nada is not a kind of Item2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport.handler = [&](const soap::TransportRequest&) { return c.body; };
        try {
            Enviar(nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const ESOAPDomConvertError& e) {
            EXPECT_NE(e.Message.find(c.message_part), std::string::npos) << e.Message;
        } catch (const Exception& e) {
            ADD_FAILURE() << e.ClassName() << ": " << e.Message;
        }
    }
    // A status outside 2xx without an envelope names the status.
    transport.status = 503;
    transport.handler = [](const soap::TransportRequest&) { return std::string(); };
    try {
        Enviar(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const ESOAPHTTPException& e) {
        EXPECT_EQ(e.Message, "the service answered with HTTP status 503");
    }
}

TEST_F(EnvelopeTest, TextXmlCannotCarryIsRefusedBeforeSending) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a control character", std::string("A\x01B")},
        {"a byte that is not UTF-8", std::string("Poupan\xE7"
                                                 "a")},
        {"a sequence cut short", std::string("a\xC3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pedido2 p;
        p.SetTexto(c.text);
        transport.last = {};
        EXPECT_THROW(Enviar(&p), ESOAPDomConvertError);
        EXPECT_TRUE(transport.last.body.empty());
    }
    Pedido2 p;
    p.SetTexto("tab\tand\r\nlines");
    auto answer = Enviar(&p);
    EXPECT_EQ(answer->Objeto()->Texto(), "tab\tand\r\nlines");
}

TEST_F(EnvelopeTest, ReaderIgnoresUnknownElementsAndKeepsNilAbsent) {
    transport.handler = [&](const soap::TransportRequest&) {
        return Answer(
            "<EnviarResponse xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><EnviarResult>"
            "<Novidade>ignored</Novidade><Objeto><Quantidade i:nil=\"true\"/><Texto i:nil=\"true\"/>"
            "<Item i:nil=\"true\"/></Objeto><Status>1</Status></EnviarResult></EnviarResponse>");
    };
    auto answer = Enviar(nullptr);
    EXPECT_TRUE(answer->Status());
    EXPECT_FALSE(answer->Objeto()->Quantidade_Specified());
    EXPECT_FALSE(answer->Objeto()->Texto_Specified());
    EXPECT_TRUE(answer->Objeto()->Item_Specified());
    EXPECT_EQ(answer->Objeto()->Item(), nullptr);

    transport.handler = [&](const soap::TransportRequest&) { return Answer("<EnviarResponse/>"); };
    EXPECT_EQ(Enviar(nullptr), nullptr);
}

TEST_F(EnvelopeTest, ADecimalOrDateTimeWithoutValueIsNilWhereNillableElseLeftOut) {
    const auto entry = *inv.Find(IPedidos::Info());
    const soap::MethodDecl& m = *IPedidos::Info().FindMethod("Reajustar");
    TXSDecimal* valor = nullptr;
    TXSDateTime* vigencia = nullptr;
    TXSDecimal* teto = nullptr;
    TXSDateTime* desde = nullptr;
    const void* args[] = {&valor, &vigencia, &teto, &desde};
    EXPECT_EQ(BodyShape(soap::WriteRequest(entry, m, args, types)), "Reajustar{teto=nil;desde=nil}");
    TXSDecimal sent_valor("1.5");
    TXSDateTime sent_vigencia("2026-12-16T10:00:00");
    valor = &sent_valor;
    vigencia = &sent_vigencia;
    EXPECT_EQ(BodyShape(soap::WriteRequest(entry, m, args, types)),
              "Reajustar{valor=1.5;vigencia=2026-12-16T10:00:00;teto=nil;desde=nil}");
}

TEST_F(EnvelopeTest, CallsThatDoNotFitTheOperationFailBeforeSending) {
    TInvokableClassRegistry empty;
    soap::Invoker unregistered(transport, "", empty, types);
    ArrayOfint ids;
    EXPECT_THROW(PedidosProxy(unregistered).Contar(ids), Exception);
    soap::Invoker invoker(transport, "", inv, types);
    PedidosProxy port(invoker);
    transport.last = {};
    const std::int32_t wrong_int = 1;
    const std::string text;
    const Item2* item = nullptr;
    const Pedido* element_class = nullptr;
    EXPECT_THROW(invoker.Call<std::int32_t>(IPedidos::Info(), "Somar", ids), Exception);
    EXPECT_THROW(port.Contar(ids, ids), Exception);
    EXPECT_THROW(port.Contar(wrong_int), Exception);
    EXPECT_THROW(port.Enviar(item, ids, Cor::Verde, wrong_int, text), Exception);
    EXPECT_THROW(port.Enviar(element_class, ids, Cor::Verde, std::int64_t(1), text), Exception);
    EXPECT_THROW(invoker.Call<std::int64_t>(IPedidos::Info(), "Contar", ids), Exception);
    EXPECT_TRUE(transport.last.body.empty());
    transport.handler = [&](const soap::TransportRequest&) {
        return Answer("<PingResponse><PingResult>7</PingResult></PingResponse>");
    };
    EXPECT_EQ(port.Ping(), 7);
    EXPECT_EQ(transport.last.soap_action, kPortNs + "IPedidos/Ping");
    transport.handler = [this](const soap::TransportRequest& r) { return Echo(r); };
    // An element-class object passes where its type class is declared.
    auto answer = std::unique_ptr<RetornoOfPedido2>(port.Enviar(element_class, ids, Cor::Verde, wrong_int, text));
    EXPECT_EQ(answer->Objeto(), nullptr);
}

}  // namespace
