// The bar code's check digit as the product registry asks the database for it.
#include "host/packages/korva_packages.h"
#include "host/schema/schema_loader.h"

#include <gtest/gtest.h>

namespace {

using dbengine::Value;

std::string Digito(dbengine::Session& s, const Value& tipo, const Value& codigo) {
    return s
        .QueryValue("SELECT /*PRG# 1737*/ KORVA.GERA_DIGITO_BARCODE(:P_TIPO, :P_BARCODE) DIGITO FROM DUAL",
                    {{"P_TIPO", tipo}, {"P_BARCODE", codigo}})
        .ToString();
}

struct DigitCase {
    const char* name;
    int tipo;
    std::string codigo, digito;
};
const DigitCase kDigits[] = {
    {"GTIN-13 of the demo contract", 13, "789100000001", "4"},
    {"GTIN-13 of a retail code", 13, "400638133393", "1"},
    {"GTIN-13 sum a multiple of ten", 13, "000000000000", "0"},
    {"GTIN-8", 8, "9638507", "4"},
    {"GTIN-12 (UPC-A)", 12, "03600029145", "2"},
    {"GTIN-14", 14, "1789100000001", "1"},
};

TEST(GeraDigitoBarcode, Gs1CheckDigitPerType) {
    auto db = host::NewProjectDatabase();
    auto s = db->ConnectOwner();
    for (const auto& c : kDigits) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Digito(*s, Value::Integer(c.tipo), Value::Text(c.codigo)), c.digito);
    }
    EXPECT_EQ(Digito(*s, Value::Integer(13), Value()), "") << "no code, no digit";
}

TEST(GeraDigitoBarcode, RefusesACodeThatDoesNotFitItsType) {
    auto db = host::NewProjectDatabase();
    auto s = db->ConnectOwner();
    const struct {
        const char* name;
        int tipo;
        const char* codigo;
        const char* mensagem;
    } cases[] = {
        {"one digit short", 13, "78910000000", "Código de barras inválido para o tipo 13: 78910000000"},
        {"a letter", 8, "96385A7", "Código de barras inválido para o tipo 8: 96385A7"},
        {"unknown type", 10, "123456789", "Tipo de código de barras inválido: 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Digito(*s, Value::Integer(c.tipo), Value::Text(c.codigo));
            ADD_FAILURE() << "accepted";
        } catch (const dbengine::Error& e) {
            EXPECT_EQ(e.Code(), 20001);
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
}

}  // namespace
