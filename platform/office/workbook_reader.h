#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace office {

// The first worksheet of a workbook file (.xls, or .xlsx/.xlsm) as the spreadsheet program displays it:
// text as written, a number as FloatToStr gives it, a date-formatted number as "dd/mm/yyyy" (with
// " hh:nn:ss" when not midnight), a formula as its stored result. The kind is told by the file's content,
// not by its name. A file that cannot be read (missing, damaged, truncated, not a workbook, or beyond the
// limits below) raises EOfficeError naming it; nothing of it is kept.
class WorkbookReader {
public:
    // Limits that keep a hostile file from taking the machine: the file's size, what its parts unpack
    // to, and the cells of the columns read (rows up to the last with content, times those columns).
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr std::size_t kMaxUnpackedBytes = 64u << 20;
    static constexpr std::size_t kMaxGrid = 4'000'000;

    // Reads the first `columns` columns of the first worksheet.
    explicit WorkbookReader(const std::string& path, int columns = 256);

    // The displayed text of a cell, rows and columns counted from 1 as the program counts them; empty
    // for a cell without content.
    std::string Text(int row, int col) const;
    // The last row holding a cell with content in one of the columns first_col..last_col (1-based); 0
    // when there is none.
    int LastRow(int first_col, int last_col) const;
    const std::string& Path() const { return FPath; }

private:
    void Put(int row, int col, std::string text);
    // Refuses a sheet whose used rows times the columns read exceed the grid limit.
    void CheckGrid(size_t rows, size_t cols) const;
    void ReadXls(const std::string& bytes);
    void ReadXlsx(const std::string& bytes);
    [[noreturn]] void Damaged(const std::string& reason = {}) const;

    std::string FPath;
    int FColumns;
    std::map<std::pair<int, int>, std::string> FCells;  // (row, col), 0-based
};

}  // namespace office
