#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

struct FloatTextCase {
    const char* name;
    double value;
    std::string expected;
};

const FloatTextCase kFloatToStrCases[] = {
    {"binary noise hidden by 15 digits", 35 * 0.01, "0,35"},
    {"whole number has no separator", 1234.0, "1234"},
    {"negative fraction", -2.5, "-2,5"},
    {"zero", 0.0, "0"},
    {"smallest fixed value", 0.00001, "0,00001"},
    {"below that goes to exponent", 0.0000015, "1,5E-6"},
    {"fifteen integer digits stay fixed", 123456789012345.0, "123456789012345"},
    {"sixteen go to exponent", 1e20, "1E20"},
    {"sum of tenths", 0.1 + 0.2, "0,3"},
};

TEST(FloatToStr, Cases) {
    for (const auto& c : kFloatToStrCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FloatToStr(c.value), c.expected);
    }
}

struct MaskCase {
    const char* name;
    const char* mask;
    double value;
    std::string expected;
};

const MaskCase kFormatFloatCases[] = {
    {"grouping and two decimals", "#,##0.00", 1234567.891, "1.234.567,89"},
    {"rounds half away from zero", "0.00", 2.675, "2,68"},
    {"exact tie rounds up", "0.00", 0.125, "0,13"},
    {"negative gets a minus", "#,##0.00", -1234.5, "-1.234,50"},
    {"optional decimals dropped", "0.##", 5.0, "5"},
    {"optional decimals kept when present", "0.##", 5.1, "5,1"},
    {"hash-only integer part hides zero", "#.##", 0.5, ",5"},
    {"zero padding", "000000", 123.0, "000123"},
    {"integer mask rounds", "0", 2.5, "3"},
    {"digits beyond the places all shown", "0", 123456.0, "123456"},
    {"quoted literal", "0.00' kg'", 12.5, "12,50 kg"},
    {"double-quoted literal", "\"R$ \"#,##0.00", 1000.0, "R$ 1.000,00"},
    {"negative section without minus", "0.00;(0.00)", -3.0, "(3,00)"},
    {"zero section", "0.00;-0.00;zero", 0.0, "zero"},
    {"rounds to zero uses zero section", "0.00;-0.00;zero", 0.001, "zero"},
    {"negative rounding to zero has no sign", "0.00", -0.001, "0,00"},
    {"empty negative section uses the first", "0.0;;z", -1.25, "-1,3"},
    {"literal between digits", "00-00", 1234.0, "12-34"},
    {"exponent", "0.00E+00", 12345.0, "1,23E+04"},
    {"negative exponent without plus", "0.0E-0", 0.00125, "1,3E-3"},
    {"large value keeps its digits", "#,##0", 1e15, "1.000.000.000.000.000"},
    {"display format with leading comma", ",0.000", 1234.5, "1.234,500"},
    {"zeros after a hash still fill", "00#.###", 5.25, "005,25"},
    {"percent sign is a literal", "0%", 50.0, "50%"},
    {"empty first section is the general format", ";; ", 0.02, "0,02"},
    {"empty first section keeps 15 digits", ";; ", 1.0 / 3.0, "0,333333333333333"},
    {"empty first section shows a whole number bare", ";; ", 2.0, "2"},
    {"empty first section with zero takes the zero section", ";; ", 0.0, " "},
    {"empty sections give a negative its minus", ";; ", -0.5, "-0,5"},
};

TEST(FormatFloat, Cases) {
    for (const auto& c : kFormatFloatCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.expected);
    }
}

TEST(FormatFloat, UsesGivenSettings) {
    const TFormatSettings inv = TFormatSettings::Invariant();
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, inv), "1,234.50");
    EXPECT_EQ(FloatToStr(0.5, inv), "0.5");
}

TEST(FloatToStrF, Formats) {
    EXPECT_EQ(FloatToStrF(2.675, ffFixed, 15, 2), "2,68");
    EXPECT_EQ(FloatToStrF(1234.5, ffFixed, 15, 0), "1235");
    EXPECT_EQ(FloatToStrF(1234567.5, ffNumber, 15, 2), "1.234.567,50");
    EXPECT_EQ(FloatToStrF(-10.0, ffNumber, 15, 2), "-10,00");
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2), "R$ 1.234,50");
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), "-R$ 1.234,50");
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), "1,235E+03");
    EXPECT_EQ(FloatToStrF(1.0 / 3.0, ffGeneral, 4, 0), "0,3333");
    EXPECT_EQ(CurrToStr(10.12345), "10,1235");
}

TEST(Rounding, LanguageAndMathRoutines) {
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_DOUBLE_EQ(Frac(2.75), 0.75);
    EXPECT_DOUBLE_EQ(SimpleRoundTo(1.005, -2), 1.01);
    EXPECT_DOUBLE_EQ(SimpleRoundTo(-1.005, -2), -1.01);
    EXPECT_DOUBLE_EQ(RoundTo(1.125, -2), 1.12);
    EXPECT_DOUBLE_EQ(RoundTo(1235.0, 1), 1240.0);
}

TEST(IntToText, Cases) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(9223372036854775807LL), "9223372036854775807");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0xABCDE, 2), "ABCDE");
}

struct IntParseCase {
    const char* name;
    const char* text;
    bool ok;
    std::int64_t value;
};

const IntParseCase kIntCases[] = {
    {"plain", "123", true, 123},
    {"leading blanks", "   7", true, 7},
    {"signs", "-15", true, -15},
    {"plus sign", "+15", true, 15},
    {"dollar hex", "$FF", true, 255},
    {"0x hex", "0x10", true, 16},
    {"trailing blank rejected", "12 ", false, 0},
    {"empty", "", false, 0},
    {"letters", "abc", false, 0},
    {"decimal", "1,5", false, 0},
    {"sign alone", "-", false, 0},
    {"overflow of int", "2147483648", false, 0},
    {"lowest int", "-2147483648", true, -2147483648LL},
    {"eight hex digits are the 32 bits", "$FFFFFFFF", true, -1},
    {"top bit of eight hex digits", "$80000000", true, -2147483648LL},
    {"nine hex digits overflow", "$100000000", false, 0},
};

TEST(StrToInt, AcceptanceRules) {
    for (const auto& c : kIntCases) {
        SCOPED_TRACE(c.name);
        int v = -99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
        EXPECT_EQ(StrToIntDef(c.text, -1), c.ok ? static_cast<int>(c.value) : -1);
    }
    std::int64_t big;
    EXPECT_TRUE(TryStrToInt64("2147483648", big));
    EXPECT_EQ(big, 2147483648LL);
    EXPECT_TRUE(TryStrToInt64("$FFFFFFFF", big));
    EXPECT_EQ(big, 4294967295LL);
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
}

TEST(StrToInt, ErrorMessage) {
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
    }
}

struct FloatParseCase {
    const char* name;
    const char* text;
    bool ok;
    double value;
};

const FloatParseCase kFloatCases[] = {
    {"decimal comma", "12,5", true, 12.5},
    {"blanks both sides", "  12,5  ", true, 12.5},
    {"negative", "-0,25", true, -0.25},
    {"no integer part", ",5", true, 0.5},
    {"exponent", "1,5E3", true, 1500.0},
    {"negative exponent", "25e-1", true, 2.5},
    {"point is not the separator", "12.5", false, 0},
    {"thousands separator rejected", "1.234,5", false, 0},
    {"empty", "", false, 0},
    {"blanks only", "   ", false, 0},
    {"text", "x", false, 0},
    {"exponent without digits", "1E", false, 0},
    {"two separators", "1,2,3", false, 0},
};

TEST(StrToFloat, AcceptanceRules) {
    for (const auto& c : kFloatCases) {
        SCOPED_TRACE(c.name);
        double v = -99;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
    EXPECT_DOUBLE_EQ(StrToFloat("12.5", TFormatSettings::Invariant()), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7.0), 7.0);
    try {
        StrToFloat("x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'x' is not a valid floating point value");
    }
    EXPECT_DOUBLE_EQ(StrToCurr("1,23456"), 1.2346);
}

struct DateParseCase {
    const char* name;
    const char* text;
    bool ok;
    int y, m, d;
};

// The clock is fixed in 2026, so the two-digit window runs 1976 to 2075.
const DateParseCase kDateCases[] = {
    {"full date", "25/12/2024", true, 2024, 12, 25},
    {"single digits", "1/2/2024", true, 2024, 2, 1},
    {"two-digit year in this century", "1/2/30", true, 2030, 2, 1},
    {"two-digit year in the last century", "1/2/80", true, 1980, 2, 1},
    {"window edge", "1/1/76", true, 1976, 1, 1},
    {"day and month only is this year", "15/3", true, 2026, 3, 15},
    {"blanks around", " 15/03/2024 ", true, 2024, 3, 15},
    {"day out of month", "31/02/2024", false, 0, 0, 0},
    {"month 13", "01/13/2024", false, 0, 0, 0},
    {"dash is not the separator", "01-02-2024", false, 0, 0, 0},
    {"text", "x", false, 0, 0, 0},
    {"time after the date", "01/02/2024 10:00", false, 0, 0, 0},
    {"empty", "", false, 0, 0, 0},
};

TEST(StrToDate, AcceptanceRules) {
    rtl::ScopedClock clock(EncodeDateTime(2026, 6, 15, 10, 0, 0, 0));
    for (const auto& c : kDateCases) {
        SCOPED_TRACE(c.name);
        TDateTime v;
        EXPECT_EQ(TryStrToDate(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v.Val, EncodeDate(c.y, c.m, c.d).Val);
        }
    }
    try {
        StrToDate("x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'x' is not a valid date");
    }
}

TEST(StrToDate, FollowsShortDateFormatOrder) {
    TFormatSettings us = TFormatSettings::Invariant();
    EXPECT_EQ(StrToDate("02/01/2024", us).Val, EncodeDate(2024, 2, 1).Val);
    us.ShortDateFormat = "yyyy-mm-dd";
    us.DateSeparator = '-';
    EXPECT_EQ(StrToDate("2024-02-01", us).Val, EncodeDate(2024, 2, 1).Val);
}

TEST(StrToDateTime, DateTimeAndTime) {
    EXPECT_EQ(StrToDateTime("15/03/2024 14:30:15").Val, EncodeDateTime(2024, 3, 15, 14, 30, 15, 0).Val);
    EXPECT_EQ(StrToDateTime("15/03/2024").Val, EncodeDate(2024, 3, 15).Val);
    EXPECT_EQ(StrToTime("14:30").Val, EncodeTime(14, 30, 0, 0).Val);
    EXPECT_EQ(StrToTime("2:05 PM").Val, EncodeTime(14, 5, 0, 0).Val);
    EXPECT_EQ(StrToTime("12:00 AM").Val, 0.0);
    TDateTime t;
    EXPECT_FALSE(TryStrToTime("25:00", t));
    EXPECT_FALSE(TryStrToTime("10", t));
    EXPECT_FALSE(TryStrToDateTime("15/03/2024 x", t));
    EXPECT_THROW(StrToDateTime("15/03/2024 x"), EConvertError);
    try {
        StrToTime("x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'x' is not a valid time");
    }
}

TEST(FormatDateTime, Cases) {
    const TDateTime dt = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    const struct {
        const char* format;
        std::string expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"hh:nn:ss", "14:07:09"},
        {"hh:mm", "14:07"},  // m after h is minutes
        {"h:nn am/pm", "2:07 pm"},
        {"zzz", "045"},
        {"dddd, d 'de' mmmm", "terça-feira, 5 de março"},
        {"ddd mmm", "ter mar"},
        {"ddddd", "05/03/2024"},
        {"c", "05/03/2024 14:07:09"},
        {"yyyymmdd\"T\"hhnnss", "20240305T140709"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.format, dt), c.expected);
    }
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(DateToStr(dt), "05/03/2024");
    EXPECT_EQ(TimeToStr(dt), "14:07:09");
}

TEST(Format, Conversions) {
    const struct {
        const char* name;
        std::string actual, expected;
    } cases[] = {
        {"string and integer", Format("%s tem %d itens", "Caixa", 3), "Caixa tem 3 itens"},
        {"fixed with precision", Format("%.2f", 1234.567), "1234,57"},
        {"fixed default two decimals", Format("%f", 2.0), "2,00"},
        {"number with grouping", Format("%n", 1234567.891), "1.234.567,89"},
        {"width right aligned", Format("[%5d]", 42), "[   42]"},
        {"width left aligned", Format("[%-5s]", "ab"), "[ab   ]"},
        {"width counts characters", Format("[%5s]", "ção"), "[  ção]"},
        {"precision on integers pads zeros", Format("%.4d", -7), "-0007"},
        {"hex", Format("%x", 255), "FF"},
        {"percent", Format("100%%"), "100%"},
        {"indexed argument", Format("%1:s %0:s", "a", "b"), "b a"},
        {"star width", Format("[%*d]", 4, 1), "[   1]"},
        {"string precision cuts", Format("%.2s", "ação"), "aç"},
        {"variant list", Format("%s=%d", {Variant("n"), Variant(5)}), "n=5"},
        {"null as string is empty", Format("[%s]", {Null()}), "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Format, BadArgumentsRaise) {
    try {
        Format("%d", 1.5);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Format '%d' invalid or incompatible with argument");
    }
    EXPECT_THROW(Format("%d %d", 1), EConvertError);
    EXPECT_THROW(Format("%f", "x"), EConvertError);
    EXPECT_THROW(Format("%q", 1), EConvertError);
    EXPECT_THROW(Format("%", 1), EConvertError);
}

TEST(BoolText, Cases) {
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false, true), "False");
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_FALSE(StrToBool("0"));
    EXPECT_THROW(StrToBool("talvez"), EConvertError);
}

}  // namespace
