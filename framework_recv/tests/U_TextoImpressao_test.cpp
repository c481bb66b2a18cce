#include "framework_recv/U_TextoImpressao.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(RepeteTexto, Counts) {
    EXPECT_EQ(RepeteTexto("ab", 3), "ababab");
    EXPECT_EQ(RepeteTexto("ab", 0), "");
    EXPECT_EQ(RepeteTexto("ab", -2), "");
}

TEST(NomeMes, Table) {
    EXPECT_EQ(NomeMes(1), "Janeiro");
    EXPECT_EQ(NomeMes(3), "Março");
    EXPECT_EQ(NomeMes(12), "Dezembro");
    EXPECT_EQ(NomeMes(0), "");
    EXPECT_EQ(NomeMes(13), "");
}

struct ZerosCase {
    const char* name;
    std::string text;
    int width;
    std::string expected;
};

const ZerosCase kCompletaZerosCases[] = {
    {"fills to the width", "123", 6, "000123"},
    {"longer text is trimmed, not cut", " 1234567 ", 6, "1234567"},
    {"own blanks count before removal", " 12", 5, "0012"},
    {"empty text", "", 3, "000"},
};

TEST(CompletaZeros, Cases) {
    for (const auto& c : kCompletaZerosCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompletaZeros(c.text, c.width), c.expected);
    }
}

TEST(DecompoeDataHora, AllParts) {
    const TDataHoraDecomposta d = DecompoeDataHora(EncodeDateTime(2024, 2, 29, 23, 58, 59, 7));
    EXPECT_EQ(d.Ano, 2024);
    EXPECT_EQ(d.Mes, 2);
    EXPECT_EQ(d.Dia, 29);
    EXPECT_EQ(d.Hora, 23);
    EXPECT_EQ(d.Minuto, 58);
    EXPECT_EQ(d.Segundo, 59);
    EXPECT_EQ(d.Milissegundo, 7);
    const TDataHoraDecomposta e = DecompoeDataHora(TDateTime(0));
    EXPECT_EQ(e.Ano, 1899);
    EXPECT_EQ(e.Mes, 12);
    EXPECT_EQ(e.Dia, 30);
}

struct Modulo11Case {
    const char* name;
    std::string digits;
    int max_weight;
    bool raw;
    std::string expected;
};

const Modulo11Case kModulo11Cases[] = {
    {"zero raw", "0", 9, true, "0"},
    {"zero check digit", "0", 9, false, "0"},
    // 4*2 + 3*3 + 2*4 + 1*5 = 30; 30 mod 11 = 8; 11 - 8 = 3
    {"weights from the right", "1234", 9, false, "3"},
    {"raw remainder", "1234", 9, true, "8"},
    // weights 2,3,2,3: 4*2 + 3*3 + 2*2 + 1*3 = 24; 24 mod 11 = 2
    {"weight falls back after the highest", "1234", 3, true, "2"},
    // 10*... remainder 10 raw: 5*2 = 10
    {"raw remainder can be ten", "5", 9, true, "10"},
    {"remainder 1 gives zero", "6", 9, false, "0"},  // 12 mod 11 = 1
    {"NF-e key", "3524030123456700019855001000000123100000001", 9, false, "4"},
};

TEST(Modulo11, Cases) {
    for (const auto& c : kModulo11Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Modulo11(c.digits, c.max_weight, c.raw), c.expected);
    }
}

TEST(Modulo11, NonDigitRaisesConversionError) {
    try {
        Modulo11("12a4", 9, false);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'a' is not a valid integer value");
    }
    EXPECT_THROW(Modulo11("1 2", 9, false), EConvertError);
}

struct JustifyCase {
    const char* name;
    std::string text;
    int width;
    std::string expected;
};

const JustifyCase kJustificaTextoCases[] = {
    {"first pass widens each gap, the rest go before the last word", "a b c", 9, "a  b    c"},
    {"one blank per gap from the left", "a b c d", 9, "a  b  c d"},
    {"longer text is cut", "abcdef", 4, "abcd"},
    {"exact width unchanged", "ab cd", 5, "ab cd"},
    {"no blank returned as is", "abc", 8, "abc"},
    {"counts characters", "ação é", 8, "ação   é"},
    {"leading blank is a gap", " ab", 5, "   ab"},
};

TEST(JustificaTexto, Cases) {
    for (const auto& c : kJustificaTextoCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JustificaTexto(c.text, c.width), c.expected);
    }
}

}  // namespace
