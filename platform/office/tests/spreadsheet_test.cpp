/*
 * Checks the spreadsheet writer by saving workbooks into a temporary folder and reading them back
 * with a separate .xlsx reader, then checks how a finished file is opened for the user. Cells are
 * set as (column, row) but looked up in the read-back sheets as (row, column). The opening tests
 * replace PATH with a folder that holds only fake programs, which write their arguments to log
 * files that the tests then compare.
 */
#include "platform/office/spreadsheet.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/office/tests/temp_dir.h"
#include "platform/rtl/datetime.h"
#include "testkit/xlsx_reader.h"

#include <gtest/gtest.h>

using testkit::ReadXlsx;

namespace {

using office_test::TempDir;

// Gives an empty string when the file cannot be opened, so a missing log fails a comparison rather
// than stopping the test.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Spreadsheet, ExportReadsBackWithTheSameCells) {
    TempDir dir;
    TXLSReadWriteII xls;
    xls.Filename = dir.Path("produtos.xlsx");
    xls.Sheets[0].Clear();
    // The component already starts with one sheet, so this adds a second, which is expected to get
    // the default name "Plan2".
    xls.Sheets.Add();
    xls.Sheets[0].Name = "Relatório";
    auto& sheet = xls.Sheets[0];
    sheet.SetAsString(0, 0, "Código");
    sheet.SetAsString(1, 0, "Descrição");
    sheet.SetAsString(2, 0, "Peso");
    sheet.SetAsString(3, 0, "Validade");
    sheet.SetAsString(4, 0, "Alteração");
    sheet.SetAsInteger(0, 1, 184);
    sheet.SetAsString(1, 1, "Picanha maturada «especial» & cia");
    sheet.SetAsFloat(2, 1, 1.25);
    sheet.SetAsDateTime(3, 1, EncodeDate(2026, 12, 15));
    sheet.SetAsDateTime(4, 1, EncodeDateTime(2026, 12, 15, 18, 0, 0, 0));
    xls.Write();

    auto sheets = ReadXlsx(xls.Filename);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].Name, "Relatório");
    EXPECT_EQ(sheets[1].Name, "Plan2");
    const auto& cells = sheets[0].Cells;
    // Five headings and five values; the table below checks seven of the ten.
    ASSERT_EQ(cells.size(), 10u);
    struct Expect {
        int row, col;
        const char* type;
        std::string value;
        const char* format;
    };
    const Expect expected[] = {
        {0, 0, "s", "Código", ""},
        {0, 1, "s", "Descrição", ""},
        {1, 0, "n", "184", ""},
        {1, 1, "s", "Picanha maturada «especial» & cia", ""},
        {1, 2, "n", "1.25", ""},
        {1, 3, "n", "46371", "dd/mm/yyyy"},  // 15/12/2026 as the spreadsheet counts days
        {1, 4, "n", "46371.75", "dd/mm/yyyy hh:mm:ss"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.col));
        const auto& c = cells.at({e.row, e.col});
        EXPECT_EQ(c.Type, e.type);
        EXPECT_EQ(c.Value, e.value);
        EXPECT_EQ(c.Format, e.format);
    }
}

TEST(Spreadsheet, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.Path("existente.xlsx");
    std::ofstream(path) << "conteúdo anterior";
    struct Bad {
        const char* name;
        std::string sheet;
    };
    // The longest sheet name a spreadsheet program accepts has 31 characters, so 32 is the first
    // length to be refused.
    const Bad bad[] = {{"forbidden character", "Relatório/2026"}, {"too long", std::string(32, 'x')}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        office::Workbook book;
        book.Add(c.sheet).SetAsString(0, 0, "a");
        EXPECT_THROW(book.SaveAs(path), EOfficeError);
        EXPECT_EQ(Slurp(path), "conteúdo anterior");
        // The unfinished output must not stay behind under its ".part" name either.
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    }
    office::Workbook book;
    EXPECT_THROW(book.Add().SetAsString(-1, 0, "x"), EOfficeError);
    EXPECT_THROW(book.SaveAs(dir.Path("sem/pasta.xlsx")), EOfficeError);
    EXPECT_THROW(book[3], EOfficeError);
}

TEST(Spreadsheet, AutomationWritesCellsAndWidths) {
    TempDir dir;
    TExcelApplication excel;
    EXPECT_THROW(excel.Workbook(1), EOfficeError);
    auto& book = excel.AddWorkbook();
    auto& ws = book.Add();
    ws.SetAsString(0, 0, "Descrição do Produto");
    EXPECT_DOUBLE_EQ(ws.ColumnWidth(0), office::Worksheet::kStandardWidth);
    ws.SetColumnWidth(0, 20 + 3);
    ws.SetAsFloat(0, 1, 10.5);
    excel.SaveAs(1, dir.Path("exportado.xlsx"));
    excel.Quit();
    EXPECT_EQ(excel.WorkbookCount(), 0);
    auto sheets = ReadXlsx(dir.Path("exportado.xlsx"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Name, "Plan1");
    // The width read back may differ slightly from the 23 that was set, so a difference of one
    // character is accepted; a column never set must have no entry at all.
    EXPECT_NEAR(sheets[0].Widths.at(0), 23, 1.0);
    EXPECT_EQ(sheets[0].Widths.count(1), 0u);
    EXPECT_EQ(sheets[0].Cells.at({1, 0}).Value, "10.5");
}

// Fake desktop programs on a PATH of their own record the arguments they were started with.
class OpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        FOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        std::filesystem::create_directory(Dir.Path("bin"));
        // Only the fakes can be found from here on. Their scripts still run because they name
        // /bin/sh by its full path and use shell built-ins alone.
        setenv("PATH", Dir.Path("bin").c_str(), 1);
        // The blanks, semicolon and $( ) would be split or run if the path ever passed through a
        // shell, so a log with exactly this name shows that it was handed over as one argument.
        File = Dir.Path("relatório de preços; $(rm -rf x).xlsx");
        std::ofstream(File) << "x";
    }
    void TearDown() override { setenv("PATH", FOldPath.c_str(), 1); }

    void Fake(const std::string& program, int exit_code = 0) {
        const std::string path = Dir.Path("bin/" + program);
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                            << Dir.Path(program + ".log") << "'\nexit " << exit_code << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::string Log(const std::string& program) {
        const std::string path = Dir.Path(program + ".log");
        // The opener may return before the program has run, so this waits up to 200 * 10 ms = 2 s
        // for the log. The shell creates the file before filling it, hence the further 20 ms.
        for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Slurp(path);
    }

    TempDir Dir;
    std::string File;
    std::string FOldPath;
};

TEST_F(OpenTest, DesktopOpenerFirst) {
    Fake("xdg-open");
    Fake("libreoffice");
    EXPECT_TRUE(office::OpenSpreadsheet(File));
    EXPECT_EQ(Log("xdg-open"), File + "\n");  // one argument, exactly the path
    EXPECT_FALSE(std::filesystem::exists(Dir.Path("libreoffice.log")));
}

TEST_F(OpenTest, LibreOfficeWhenThereIsNoDesktopOpener) {
    Fake("soffice");
    EXPECT_TRUE(office::OpenSpreadsheet(File));
    EXPECT_EQ(Log("soffice"), "--calc\n" + File + "\n");
}

TEST_F(OpenTest, NeitherProgramOrNoFile) {
    // The bin folder is empty here, so nothing can be started and the result is false; a missing
    // file is an exception instead.
    EXPECT_FALSE(office::OpenSpreadsheet(File));
    EXPECT_THROW(office::OpenSpreadsheet(Dir.Path("nao_existe.xlsx")), EOfficeError);
}

}  // namespace
