// The contract groups of the cargo module as a whole: what is registered, that every type survives the
// writer and the reader, the wire form of the cases the service is particular about, and destruction.

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "platform/soap/describe.h"
#include "platform/soap/envelope.h"
#include "services/tms_cargo/WSCargas.h"
#include "services/tms_cargo/tests/generated.h"

#include <gtest/gtest.h>

// Every type class of the registered groups, in registration order, read off the definition files.
#undef SOAP_ENUMERATION
#undef SOAP_ARRAY_OF_SIMPLE
#undef SOAP_ARRAY_OF_ENUM
#undef SOAP_ARRAY_OF_CONTRACT
#undef SOAP_CONTRACT
#undef SOAP_ELEMENT
#undef SOAP_REQUIRED
#undef SOAP_END_CONTRACT
// With these definitions the group files expand to a plain list of function addresses. A contract
// named Booking2 becomes "&Booking2::StaticClassInfo," while enumerations, arrays and element
// lines expand to nothing. The stock definitions have to be undefined first, because a macro
// cannot be redefined with a different body.
#define SOAP_ENUMERATION(...)
#define SOAP_ARRAY_OF_SIMPLE(...)
#define SOAP_ARRAY_OF_ENUM(...)
#define SOAP_ARRAY_OF_CONTRACT(...)
// Takes the type class C and ignores ElementC, so the element classes are not in the list; the
// census test looks at those separately. The trailing comma of the last entry is legal in a braced
// initialiser.
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns) &C::StaticClassInfo,
#define SOAP_ELEMENT(...)
#define SOAP_REQUIRED(...)
#define SOAP_END_CONTRACT()
namespace {
using ClassInfoFn = const soap::ClassInfo& (*)();
// Holds functions rather than ClassInfo objects, so the metadata is fetched when a test calls an
// entry and not while this table is being set up. A contract added to the groups joins the table,
// and with it the round-trip test, without an edit here.
const ClassInfoFn kTypeClasses[] = {
#include "services/tms_cargo/TmsGroups.def"
};
}  // namespace

namespace {

// Used in two places: EveryTypeSurvivesAWriteAndARead exempts these classes from its empty-element
// check, and CensusOfTheGroups counts their elements. A change to this list or to the elements of
// these classes also changes the totals 31 and 25 expected there.
const char* const kBookingTypes[] = {"Booking2",
                                     "BookingStatus2",
                                     "BookingStatusMaritme2",
                                     "BookingStatusAir2",
                                     "BookingPortage2",
                                     "BookingPortageFreight2",
                                     "BookingPortageRoutingInformation2",
                                     "BookingPortageCargoDetails2",
                                     "BookingContainer2",
                                     "BookingContainerDetails2"};

// Compares text, not addresses: one side is the name from the metadata and the other a literal of
// this file, so equal names need not be the same pointer.
bool IsBooking(const soap::ClassInfo& info) {
    return std::any_of(std::begin(kBookingTypes), std::end(kBookingTypes),
                       [&](const char* name) { return std::string_view(info.class_name) == name; });
}

// Sends any contract through the SOAP writer and reader without needing a real operation that
// returns it. SetUp registers the module's own port and types, then adds a port made up for the
// tests with one parameterless operation per class of kTypeClasses, named after the class and
// returning it. Write and Read pick the operation from the value's class and share the registry
// entry, so what one produces the other can take back.
class ContractsTest : public ::testing::Test {
protected:
    // The order matters. The methods must be complete before the port is built from them, the
    // interface must be registered before its options and methods are, and the entry is fetched
    // last because it is a copy and would not show anything registered afterwards.
    void SetUp() override {
        RegisterWSCargas(interfaces, types);
        // One operation per class: for Pessoa2 the method is called "Pessoa2", its result is a
        // contract described by Pessoa2's metadata, and its parameter list is empty.
        for (ClassInfoFn fn : kTypeClasses) methods.push_back({fn().class_name, {soap::Kind::Contract, fn}, {}});
        port = std::make_unique<soap::PortInfo>(
            soap::PortInfo{"IContratos", "{00000000-0000-0000-0000-000000000023}", methods});
        // Same namespace, encoding and document style as RegisterICargas gives the real port, so
        // the responses take the form the service's own would.
        interfaces.RegisterInterface(*port, kTmsServiceNs, "utf-8");
        interfaces.RegisterInvokeOptions(*port, ioDocument);
        for (const auto& m : port->methods) {
            // The result is registered as optional and nillable. Its element carries the class
            // name followed by "Result", which is what ResultElement searches for.
            interfaces.RegisterMethodInfo(*port, m.name, "", soap::ReturnNameOption(m.name), IS_OPTN | IS_NLBL);
        }
        entry = *interfaces.Find(*port);
    }

    bool Registered(const soap::ClassInfo& info) const {
        std::string ns, name;
        return types.ClassToURI(info, ns, name);
    }

    // The response of the test port's operation for the value's class, carrying the value as its result.
    std::string Write(const TRemotable& value) const {
        // The writer is given the address of the pointer that holds the value, not the object
        // itself. Read passes its slot in the same way.
        const TRemotable* slot = &value;
        return soap::WriteResponse(entry, Method(value.GetClassInfo()), &slot, types);
    }
    std::unique_ptr<TRemotable> Read(const std::string& response, const soap::ClassInfo& info) const {
        // Starts null, so the returned pointer is empty unless the reader stores an object.
        // Whatever it stores belongs to the caller from then on.
        TRemotable* slot = nullptr;
        soap::ReadResponse(response, entry, Method(info), &slot, types);
        return std::unique_ptr<TRemotable>(slot);
    }
    // The result element of a response, from its start tag to its end.
    static std::string ResultElement(const std::string& response, const std::string& class_name) {
        // For Pessoa2 the tag is "Pessoa2Result". The first hit lies after the namespace prefix,
        // as in "<ns1:Pessoa2Result", so the search then goes backwards to the "<" to include the
        // prefix.
        const std::string tag = class_name + "Result";
        const std::size_t start = response.rfind('<', response.find(tag));
        // The last "Pessoa2Result>" is the end tag of an element with content. A self-closed
        // element has a slash before the bracket, so nothing is found there and the next line
        // takes the other branch.
        std::size_t end = response.rfind(tag + ">");
        // With an end tag, the end moves past the tag name and its bracket: 13 characters of
        // "Pessoa2Result" plus 1. Without one, it moves 2 past the first "/>" that follows the
        // start. Either way it is one past the last character, so end minus start is the length to
        // cut out.
        end = end != std::string::npos && end > start ? end + tag.size() + 1 : response.find("/>", start) + 2;
        return response.substr(start, end - start);
    }

    // The class must be one of kTypeClasses, since SetUp made a method for those and the lookup is
    // dereferenced directly. Element classes such as Veiculo2 have no method here.
    const soap::MethodDecl& Method(const soap::ClassInfo& info) const { return *port->FindMethod(info.class_name); }

    // Sets every element: nested contracts one level deep, arrays of two items.
    void Fill(TRemotable* object, int depth) const { tms_test::Generator(types, 1).Fill(object, depth); }

    // Registries of the fixture's own instead of the process-wide ones, so each test starts from
    // empty registries and cannot see what another has registered.
    TInvokableClassRegistry interfaces;
    TRemotableTypeRegistry types;
    std::vector<soap::MethodDecl> methods;
    // Held by pointer because it can only be built in SetUp, once the methods are known. The
    // fixture keeps it for the whole test, as Method looks operations up in it each time.
    std::unique_ptr<soap::PortInfo> port;
    TInvokableClassRegistry::InterfaceEntry entry;
};

// Compares dumps rather than objects: the text taken before writing must equal the text of the
// object read back. This covers nested contracts and array items too, without a comparison
// operator on the contract classes.
TEST_F(ContractsTest, EveryTypeSurvivesAWriteAndARead) {
    for (ClassInfoFn fn : kTypeClasses) {
        const soap::ClassInfo& info = fn();
        SCOPED_TRACE(info.class_name);
        // Created through the metadata, as only the ClassInfo is at hand in this loop. The pointer
        // takes ownership at once, so a failing assertion further down still frees the object.
        std::unique_ptr<TRemotable> value(info.create());
        Fill(value.get(), 0);
        const std::string dump = soap::Dump(*value);
        std::size_t top_level = 0;
        // Counts the elements of the outermost object. A top-level line starts with a line break
        // and exactly two spaces, so the character three places after the break is not a space;
        // the lines of nested objects are indented further and add 0. Searching again from at + 1
        // moves past the hit just counted.
        for (std::size_t at = dump.find("\n  "); at != std::string::npos; at = dump.find("\n  ", at + 1)) {
            top_level += dump[at + 3] != ' ';
        }
        // Guards the comparison below against proving too little: an element the generator left
        // unset would be missing from both dumps, and they would still agree.
        EXPECT_EQ(top_level, info.Elements().size()) << "every element is set";
        const std::string response = Write(*value);
        const auto back = Read(response, info);
        // Has to be fatal, because the next line dereferences the pointer. It ends the whole test,
        // so the classes after this one are not tried in that run.
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(soap::Dump(*back), dump);

        // The Booking classes write their elements even when nothing was assigned, so a fresh one
        // does not give an empty result element.
        if (IsBooking(info)) continue;
        // Nothing assigned, nothing written.
        std::unique_ptr<TRemotable> fresh(info.create());
        // A new object is used because the filled one has its elements marked as assigned.
        const std::string empty = ResultElement(Write(*fresh), info.class_name);
        // The first ">" is also the last character, so the text is a single tag with neither
        // children nor an end tag.
        EXPECT_EQ(empty.find('>'), empty.size() - 1) << empty;
        // "Result/>" is 8 characters long. Together with the check above this requires the
        // self-closed form, such as "<ns1:Pessoa2Result/>".
        EXPECT_EQ(empty.substr(empty.size() - 8), "Result/>") << empty;
    }
}

// The port's types that other units name by XML name and path only: each resolves to its class.
struct NamedType {
    // The local name alone does not identify a type; several classes can share it and differ in
    // their path.
    const char* xml_name;
    // The part of the namespace after the data-contract base, which TmsNs puts in front.
    const char* path;
    // The C++ name, whose number at the end is not part of the XML name: Agrupador2 goes by
    // "Agrupador" in XML.
    const char* class_name;
};
// The number at the end of a class name cannot be worked out from the XML name. BlocoCarregamento
// is class BlocoCarregamento4 under Embarcador.Carga but BlocoCarregamento3 under
// Embarcador.Carga.MontagemCarga. Renumbering a class in the definition files therefore breaks its
// line here.
const NamedType kPortTypes[] = {
    {"Agrupador", "Dominio.ObjetosDeValor.WebService.Carga.Agrupamento", "Agrupador2"},
    {"AjusteDatasPedido", "Dominio.ObjetosDeValor.WebService.Carga", "AjusteDatasPedido2"},
    {"AlteracaoPedido", "Dominio.ObjetosDeValor.WebService.Pedido", "AlteracaoPedido2"},
    {"AtualizacaoStatusEtapa", "Dominio.ObjetosDeValor.WebService.GestaoPatio", "AtualizacaoStatusEtapa2"},
    {"BlocoCarregamento", "Dominio.ObjetosDeValor.Embarcador.Carga", "BlocoCarregamento4"},
    {"BlocoCarregamento", "Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga", "BlocoCarregamento3"},
    {"BlocosPedidosCarregamento", "Dominio.ObjetosDeValor.Embarcador.Pedido", "BlocosPedidosCarregamento2"},
    {"Booking", "Dominio.ObjetosDeValor.WebService.Carga", "Booking2"},
    {"BookingContainer", "Dominio.ObjetosDeValor.WebService.Carga", "BookingContainer2"},
    {"BookingContainerDetails", "Dominio.ObjetosDeValor.WebService.Carga", "BookingContainerDetails2"},
    {"BookingPortage", "Dominio.ObjetosDeValor.WebService.Carga", "BookingPortage2"},
    {"BookingPortageCargoDetails", "Dominio.ObjetosDeValor.WebService.Carga", "BookingPortageCargoDetails2"},
    {"BookingPortageFreight", "Dominio.ObjetosDeValor.WebService.Carga", "BookingPortageFreight2"},
    {"BookingPortageRoutingInformation", "Dominio.ObjetosDeValor.WebService.Carga",
     "BookingPortageRoutingInformation2"},
    {"BookingStatus", "Dominio.ObjetosDeValor.WebService.Carga", "BookingStatus2"},
    {"BookingStatusAir", "Dominio.ObjetosDeValor.WebService.Carga", "BookingStatusAir2"},
    {"BookingStatusMaritme", "Dominio.ObjetosDeValor.WebService.Carga", "BookingStatusMaritme2"},
    {"CanalEntrega", "Dominio.ObjetosDeValor.Embarcador.Pedido", "CanalEntrega2"},
    {"CanalVenda", "Dominio.ObjetosDeValor.Embarcador.Pedido", "CanalVenda2"},
    {"Carga", "Dominio.ObjetosDeValor.WebService.Carga", "Carga4"},
    {"Carga", "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Carga3"},
    {"CargaAgrupadaAguardandoIntegracao", "Dominio.ObjetosDeValor.WebService.Carga",
     "CargaAgrupadaAguardandoIntegracao2"},
    {"CargaAtualizacaoRolagem", "Dominio.ObjetosDeValor.WebService.Carga", "CargaAtualizacaoRolagem2"},
    {"CargaCancelamento", "Dominio.ObjetosDeValor.WebService.Carga", "CargaCancelamento4"},
    {"CargaCancelamento", "Dominio.ObjetosDeValor.WebService.CargaCancelamento", "CargaCancelamento3"},
    {"CargaDocumentos", "Dominio.ObjetosDeValor.WebService.Carga", "CargaDocumentos2"},
    {"CargaFilhaAguardandoIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "CargaFilhaAguardandoIntegracao2"},
    {"CargaIntegracaoCompleta", "Dominio.ObjetosDeValor.WebService.Carga", "CargaIntegracaoCompleta2"},
    {"CargaPreCalculoFrete", "Dominio.ObjetosDeValor.WebService.Carga", "CargaPreCalculoFrete2"},
    {"CargaPreCalculoFreteDadosPedido", "Dominio.ObjetosDeValor.WebService.Carga", "CargaPreCalculoFreteDadosPedido2"},
    {"CargaRotaFrete", "Dominio.ObjetosDeValor.WebService.Carga", "CargaRotaFrete2"},
    {"CargaSituacao", "Dominio.ObjetosDeValor.WebService.Carga", "CargaSituacao2"},
    {"Carregamento", "Dominio.ObjetosDeValor.Embarcador.Carga", "Carregamento3"},
    {"Cliente", "Dominio.ObjetosDeValor", "Cliente2"},
    {"CodigosIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "CodigosIntegracao2"},
    {"DadosTransporte", "Dominio.ObjetosDeValor.WebService.Carga", "DadosTransporte2"},
    {"DadosTransporteMaritimo", "Dominio.ObjetosDeValor.WebService.Carga", "DadosTransporteMaritimo2"},
    {"Despachante", "Dominio.ObjetosDeValor.WebService.Carga", "Despachante2"},
    {"Distribuicao", "Dominio.ObjetosDeValor.Embarcador.Carga", "Distribuicao2"},
    {"Doca", "Dominio.ObjetosDeValor.Embarcador.Carga", "Doca2"},
    {"Documentacao", "Dominio.ObjetosDeValor.Embarcador.Documentos", "Documentacao2"},
    {"Documento", "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Documento2"},
    {"DocumentoTransporte", "Dominio.ObjetosDeValor.WebService.Rest", "DocumentoTransporte2"},
    {"EmbarqueContainer", "Dominio.ObjetosDeValor.WebService.Carga", "EmbarqueContainer2"},
    {"EmpresaResponsavel", "Dominio.ObjetosDeValor.Embarcador.Carga", "EmpresaResponsavel2"},
    {"EnvioCancelamentoAverbacaoCTe", "Dominio.ObjetosDeValor.WebService.CargaCancelamento",
     "EnvioCancelamentoAverbacaoCTe2"},
    {"EnvioCancelamentoCarga", "Dominio.ObjetosDeValor.WebService.CargaCancelamento", "EnvioCancelamentoCarga2"},
    {"EnvioCancelamentoCTe", "Dominio.ObjetosDeValor.WebService.CargaCancelamento", "EnvioCancelamentoCTe2"},
    {"Especie", "Dominio.ObjetosDeValor.WebService.Carga", "Especie2"},
    {"FaixaTemperatura", "Dominio.ObjetosDeValor.Embarcador.Carga", "FaixaTemperatura2"},
    {"Filial", "Dominio.ObjetosDeValor", "Filial3"},
    {"FreteRota", "Dominio.ObjetosDeValor.Embarcador.Frete", "FreteRota2"},
    {"Fronteira", "Dominio.ObjetosDeValor.Embarcador.Logistica", "Fronteira2"},
    {"InformacoesAdicionais", "Dominio.ObjetosDeValor.WebService", "InformacoesAdicionais2"},
    {"InLand", "Dominio.ObjetosDeValor.WebService.Carga", "InLand2"},
    {"Justificativa", "Dominio.ObjetosDeValor.Embarcador.Financeiro", "Justificativa2"},
    {"JustificativaCancelamento", "Dominio.ObjetosDeValor.WebService.CargaCancelamento", "JustificativaCancelamento2"},
    {"Motorista", "Dominio.ObjetosDeValor.WebService.Rest", "Motorista4"},
    {"NavioViagem", "Dominio.ObjetosDeValor.WebService.Carga", "NavioViagem2"},
    {"PaginacaoOfModeloVeicularYCIsJlsP", "RUZ.WebService", "PaginacaoOfModeloVeicularYCIsJlsP2"},
    {"PaginacaoOfProtocolosoGuvdyq5", "RUZ.WebService", "PaginacaoOfProtocolosoGuvdyq52"},
    {"PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H", "RUZ.WebService", "PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H2"},
    {"PaginacaoOfTipoOperacaoYCIsJlsP", "RUZ.WebService", "PaginacaoOfTipoOperacaoYCIsJlsP2"},
    {"PaginacaoOfValePedagioVQbIXuKl", "RUZ.WebService", "PaginacaoOfValePedagioVQbIXuKl2"},
    {"Pedido", "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Pedido6"},
    {"Pedido", "Dominio.ObjetosDeValor.WebService.Rest.Unilever", "Pedido5"},
    {"PedidoAgrupamento", "Dominio.ObjetosDeValor.WebService.Carga.Agrupamento", "PedidoAgrupamento2"},
    {"PortoViagem", "Dominio.ObjetosDeValor.WebService.Carga", "PortoViagem2"},
    {"PostagemCorreios", "Dominio.ObjetosDeValor.WebService.Carga", "PostagemCorreios2"},
    {"PracaValePedagio", "Dominio.ObjetosDeValor.WebService.Carga", "PracaValePedagio2"},
    {"Protocolos", "Dominio.ObjetosDeValor.Embarcador.Documentos", "Protocolos3"},
    {"RetornoAlteracaoPedido", "Dominio.ObjetosDeValor.WebService.Pedido", "RetornoAlteracaoPedido2"},
    {"RetornoBooking", "Dominio.ObjetosDeValor.WebService.Carga", "RetornoBooking2"},
    {"RetornoOfAgrupamentoCargaYCIsJlsP", "RUZ.WebService", "RetornoOfAgrupamentoCargaYCIsJlsP2"},
    {"RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl", "RUZ.WebService",
     "RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl2"},
    {"RetornoOfArrayOfCargaCancelamentog6I2ue_Sm", "RUZ.WebService", "RetornoOfArrayOfCargaCancelamentog6I2ue_Sm2"},
    {"RetornoOfArrayOfCargaIntegracaoVQbIXuKl", "RUZ.WebService", "RetornoOfArrayOfCargaIntegracaoVQbIXuKl2"},
    {"RetornoOfArrayOfCargaSituacaoVQbIXuKl", "RUZ.WebService", "RetornoOfArrayOfCargaSituacaoVQbIXuKl2"},
    {"RetornoOfArrayOfCargaVQbIXuKl", "RUZ.WebService", "RetornoOfArrayOfCargaVQbIXuKl2"},
    {"RetornoOfArrayOfDocumentacaooGuvdyq5", "RUZ.WebService", "RetornoOfArrayOfDocumentacaooGuvdyq52"},
    {"RetornoOfArrayOfProtocolosVQbIXuKl", "RUZ.WebService", "RetornoOfArrayOfProtocolosVQbIXuKl2"},
    {"RetornoOfArrayOfstringuHEDJ7Dj", "RUZ.WebService", "RetornoOfArrayOfstringuHEDJ7Dj2"},
    {"RetornoOfCargaCancelamentoVQbIXuKl", "RUZ.WebService", "RetornoOfCargaCancelamentoVQbIXuKl2"},
    {"RetornoOfCargapqvO6z3K", "RUZ.WebService", "RetornoOfCargapqvO6z3K2"},
    {"RetornoOfCargaVQbIXuKl", "RUZ.WebService", "RetornoOfCargaVQbIXuKl2"},
    {"RetornoOfCarregamentoPreCargaYCIsJlsP", "RUZ.WebService", "RetornoOfCarregamentoPreCargaYCIsJlsP2"},
    {"RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU", "RUZ.WebService",
     "RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU2"},
    {"RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU", "RUZ.WebService",
     "RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU2"},
    {"RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU", "RUZ.WebService",
     "RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU2"},
    {"RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU", "RUZ.WebService",
     "RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU2"},
    {"RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU", "RUZ.WebService",
     "RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU2"},
    {"RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU", "RUZ.WebService",
     "RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU2"},
    {"RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU", "RUZ.WebService",
     "RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU2"},
    {"RetornoOfProtocolosVQbIXuKl", "RUZ.WebService", "RetornoOfProtocolosVQbIXuKl2"},
    {"Roteirizacao", "Dominio.ObjetosDeValor.WebService.Carga.Agrupamento", "Roteirizacao2"},
    {"Stage", "Dominio.ObjetosDeValor.WebService.Rest.Unilever", "Stage2"},
    {"SubareaCliente", "Dominio.ObjetosDeValor.Embarcador.Logistica", "SubareaCliente2"},
    {"TipoDetalhe", "Dominio.ObjetosDeValor.Embarcador.Carga", "TipoDetalhe2"},
    {"TipoDT", "Dominio.ObjetosDeValor.WebService", "TipoDT2"},
    {"TipoPercurso", "Dominio.ObjetosDeValor.WebService", "TipoPercurso2"},
    {"UnidadeNegocio", "Dominio.ObjetosDeValor.WebService", "UnidadeNegocio2"},
    {"ValePedagio", "Dominio.ObjetosDeValor.WebService.Carga", "ValePedagio2"},
    {"Veiculo", "Dominio.ObjetosDeValor.WebService.Rest", "Veiculo3"},
    {"ViaTransporte", "Dominio.ObjetosDeValor.WebService.Carga", "ViaTransporte2"},
};

// Looks each pair up as a reader would, by local name and full namespace, and compares the C++
// name of the class found.
TEST_F(ContractsTest, ThePortsTypesResolveByNameAndPath) {
    for (const auto& c : kPortTypes) {
        SCOPED_TRACE(c.xml_name + std::string(" ") + c.path);
        const soap::ClassInfo* found = types.FindClass(c.xml_name, TmsNs(c.path));
        // Fatal, since found is dereferenced next. The trace above names the pair that failed.
        ASSERT_NE(found, nullptr);
        // Both sides are character pointers, so the comparison has to be of their text.
        EXPECT_STREQ(found->class_name, c.class_name);
    }
}

// The lookup must match the whole namespace and not just its beginning. The path of Carga4 is the
// beginning of the path of Carga3, which has ".Resumo" added, yet both are called Carga, so a
// match by prefix could return the wrong one.
TEST_F(ContractsTest, SameNamedTypesAreKeptApartByPath) {
    const NamedType cases[] = {
        {"Carga", "Dominio.ObjetosDeValor.WebService.Carga", "Carga4"},
        {"Carga", "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Carga3"},
        {"Pedido", "Dominio.ObjetosDeValor.WebService.Carga", "Pedido7"},
        {"Pedido", "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Pedido6"},
        {"Pedido", "Dominio.ObjetosDeValor.WebService.Rest.Unilever", "Pedido5"},
        {"NotaFiscal", "Dominio.ObjetosDeValor.WebService.Carga", "NotaFiscal4"},
        {"NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal5"},
        {"NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.CTe", "NotaFiscal6"},
        {"Empresa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa3"},
        {"Empresa", "Dominio.ObjetosDeValor", "Empresa4"},
        {"CTe", "Dominio.ObjetosDeValor.Embarcador.CTe", "CTe3"},
        {"CTe", "Dominio.ObjetosDeValor.WebService.CTe", "CTe4"},
        {"UnidadeMedida", "Dominio.ObjetosDeValor.Embarcador.CTe", "UnidadeMedida3"},
    };
    // The trace shows the expected class here, because the XML name repeats across the cases and
    // would not tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.class_name);
        const soap::ClassInfo* found = types.FindClass(c.xml_name, TmsNs(c.path));
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->class_name, c.class_name);
    }
    // The other UnidadeMedida is the enumeration of units, found among the enumerations only.
    EXPECT_EQ(types.FindInfo("UnidadeMedida", TmsNs("Dominio.Enumeradores")), &TypeInfo_UnidadeMedida2());
    // Enumerations and contract classes are looked up by separate calls. Asking for a class under
    // the enumeration's namespace has to give null, not an entry of the other kind.
    EXPECT_EQ(types.FindClass("UnidadeMedida", TmsNs("Dominio.Enumeradores")), nullptr);
    // The same check the other way round: this path belongs to the contract UnidadeMedida3, which
    // FindInfo must not return.
    EXPECT_EQ(types.FindInfo("UnidadeMedida", TmsNs("Dominio.ObjetosDeValor.Embarcador.CTe")), nullptr);
}

// Linear search by C++ class name, for tests that know the class but not its XML name and path.
// Returns the first match, or null if the class was not registered. Element classes share their
// XML name and path with a type class, so a search by those could not pick them out, while the C++
// name does.
const soap::ClassInfo* ByClassName(const TRemotableTypeRegistry& types, std::string_view name) {
    for (const auto& c : types.Classes()) {
        if (name == c.info->class_name) return c.info;
    }
    return nullptr;
}

// Fixes what the registry must contain, group by group, then element counts, the flags of the
// Booking types and the link from element classes to type classes. The expectations are written
// out by hand rather than read from the definition files, so an entry lost from those files shows
// up as a failure.
TEST_F(ContractsTest, CensusOfTheGroups) {
    struct Group {
        const char* name;
        // Given as text and looked up in the registry at run time, so a class that was never
        // registered fails the test by name.
        std::vector<const char*> classes;
        // Arrays have no class of their own to name, so they are listed by their type information.
        // An empty list means that none are checked for the group.
        std::vector<const soap::TypeInfo*> arrays;
    };
    const Group groups[] = {
        {"CT-e of the shipper domain",
         {"CTe3", "CTeAnulacao2", "CTeComplementar2", "CTeSubstituicao2", "ModalAquaviarioContainer2",
          "ModalAquaviarioContainerDocumento2", "Duplicata2", "InformacaoCarga2", "InformacaoModal2",
          "ModalDutoviario2", "ModalRodoviario2", "Observacao3"},
         {}},
        {"CT-e modes and documents",
         {"ModalMultimodal2", "ModalMultimodalContainer2", "ModalMultimodalContainerDocumento2", "ModalFerroviario2",
          "ModalFerroviarioFerrovia2", "ModalAereo2", "ModalAereoManuseio2", "ModalAquaviario2",
          "ModalAquaviarioBalsa2", "NFe2", "NotaFiscal6", "OutroDocumento2", "DocumentoAnterior2",
          "DocumentoAnteriorPapel2", "QuantidadeCarga2", "UnidadeMedida3", "ProdutoPerigoso2", "Seguro2"},
         {&TypeInfo_ArrayOfModalMultimodalContainer(), &TypeInfo_ArrayOfModalMultimodalContainerDocumento(),
          &TypeInfo_ArrayOfModalFerroviarioFerrovia(), &TypeInfo_ArrayOfModalAereoManuseio(),
          &TypeInfo_ArrayOfModalAquaviarioBalsa()}},
        {"ports, vessels and loadings",
         {"Porto2", "TerminalPorto2", "Navio2", "Viagem2", "Schedule2", "Transbordo2", "TipoContainer2", "Container2",
          "Carregamento3", "Distribuicao2", "MotoristaContato2", "Anexo2"},
         {&TypeInfo_ArrayOfSchedule(), &TypeInfo_ArrayOfTransbordo(), &TypeInfo_ArrayOfBlocosPedidosCarregamento()}},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        // Not fatal, so one run reports all the missing classes of a group.
        for (const char* name : g.classes) EXPECT_NE(ByClassName(types, name), nullptr) << name;
        for (const soap::TypeInfo* a : g.arrays) {
            std::string ns, xml_name;
            // Asks the registry for the pair under which the array was registered. The result is
            // false if it was not registered at all, and the name is compared separately below.
            EXPECT_TRUE(types.InfoToURI(*a, ns, xml_name)) << a->type_name;
            // An array is registered under its own type name, with no number at the end to strip
            // as there is for classes.
            EXPECT_EQ(xml_name, a->type_name);
        }
    }
    // These three totals count the lists above, not the registry. They catch a name dropped from a
    // list by accident, which would otherwise just leave that class unchecked.
    EXPECT_EQ(groups[0].classes.size(), 12u);
    EXPECT_EQ(groups[1].classes.size(), 18u);
    EXPECT_EQ(groups[2].classes.size(), 12u);

    // Exact element counts for four large contracts. The round trip compares an object with itself
    // and so cannot notice an element missing from the definition; these numbers can. Adding or
    // removing an element of one of them means changing its number.
    const std::pair<const soap::ClassInfo*, std::size_t> sizes[] = {
        {&CTe3::StaticClassInfo(), 67},
        {&CTe4::StaticClassInfo(), 127},
        {&Pedido7::StaticClassInfo(), 88},
        {&DadosTransporteMaritimo2::StaticClassInfo(), 32},
    };
    // The class name is printed on failure, as two bare numbers would not say which contract is
    // off.
    for (const auto& [info, count] : sizes) EXPECT_EQ(info->Elements().size(), count) << info->class_name;

    // The Booking types write every element: texts and contracts may be nil, numbers and date-times not.
    int nillable = 0, required = 0;
    // Sums over the ten classes together, not per class: 31 nillable and 25 required make 56
    // elements. An element moved from one kind to the other changes both totals.
    for (const char* name : kBookingTypes) {
        const soap::ClassInfo* info = ByClassName(types, name);
        // Fatal because the loop below reads the elements through this pointer.
        ASSERT_NE(info, nullptr) << name;
        for (const auto& e : info->Elements()) {
            // No pointer here means the element has no record of having been assigned, which fits
            // a class that writes the element in any case.
            EXPECT_EQ(e.specified, nullptr) << name << "." << e.name;
            (e.flags == IS_NLBL ? nillable : required) += 1;
            // The flags must be exactly IS_NLBL or nothing. This also rejects an element marked
            // optional, which the count above would have put among the required ones.
            EXPECT_TRUE(e.flags == IS_NLBL || e.flags == 0) << name << "." << e.name;
        }
    }
    EXPECT_EQ(nillable, 31);
    EXPECT_EQ(required, 25);

    // The element classes whose bare XML name was taken, under their own names and their type's path.
    struct ElementClass {
        // The class used for an element of that name. It derives from the type class, and the
        // numbers are unrelated: Pedido2 goes with Pedido6 and Pedido3 with Pedido7.
        const soap::ClassInfo& element_class;
        // The class that carries the type itself and that a lookup by name and path should return.
        const soap::ClassInfo& type_class;
        const char* xml_name;
        const char* path;
    };
    // Both columns have to be kept in step with the definition files. The pairs sharing an XML
    // name, such as NotaFiscal2 with NotaFiscal5 and NotaFiscal3 with NotaFiscal6, differ in path,
    // which shows that each element class took the path of its own type.
    const ElementClass element_classes[] = {
        {Veiculo2::StaticClassInfo(), Veiculo4::StaticClassInfo(), "Veiculo",
         "Dominio.ObjetosDeValor.Embarcador.Frota"},
        {Pedido2::StaticClassInfo(), Pedido6::StaticClassInfo(), "Pedido",
         "Dominio.ObjetosDeValor.WebService.Carga.Resumo"},
        {Carga2::StaticClassInfo(), Carga4::StaticClassInfo(), "Carga", "Dominio.ObjetosDeValor.WebService.Carga"},
        {Filial2::StaticClassInfo(), Filial4::StaticClassInfo(), "Filial", "Dominio.ObjetosDeValor.Embarcador.Filial"},
        {Motorista2::StaticClassInfo(), Motorista5::StaticClassInfo(), "Motorista", "Dominio.ObjetosDeValor"},
        {Empresa2::StaticClassInfo(), Empresa4::StaticClassInfo(), "Empresa", "Dominio.ObjetosDeValor"},
        {CargaCancelamento2::StaticClassInfo(), CargaCancelamento4::StaticClassInfo(), "CargaCancelamento",
         "Dominio.ObjetosDeValor.WebService.Carga"},
        {NotaFiscal2::StaticClassInfo(), NotaFiscal5::StaticClassInfo(), "NotaFiscal",
         "Dominio.ObjetosDeValor.Embarcador.NFe"},
        {CentroResultado2::StaticClassInfo(), CentroResultado4::StaticClassInfo(), "CentroResultado",
         "Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil"},
        {Protocolos2::StaticClassInfo(), Protocolos4::StaticClassInfo(), "Protocolos",
         "Dominio.ObjetosDeValor.WebService.Carga"},
        {Observacao2::StaticClassInfo(), Observacao3::StaticClassInfo(), "Observacao",
         "Dominio.ObjetosDeValor.Embarcador.CTe"},
        {NotaFiscal3::StaticClassInfo(), NotaFiscal6::StaticClassInfo(), "NotaFiscal",
         "Dominio.ObjetosDeValor.Embarcador.CTe"},
        {CTe2::StaticClassInfo(), CTe3::StaticClassInfo(), "CTe", "Dominio.ObjetosDeValor.Embarcador.CTe"},
        {Pedido3::StaticClassInfo(), Pedido7::StaticClassInfo(), "Pedido", "Dominio.ObjetosDeValor.WebService.Carga"},
        {BlocoCarregamento2::StaticClassInfo(), BlocoCarregamento4::StaticClassInfo(), "BlocoCarregamento",
         "Dominio.ObjetosDeValor.Embarcador.Carga"},
        {Carregamento2::StaticClassInfo(), Carregamento3::StaticClassInfo(), "Carregamento",
         "Dominio.ObjetosDeValor.Embarcador.Carga"},
    };
    for (const auto& c : element_classes) {
        SCOPED_TRACE(c.element_class.class_name);
        // Compares addresses, so the parent must be the very metadata object that StaticClassInfo
        // returns and not an equal copy.
        EXPECT_EQ(c.element_class.parent, &c.type_class);
        std::string ns, xml_name;
        // An element class answers with the same pair as its type class. Pedido2 gives "Pedido"
        // under Carga.Resumo, and the lookup of that pair in kPortTypes still has to return
        // Pedido6. Registering element classes must therefore not displace the type classes.
        ASSERT_TRUE(types.ClassToURI(c.element_class, ns, xml_name));
        EXPECT_EQ(xml_name, c.xml_name);
        EXPECT_EQ(ns, TmsNs(c.path));
    }
}

// One value and the exact text it must be written as.
struct GoldenCase {
    const char* name;
    // Builds the value when its case runs. The raw pointer it returns passes to the caller, which
    // has to delete it.
    std::function<TRemotable*()> make;
    // Compared character by character, so the prefixes count as well: ns1 stands on the result
    // element and ns2 on the contract's elements.
    std::string expected;  // the result element as written
};

// Pins down the text itself, which a round trip alone cannot do: a writer and a reader making the
// same mistake would still agree with each other. Each case is then read back as well, so the
// expected text is also known to be readable.
TEST_F(ContractsTest, WireFormOfTheParticularCases) {
    const GoldenCase cases[] = {
        {"Protocolos4: upper-case names first, then the lower-case ones",
         [] {
             // Assigned in the reverse of the written order. By character code "D" comes before
             // "R" and upper case before lower case, so protocoloIntegracaoPedido ends up last.
             // Assigning null counts as assigning: Destinatario is written as nil, whereas an
             // element never touched is left out. Remetente holds an object with nothing set and
             // becomes an empty element.
             auto* p = new Protocolos4;
             p->SetprotocoloIntegracaoPedido(2);
             p->SetRemetente(new Pessoa2);
             p->SetDestinatario(nullptr);
             return p;
         },
         "<ns1:Protocolos4Result><ns2:Destinatario xsi:nil=\"true\"/><ns2:Remetente/>"
         "<ns2:protocoloIntegracaoPedido>2</ns2:protocoloIntegracaoPedido></ns1:Protocolos4Result>"},
        {"Pessoa2 with two elements set",
         [] {
             // TipoPessoa is assigned first but written second. The accented letters go out as
             // they are, not as character references, and the enumeration is written as the name
             // of its value and not as a number.
             auto* p = new Pessoa2;
             p->SetTipoPessoa(TipoPessoa::Juridica);
             p->SetRazaoSocial("Frigorífico Ávila");
             return p;
         },
         "<ns1:Pessoa2Result><ns2:RazaoSocial>Frigorífico "
         "Ávila</ns2:RazaoSocial><ns2:TipoPessoa>Juridica</ns2:TipoPessoa>"
         "</ns1:Pessoa2Result>"},
        {"a value name with a non-ASCII letter",
         [] {
             // The name of the enumeration value is itself the wire text, so its "ç" has to reach
             // the XML unchanged and be recognised again when read.
             auto* d = new DadosBancarios2;
             d->SetTipoContaBanco(TipoContaBanco::Poupança);
             return d;
         },
         "<ns1:DadosBancarios2Result><ns2:TipoContaBanco>Poupança</ns2:TipoContaBanco></ns1:DadosBancarios2Result>"},
        {"anyType items name their types",
         [] {
             // An item of any type needs xsi:type, or the reader could not tell the text Chapecó
             // from the int 4204202. The items stand in a third namespace, ns3, because the array
             // type is not declared in the contract's own namespace.
             auto* c = new Cliente2;
             c->SetCidades({soap::AnyValue(std::string("Chapecó")), soap::AnyValue(4204202)});
             return c;
         },
         "<ns1:Cliente2Result><ns2:Cidades><ns3:anyType xsi:type=\"xsd:string\">Chapecó</ns3:anyType>"
         "<ns3:anyType xsi:type=\"xsd:int\">4204202</ns3:anyType></ns2:Cidades></ns1:Cliente2Result>"},
        {"misspelled names are the service's",
         [] {
             // The element name has to be spelled as the service spells it. Correcting the
             // setter's name in the definition would change the XML and break the exchange.
             auto* j = new Justificativa2;
             j->SetCodigoIntegradao("J-1");
             return j;
         },
         "<ns1:Justificativa2Result><ns2:CodigoIntegradao>J-1</ns2:CodigoIntegradao></ns1:Justificativa2Result>"},
        {"a protocol above 2^31",
         [] {
             // 3000000000 is above 2147483647, the largest signed 32-bit value. Held in 32 bits it
             // would come out as -1294967296, so the element needs a 64-bit integer from the
             // setter through to the reader.
             auto* d = new Documentacao2;
             d->SetProtocolo(3000000000LL);
             return d;
         },
         "<ns1:Documentacao2Result><ns2:Protocolo>3000000000</ns2:Protocolo></ns1:Documentacao2Result>"},
        {"an issuer held as a double",
         [] {
             // 12.5 has an exact binary form, so the text is short and reading it back gives the
             // identical double. A value such as 0.1 would make the case depend on how doubles are
             // rounded for output.
             auto* s = new CTeSubstituicao2;
             s->SetEmitente(12.5);
             return s;
         },
         "<ns1:CTeSubstituicao2Result><ns2:Emitente>12.5</ns2:Emitente></ns1:CTeSubstituicao2Result>"},
        {"InformacaoModal2 in table order whatever the assignment order",
         [] {
             // The setters run in the order Viagem, Um, Cinco, Tres, Destino, and the output
             // follows the element table instead. Numbers given as words sort as words, so
             // PortoPassagemCinco comes before PortoPassagemUm.
             auto* m = new InformacaoModal2;
             m->SetViagem(9);
             m->SetPortoPassagemUm(1);
             m->SetPortoPassagemCinco(5);
             m->SetCodigoDocumentacaoPortoPassagemTres("T3");
             m->SetCodigoDocumentacaoPortoDestino("D");
             return m;
         },
         "<ns1:InformacaoModal2Result><ns2:CodigoDocumentacaoPortoDestino>D</ns2:CodigoDocumentacaoPortoDestino>"
         "<ns2:CodigoDocumentacaoPortoPassagemTres>T3</ns2:CodigoDocumentacaoPortoPassagemTres>"
         "<ns2:PortoPassagemCinco>5</ns2:PortoPassagemCinco><ns2:PortoPassagemUm>1</ns2:PortoPassagemUm>"
         "<ns2:Viagem>9</ns2:Viagem></ns1:InformacaoModal2Result>"},
        {"FreteRota2's lower-case elements last",
         [] {
             auto* f = new FreteRota2;
             f->Settabelas(soap::AnyValue());
             f->Setsituacao(SituacaoRetornoFreteRota{});
             f->SetValorPedagio(new TXSDecimal("1.05"));
             f->SetCodigo("R1");
             return f;
         },
         "<ns1:FreteRota2Result><ns2:Codigo>R1</ns2:Codigo><ns2:ValorPedagio>1.05</ns2:ValorPedagio>"
         "<ns2:situacao>Todos</ns2:situacao><ns2:tabelas xsi:nil=\"true\"/></ns1:FreteRota2Result>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes over the object the case has just created, so it is freed at the end of each round
        // even if an expectation fails.
        std::unique_ptr<TRemotable> value(c.make());
        const std::string response = Write(*value);
        EXPECT_EQ(ResultElement(response, value->GetClassInfo().class_name), c.expected);
        // The object returned by Read is a temporary that lives until the end of this statement,
        // long enough for Dump to turn it into text.
        EXPECT_EQ(soap::Dump(*Read(response, value->GetClassInfo())), soap::Dump(*value));
    }
}

// Destruction, recorded by subclasses that note their label as they go.
std::vector<std::string>* g_destroyed = nullptr;
// Stands in for a contract and records when it is destroyed. A derived destructor runs before that
// of its base, and the base destructor is the one that frees the children, so an object's label
// comes before the labels of everything below it. The expected lists in the tests rely on this
// order.
template <class C>
class Noted : public C {
public:
    // The label is the only argument, so C has to be default-constructible. Its elements are set
    // afterwards through the inherited setters.
    explicit Noted(std::string label) : FLabel(std::move(label)) {}
    // The owner deletes the object through a pointer to C, so this runs only because the
    // destructor is virtual; override makes the compiler insist on that. The list must be in place
    // at that moment, which means a Noted object may not outlive the DestructionTest that created
    // it.
    ~Noted() override { g_destroyed->push_back(FLabel); }

private:
    // Still intact when the destructor's body reads it, as members are destroyed after the body
    // has finished.
    std::string FLabel;
};
// Returns a plain C pointer, which is what the setters and their braced lists expect. The object
// belongs to whatever it is set on; nothing here frees it.
template <class C>
C* New(const char* label) {
    return new Noted<C>(label);
}

// Points the global list at a vector of the fixture for the length of one test. A new fixture is
// made for each test, so the list starts empty. The objects under test are locals of the test body
// and are gone before TearDown clears the pointer.
class DestructionTest : public ::testing::Test {
protected:
    void SetUp() override { g_destroyed = &destroyed; }
    void TearDown() override { g_destroyed = nullptr; }
    std::vector<std::string> destroyed;
};

// Checks that deletion goes all the way down a tree of one class and copes with a null item. The
// tractor is a plain Veiculo4 and leaves no label. Trailer 1 is recorded first, then its own
// trailers, then its model, and only when that subtree is finished does trailer 2 follow.
TEST_F(DestructionTest, TrailersOfTrailersGoWithTheirTractor) {
    auto* trailer = New<Veiculo4>("trailer 1");
    // The null in the middle must be skipped without ending the loop: trailer 1.2 comes after it
    // and is expected in the list.
    trailer->SetReboques({New<Veiculo4>("trailer 1.1"), nullptr, New<Veiculo4>("trailer 1.2")});
    trailer->SetModelo(New<Modelo2>("model of trailer 1"));
    auto tractor = std::make_unique<Veiculo4>();
    tractor->SetReboques({trailer, New<Veiculo4>("trailer 2")});
    // A TXSDecimal is not a Noted object, so freeing it adds nothing to the list.
    tractor->SetCapacidadeMaximaTanque(new TXSDecimal("600"));
    // Destroys the tree now instead of at the end of the test, because the list has to be complete
    // before it is compared.
    tractor.reset();
    EXPECT_EQ(destroyed,
              (std::vector<std::string>{"trailer 1", "trailer 1.1", "trailer 1.2", "model of trailer 1", "trailer 2"}));
}

// Sets 25 contracts and 5 array items, 30 labels in all, so each one missing or freed twice would
// show. The expected order has two parts, first the arrays and then the single objects, each
// sorted by element name; that is why Transbordo is listed before CentroCusto.
TEST_F(DestructionTest, AnOrderFreesItsArraysThenItsObjectsInElementOrder) {
    auto pedido = std::make_unique<Pedido7>();
    // Assigned out of element order, so the order seen is the destructor's.
    pedido->SetViagemLongoCurso(New<Viagem2>("ViagemLongoCurso"));
    // Viagem is assigned after ViagemLongoCurso but freed before it, since a name that is the
    // beginning of another sorts first.
    pedido->SetViagem(New<Viagem2>("Viagem"));
    pedido->SetValorFrete(New<FreteValor2>("ValorFrete"));
    // The two TransportadoraEmitente elements have different classes, Empresa3 here and Empresa4
    // below. Their names are close, so the labels must match the setters exactly for the order to
    // mean anything.
    pedido->SetTransportadoraEmitentePedido(New<Empresa3>("TransportadoraEmitentePedido"));
    pedido->SetTransportadoraEmitente(New<Empresa4>("TransportadoraEmitente"));
    pedido->SetTomador(New<Pessoa2>("Tomador"));
    pedido->SetTipoOperacao(New<TipoOperacao2>("TipoOperacao"));
    pedido->SetTipoContainerReserva(New<TipoContainer2>("TipoContainerReserva"));
    pedido->SetTipoCargaEmbarcador(New<TipoCargaEmbarcador2>("TipoCargaEmbarcador"));
    pedido->SetTerminalPortoOrigem(New<TerminalPorto2>("TerminalPortoOrigem"));
    pedido->SetTerminalPortoDestino(New<TerminalPorto2>("TerminalPortoDestino"));
    pedido->SetRemetente(New<Pessoa2>("Remetente"));
    pedido->SetRecebedor(New<Pessoa2>("Recebedor"));
    pedido->SetProvedorOS(New<Pessoa2>("ProvedorOS"));
    pedido->SetPropostaComercial(New<PropostaComercial2>("PropostaComercial"));
    pedido->SetPortoOrigem(New<Porto2>("PortoOrigem"));
    pedido->SetPortoDestino(New<Porto2>("PortoDestino"));
    pedido->SetOrigem(New<Endereco2>("Origem"));
    pedido->SetExpedidor(New<Pessoa2>("Expedidor"));
    pedido->SetEmpresaResponsavel(New<Empresa4>("EmpresaResponsavel"));
    pedido->SetEmbarcador(New<Pessoa2>("Embarcador"));
    pedido->SetDestino(New<Endereco2>("Destino"));
    pedido->SetDestinatario(New<Pessoa2>("Destinatario"));
    pedido->SetContainer(New<Container2>("Container"));
    pedido->SetCentroCusto(New<CentroCusto2>("CentroCusto"));
    // The arrays are assigned in reverse as well, Transbordo first and NotasFiscais last. Within
    // one array the items are freed from the front: Produtos[0] before Produtos[1].
    pedido->SetTransbordo({New<Transbordo2>("Transbordo[0]")});
    pedido->SetProdutosPedido({New<Produto3>("ProdutosPedido[0]")});
    pedido->SetProdutos({New<CargaPedidoProduto2>("Produtos[0]"), New<CargaPedidoProduto2>("Produtos[1]")});
    pedido->SetNotasFiscais({New<NotaFiscal4>("NotasFiscais[0]")});
    pedido->SetPesoBruto(new TXSDecimal("10"));
    pedido.reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"NotasFiscais[0]",
                                                   "Produtos[0]",
                                                   "Produtos[1]",
                                                   "ProdutosPedido[0]",
                                                   "Transbordo[0]",
                                                   "CentroCusto",
                                                   "Container",
                                                   "Destinatario",
                                                   "Destino",
                                                   "Embarcador",
                                                   "EmpresaResponsavel",
                                                   "Expedidor",
                                                   "Origem",
                                                   "PortoDestino",
                                                   "PortoOrigem",
                                                   "PropostaComercial",
                                                   "ProvedorOS",
                                                   "Recebedor",
                                                   "Remetente",
                                                   "TerminalPortoDestino",
                                                   "TerminalPortoOrigem",
                                                   "TipoCargaEmbarcador",
                                                   "TipoContainerReserva",
                                                   "TipoOperacao",
                                                   "Tomador",
                                                   "TransportadoraEmitente",
                                                   "TransportadoraEmitentePedido",
                                                   "ValorFrete",
                                                   "Viagem",
                                                   "ViagemLongoCurso"}));
}

// Six objects are handed over but five labels are expected: three array items and two contracts.
// The sixth is the date-time, which is not a Noted object. Comparing the whole list also rules out
// a second deletion, as that would repeat a label.
TEST_F(DestructionTest, ACancellationFreesItsSixObjectsOnce) {
    auto envio = std::make_unique<EnvioCancelamentoCarga2>();
    envio->SetJustificativaCancelamento(New<JustificativaCancelamento2>("JustificativaCancelamento"));
    envio->SetJustificativa(New<Justificativa2>("Justificativa"));
    // Owned through a pointer like the contracts, although it is a simple value.
    envio->SetDataCancelamento(new TXSDateTime("2024-01-02T03:04:05Z"));
    envio->SetCTes({New<EnvioCancelamentoCTe2>("CTes[0]"), New<EnvioCancelamentoCTe2>("CTes[1]")});
    envio->SetAverbacaoCTes({New<EnvioCancelamentoAverbacaoCTe2>("AverbacaoCTes[0]")});
    envio.reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"AverbacaoCTes[0]", "CTes[0]", "CTes[1]", "Justificativa",
                                                   "JustificativaCancelamento"}));
}

// Two cases in one test. The first follows a class that points to itself, three borders deep; the
// second checks that an array item is freed with everything below it before the next item is
// touched.
TEST_F(DestructionTest, ABorderChainAndTheCTesOfADocumentSubmission) {
    auto fronteira = std::make_unique<Fronteira2>();
    auto* outro = New<Fronteira2>("other side");
    // The chain ends here: the far side has no border set, so the deletion stops at a null
    // pointer.
    outro->SetFronteiraOutroLado(New<Fronteira2>("far side"));
    outro->SetLocalidade(New<Localidade2>("locality of the other side"));
    fronteira->SetFronteiraOutroLado(outro);
    fronteira.reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"other side", "far side", "locality of the other side"}));

    // Both halves write to the same vector, so the labels of the border chain have to go before
    // the second comparison.
    destroyed.clear();
    auto documentos = std::make_unique<CargaDocumentos2>();
    auto* first = New<CTe4>("CTe 1");
    // Expected between "CTe 1" and "CTe 2", since it belongs to the first item and not to the
    // submission.
    first->SetTipoOperacao(New<TipoOperacao2>("operation of CTe 1"));
    documentos->SetConhecimentos({first, New<CTe4>("CTe 2")});
    documentos->SetValorFrete(new TXSDecimal("99.9"));
    documentos.reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"CTe 1", "operation of CTe 1", "CTe 2"}));
}

// Dumps are printed in failure messages, as the expectations below do themselves, so the password
// must not appear in them. The object lives on the stack and needs no fixture, because nothing
// here is recorded or registered.
TEST(Dump, HidesTheCertificatePassword) {
    Empresa4 empresa;
    empresa.SetSenhaCertificado("segredo");
    empresa.SetCNPJ("12345678000190");
    const std::string dump = soap::Dump(empresa);
    // The line breaks at both ends pin down a complete line at top level, so the mask has to be
    // the whole value and not merely part of it.
    EXPECT_NE(dump.find("\n  SenhaCertificado = ***\n"), std::string::npos) << dump;
    // Searches the entire dump, in case the text turns up somewhere other than on its own line.
    EXPECT_EQ(dump.find("segredo"), std::string::npos);
    // An ordinary text on the same object is still shown in quotes, which proves that the mask is
    // tied to the one element and does not hide the others.
    EXPECT_NE(dump.find("\n  CNPJ = \"12345678000190\"\n"), std::string::npos) << dump;
}

}  // namespace
