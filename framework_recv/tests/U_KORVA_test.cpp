#include "framework_recv/U_KORVA.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

struct CnpjCase {
    const char* name;
    std::string text;
    std::string expected;
};

const CnpjCase kFormataCNPJCases[] = {
    {"digits only", "12345678000195", "12.345.678/0001-95"},
    {"already formatted", "12.345.678/0001-95", "12.345.678/0001-95"},
    {"CPF gets three zeros in front", "12345678909", "00.012.345/6789-09"},
    {"other characters dropped", " 12a345b678 0001-95 ", "12.345.678/0001-95"},
    {"leading zeros beyond 14 digits are fine", "0012345678000195", "12.345.678/0001-95"},
};

TEST(FormataCNPJ, RewritesTheArgument) {
    for (const auto& c : kFormataCNPJCases) {
        SCOPED_TRACE(c.name);
        std::string arg = c.text;
        EXPECT_EQ(FormataCNPJ(arg), c.expected);
        EXPECT_EQ(arg, c.expected);
    }
}

TEST(FormataCNPJ, BadTextRaisesAndKeepsTheArgument) {
    std::string none = "abc";
    try {
        FormataCNPJ(none);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'' is not a valid integer value");
    }
    EXPECT_EQ(none, "abc");
    std::string too_long = "123456789012345";
    EXPECT_THROW(FormataCNPJ(too_long), EConvertError);
    EXPECT_EQ(too_long, "123456789012345");
}

}  // namespace
