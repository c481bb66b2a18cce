// The seven small outside-service ports: what each module registers, every operation over verified HTTPS
// to the replay service and back (var and out values included), and the requests and replies of the edge
// cases.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "platform/soap/describe.h"
#include "platform/soap/envelope.h"
#include "platform/soap/http_transport.h"
#include "platform/soap/invoker.h"
#include "platform/soap/value.h"
#include "services/outside/InvoiceCareServices1.h"
#include "services/outside/U_AverbacaoSeguroATM.h"
#include "services/outside/U_RoterizacaoVisilogWS.h"
#include "services/outside/WSIntegracaoRavex.h"
#include "services/outside/WSIntegracaoSafeTrace.h"
#include "services/outside/WS_CEP.h"
#include "services/outside/WS_MDE.h"
#include "services/outside/WS_PamCard.h"
#include "services/tms_cargo/TmsNamespaces.h"
#include "services/tms_cargo/tests/generated.h"
#include "testkit/soap_replay.h"

#include <gtest/gtest.h>

namespace {

using RegisterFn = void (*)(TInvokableClassRegistry&, TRemotableTypeRegistry&);

// Holds what the table-driven tests need to handle a module without naming it. `port` is a pointer
// to the function that yields the port's description, not the description itself, so filling the
// table calls nothing; callers write `m.port()`.
struct Module {
    const char* name;
    RegisterFn reg;
    const soap::PortInfo& (*port)();
};
// The order counts twice: SetUp registers in it, and EachRegistersItsPortAndTypes pairs its
// expected rows with these by index. A new row here needs one at the same position there. The
// trip-monitoring module is handled apart, since a row has room for a single port and that module
// has three.
const Module kModules[] = {
    {"WS_PamCard", &RegisterWS_PamCard, &WS_PamCard::WSTransacional::Info},
    {"WS_CEP", &RegisterWS_CEP, &WS_CEP::ISDMCep::Info},
    {"WS_MDE", &RegisterWS_MDE, &WS_MDE::ISDM::Info},
    {"WSIntegracaoSafeTrace", &RegisterWSIntegracaoSafeTrace, &WSIntegracaoSafeTrace::LeitorCarnesWS::Info},
    {"InvoiceCareServices1", &RegisterInvoiceCareServices1, &InvoiceCareServices1::InvoiceCareServicesSoap::Info},
    {"U_RoterizacaoVisilogWS", &RegisterU_RoterizacaoVisilogWS,
     &U_RoterizacaoVisilogWS::VisiLog_Rotas_PRO_WSSoap::Info},
    {"U_AverbacaoSeguroATM", &RegisterU_AverbacaoSeguroATM, &U_AverbacaoSeguroATM::ATMWebSvrPortType::Info},
};

// Tests pick these by position: 0 is the SOAP port, 1 the HttpGet twin and 2 the HttpPost twin.
// Reordering them would silently change what the trip-monitoring checks look at.
const soap::PortInfo* const kRavexPorts[] = {&WSIntegracaoRavex::SiviraFullWebServiceSoap::Info(),
                                             &WSIntegracaoRavex::SiviraFullWebServiceHttpGet::Info(),
                                             &WSIntegracaoRavex::SiviraFullWebServiceHttpPost::Info()};

// The trip-monitoring module and the seven small ones in a library's order, in fresh registries.
class SmallPorts : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so both registries start empty here
    // and nothing registered by one test reaches the next.
    void SetUp() override {
        RegisterWSIntegracaoRavex(interfaces, types);
        for (const Module& m : kModules) m.reg(interfaces, types);
    }
    // The result of Find is dereferenced directly, so the port must belong to a module that SetUp
    // has registered. The entry comes back as a copy.
    TInvokableClassRegistry::InterfaceEntry Entry(const soap::PortInfo& port) const { return *interfaces.Find(port); }
    // Writes the request for `op` as a client would, without sending it. `args` holds one address
    // per declared parameter, in declaration order. Each address is that of the variable itself,
    // so for a class parameter it is the address of the pointer to the object, as in `&arg0`.
    std::string Request(const soap::PortInfo& port, const char* op, const std::vector<const void*>& args) const {
        const soap::MethodDecl* decl = port.FindMethod(op);
        EXPECT_EQ(decl->params.size(), args.size());
        return soap::WriteRequest(Entry(port), *decl, args.data(), types);
    }
    TInvokableClassRegistry interfaces;
    TRemotableTypeRegistry types;
};

// Builds a reply by plain joining: `content` is neither escaped nor checked, which lets the tests
// pass in broken or oddly typed XML. The wrapper is `op` + "Response" in namespace `ns`. The XML
// declaration at the front is exactly 21 characters long, and RepliesOfTheEdgeCases cuts it off by
// that length, so the two must change together.
std::string Response(const std::string& op, const std::string& ns, const std::string& content) {
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><ns1:" +
           op + "Response xmlns:ns1=\"" + ns + "\">" + content + "</ns1:" + op +
           "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Uses plain TEST and not the fixture: the counts hold for one module alone, and the fixture's
// registries already contain all of them.
TEST(SmallPortModules, EachRegistersItsPortAndTypes) {
    struct Case {
        const char* module;
        // `classes` is compared with Classes(), `arrays` and `simple` with the two halves of
        // Infos(), `items` with ExternalPropNames(), and `operations` with the length of the
        // port's method list.
        std::size_t classes, arrays, simple, items, operations;
        const char* port_line;
    };
    // Rows stand in the order of kModules. The operation counts add up to 1 + 9 + 9 + 1 + 2 + 3 +
    // 7 = 32, the total checked at the end, so adding an operation means changing its row and that
    // total.
    const Case cases[] = {
        {"WS_PamCard", 2, 1, 0, 1, 1,
         "port WSTransacional {A6A849BF-5D18-B19D-674A-39B261FB9539} ns=http://webservice.pamcard.example encoding= "
         "style=document action="},
        {"WS_CEP", 1, 1, 0, 0, 9,
         "port ISDMCep {FBC15975-7967-BAC4-3087-4AD43087F34B} ns=urn:U_SDM-ISDMCep encoding=utf-8 style=rpc "
         "action=urn:U_SDM-ISDMCep#%operationName%"},
        {"WS_MDE", 1, 1, 0, 0, 9,
         "port ISDM {6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181} ns=urn:U_SDM-ISDM encoding=utf-8 style=rpc "
         "action=urn:U_SDM-ISDM#%operationName%"},
        {"WSIntegracaoSafeTrace", 0, 0, 0, 0, 1,
         "port LeitorCarnesWS {A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD} ns=http://ws.safetrace.example/ encoding=UTF-8 "
         "style=document action="},
        {"InvoiceCareServices1", 0, 0, 2, 0, 2,
         "port InvoiceCareServicesSoap {FD8528D2-28B5-6B58-DB7B-2B480F856475} ns=http://tempuri.org/ encoding=utf-8 "
         "style=document action=http://tempuri.org/%operationName%"},
        {"U_RoterizacaoVisilogWS", 0, 0, 0, 0, 3,
         "port VisiLog_Rotas_PRO_WSSoap {9077118E-58D1-808B-0617-66BCB229FBDB} ns=http://tempuri.org/ encoding=utf-8 "
         "style=document action=http://tempuri.org/%operationName%"},
        {"U_AverbacaoSeguroATM", 0, 0, 0, 0, 7,
         "port ATMWebSvrPortType {7B838219-78E4-EEC2-9CDB-E58C0CBE8435} ns=urn:ATMWebSvr encoding=ISO-8859-1 "
         "style=rpc action=urn:ATMWebSvr#%operationName%"},
    };
    std::size_t total_operations = 0;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.module);
        // Stops the test as soon as the two tables fall out of step; otherwise one module would be
        // measured against another's numbers.
        ASSERT_STREQ(kModules[k].name, c.module);
        TInvokableClassRegistry interfaces;
        TRemotableTypeRegistry types;
        kModules[k].reg(interfaces, types);
        std::size_t arrays = 0, simple = 0;
        // The conditional yields one of the two counters itself, not its value, so the increment
        // lands on `simple` or on `arrays` and every entry is counted once.
        for (const auto& e : types.Infos()) ++(e.info->is_simple ? simple : arrays);
        EXPECT_EQ(types.Classes().size(), c.classes);
        EXPECT_EQ(arrays, c.arrays);
        EXPECT_EQ(simple, c.simple);
        EXPECT_EQ(types.ExternalPropNames().size(), c.items);
        ASSERT_EQ(interfaces.Interfaces().size(), 1u);
        // Compares addresses: the registry has to hold the very object that Info() returns, not an
        // equal copy.
        EXPECT_EQ(interfaces.Interfaces().front(), &kModules[k].port());
        EXPECT_EQ(kModules[k].port().methods.size(), c.operations);
        total_operations += c.operations;
        EXPECT_EQ(soap::Describe(interfaces, types).front(), c.port_line);
    }
    EXPECT_EQ(total_operations, 32u);
}

// Works on the text lines of Describe with all the modules registered together. `has` looks for a
// whole equal line, so a changed flag, action or item name fails the check as surely as a missing
// entry.
TEST_F(SmallPorts, DescribeShowsWhatEachPortRegisters) {
    const auto lines = soap::Describe(interfaces, types);
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // Only the freight-payment port registers method and parameter information.
    EXPECT_TRUE(has("operation WSTransacional.execute flags=9 action= [ReturnName=\"return\"]"));
    EXPECT_TRUE(has("param WSTransacional.execute.arg0 flags=8"));
    EXPECT_TRUE(has("param WSTransacional.execute.return flags=8 [ArrayItemName=\"fields\"]"));
    EXPECT_TRUE(has("operation ISDMCep.AS_ApplyUpdates flags=0 action=urn:U_SDM-ISDMCep#AS_ApplyUpdates"));
    EXPECT_TRUE(has("operation ATMWebSvrPortType.averbaATM flags=0 action=urn:ATMWebSvr#averbaATM"));
    EXPECT_TRUE(has("operation InvoiceCareServicesSoap.ObterDadosNFe flags=0 action=http://tempuri.org/ObterDadosNFe"));
    EXPECT_TRUE(has("simple http://tempuri.org/ ObterDadosNFeResult ObterDadosNFeResult string"));
    EXPECT_TRUE(has("simple http://tempuri.org/ ObterListagemNFeResult ObterListagemNFeResult string"));
    EXPECT_TRUE(has("array http://webservice.pamcard.example responseTO responseTO fieldTO item=fields"));
    EXPECT_TRUE(has("item requestTO.fields [ArrayItemName=\"fields\"]"));
    // The postal-code look-up registers its class before its array.
    const auto at = [&](const std::string& line) {
        // Gives the index of the first equal line. Output order follows registration order, so
        // comparing two indexes tests which entry was registered first.
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("class urn:ActionWebService CepStruct CepStruct"),
              at("array urn:ActionWebService CepStructArray CepStructArray CepStruct item=item"));
    EXPECT_TRUE(has("element NFeStruct.nnf int flags=0"));

    // averbaATM takes 49 texts, ValorContainner among them; XmlArmazenado answers one unsignedByte.
    const soap::MethodDecl* averba = U_AverbacaoSeguroATM::ATMWebSvrPortType::Info().FindMethod("averbaATM");
    ASSERT_EQ(averba->params.size(), 49u);
    // Index 33 counts from zero, so this is the 34th of the 49 parameters. Arguments are matched
    // to parameters by position, and inserting one earlier would shift this one.
    EXPECT_STREQ(averba->params[33].name, "ValorContainner");
    EXPECT_EQ(WS_MDE::ISDM::Info().FindMethod("XmlArmazenado")->result.kind, soap::Kind::UnsignedByte);
    // An operation may have no result at all, which is why the round-trip test asks `has_result`
    // before it touches `decl.result`.
    EXPECT_FALSE(WS_CEP::ISDMCep::Info().FindMethod("AS_Execute")->has_result);
}

// Runs in two passes for each port. The first generates an answer for every operation and stores
// it as a reply file; the second starts the replay service on those files, invokes every operation
// and compares three things: the values that came back, the SOAPAction header, and the arguments
// read back out of the recorded request. Values are compared through their DumpValue text, so one
// comparison covers nested content too.
TEST_F(SmallPorts, EveryOperationTravelsOverVerifiedHttpsToTheReplayService) {
    const tms_test::Generator generate(types, 3);
    std::vector<const soap::PortInfo*> ports(std::begin(kRavexPorts), std::end(kRavexPorts));
    for (const Module& m : kModules) ports.push_back(&m.port());
    for (const soap::PortInfo* each : ports) {
        const soap::PortInfo& port = *each;
        SCOPED_TRACE(port.name);
        const auto entry = Entry(port);
        // mkdtemp overwrites the XXXXXX in place, so this has to be a writable array and not a
        // pointer to a literal. A directory per port keeps equal operation names apart: the three
        // trip-monitoring ports all have an Autenticar, and their reply files would otherwise
        // overwrite one another.
        char replies_pattern[] = "/tmp/erp-small-ports-XXXXXX";
        const std::filesystem::path replies = mkdtemp(replies_pattern);
        // Expected dump by operation name, filled in the first pass and looked up after each call
        // in the second.
        std::map<std::string, std::string> answered;
        for (const soap::MethodDecl& decl : port.methods) {
            // WriteResponse is given a result address in any case, so an operation without a
            // result gets an unused string as a placeholder.
            soap::Value result(decl.has_result ? decl.result : soap::SimpleType(soap::Kind::String));
            if (decl.has_result) generate.Set(decl.result, result.Data(), 0, "Result");
            // The service answers var and out values of its own.
            std::vector<soap::Value> back;
            // One slot per parameter, In ones included, so that positions agree with
            // `decl.params`; the In slots keep their default value and add nothing to `expected`.
            std::vector<const void*> slots;
            std::string expected = decl.has_result ? soap::DumpValue("R", decl.result, result.Data()) : "";
            for (const soap::ParamDecl& p : decl.params) {
                slots.push_back(back.emplace_back(p.type).Data());
                if (p.direction == soap::Direction::In) continue;
                // An Int gets 17 and anything else is treated as an AnyValue, for example "back
                // OwnerData" for the parameter OwnerData. The cast is unchecked, so a port with a
                // var or out parameter of a third type needs its own branch here.
                if (p.type.kind == soap::Kind::Int) {
                    *static_cast<std::int32_t*>(back.back().Data()) = 17;
                } else {
                    *static_cast<soap::AnyValue*>(back.back().Data()) = soap::AnyValue(std::string("back ") + p.name);
                }
                // The dump lists the result first and then the var and out parameters in
                // declaration order. `got` in the second pass is put together in the same order,
                // and the two strings match only if that stays so.
                expected += soap::DumpValue(p.name, p.type, back.back().Data());
            }
            answered[decl.name] = expected;
            // Binary mode keeps the bytes as written, which matters for the port that uses
            // ISO-8859-1. The stream is a temporary, so the file is flushed and closed at the end
            // of this statement, before the replay service is started.
            std::ofstream(replies / (std::string(decl.name) + ".xml"), std::ios::binary)
                << soap::WriteResponse(entry, decl, result.Data(), types, slots.data());
        }
        testkit::TestPki pki;
        // Created inside the loop over the ports, after the reply files exist, so its list of
        // recorded requests starts empty for each port.
        testkit::SoapReplay replay(pki, replies.string());
        soap::HttpTransport transport;
        // The replay service's certificate comes from the test's own PKI, so the transport is
        // pointed at that CA file in order to verify it.
        transport.CaFile = pki.CaFile();
        soap::Invoker invoker(transport, replay.Url() + "/" + port.name, interfaces, types);
        // Number of calls made to this port so far. It is compared with the number of recorded
        // requests after every call, so a call that sent nothing, or sent twice, stops the test.
        std::size_t k = 0;
        for (const soap::MethodDecl& decl : port.methods) {
            SCOPED_TRACE(decl.name);
            std::vector<soap::Value> args;
            std::vector<soap::Value*> pointers;
            std::string sent, received;
            for (const soap::ParamDecl& p : decl.params) {
                // Out parameters are filled as well, though they are left out of `sent` because
                // they do not travel in the request. The generated content has to be replaced by
                // the service's answer for `got` to match.
                generate.Set(p.type, args.emplace_back(p.type).Data(), 0, p.name);
                if (p.direction != soap::Direction::Out) sent += soap::DumpValue(p.name, p.type, args.back().Data());
            }
            // Taken in a separate loop once `args` is complete: emplace_back may move the elements
            // to new memory, and addresses of elements collected while the vector was growing
            // would dangle.
            for (soap::Value& v : args) pointers.push_back(&v);
            // Writes the answered var and out values back into `args`. That is why `sent` was
            // dumped before this call: afterwards a var parameter holds the reply's value, no
            // longer the one that was sent.
            const soap::Value result = invoker.Invoke(port, decl.name, pointers);
            std::string got = decl.has_result ? soap::DumpValue("R", result.Type(), result.Data()) : "";
            for (std::size_t i = 0; i < decl.params.size(); ++i) {
                if (decl.params[i].direction != soap::Direction::In) {
                    got += soap::DumpValue(decl.params[i].name, args[i].Type(), args[i].Data());
                }
            }
            EXPECT_EQ(got, answered[decl.name]);
            const auto requests = replay.Requests();
            ASSERT_EQ(requests.size(), ++k);
            // The header value is the action in double quotes. A port with an empty action, such
            // as the HttpPost twin, therefore sends a pair of quotes with nothing between them.
            EXPECT_EQ(requests.back().Header("SOAPAction"),
                      "\"" + interfaces.GetActionURIOfInfo(port, decl.name) + "\"");
            std::vector<soap::Value> read;
            std::vector<void*> slots;
            for (const soap::ParamDecl& p : decl.params) slots.push_back(read.emplace_back(p.type).Data());
            // Plays the service's part: the recorded body is parsed into fresh values by the same
            // declaration, so the comparison with `sent` covers what really went over the wire and
            // not what the client held in memory.
            soap::ReadRequest(requests.back().Body, entry, decl, slots.data(), types);
            for (std::size_t i = 0; i < read.size(); ++i) {
                // Must skip the same parameters as the building of `sent` did, or the two dumps
                // would differ for every operation with an out parameter.
                if (decl.params[i].direction == soap::Direction::Out) continue;
                received += soap::DumpValue(decl.params[i].name, read[i].Type(), read[i].Data());
            }
            EXPECT_EQ(received, sent);
        }
        std::filesystem::remove_all(replies);
    }
}

TEST_F(SmallPorts, RequestsOfTheEdgeCases) {
    const soap::PortInfo& pamcard = WS_PamCard::WSTransacional::Info();
    struct Case {
        const char* name;
        // A function and not a finished string, so the request is built inside the loop, under the
        // SCOPED_TRACE that names the case.
        std::function<std::string()> request;
        // Fragments that must occur somewhere in the request, and fragments that must not. They
        // are plain substrings, so attribute order and the lack of white space between elements
        // are part of what is tested.
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"an empty request is an element with no child",
         [&] {
             auto request = std::make_unique<WS_PamCard::requestTO>();
             // The argument array needs the address of a pointer variable, which request.get()
             // alone cannot give. The unique_ptr goes on owning the object.
             WS_PamCard::requestTO* arg0 = request.get();
             return Request(pamcard, "execute", {&arg0});
         },
         {"<ns1:execute><arg0/></ns1:execute>"},
         {"context", "fields"}},
        {"pairs repeat as fields, unqualified, a key alone without value",
         [&] {
             auto request = std::make_unique<WS_PamCard::requestTO>();
             request->Setcontext("Viagem");
             auto* first = new WS_PamCard::fieldTO;
             first->Setkey("viagem.id");
             first->Setvalue("42");
             // Gets a key but no Setvalue call, so its value counts as not assigned. Such an
             // element is left out altogether, neither written empty nor as nil.
             auto* second = new WS_PamCard::fieldTO;
             second->Setkey("viagem.cartao");
             request->Setfields({first, second});
             WS_PamCard::requestTO* arg0 = request.get();
             return Request(pamcard, "execute", {&arg0});
         },
         {"<arg0><context>Viagem</context><fields><key>viagem.id</key><value>42</value></fields>"
          "<fields><key>viagem.cartao</key></fields></arg0>"},
         {"<value></value>", "<value/>", "nil"}},
        {"the postal-code look-up is rpc: unqualified, typed parameters",
         [&] {
             // `info` is assigned but empty, and a plain text parameter of this port is still
             // written, as an element with its type and no content.
             const std::string hash = "H", cep = "88000-000", info = "";
             return Request(WS_CEP::ISDMCep::Info(), "ConsultaCep", {&hash, &cep, &info});
         },
         {"xmlns:ns1=\"urn:U_SDM-ISDMCep\"", "<ns1:ConsultaCep><pHashAut",
          "<cep xsi:type=\"xsd:string\">88000-000</cep>", "<pInfo xsi:type=\"xsd:string\"></pInfo>",
          "SOAP-ENV:encodingStyle"},
         {}},
        {"a var parameter is sent, an out parameter is not",
         [&] {
             const std::string provider = "P";
             // An AnyValue has no fixed type in the declaration; the type written to the request
             // comes from what it holds, here a string and hence xsd:string.
             const soap::AnyValue owner(std::string("dono"));
             return Request(WS_CEP::ISDMCep::Info(), "AS_GetParams", {&provider, &owner});
         },
         {"<OwnerData xsi:type=\"xsd:string\">dono</OwnerData>"},
         {}},
        {"the insurance port writes ISO-8859-1, ç as one byte",
         [&] {
             // The text is UTF-8 in memory and is converted on writing: ç goes from the bytes C3
             // A7 to the single byte E7, and ã from C3 A3 to E3. The `absent` fragment makes sure
             // the two-byte form is gone.
             const std::string user = "u", password = "p", code = "c", xml = "<cte>Averbação</cte>";
             return Request(U_AverbacaoSeguroATM::ATMWebSvrPortType::Info(), "averbaCTe",
                            {&user, &password, &code, &xml});
         },
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Averba\xe7\xe3o", "<ns1:averbaCTe"},
         {"Averba\xc3\xa7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string request = c.request();
        for (const std::string& p : c.present) EXPECT_NE(request.find(p), std::string::npos) << p << "\n" << request;
        for (const std::string& a : c.absent) EXPECT_EQ(request.find(a), std::string::npos) << a << "\n" << request;
    }
    // Every element of a look-up's record is written, empty texts and zeros included.
    TInvokableClassRegistry::InterfaceEntry cep = Entry(WS_CEP::ISDMCep::Info());
    // A record on which nothing was set, inside the list that ConsultaCep returns. The list holds
    // raw pointers, so destroying the vector would not free the record.
    std::vector<WS_CEP::CepStruct*> found{new WS_CEP::CepStruct};
    const std::string reply =
        soap::WriteResponse(cep, *WS_CEP::ISDMCep::Info().FindMethod("ConsultaCep"), &found, types);
    // Frees the record through the declared result type. This can come before the checks because
    // `reply` is already a string of its own.
    soap::ReleaseValue(WS_CEP::ISDMCep::Info().FindMethod("ConsultaCep")->result, &found);
    for (const char* e : {"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}) {
        EXPECT_NE(reply.find(std::string("<") + e + " xsi:type=\"xsd:string\"></" + e + ">"), std::string::npos)
            << e << "\n"
            << reply;
    }
}

TEST_F(SmallPorts, RepliesOfTheEdgeCases) {
    // XmlArmazenado: one unsignedByte, the rpc result as the response's first child.
    const soap::PortInfo& mde = WS_MDE::ISDM::Info();
    // The range is tested on both sides of its edge: 255 is the largest value a byte holds, and
    // 256 has to be refused, not wrapped round to 0. The second reply carries no xsi:type, so the
    // declared type alone sets the limit.
    std::uint8_t stored = 0;
    soap::ReadResponse(
        Response("XmlArmazenado", "urn:U_SDM-ISDM", "<return xsi:type=\"xsd:unsignedByte\">255</return>"), Entry(mde),
        *mde.FindMethod("XmlArmazenado"), &stored, types);
    EXPECT_EQ(stored, 255);
    EXPECT_THROW(soap::ReadResponse(Response("XmlArmazenado", "urn:U_SDM-ISDM", "<return>256</return>"), Entry(mde),
                                    *mde.FindMethod("XmlArmazenado"), &stored, types),
                 ESOAPDomConvertError);

    // AS_GetParams: the var value comes back by name, whatever the result's element is called.
    const soap::PortInfo& cep = WS_CEP::ISDMCep::Info();
    // `owner` starts as "antes" so that finding "depois" afterwards proves the reply overwrote it.
    soap::AnyValue result, owner(std::string("antes"));
    // Parallel to the operation's parameters. The first is In and has no value in a reply, so its
    // slot is null; the second receives OwnerData.
    void* const args[] = {nullptr, &owner};
    soap::ReadResponse(Response("AS_GetParams", "urn:U_SDM-ISDMCep",
                                "<OwnerData xsi:type=\"xsd:string\">depois</OwnerData><Result>7</Result>"),
                       Entry(cep), *cep.FindMethod("AS_GetParams"), &result, types, args);
    EXPECT_EQ(owner.AsString(), "depois");
    EXPECT_EQ(result.AsString(), "7");

    // InvoiceCare's results are read under their unregistered name, or as the first child.
    const soap::PortInfo& invoice = InvoiceCareServices1::InvoiceCareServicesSoap::Info();
    // The two forms must give the same text: one under the expected name, one under a name nobody
    // declared. The escaped content also shows that &lt; and &gt; are turned back into the
    // characters of `<nfe/>`.
    for (const char* content :
         {"<ObterDadosNFeResult>&lt;nfe/&gt;</ObterDadosNFeResult>", "<Outro>&lt;nfe/&gt;</Outro>"}) {
        std::string dados;
        soap::ReadResponse(Response("ObterDadosNFe", kTmsServiceNs, content), Entry(invoice),
                           *invoice.FindMethod("ObterDadosNFe"), &dados, types);
        EXPECT_EQ(dados, "<nfe/>") << content;
    }

    // The insurance port's replies in ISO-8859-1 are read as such.
    const soap::PortInfo& atm = U_AverbacaoSeguroATM::ATMWebSvrPortType::Info();
    std::string answer;
    // substr(21) removes the declaration that Response puts in front, so the ISO-8859-1 one is the
    // only declaration and stands at the very start. After reading, the bytes E7 and E3 have
    // become the UTF-8 pairs C3 A7 and C3 A3.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                               Response("averbaCTe", "urn:ATMWebSvr", "<return>Averba\xe7\xe3o</return>").substr(21);
    soap::ReadResponse(latin1, Entry(atm), *atm.FindMethod("averbaCTe"), &answer, types);
    EXPECT_EQ(answer, "Averba\xc3\xa7\xc3\xa3o");

    // The freight-payment answer: a list of pairs under "return", each pair a "fields" element.
    const soap::PortInfo& pamcard = WS_PamCard::WSTransacional::Info();
    WS_PamCard::responseTO pairs;
    soap::ReadResponse(Response("execute", "http://webservice.pamcard.example",
                                "<return><fields><key>mensagem.codigo</key><value>0</value></fields>"
                                "<fields><key>viagem.id</key></fields></return>"),
                       Entry(pamcard), *pamcard.FindMethod("execute"), &pairs, types);
    // An ASSERT and not an EXPECT, since the lines below index into the list and must not run on a
    // shorter one.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0]->key(), "mensagem.codigo");
    EXPECT_EQ(pairs[0]->value(), "0");
    // Tells an element that was absent from one that was present but empty, which the text alone
    // could not show.
    EXPECT_FALSE(pairs[1]->value_Specified());
    // The list holds raw pointers made by the reader, so the test has to release them by the
    // declared result type.
    soap::ReleaseValue(pamcard.FindMethod("execute")->result, &pairs);
}

// Hostile replies to the rpc and ISO-8859-1 ports: each is refused naming the fault, and what was read is freed.
TEST_F(SmallPorts, HostileRepliesAreRefusedNamingTheFault) {
    const soap::PortInfo& cep = WS_CEP::ISDMCep::Info();
    const soap::PortInfo& atm = U_AverbacaoSeguroATM::ATMWebSvrPortType::Info();
    std::string deep;
    // Each turn wraps the text in one more element, giving 200 levels, enough to pass the reader's
    // depth limit.
    for (int i = 0; i < 200; ++i) deep = "<item>" + deep + "</item>";
    struct Case {
        const soap::PortInfo& port;
        const char* op;
        std::string reply;
        const char* message;
    };
    // Every reply fails for a different reason or at a different point: a document type
    // declaration, too much depth, an xsi:type naming a class unrelated to CepStruct, tags left
    // open inside the list or after a var value was already given, and bytes that are not valid
    // UTF-8. `message` is a fragment of the expected error text, so being refused for another
    // reason does not pass.
    const Case cases[] = {
        {cep, "ConsultaCep",
         "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaa\">]>" +
             Response("ConsultaCep", "urn:U_SDM-ISDMCep", "<return>&a;</return>"),
         "DOCTYPE"},
        {cep, "ConsultaCep", Response("ConsultaCep", "urn:U_SDM-ISDMCep", "<return>" + deep + "</return>"),
         "nested deeper"},
        {cep, "ConsultaCep",
         Response("ConsultaCep", "urn:U_SDM-ISDMCep",
                  "<return><item xmlns:x=\"urn:U_SDM\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xsi:type=\"x:NFeStruct\"><cep>1</cep></item></return>"),
         "is not a kind of CepStruct"},
        {cep, "ConsultaEndereco", Response("ConsultaEndereco", "urn:U_SDM-ISDMCep", "<return><item><cep>1</cep>"),
         "malformed"},
        {cep, "AS_GetParams", Response("AS_GetParams", "urn:U_SDM-ISDMCep", "<OwnerData>x</OwnerData><return>"),
         "malformed"},
        // Declared UTF-8, sent in single bytes: refused, not passed on as text.
        {atm, "averbaCTe", Response("averbaCTe", "urn:ATMWebSvr", "<return>Averba\xe7\xe3o</return>"), "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + ": " + c.message);
        const soap::MethodDecl& decl = *c.port.FindMethod(c.op);
        // The result and parameters live in Value objects declared outside the try block, so
        // whatever was read before the exception is released when they go out of scope.
        // `decl.result` is used without asking `has_result`, so a new case must name an operation
        // that returns something.
        soap::Value result(decl.result);
        std::vector<soap::Value> params;
        std::vector<void*> slots;
        for (const soap::ParamDecl& p : decl.params) slots.push_back(params.emplace_back(p.type).Data());
        try {
            soap::ReadResponse(c.reply, Entry(c.port), decl, result.Data(), types, slots.data());
            // Reached only if the reply was accepted. An exception of another type is not caught
            // below and fails the test through GoogleTest's own handling.
            ADD_FAILURE() << "no exception";
        } catch (const ESOAPDomConvertError& e) {
            EXPECT_NE(e.Message.find(c.message), std::string::npos) << e.Message;
        }
    }
}

}  // namespace

namespace {

// Starts from registries holding this module alone, because the counts of classes, infos and item
// names would otherwise include those of the other modules.
TEST(TripMonitoring, TheModuleRegistersThreePortsAndItsContracts) {
    TInvokableClassRegistry interfaces;
    TRemotableTypeRegistry types;
    RegisterWSIntegracaoRavex(interfaces, types);
    EXPECT_EQ(types.Classes().size(), 35u);
    EXPECT_EQ(types.Infos().size(), 16u);
    EXPECT_EQ(types.ExternalPropNames().size(), 6u);
    std::size_t operations = 0;
    // Adds up the operations of all three ports, so 49 is the module's total and not the size of
    // one port.
    for (const soap::PortInfo* p : interfaces.Interfaces()) operations += p->methods.size();
    EXPECT_EQ(operations, 49u);
    const auto lines = soap::Describe(interfaces, types);
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    const std::string ns = kRavexNs;
    EXPECT_EQ(lines[0], "port SiviraFullWebServiceSoap {E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99} ns=" + ns +
                            " encoding=utf-8 style=document action=" + ns + "/%operationName%");
    EXPECT_TRUE(has("operation SiviraFullWebServiceSoap.Autenticar flags=0 action=" + ns + "/Autenticar"));
    EXPECT_TRUE(has("port SiviraFullWebServiceHttpGet {B967EE7D-5068-8102-A688-E873E4CF59D9} ns=" + ns +
                    " encoding=utf-8 style=rpc action="));
    EXPECT_TRUE(has("operation SiviraFullWebServiceHttpPost.Autenticar flags=0 action="));
    // Both forms under one XML name, the type class first; the element array after the type array.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    // Two classes share the XML name Retorno, and the second line says that Retorno derives from
    // Retorno2. The base has to be registered before the class built on it.
    EXPECT_LT(at("class " + ns + " Retorno Retorno2"), at("class " + ns + " Retorno Retorno of Retorno2"));
    EXPECT_LT(at("array " + ns + " ArrayOfAnomalia ArrayOfAnomalia Anomalia2 item=Anomalia"),
              at("array " + ns + " ArrayOfAnomalia ArrayOfAnomalia2 Anomalia2 item=Anomalia"));
    EXPECT_LT(at("class " + ns + " ReturnDataset ReturnDataset2"), at("class " + ns + " ReturnDataset ReturnDataset3"));
    for (const char* line :
         {"element ReturnDataset2.schema xml flags=128", "element Table12.NRCONTROLEPROGRAMACAO6 string flags=1",
          "element CoordenadaRoteiro2.Orderm int flags=0", "element ItemDevolucao2.CubagemDevolida decimal flags=4",
          "element Item2.Sequencia unsignedByte flags=0", "element Entrega2.Sequencia short flags=0",
          "element NotaFiscal2.IdVendedor string flags=1", "element EntregaPlanejada2.Sequencia int flags=0",
          "item programacao2.destinatarios [ArrayItemName=\"DestinatarioProgramacao\"]"}) {
        EXPECT_TRUE(has(line)) << line;
    }
    EXPECT_FALSE(has("element Table12.NRCONTROLEPROGRAMACAO5 string flags=1"));
    for (const soap::PortInfo* port : kRavexPorts) {
        EXPECT_FALSE(port->FindMethod("GravarLog")->has_result) << port->name;
        EXPECT_STREQ(port->methods.front().params[0].name, "Login");
    }
    // The same operation returns different classes by port: the HttpGet twin the element class
    // Retorno, the SOAP port the type class Retorno2. Comparing the addresses of the class
    // information tells them apart although both have one XML name.
    EXPECT_EQ(&kRavexPorts[1]->FindMethod("Autenticar")->result.cls(), &WSIntegracaoRavex::Retorno::StaticClassInfo());
    EXPECT_EQ(&kRavexPorts[0]->FindMethod("Autenticar")->result.cls(), &WSIntegracaoRavex::Retorno2::StaticClassInfo());
}

TEST_F(SmallPorts, TripMonitoringRequestsAndOwnership) {
    const soap::PortInfo& soap_port = *kRavexPorts[0];
    // A trip of which nothing optional was assigned carries its 18 required elements only.
    auto viagem = std::make_unique<WSIntegracaoRavex::Viagem2>();
    WSIntegracaoRavex::Viagem2* trip = viagem.get();
    const std::string login = "l", senha = "s";
    const std::string request = Request(soap_port, "ImportarViagem", {&login, &senha, &trip});
    // The closing bracket is part of the search text, so an element whose name merely begins with
    // Viagem cannot match. The cut ends just before the closing tag.
    const auto from = request.find("<ns1:Viagem>"), to = request.find("</ns1:Viagem>");
    ASSERT_NE(from, std::string::npos) << request;
    const std::string body = request.substr(from, to - from);
    std::size_t elements = 0;
    // Counts opening tags. The search starts at 1 because position 0 is the `<ns1:Viagem>` tag
    // itself, and closing tags begin with "</", so they do not match. Nested elements would be
    // counted too.
    for (auto p = body.find("<ns1:", 1); p != std::string::npos; p = body.find("<ns1:", p + 1)) ++elements;
    EXPECT_EQ(elements, 18u) << body;

    // A twin's request carries an empty action; the SOAP port's the namespace, "/" and the operation.
    EXPECT_EQ(interfaces.GetActionURIOfInfo(*kRavexPorts[2], "Autenticar"), "");
    EXPECT_EQ(interfaces.GetActionURIOfInfo(soap_port, "Autenticar"), kRavexNs + "/Autenticar");

    // A result's ReturnDataset holds the schema document by reference: destroying it leaves the document to
    // its other holders.
    auto document = std::make_shared<TXMLDocument>("<xs:schema/>");
    {
        auto result = std::make_unique<WSIntegracaoRavex::sgrAdicionarProgramacaoResult2>();
        // Never deleted by the test: SetReturnDataset hands it to `result`, which destroys it at
        // the end of this block.
        auto* dataset = new WSIntegracaoRavex::ReturnDataset2;
        dataset->Setschema(document);
        result->SetReturnDataset(dataset);
        // One holder is the test's own `document`, the other the dataset. When the block ends,
        // `result` takes the dataset with it and the count falls back to 1, which shows both that
        // the dataset was freed and that the document was not.
        EXPECT_EQ(document.use_count(), 2);
    }
    EXPECT_EQ(document.use_count(), 1);
}

}  // namespace
