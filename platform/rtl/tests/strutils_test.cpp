#include "platform/rtl/strutils.h"

#include <gtest/gtest.h>

namespace {

struct CopyCase {
    const char* name;
    std::string text;
    int index, count;
    std::string expected;
};
const CopyCase kCopyCases[] = {
    {"counts characters, not bytes", "ação", 2, 2, "çã"}, {"index past the end gives empty", "abc", 9, 1, ""},
    {"index below one starts at one", "abc", 0, 2, "ab"}, {"count past the end stops at the end", "pão", 2, 10, "ão"},
    {"zero count gives empty", "abc", 1, 0, ""},
};

TEST(Copy, Cases) {
    for (const auto& c : kCopyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Copy(c.text, c.index, c.count), c.expected);
    }
}

TEST(Length, CountsCharacters) {
    EXPECT_EQ(Length(""), 0);
    EXPECT_EQ(Length("ação"), 4);
    EXPECT_EQ(Length("€1"), 2);
    EXPECT_EQ(Length("\xE9x"), 2);  // a stray single byte counts as one character
}

TEST(Pos, CharacterPositions) {
    EXPECT_EQ(Pos("ç", "ação"), 2);
    EXPECT_EQ(Pos("o", "ação"), 4);
    EXPECT_EQ(Pos("x", "ação"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(PosEx("a", "banana", 3), 4);
    EXPECT_EQ(PosEx("a", "banana", 7), 0);
}

TEST(DeleteInsert, CharacterIndexes) {
    std::string s = "ação";
    Delete(s, 2, 2);
    EXPECT_EQ(s, "ao");
    Insert("çã", s, 2);
    EXPECT_EQ(s, "ação");
    Insert("!", s, 99);
    EXPECT_EQ(s, "ação!");
}

TEST(Trim, RemovesSpacesAndControls) {
    EXPECT_EQ(Trim("  \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  ab "), "ab ");
    EXPECT_EQ(TrimRight("  ab "), "  ab");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Case, AsciiAndAccented) {
    EXPECT_EQ(UpperCase("ação"), "AçãO");
    EXPECT_EQ(AnsiUpperCase("ação é ÿ"), "AÇÃO É Ÿ");
    EXPECT_EQ(AnsiLowerCase("AÇÃO É ŠŽ"), "ação é šž");
    EXPECT_EQ(AnsiUpperCase("÷"), "÷");
    EXPECT_TRUE(SameText("Data_Base", "DATA_BASE"));
    EXPECT_FALSE(SameText("Data_Base", "DATA_BAS"));
    EXPECT_TRUE(AnsiSameText("ção", "ÇÃO"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
}

TEST(Repeat, CharactersAndStrings) {
    EXPECT_EQ(StringOfChar("-", 3), "---");
    EXPECT_EQ(StringOfChar("é", 2), "éé");
    EXPECT_EQ(StringOfChar("x", 0), "");
    EXPECT_EQ(DupeString("ab", 3), "ababab");
}

TEST(StringReplace, Flags) {
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", 0), "a+b-c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
    EXPECT_EQ(StringReplace("Ab ab", "AB", "x", rfReplaceAll | rfIgnoreCase), "x x");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

TEST(Win1252, RoundTripAndUnmappable) {
    const std::string text = "Ação € “aspas” ÿ";
    const std::string single = Utf8ToWin1252(text);
    EXPECT_EQ(single.size(), static_cast<size_t>(Length(text)));
    EXPECT_EQ(static_cast<unsigned char>(single[1]), 0xE7);  // ç
    EXPECT_EQ(static_cast<unsigned char>(single[5]), 0x80);  // €
    EXPECT_EQ(Win1252ToUtf8(single), text);
    EXPECT_EQ(Utf8ToWin1252("日"), "?");
}

}  // namespace
