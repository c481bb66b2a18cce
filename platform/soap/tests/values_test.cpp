#include "platform/soap/registry.h"
#include "platform/soap/remotable.h"

#include <gtest/gtest.h>

namespace {

struct DecimalCase {
    const char* name;
    const char* text;
    const char* canonical;  // null: the text is rejected
};
const DecimalCase kDecimalCases[] = {
    {"keeps every digit", "12345678901234567890.123456789", "12345678901234567890.123456789"},
    {"drops leading and trailing zeros", "+007.500", "7.5"},
    {"a fraction alone", ".25", "0.25"},
    {"negative zero is zero", "-0.000", "0"},
    {"surrounding blanks are ignored", " 3 ", "3"},
    {"a comma is not a decimal point", "1,5", nullptr},
    {"an exponent is not a decimal", "1e5", nullptr},
    {"empty text", "", nullptr},
    {"a sign alone", "-", nullptr},
};

TEST(TXSDecimal, Cases) {
    for (const auto& c : kDecimalCases) {
        SCOPED_TRACE(c.name);
        if (c.canonical) {
            EXPECT_EQ(TXSDecimal(c.text).NativeToXS(), c.canonical);
        } else {
            EXPECT_THROW(TXSDecimal{c.text}, ESOAPDomConvertError);
        }
    }
}

struct DateTimeCase {
    const char* name;
    const char* text;
    const char* canonical;
};
const DateTimeCase kDateTimeCases[] = {
    {"local time without zone", "2024-02-29T23:59:58", "2024-02-29T23:59:58"},
    {"fraction digits kept as given", "2024-01-05T10:00:00.1234567-03:00", "2024-01-05T10:00:00.1234567-03:00"},
    {"zero offset written as Z", "2024-01-05T10:00:00+00:00", "2024-01-05T10:00:00Z"},
    {"positive offset", "2024-01-05T10:00:00+05:30", "2024-01-05T10:00:00+05:30"},
    {"no leap day in 2023", "2023-02-29T00:00:00", nullptr},
    {"month 13", "2024-13-01T00:00:00", nullptr},
    {"date without time", "2024-01-05", nullptr},
    {"trailing garbage", "2024-01-05T10:00:00Zx", nullptr},
    {"offset beyond 14 hours", "2024-01-05T10:00:00+15:00", nullptr},
};

TEST(TXSDateTime, Cases) {
    for (const auto& c : kDateTimeCases) {
        SCOPED_TRACE(c.name);
        if (c.canonical) {
            EXPECT_EQ(TXSDateTime(c.text).NativeToXS(), c.canonical);
        } else {
            EXPECT_THROW(TXSDateTime{c.text}, ESOAPDomConvertError);
        }
    }
}

TEST(TXSDateTime, FailedConversionKeepsTheValue) {
    TXSDateTime d("2024-01-05T10:00:00Z");
    EXPECT_THROW(d.XSToNative("2024-99-05T10:00:00"), ESOAPDomConvertError);
    EXPECT_EQ(d.NativeToXS(), "2024-01-05T10:00:00Z");
}

TEST(OptionValue, ReadsBracketedOptions) {
    EXPECT_EQ(soap::OptionValue("[ReturnName=\"FecharCargaResult\"]", "ReturnName"), "FecharCargaResult");
    EXPECT_EQ(soap::OptionValue("[Namespace=\"urn:a\", ArrayItemName=\"int\"]", "ArrayItemName"), "int");
    EXPECT_EQ(soap::OptionValue("[Namespace=\"urn:a\", ArrayItemName=\"int\"]", "Namespace"), "urn:a");
    EXPECT_FALSE(soap::OptionValue("[XArrayItemName=\"int\"]", "ArrayItemName").has_value());
    EXPECT_FALSE(soap::OptionValue("", "Namespace").has_value());
}

}  // namespace
