#include "platform/vcl/stdctrls.h"

#include <gtest/gtest.h>

namespace {

std::string Joined(const TStrings& lines) {
    std::string out;
    for (int i = 0; i < lines.Count(); ++i) out += (i ? "|" : "") + lines[i];
    return out;
}

struct WrapCase {
    const char* name;
    int columns;
    std::string text, lines;
};
const WrapCase kWrapCases[] = {
    {"no wrap keeps the hard lines", 0, "um dois tres\r\nquatro", "um dois tres|quatro"},
    {"whole words, the blank at the wrap in neither line", 7, "um dois tres", "um dois|tres"},
    {"a line exactly the width", 7, "um dois", "um dois"},
    {"a longer word is cut", 4, "abcdefghij k", "abcd|efgh|ij k"},
    {"CR LF ends a line", 10, "um\r\ndois tres quatro", "um|dois tres|quatro"},
    {"counts characters, not bytes", 5, "ação ação", "ação|ação"},
    {"other blanks stay", 5, "a  b  c", "a  b |c"},
    {"empty text", 5, "", ""},
};

TEST(MemoWrap, LinesAreTheWrappedLines) {
    for (const auto& c : kWrapCases) {
        SCOPED_TRACE(c.name);
        TMemo memo(nullptr);
        memo.SetWrapColumns(c.columns);
        memo.SetText(c.text);
        EXPECT_EQ(Joined(memo.Lines()), c.lines);
        EXPECT_EQ(memo.Text(), c.text);  // the text keeps its hard breaks only
    }
}

TEST(MemoWrap, DeletingALineTakesItsBreak) {
    TMemo memo(nullptr);
    memo.SetText("um dois tres\r\nquatro cinco");
    memo.SetWrapColumns(7);
    EXPECT_EQ(Joined(memo.Lines()), "um dois|tres|quatro|cinco");
    memo.Lines().Delete(0);  // a soft break: the blank goes too
    EXPECT_EQ(memo.Text(), "tres\r\nquatro cinco");
    memo.Lines().Delete(0);  // a hard break
    EXPECT_EQ(memo.Text(), "quatro cinco");
    memo.Lines().Delete(1);
    EXPECT_EQ(memo.Text(), "quatro");
    EXPECT_EQ(Joined(memo.Lines()), "quatro");
}

}  // namespace
