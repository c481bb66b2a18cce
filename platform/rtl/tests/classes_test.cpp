#include "platform/rtl/classes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(const TStrings& s) {
    return s.ToVector();
}

TEST(TStrings, TextSplitsAtEveryLineBreak) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF only", "a\nb", {"a", "b"}},
        {"CR only", "a\rb\r", {"a", "b"}},
        {"mixed with empty line", "a\r\n\nb", {"a", "", "b"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"empty", "", {}},
        {"single break", "\r\n", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList l;
        l.SetText(c.text);
        EXPECT_EQ(Lines(l), c.lines);
    }
    TStringList l;
    l.Add("x");
    l.Add("");
    EXPECT_EQ(l.Text(), "x\r\n\r\n");
}

TEST(TStrings, EditingAndBounds) {
    TStringList l;
    l.Add("um");
    l.Add("dois");
    l.Insert(0, "zero");
    EXPECT_EQ(l[0], "zero");
    EXPECT_EQ(l.IndexOf("DOIS"), 2);
    EXPECT_EQ(l.IndexOf("tres"), -1);
    l.Delete(1);
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"zero", "dois"}));
    l.Put(1, "DOIS");
    EXPECT_EQ(l.Get(1), "DOIS");
    try {
        l.Delete(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message, "List index out of bounds (5)");
    }
    EXPECT_THROW((void)l[-1], EListError);
    EXPECT_THROW(l.Insert(3, "x"), EListError);
}

TEST(TStrings, NamesAndValues) {
    TStringList l;
    l.SetText("USUARIO=ana\r\nSENHA\r\nCaminho=C:\\a=b\r\n");
    EXPECT_EQ(l.Values("usuario"), "ana");
    EXPECT_EQ(l.Values("caminho"), "C:\\a=b");
    EXPECT_EQ(l.Values("SENHA"), "");
    EXPECT_EQ(l.Names(1), "");
    EXPECT_EQ(l.Names(2), "Caminho");
    EXPECT_EQ(l.ValueFromIndex(0), "ana");
    EXPECT_EQ(l.IndexOfName("CAMINHO"), 2);
    l.SetValues("usuario", "bia");
    EXPECT_EQ(l[0], "usuario=bia");
    l.SetValues("novo", "1");
    EXPECT_EQ(l[3], "novo=1");
    l.SetValues("novo", "");
    EXPECT_EQ(l.Count(), 3);
}

TEST(TStrings, CommaAndDelimitedText) {
    const struct {
        const char* name;
        std::string text;
        bool strict;
        std::vector<std::string> items;
    } reads[] = {
        {"plain", "a,b,c", false, {"a", "b", "c"}},
        {"blanks split when not strict", "a b,c", false, {"a", "b", "c"}},
        {"blanks kept when strict", "a b,c", true, {"a b", "c"}},
        {"quoted with doubled quote", "\"a,\"\"b\"\"\",c", false, {"a,\"b\"", "c"}},
        {"empty item", "a,,b", false, {"a", "", "b"}},
        {"trailing delimiter adds empty", "a,", false, {"a", ""}},
        {"leading blanks skipped", "  a", false, {"a"}},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.name);
        TStringList l;
        l.StrictDelimiter = c.strict;
        l.SetDelimitedText(c.text);
        EXPECT_EQ(Lines(l), c.items);
    }
    TStringList l;
    l.Add("a b");
    l.Add("c");
    l.Add("");
    l.Add("d\"e");
    EXPECT_EQ(l.CommaText(), "\"a b\",c,,\"d\"\"e\"");
    l.Delimiter = ';';
    EXPECT_EQ(l.DelimitedText(), "\"a b\";c;;\"d\"\"e\"");
    TStringList back;
    back.SetCommaText(l.CommaText());
    EXPECT_EQ(Lines(back), Lines(l));
    TStringList one;
    one.Add("");
    EXPECT_EQ(one.CommaText(), "\"\"");
}

TEST(TStringList, SortedAndDuplicates) {
    TStringList l;
    l.SetSorted(true);
    for (const char* s : {"pera", "Banana", "abacaxi", "banana"}) l.Add(s);
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"abacaxi", "Banana", "pera"}));  // dupIgnore, case-insensitive
    int index;
    EXPECT_TRUE(l.Find("PERA", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(l.Find("caju", index));
    EXPECT_EQ(index, 2);
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    l.Duplicates = dupError;
    try {
        l.Add("pera");
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "String list does not allow duplicates");
    }
    l.Duplicates = dupAccept;
    l.Add("banana");
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.IndexOf("BANANA"), 1);

    TStringList u;
    u.SetText("c\nÁgua\na\nb");
    u.Sort();
    EXPECT_EQ(Lines(u), (std::vector<std::string>{"a", "b", "c", "Água"}));
}

TEST(TStringList, ChangeNotification) {
    TStringList l;
    int changes = 0;
    l.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &l);
        ++changes;
    };
    l.Add("a");
    l.Put(0, "b");
    l.Delete(0);
    EXPECT_EQ(changes, 3);
    changes = 0;
    l.BeginUpdate();
    l.Add("x");
    l.Add("y");
    EXPECT_EQ(changes, 0);
    l.EndUpdate();
    EXPECT_EQ(changes, 1);
    changes = 0;
    l.SetText("1\n2\n3");
    EXPECT_EQ(changes, 1);
    TStringList other;
    other.Add("z");
    changes = 0;
    l.Assign(other);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Lines(l), Lines(other));
}

TEST(TStrings, Files) {
    const auto dir = std::filesystem::temp_directory_path() / "rtl_classes_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "lista.txt").string();
    TStringList l;
    l.Add("ação");
    l.Add("x");
    l.SaveToFile(path);
    TStringList r;
    r.LoadFromFile(path);
    EXPECT_EQ(Lines(r), Lines(l));
    {
        std::ofstream f(path, std::ios::binary);
        f << "a\xE7\xE3o\r\n";  // Windows-1252
    }
    r.LoadFromFile(path);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"ação"}));
    EXPECT_THROW(r.LoadFromFile((dir / "missing.txt").string()), EFOpenError);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"ação"}));  // a failed load loses nothing
    std::filesystem::remove_all(dir);
}

}  // namespace
