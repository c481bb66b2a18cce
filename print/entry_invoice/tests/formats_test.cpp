#include <string>

#include "framework/U_TextoImpressao.h"
#include "platform/rtl/sysutils.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char* name;
    const char* mask;
    double value;
    std::string expected;
};
const MaskCase kMaskCases[] = {
    {"quantity keeps three integer digits", kMascaraQuantidade, 12, "012"},
    {"quantity prints only decimals that are not zero", kMascaraQuantidade, 12.5, "012,5"},
    {"money has two decimals", kMascaraValor, 12.5, "12,50"},
    {"money groups thousands", kMascaraValor, 1234567.891, "1.234.567,89"},
    {"rate has one decimal", kMascaraAliquota, 12.5, "12,5"},
    {"rate of a whole number", kMascaraAliquota, 12, "12,0"},
    {"invoice number in six digits", kMascaraNota, 123, "000123"},
};

TEST(InvoiceFormats, Masks) {
    for (const auto& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.expected);
    }
    EXPECT_EQ(AlinhaDireita(FormatFloat(kMascaraValor, 1234.56), 10), "  1.234,56");
}

struct TextCase {
    const char* name;
    std::string got, expected;
};

TEST(InvoiceFormats, DocumentMask) {
    const TextCase cases[] = {
        {"empty prints the CPF mask's marks alone", MascaraDocumento(""), "..-"},
        {"11 digits are a CPF", MascaraDocumento("12345678901"), "123.456.789-01"},
        {"12 digits take the CNPJ mask", MascaraDocumento("123456789012"), "12.345.678/9012-"},
        {"14 digits are a CNPJ", MascaraDocumento("12345678000195"), "12.345.678/0001-95"},
        {"a punctuated CNPJ prints like its digits", MascaraDocumento("12.345.678/0001-95"), "12.345.678/0001-95"},
        {"a punctuated CPF prints like its digits", MascaraDocumento("123.456.789-01"), "123.456.789-01"},
        {"short numbers leave empty pieces", MascaraDocumento("1234"), "123.4.-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(InvoiceFormats, PaddingAndCutting) {
    const TextCase cases[] = {
        {"pads in front to the width", CompletaEspacos("12345", 8), "   12345"},
        {"a longer text comes back unchanged", CompletaEspacos("123456789", 8), "123456789"},
        {"blanks of the text are kept", CompletaEspacos(" a ", 5), "   a "},
        {"counts characters, not bytes", CompletaEspacos("ção", 5), "  ção"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    EXPECT_EQ(CortaTexto("abcdefg", 3, 3), (std::vector<std::string>{"abc", "def", "g"}));
    EXPECT_EQ(CortaTexto("abcdefghijk", 3, 3), (std::vector<std::string>{"abc", "def", "ghi"})) << "the rest is lost";
    EXPECT_EQ(CortaTexto("ação", 2, 3), (std::vector<std::string>{"aç", "ão", ""}));
}

}  // namespace
