#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

// A spreadsheet that cannot be written (a bad sheet name, a file that cannot be created) or opened.
RTL_EXCEPTION_CLASS(EOfficeError, Exception);

namespace office {

struct Cell {
    enum Kind { Empty, NumberCell, DateTimeCell, TextCell };
    Kind CellKind = Empty;
    double Number = 0;  // a number, or a date-time as days since 30/12/1899 (the spreadsheet's own count)
    std::string Text;
};

// One worksheet's cells by row and column, both 0-based.
class Worksheet {
public:
    explicit Worksheet(std::string name) : Name(std::move(name)) {}
    std::string Name;

    void SetAsFloat(int col, int row, double value);
    void SetAsInteger(int col, int row, long long value);
    void SetAsDateTime(int col, int row, TDateTime value);
    void SetAsString(int col, int row, std::string value);
    const Cell& At(int col, int row) const;
    void Clear();

    // Column widths in characters; a column never set has the program's standard width.
    static constexpr double kStandardWidth = 8.43;
    double ColumnWidth(int col) const;
    void SetColumnWidth(int col, double width);

    const std::map<std::pair<int, int>, Cell>& Cells() const { return FCells; }  // keyed (row, col)
    const std::map<int, double>& Widths() const { return FWidths; }

private:
    Cell& Put(int col, int row);
    std::map<std::pair<int, int>, Cell> FCells;
    std::map<int, double> FWidths;
};

class Workbook {
public:
    int Count() const { return static_cast<int>(FSheets.size()); }
    Worksheet& operator[](int index) const;
    Worksheet& Add(std::string name = {});
    void Clear() { FSheets.clear(); }
    // Writes the workbook as an .xlsx file. The file appears only once complete: a failure leaves what
    // was at the path untouched. Raises EOfficeError.
    void SaveAs(const std::string& path) const;

private:
    std::vector<std::unique_ptr<Worksheet>> FSheets;
};

// Opens the file for the user with the desktop's program for it (xdg-open), else with LibreOffice when
// it is installed. False when neither could be started; a missing file raises EOfficeError.
bool OpenSpreadsheet(const std::string& path);

}  // namespace office

// The spreadsheet-file component: a workbook written to Filename by Write. It starts with one sheet.
class TXLSReadWriteII : public TObject {
    VCL_CLASS(TXLSReadWriteII)
public:
    TXLSReadWriteII() { Sheets.Add(); }

    std::string Filename;
    office::Workbook Sheets;
    void Write() const;
};

// The spreadsheet program's automation, for exports that write cell by cell (1-based rows and columns)
// and save the first workbook under a path. The program behind it is this library: nothing needs to be
// installed, so starting it does not fail.
class TExcelApplication : public TObject {
    VCL_CLASS(TExcelApplication)
public:
    office::Workbook& AddWorkbook();
    int WorkbookCount() const { return static_cast<int>(FBooks.size()); }
    office::Workbook& Workbook(int index) const;  // 1-based, as the automation counts
    // Writes the workbook (SaveAs of the program's first workbook).
    void SaveAs(int index, const std::string& path) const { Workbook(index).SaveAs(path); }
    void Quit() { FBooks.clear(); }

private:
    std::vector<std::unique_ptr<office::Workbook>> FBooks;
};
