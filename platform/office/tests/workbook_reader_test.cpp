/*
 * Checks that the workbook reader shows the same texts for an .xlsx and an .xls file with equal
 * contents, and that it turns away files it should not read. One table of expected cells serves
 * both formats: WriteXlsx builds its file with libxlsxwriter and WriteXls with the tests' own
 * BIFF8 writer, so a cell added to one must be added to the other and to the table. The refusal
 * tests cut or patch the bytes of such files.
 */
#include "platform/office/workbook_reader.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "platform/office/spreadsheet.h"
#include "platform/office/tests/biff8_writer.h"
#include "platform/office/tests/temp_dir.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

using office_test::TempDir;

struct Expected {
    const char* name;
    int row, col;  // 1-based
    std::string text;
};

// The same sheet in both formats: texts, numbers, dates with and without time, a formula's stored result.
const Expected kDisplayed[] = {
    {"text as written", 1, 1, "SEQUENCIA"},
    {"accented text", 1, 2, "Espécie"},
    {"whole number", 2, 1, "12"},
    {"decimal number in the format settings", 2, 2, "5,75"},
    {"date at midnight", 2, 3, "15/03/2024"},
    {"date and time", 2, 4, "15/03/2024 06:30:00"},
    {"formula result", 2, 5, "42"},
    {"empty cell", 2, 6, ""},
    {"text with blanks kept", 3, 1, " 1"},
    {"text in runs of two fonts", 3, 2, "Macho castrado"},
};

// With inline strings the texts are written in the cells themselves, as several spreadsheet programs write
// them, instead of in the table of shared strings.
std::string WriteXlsx(const TempDir& dir, const std::string& name, bool inline_strings = false) {
    const std::string path = dir.Path(name);
    lxw_workbook_options options{};
    // In this mode libxlsxwriter puts each string in its cell, and it needs the rows written in
    // ascending order, which the calls below keep.
    options.constant_memory = inline_strings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Dados");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* builtin = workbook_add_format(wb);
    // Only the number 22 reaches the file, without a format code, so the reader has to know by
    // itself that it means a date and time.
    format_set_num_format_index(builtin, 22);  // the program's own "m/d/yy h:mm"
    worksheet_write_string(ws, 0, 0, "SEQUENCIA", nullptr);
    worksheet_write_string(ws, 0, 1, "Espécie", nullptr);
    worksheet_write_number(ws, 1, 0, 12, nullptr);
    worksheet_write_number(ws, 1, 1, 5.75, nullptr);
    worksheet_write_number(ws, 1, 2, 45366, date);
    // The fraction times 86400 falls just under 23400 seconds, so the reader must round to show
    // 06:30:00.
    worksheet_write_number(ws, 1, 3, 45366.2708333333, builtin);
    worksheet_write_formula_num(ws, 1, 4, "=40+2", nullptr, 42);
    worksheet_write_string(ws, 2, 0, " 1", nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_rich_string_tuple plain{nullptr, const_cast<char*>("Macho ")}, strong{bold, const_cast<char*>("castrado")};
    lxw_rich_string_tuple* runs[] = {&plain, &strong, nullptr};
    worksheet_write_rich_string(ws, 2, 1, runs, nullptr);
    workbook_add_worksheet(wb, "Outra");
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

std::string WriteXls(const TempDir& dir, const std::string& name) {
    office_test::Biff8Writer w;
    w.Text(0, 0, "SEQUENCIA");
    w.Text(0, 1, "Espécie");
    w.Number(1, 0, 12);
    w.Number(1, 1, 5.75);
    w.Date(1, 2, 45366);
    w.Date(1, 3, 45366.2708333333);
    w.Formula(1, 4, 42);
    w.Text(2, 0, " 1");
    w.Text(2, 1, "Macho castrado");
    // This cell would replace "SEQUENCIA" if the reader took cells from more than the first sheet.
    w.Add(1, {0, 0, office_test::XlsCell::Text, "segunda planilha", 0});
    const std::string path = dir.Path(name);
    w.Save(path);
    return path;
}

TEST(WorkbookReader, ShowsTheFirstSheetAsDisplayedInBothFormats) {
    TempDir dir;
    for (const std::string& path :
         {WriteXlsx(dir, "dados.xlsx"), WriteXls(dir, "dados.xls"),
          // The kind comes from the content: a renamed file still reads.
          WriteXlsx(dir, "dados.xlsm"), WriteXls(dir, "sem_extensao"), WriteXlsx(dir, "texto_na_celula.xlsx", true)}) {
        SCOPED_TRACE(path);
        office::WorkbookReader book(path);
        for (const auto& c : kDisplayed) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(book.Text(c.row, c.col), c.text);
        }
        EXPECT_EQ(book.LastRow(1, 13), 3);
        EXPECT_EQ(book.LastRow(2, 13), 3);
        // Row 3 has text only in columns 1 and 2, so from column 3 on the last filled row is 2;
        // nothing stands in columns 7 to 13, which gives 0.
        EXPECT_EQ(book.LastRow(3, 13), 2);
        EXPECT_EQ(book.LastRow(7, 13), 0);
        // Positions start at 1, so (0, 0) is simply an empty cell, not an error.
        EXPECT_EQ(book.Text(0, 0), "");
    }
}

TEST(WorkbookReader, ReadsOnlyTheColumnsAsked) {
    TempDir dir;
    // Column 3 holds a date in this file, yet reads as empty because only two columns are kept.
    office::WorkbookReader book(WriteXlsx(dir, "dados.xlsx"), 2);
    EXPECT_EQ(book.Text(2, 2), "5,75");
    EXPECT_EQ(book.Text(2, 3), "");
}

TEST(WorkbookReader, RefusesWhatIsNoSoundWorkbookNamingTheFile) {
    TempDir dir;
    const std::string xlsx = [&] {
        std::ifstream in(WriteXlsx(dir, "base.xlsx"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // No cells are needed: the first 600 bytes are the 512-byte header and 88 bytes of the
    // allocation table, so the directory sector that the header names lies beyond the end.
    const std::string xls = office_test::Biff8Writer().Bytes();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The 22 bytes cut in one case are the whole end record of a zip without a comment. The
    // oversized case starts with a zip signature and passes the limit by those 4 bytes.
    const Case cases[] = {
        {"empty file", ""},
        {"plain text", "SEQUENCIA;BANDA\n1;2\n"},
        {"truncated xlsx", xlsx.substr(0, xlsx.size() / 2)},
        {"xlsx without its directory", xlsx.substr(0, xlsx.size() - 22)},
        {"truncated xls", xls.substr(0, 600)},
        {"xls header only", xls.substr(0, 512)},
        {"oversized", std::string("PK\x03\x04", 4) + std::string(office::WorkbookReader::kMaxFileBytes, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path("ruim.xlsx");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        try {
            office::WorkbookReader book(path);
            ADD_FAILURE() << "read";
        } catch (const EOfficeError& e) {
            // The message must quote the path, so the user can tell which file was refused.
            EXPECT_NE(std::string(e.Message).find("\"" + path + "\""), std::string::npos) << e.Message;
        }
    }
    EXPECT_THROW(office::WorkbookReader(dir.Path("nao_existe.xlsx")), EOfficeError);
    // A FIFO would keep the reader waiting for a writer: refused unread, as a folder is.
    ASSERT_EQ(::mkfifo(dir.Path("fila.xlsx").c_str(), 0600), 0);
    // An empty name gives the temporary folder itself, with a trailing slash.
    for (const std::string& path : {dir.Path("fila.xlsx"), dir.Path("")}) {
        SCOPED_TRACE(path);
        try {
            office::WorkbookReader book(path);
            ADD_FAILURE() << "read";
        } catch (const EOfficeError& e) {
            EXPECT_NE(std::string(e.Message).find("não é um arquivo comum"), std::string::npos) << e.Message;
        }
    }
}

TEST(WorkbookReader, RefusesAPartThatWouldUnpackBeyondTheLimit) {
    TempDir dir;
    std::string bytes = [&] {
        std::ifstream in(WriteXlsx(dir, "base.xlsx"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The zip directory's entry for the first part claims 2 GiB unpacked: refused before unpacking.
    const size_t entry = bytes.find("PK\x01\x02");
    ASSERT_NE(entry, std::string::npos);
    // Offset 24 of a directory entry is its unpacked size, here set to 0x7FFFFFFF, one byte short
    // of 2 GiB. The replacement has the same length, so the offsets elsewhere in the file still
    // hold.
    bytes.replace(entry + 24, 4, "\xFF\xFF\xFF\x7F");
    const std::string path = dir.Path("bomba.xlsx");
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_THROW(office::WorkbookReader{path}, EOfficeError);
}

}  // namespace
