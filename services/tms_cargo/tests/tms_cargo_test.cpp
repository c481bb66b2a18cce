#include <map>
#include <memory>

#include "platform/soap/envelope.h"
#include "services/tms_cargo/ICargas.h"
#include "services/tms_cargo/WSCargas.h"

#include <gtest/gtest.h>

namespace {

const std::string kRuz = TmsNs("RUZ.WebService");

class TmsCargoTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterWSCargas(interfaces, types); }
    TInvokableClassRegistry interfaces;
    TRemotableTypeRegistry types;
};

TEST_F(TmsCargoTest, RegistersTheWholePortWithItsTotals) {
    std::size_t enumerations = 0, values = 0, arrays = 0;
    std::map<std::string, int> per_namespace;
    for (const auto& e : types.Infos()) {
        if (e.info->is_enumeration) {
            ++enumerations;
            values += static_cast<const soap::EnumInfo*>(e.info)->names.size();
            ++per_namespace[e.ns];
        } else {
            ++arrays;
        }
    }
    EXPECT_EQ(enumerations, 91u);
    EXPECT_EQ(values, 676u);
    EXPECT_EQ(per_namespace[TmsNs("Dominio.Enumeradores")], 20);
    EXPECT_EQ(per_namespace[TmsNs("Dominio.ObjetosDeValor.Embarcador.Enumeradores")], 70);
    EXPECT_EQ(per_namespace[TmsNs("Dominio.ObjetosDeValor.Enumerador")], 1);
    EXPECT_EQ(arrays, 89u);
    // 234 complex types, each as type class and element class; the wrappers and pages all in RUZ.WebService.
    const auto classes = types.Classes();
    EXPECT_EQ(classes.size(), 468u);
    std::map<unsigned, int> flags;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const std::string& x = classes[i].xml_name;
        if (x.rfind("RetornoOf", 0) == 0 || x.rfind("PaginacaoOf", 0) == 0) {
            EXPECT_EQ(classes[i].ns, kRuz) << x;
        }
        // Each element class comes after its type class, so a look-up by name finds the type class.
        if (classes[i].info->parent) {
            bool type_class_before = false;
            for (std::size_t j = 0; j < i; ++j) type_class_before |= classes[j].info == classes[i].info->parent;
            EXPECT_TRUE(type_class_before) << classes[i].xml_name;
        } else {
            for (const auto& e : classes[i].info->own_elements) ++flags[e.flags];
        }
    }
    EXPECT_EQ(flags[IS_OPTN | IS_NLBL], 1439);
    EXPECT_EQ(flags[IS_OPTN], 708);
    EXPECT_EQ(flags[IS_NLBL], 31);  // the Booking types' texts and nested contracts
    EXPECT_EQ(flags[0], 25);        // and their numbers and date-times
    EXPECT_EQ(flags.size(), 4u);
    // One item name per array element of the cargo types.
    EXPECT_EQ(types.ExternalPropNames().size(), 117u);

    // The port: 101 operations, every result a wrapper of RUZ.WebService.
    const auto& methods = ICargas::Info().methods;
    EXPECT_EQ(methods.size(), 101u);
    std::map<std::string, int> results;
    int without_parameters = 0;
    for (const auto& m : methods) {
        ASSERT_EQ(m.result.kind, soap::Kind::Contract) << m.name;
        std::string ns, name;
        ASSERT_TRUE(types.ClassToURI(m.result.cls(), ns, name)) << m.name;
        EXPECT_EQ(ns, kRuz);
        ++results[name];
        without_parameters += m.params.empty();
    }
    EXPECT_EQ(results["RetornoOfboolean"], 54);
    EXPECT_EQ(results["RetornoOfint"], 5);
    EXPECT_EQ(results["RetornoOfstring"], 5);
    EXPECT_EQ(without_parameters, 4);
    const auto entry = interfaces.Find(ICargas::Info());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->methods.size(), 101u);
}

TEST_F(TmsCargoTest, NamesResolveToTheTypeClass) {
    struct Case {
        const char* xml_name;
        const soap::ClassInfo& type_class;
        const soap::ClassInfo& element_class;
    };
    const Case cases[] = {
        {"RetornoOfboolean", RetornoOfboolean2::StaticClassInfo(), RetornoOfboolean::StaticClassInfo()},
        {"RetornoOfPaginacaoOfint51p1vPsU", RetornoOfPaginacaoOfint51p1vPsU2::StaticClassInfo(),
         RetornoOfPaginacaoOfint51p1vPsU::StaticClassInfo()},
        {"RetornoOfArrayOfCargaCancelamentog6I2ue_Sm", RetornoOfArrayOfCargaCancelamentog6I2ue_Sm2::StaticClassInfo(),
         RetornoOfArrayOfCargaCancelamentog6I2ue_Sm::StaticClassInfo()},
        {"PaginacaoOfProtocolosVQbIXuKl", PaginacaoOfProtocolosVQbIXuKl2::StaticClassInfo(),
         PaginacaoOfProtocolosVQbIXuKl::StaticClassInfo()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml_name);
        EXPECT_EQ(types.FindClass(c.xml_name, kRuz), &c.type_class);
        std::string ns, name;
        ASSERT_TRUE(types.ClassToURI(c.element_class, ns, name));
        EXPECT_EQ(name, c.xml_name);
    }
    std::string ns, name;
    ASSERT_TRUE(types.InfoToURI(TypeInfo_ArrayOfProtocolos(), ns, name));
    EXPECT_EQ(ns, TmsNs("Dominio.ObjetosDeValor.Embarcador.Documentos"));
    ASSERT_TRUE(types.InfoToURI(TypeInfo_UnidadeMedida2(), ns, name));
    EXPECT_EQ(name, "UnidadeMedida");
    EXPECT_EQ(ns, TmsNs("Dominio.Enumeradores"));
    EXPECT_EQ(types.ArrayItemName(PaginacaoOfint2::StaticClassInfo(), "Itens"), "int");
    EXPECT_EQ(types.ArrayItemName(RetornoOfArrayOfCargaVQbIXuKl2::StaticClassInfo(), "Objeto"), "Carga");
}

TEST_F(TmsCargoTest, ObjetoIsNillableOnlyWhenItCarriesAnObjectOrText) {
    auto objeto_flags = [](const soap::ClassInfo& info) {
        for (const auto& e : info.Elements()) {
            if (std::string(e.name) == "Objeto") return e.flags;
        }
        return 0u;
    };
    for (const auto& c : types.Classes()) {
        if (c.info->parent || c.xml_name.rfind("RetornoOf", 0) != 0) continue;
        SCOPED_TRACE(c.xml_name);
        const bool plain = c.xml_name == "RetornoOfint" || c.xml_name == "RetornoOfboolean" ||
                           c.xml_name == "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX";
        EXPECT_EQ(objeto_flags(*c.info), plain ? IS_OPTN : IS_OPTN | IS_NLBL);
        const auto& elements = c.info->Elements();
        ASSERT_EQ(elements.size(), 5u);
        EXPECT_STREQ(elements[0].name, "CodigoMensagem");
        EXPECT_STREQ(elements[4].name, "Status");
    }
}

TEST_F(TmsCargoTest, PlainObjetoHoldsItsDefaultUntilAssigned) {
    RetornoOfint2 i;
    RetornoOfboolean2 b;
    RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2 s;
    RetornoOfCargaVQbIXuKl2 c;
    EXPECT_EQ(i.Objeto(), 0);
    EXPECT_FALSE(b.Objeto());
    EXPECT_EQ(s.Objeto(), RetornoSolicitacaoCancelamento::Cancelada);
    EXPECT_EQ(c.Objeto(), nullptr);
    EXPECT_FALSE(i.Objeto_Specified() || b.Objeto_Specified() || s.Objeto_Specified() || c.Objeto_Specified());
}

// Counts destroyed items, to show a paged result frees its page and each item once.
int g_destroyed = 0;
class CountedProtocolos : public Protocolos4 {
public:
    ~CountedProtocolos() override { ++g_destroyed; }
};

TEST_F(TmsCargoTest, DestroyingAPagedResultFreesThePageAndEveryItemOnce) {
    g_destroyed = 0;
    auto result = std::make_unique<RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2>();
    auto* page = new PaginacaoOfProtocolosVQbIXuKl2;
    page->SetItens({new CountedProtocolos, nullptr, new CountedProtocolos});
    page->SetNumeroTotalDeRegistro(2);
    result->SetObjeto(page);
    result.reset();
    EXPECT_EQ(g_destroyed, 2);
}

// A port of one operation per case, to carry values through the writer and the reader.
const soap::PortInfo& EchoPort() {
    static const soap::PortInfo port{
        "IEcho",
        "",
        {{"Conta", soap::EnumType(&TypeInfo_TipoContaBanco), {{"conta", soap::EnumType(&TypeInfo_TipoContaBanco)}}},
         {"Embarcacao", soap::EnumType(&TypeInfo_TipoEmbarcacao), {{"e", soap::EnumType(&TypeInfo_TipoEmbarcacao)}}},
         {"Componente",
          soap::EnumType(&TypeInfo_ParametroRateioFormula),
          {{"c", soap::EnumType(&TypeInfo_TipoComponenteFrete)}}},
         {"Pagina", soap::ContractType<RetornoOfPaginacaoOfint51p1vPsU2>(), {}}}};
    return port;
}

class TmsWireTest : public TmsCargoTest {
protected:
    void SetUp() override {
        TmsCargoTest::SetUp();
        interfaces.RegisterInterface(EchoPort(), kTmsServiceNs, "utf-8");
        interfaces.RegisterInvokeOptions(EchoPort(), ioDocument);
        for (const char* m : {"Conta", "Embarcacao", "Componente", "Pagina"}) {
            interfaces.RegisterMethodInfo(EchoPort(), m, "", std::string("[ReturnName=\"") + m + "Result\"]",
                                          IS_OPTN | IS_NLBL);
        }
        entry = *interfaces.Find(EchoPort());
    }
    std::string Response(const std::string& method, const std::string& result_xml) {
        return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + method + "Response>" +
               result_xml + "</" + method + "Response></s:Body></s:Envelope>";
    }
    TInvokableClassRegistry::InterfaceEntry entry;
};

TEST_F(TmsWireTest, ValuesTravelAsTheirNamesInTheirOwnEnumeration) {
    const soap::MethodDecl& conta = *EchoPort().FindMethod("Conta");
    TipoContaBanco c = TipoContaBanco::Poupança;
    const void* args[] = {&c};
    const std::string request = soap::WriteRequest(entry, conta, args, types);
    EXPECT_NE(request.find(">Poupança<"), std::string::npos);
    TipoContaBanco back = TipoContaBanco::Nenhum;
    soap::ReadResponse(Response("Conta", "<ContaResult>Poupança</ContaResult>"), entry, conta, &back, types);
    EXPECT_EQ(back, TipoContaBanco::Poupança);

    const soap::MethodDecl& embarcacao = *EchoPort().FindMethod("Embarcacao");
    TipoEmbarcacao e = TipoEmbarcacao::Nenhum;
    soap::ReadResponse(Response("Embarcacao", "<EmbarcacaoResult>LançamentoDeLinhas</EmbarcacaoResult>"), entry,
                       embarcacao, &e, types);
    EXPECT_EQ(e, TipoEmbarcacao::LançamentoDeLinhas);

    // TODOS belongs to TipoComponenteFrete and todos to ParametroRateioFormula: each only in its own spelling.
    const soap::MethodDecl& componente = *EchoPort().FindMethod("Componente");
    ParametroRateioFormula p = ParametroRateioFormula::peso;
    soap::ReadResponse(Response("Componente", "<ComponenteResult>todos</ComponenteResult>"), entry, componente, &p,
                       types);
    EXPECT_EQ(p, ParametroRateioFormula::todos);
    for (const char* wrong : {"TODOS", "Todos"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(soap::ReadResponse(
                         Response("Componente", std::string("<ComponenteResult>") + wrong + "</ComponenteResult>"),
                         entry, componente, &p, types),
                     ESOAPDomConvertError);
    }
    EXPECT_EQ(TypeInfo_StatusMDFe().Find("Pendente"), 2);
    EXPECT_EQ(TypeInfo_StatusAverbacaoCTe().Find("Pendente"), 0);
    EXPECT_EQ(TypeInfo_SituacaoCarga().Find("Todas"), 15);
    EXPECT_EQ(TypeInfo_SituacaoFilial().names[0], "SemSitaucao");
}

TEST_F(TmsWireTest, PagedResultOfIntsReadsItemsOfTheArraysNamespace) {
    const soap::MethodDecl& pagina = *EchoPort().FindMethod("Pagina");
    const std::string reply = Response(
        "Pagina",
        "<PaginaResult xmlns:a=\"" + kRuz + "\" xmlns:b=\"" + kTmsArraysNs +
            "\"><a:Mensagem>ok</a:Mensagem><a:Objeto><a:Itens><b:int>4</b:int><b:int>9</b:int></a:Itens>"
            "<a:NumeroTotalDeRegistro>2</a:NumeroTotalDeRegistro></a:Objeto><a:Status>true</a:Status></PaginaResult>");
    RetornoOfPaginacaoOfint51p1vPsU2* raw = nullptr;
    soap::ReadResponse(reply, entry, pagina, &raw, types);
    std::unique_ptr<RetornoOfPaginacaoOfint51p1vPsU2> result(raw);
    ASSERT_NE(result->Objeto(), nullptr);
    EXPECT_EQ(result->Objeto()->Itens(), (ArrayOfint{4, 9}));
    EXPECT_EQ(result->Objeto()->NumeroTotalDeRegistro(), 2);
    EXPECT_TRUE(result->Status());
    EXPECT_FALSE(result->CodigoMensagem_Specified());
}

TEST(WSCargas, InitializationRegistersOnceInTheLibrarysRegistry) {
    WSCargas_Initialization();
    const auto classes = RemClassRegistry()->Classes().size();
    const auto infos = RemClassRegistry()->Infos().size();
    WSCargas_Initialization();
    EXPECT_EQ(RemClassRegistry()->Classes().size(), classes);
    EXPECT_EQ(RemClassRegistry()->Infos().size(), infos);
    EXPECT_EQ(classes, 468u);
    WSCargas_Finalization();
    WSCargas_Finalization();
}

TEST(WSCargas, EachRegistryHoldsItsOwnRegistrations) {
    TInvokableClassRegistry inv_a, inv_b;
    TRemotableTypeRegistry types_a, types_b;
    RegisterWSCargas(inv_a, types_a);
    EXPECT_EQ(types_a.Classes().size(), 468u);
    EXPECT_EQ(inv_a.Interfaces().size(), 1u);
    EXPECT_TRUE(inv_b.Interfaces().empty());
    EXPECT_TRUE(types_b.Classes().empty());
    RegisterWSCargas(inv_b, types_b);
    EXPECT_EQ(types_b.Infos().size(), types_a.Infos().size());
}

}  // namespace
