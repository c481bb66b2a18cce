#include <memory>
#include <string>

#include "platform/soap/describe.h"
#include "platform/soap/envelope.h"
#include "services/outside/WSCTe.h"
#include "services/outside/WSMDFe.h"
#include "services/outside/WSNFe.h"
#include "services/outside/tests/registries.h"
#include "services/tms_cargo/WSCargas.h"

#include <gtest/gtest.h>

namespace {

struct Census {
    std::size_t classes = 0, arrays = 0, enumerations = 0, items = 0, operations = 0;
};

Census Count(void (*reg)(TInvokableClassRegistry&, TRemotableTypeRegistry&)) {
    TInvokableClassRegistry interfaces;
    TRemotableTypeRegistry types;
    reg(interfaces, types);
    Census c;
    c.classes = types.Classes().size();
    for (const auto& e : types.Infos()) ++(e.info->is_enumeration ? c.enumerations : c.arrays);
    c.items = types.ExternalPropNames().size();
    for (const soap::PortInfo* p : interfaces.Interfaces()) c.operations += interfaces.Find(*p)->methods.size();
    return c;
}

TEST(Outside, EachModuleRegistersExactlyItsShare) {
    struct Case {
        const char* module;
        void (*reg)(TInvokableClassRegistry&, TRemotableTypeRegistry&);
        Census expected;
    };
    const Case cases[] = {
        {"WSNFe", &RegisterWSNFe, {174, 30, 50, 32, 34}},
        {"WSMDFe", &RegisterWSMDFe, {94, 17, 32, 21, 11}},
        {"WSCTe", &RegisterWSCTe, {238, 49, 62, 53, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const Census got = Count(c.reg);
        EXPECT_EQ(got.classes, c.expected.classes);
        EXPECT_EQ(got.arrays, c.expected.arrays);
        EXPECT_EQ(got.enumerations, c.expected.enumerations);
        EXPECT_EQ(got.items, c.expected.items);
        EXPECT_EQ(got.operations, c.expected.operations);
    }
}

TEST(Outside, EveryResultIsRegisteredOptionalAndNillable) {
    for (auto reg : {&RegisterWSNFe, &RegisterWSMDFe, &RegisterWSCTe}) {
        TInvokableClassRegistry interfaces;
        TRemotableTypeRegistry types;
        reg(interfaces, types);
        const auto port = interfaces.Find(*interfaces.Interfaces().front());
        for (const auto& m : port->methods) {
            EXPECT_EQ(m.flags, IS_OPTN | IS_NLBL) << m.name;
            EXPECT_EQ(m.params.back().name, m.name + "Result");
            EXPECT_EQ(m.params.back().flags, IS_OPTN | IS_NLBL) << m.name;
        }
    }
}

// The four modules as a library registers them: a name found is the first module's registration.
using LibraryOrder = outside_test::LibraryRegistries;

TEST_F(LibraryOrder, ALookUpFindsTheFirstRegisteringModule) {
    EXPECT_EQ(types.FindClass("ValePedagio", TmsNs("Dominio.ObjetosDeValor.MDFe")),
              &WSNFe::ValePedagio2::StaticClassInfo());
    EXPECT_EQ(WSNFe::ValePedagio2::StaticClassInfo().own_elements.size(), 7u);
    EXPECT_EQ(types.FindClass("ValePedagio", TmsNs("Dominio.ObjetosDeValor.WebService.Carga")),
              &ValePedagio2::StaticClassInfo());
    EXPECT_EQ(types.FindInfo("StreamBody", kTmsMessageNs), &WSNFe::TypeInfo_StreamBody());
    EXPECT_EQ(types.FindInfo("TipoCompraValePedagio", TmsNs("Dominio.Enumeradores")),
              &WSNFe::TypeInfo_TipoCompraValePedagio());
    EXPECT_EQ(types.FindInfo("TipoDocumentoRetorno", TmsNs("Dominio.ObjetosDeValor.Embarcador.Enumeradores")),
              &WSCTe::TypeInfo_TipoDocumentoRetorno());
    EXPECT_EQ(types.FindClass("Veiculo", TmsNs("Dominio.ObjetosDeValor.Embarcador.Frota")),
              &Veiculo4::StaticClassInfo());
    EXPECT_EQ(types.FindClass("RetornoOfboolean", TmsNs("RUZ.WebService")), &RetornoOfboolean2::StaticClassInfo());
    // The CT-e module's own CTeComplementar beside the shared one of the Embarcador path.
    EXPECT_EQ(types.FindClass("CTeComplementar", TmsNs("Dominio.ObjetosDeValor.WebService.CTe")),
              &WSCTe::CTeComplementar3::StaticClassInfo());
    EXPECT_EQ(interfaces.Interfaces().size(), 4u);
}

TEST_F(LibraryOrder, StreamBodyIsDescribedAsAnArrayOfBytes) {
    const auto lines = soap::Describe(interfaces, types);
    int stream_bodies = 0;
    for (const std::string& l : lines) {
        stream_bodies += l == "array " + kTmsMessageNs + " StreamBody StreamBody bytes item=";
    }
    EXPECT_EQ(stream_bodies, 3);
}

}  // namespace
