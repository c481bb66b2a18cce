/*
 * Checks how amounts of money are spelled out in Portuguese, first through a free function and
 * then through a component that keeps a value together with its words. A table pairs amounts with
 * their full text, and a second list holds amounts that must be refused with ERangeError. The
 * component test is one sequence, in which each step starts from the value the step before it
 * left.
 */
#include "platform/vcl/extenso.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/rtl/exceptions.h"

namespace {

struct WordsCase {
    const char* name;
    double valor;
    std::string expected;
};
const WordsCase kWordsCases[] = {
    {"one real is singular", 1, "um real"},
    {"accented unit", 3, "três reais"},
    {"cents alone", 0.5, "cinquenta centavos"},
    {"one cent is singular", 0.01, "um centavo"},
    {"thousands joined by a blank before a group above a hundred", 1234.56,
     "mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
    {"a whole hundred after thousands is joined by e", 1200, "mil e duzentos reais"},
    {"a group below a hundred after thousands is joined by e", 2050, "dois mil e cinquenta reais"},
    {"a whole number of millions takes de", 1000000, "um milhão de reais"},
    {"millions in the plural", 3000000, "três milhões de reais"},
    {"hundred alone is cem, above it cento", 100, "cem reais"},
    {"cento e um", 101, "cento e um reais"},
    {"teens", 16.17, "dezesseis reais e dezessete centavos"},
    {"millions and thousands and units", 1234567,
     "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete reais"},
    {"millions and a small last group", 2000005, "dois milhões e cinco reais"},
    {"thousands then hundreds of thousands", 100000, "cem mil reais"},
    {"rounds to the cent", 10.999, "onze reais"},
    {"a negative amount reads with menos", -2.5, "menos dois reais e cinquenta centavos"},
    {"trillions, the last scale", 2e12, "dois trilhões de reais"},
    {"cents are exact just below the limit", 9999999999999.99,
     "nove trilhões novecentos e noventa e nove bilhões novecentos e noventa e nove milhões "
     "novecentos e noventa e nove mil novecentos e noventa e nove reais e noventa e nove centavos"},
};

TEST(Extenso, Words) {
    // A failed row does not end the loop, and the trace puts the row's name in the message.
    for (const auto& c : kWordsCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vcl::ValorPorExtenso(c.valor), c.expected);
    }
}

TEST(Extenso, AmountsPastTheScaleAreRefused) {
    // NaN compares false with every number, so a bound written as a plain comparison could let it
    // through; both signs of 1e13 pin the limit itself.
    for (double v : {1e13, -1e13, 9.1e13, 1e15, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(v);
        EXPECT_THROW(vcl::ValorPorExtenso(v), ERangeError);
    }
}

TEST(Extenso, StartsAtZeroAndRecomputesOnlyOnADifferentValue) {
    TExtenso extenso(nullptr);
    EXPECT_EQ(extenso.Valor(), 0);
    EXPECT_EQ(extenso.Texto(), "");
    extenso.SetValor(0);
    EXPECT_EQ(extenso.Texto(), "") << "zero is the value it starts at: no words";
    extenso.SetValor(3);
    EXPECT_EQ(extenso.Texto(), "três reais");
    extenso.SetValor(3);
    EXPECT_EQ(extenso.Texto(), "três reais");
    // Coming back to zero from 3 is a change, and it empties the text instead of leaving the words
    // of the old value.
    extenso.SetValor(0);
    EXPECT_EQ(extenso.Texto(), "");
}

}  // namespace
