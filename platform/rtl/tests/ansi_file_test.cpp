#include "platform/rtl/ansi_file.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/rtl/classes.h"
#include "platform/rtl/strutils.h"

namespace {

TEST(SplitWin1252Lines, LineEndsAndCharacters) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file has no line", "", {}},
        {"CR LF, final end adds none", "a\r\nb\r\n", {"a", "b"}},
        {"LF and CR alone", "a\nb\rc", {"a", "b", "c"}},
        {"empty lines kept", "\r\n\r\na", {"", "", "a"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"a lone end is one empty line", "\n", {""}},
        // The bytes C3 A3 ("Ã£") read as UTF-8 would be the one character "ã"; here they stay two
        // characters, so the field after them keeps its position.
        {"bytes that look like UTF-8 stay two characters",
         "\xC3\xA3X",
         {"Ã£"
          "X"}},
        {"every byte one character", "\x80\x81\xFF", {"€\xC2\x81ÿ"}},
        {"a final Ctrl-Z line is the DOS end of file", "a\r\n\x1A", {"a"}},
        {"the same with a line end after it", "a\r\n\x1A\r\n", {"a"}},
        {"a Ctrl-Z ending the last line leaves the line", "a\x1A", {"a"}},
        {"a Ctrl-Z before other lines stays a character", "\x1A\r\nb", {"\x1A", "b"}},
        {"only the last Ctrl-Z is the mark", "a\r\n\x1A\x1A", {"a", "\x1A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitWin1252Lines(c.bytes), c.lines);
    }
    EXPECT_EQ(Copy(SplitWin1252Lines("\xC7"
                                     "ABC")[0],
                   2, 3),
              "ABC")
        << "a Ç before a field";
}

TEST(LoadWin1252Lines, ReadsTheFileAndRaisesOpenErrors) {
    const auto dir = std::filesystem::temp_directory_path() / "rtl_ansi_file_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "f.txt").string();
    {
        std::ofstream f(path, std::ios::binary);
        f << "a\xE7\xE3o\r\n\xC3\xA7";
    }
    EXPECT_EQ(LoadWin1252Lines(path), (std::vector<std::string>{"ação", "Ã§"}));
    EXPECT_EQ(ReadFileBytes(path), "a\xE7\xE3o\r\n\xC3\xA7");
    EXPECT_THROW(LoadWin1252Lines((dir / "missing.txt").string()), EFOpenError);
    EXPECT_THROW(ReadFileBytes(dir.string()), EFOpenError) << "a folder is not a file";
    std::filesystem::remove_all(dir);
}

TEST(Utf8OrWin1252, ValidUtf8AsItIsElseWindows1252) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-8", "a\xC3\xA7", "aç"},
        {"byte-order mark left out", "\xEF\xBB\xBF{\xC3\xA7}", "{ç}"},
        {"Windows-1252 after a byte-order mark", "\xEF\xBB\xBF{\xC7}", "{Ç}"},
        {"Windows-1252", "a\xE7", "aç"},
        {"overlong form is no UTF-8", "\xC0\xAF", "À¯"},
        {"surrogate is no UTF-8", "\xED\xA0\x80", "í\xC2\xA0€"},
        {"cut sequence is no UTF-8", "\xE2\x82", "â‚"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8OrWin1252(c.bytes), c.text);
    }
}

}  // namespace
