/*
 * Pins down the text routines used for printing: right alignment, removal of blanks, repetition
 * and the folding of accented characters. The larger sets run from tables in which each row
 * carries a name, a text and the expected result. Widths are counted in characters although the
 * texts are UTF-8.
 */
#include "framework/U_TextoImpressao.h"

#include <gtest/gtest.h>

namespace {

struct AlignCase {
    const char* name;
    std::string text;
    int width;
    std::string expected;
};

// The padding is worked out from the untrimmed text: " ab " has 4 characters, so width 6 adds 2
// blanks, and trimming then leaves "  ab", shorter than the width. "ção" is 5 bytes but 3
// characters, so width 5 adds 2 blanks.
const AlignCase kAlinhaDireitaCases[] = {
    {"pads to the width", "12,50", 10, "     12,50"},
    {"text longer than the width is not cut", "12,50", 3, "12,50"},
    {"own blanks count before they are removed", " ab ", 6, "  ab"},
    {"zero width gives the trimmed text", " ab ", 0, "ab"},
    {"negative width gives the trimmed text", "ab", -4, "ab"},
    {"counts characters, not bytes", "ção", 5, "  ção"},
    {"tab is not a blank", "\tx", 3, " \tx"},
    {"empty text", "", 3, "   "},
};

// The trace names the row in a failure message, and EXPECT lets the remaining rows run.
TEST(AlinhaDireita, Cases) {
    for (const auto& c : kAlinhaDireitaCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlinhaDireita(c.text, c.width), c.expected);
    }
}

// Just the space character is removed, and just at the ends: a tab or line feed there stops the
// trimming, and inner blanks stay.
TEST(RetiraEspacos, OnlyBlanksAreRemoved) {
    EXPECT_EQ(RetiraEspacosEsquerda("   ab"), "ab");
    EXPECT_EQ(RetiraEspacosEsquerda(" a b "), "a b ");
    EXPECT_EQ(RetiraEspacosDireita(" a b  "), " a b");
    EXPECT_EQ(RetiraEspacos("    "), "");
    EXPECT_EQ(RetiraEspacos("\t a \n"), "\t a \n");
    EXPECT_EQ(RetiraEspacos("  a  "), "a");
}

// A count of zero or less gives an empty text. The "ç" is passed as a string because it takes two
// bytes in UTF-8.
TEST(RepeteCaracter, Counts) {
    EXPECT_EQ(RepeteCaracter('-', 3), "---");
    EXPECT_EQ(RepeteCaracter("=", 0), "");
    EXPECT_EQ(RepeteCaracter('-', -1), "");
    EXPECT_EQ(RepeteCaracter("ç", 2), "çç");
}

struct FoldCase {
    const char* name;
    std::string text;
    std::string expected;
};

// Each character gives exactly one character, even "Æ" or "½", so the length in characters holds
// while the bytes may shrink: "Atenção" goes from 9 bytes to 7.
const FoldCase kRemoveAcentosCases[] = {
    {"word with cedilla and tilde", "Atenção", "Atencao"},
    {"umlauts are kept", "Üü", "Üü"},
    {"quotation mark and apostrophe become blanks", "a\"b'c", "a b c"},
    {"capitals", "ÀÁÂÃÄÅÆ Ç Ð ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖØ ÙÚÛ Ý", "AAAAAAA C D EEEE IIII N OOOOOO UUU Y"},
    {"small letters", "àáâãäåæ ç èéêë ìíîï ñ òóôõöø ùúû ýÿ ß", "aaaaaaa c eeee iiii n oooooo uuu yy b"},
    {"symbols folded to letters and digits", "ª º ° § µ ¢ ¥ ¦ ¡ ² ³ ƒ", "a o o o u c y a I 2 3 f"},
    {"symbols that become blanks", "£¤©¬±¶¼½¾¿Þ÷þ”†‡", "                "},
    {"ligatures and carons", "Œœ Šš Ÿ Žž", "RS Sš Y Zz"},
    {"not in the table", "× ð ¹ « » ´ ¨ “", "× ð ¹ « » ´ ¨ “"},
    {"plain ASCII is unchanged", "Peso: 12,5 kg (#3)", "Peso: 12,5 kg (#3)"},
    {"empty", "", ""},
    {"a byte that is not UTF-8 is kept", "a\xE7o", "a\xE7o"},
};

TEST(RemoveAcentos, FoldTable) {
    for (const auto& c : kRemoveAcentosCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RemoveAcentos(c.text), c.expected);
    }
}

}  // namespace
