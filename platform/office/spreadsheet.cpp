#include "platform/office/spreadsheet.h"

#include <cmath>
#include <filesystem>

#include "platform/os/process.h"
#include "platform/os/shell.h"

#include <xlsxwriter.h>

namespace office {

namespace {
const Cell kEmpty;

void CheckPlace(int col, int row) {
    // The file format's limits: 1,048,576 rows and 16,384 columns.
    if (col < 0 || row < 0 || row >= 1048576 || col >= 16384)
        throw EOfficeError("Célula fora da planilha: linha " + std::to_string(row) + ", coluna " + std::to_string(col) +
                           ".");
}
}  // namespace

Cell& Worksheet::Put(int col, int row) {
    CheckPlace(col, row);
    return FCells[{row, col}];
}

void Worksheet::SetAsFloat(int col, int row, double value) {
    Cell& c = Put(col, row);
    c = Cell{Cell::NumberCell, value, {}};
}

void Worksheet::SetAsInteger(int col, int row, long long value) {
    Cell& c = Put(col, row);
    c = Cell{Cell::NumberCell, static_cast<double>(value), {}};
}

void Worksheet::SetAsDateTime(int col, int row, TDateTime value) {
    Cell& c = Put(col, row);
    c = Cell{Cell::DateTimeCell, value.Val, {}};
}

void Worksheet::SetAsString(int col, int row, std::string value) {
    Cell& c = Put(col, row);
    c = Cell{Cell::TextCell, 0, std::move(value)};
}

const Cell& Worksheet::At(int col, int row) const {
    auto it = FCells.find({row, col});
    return it == FCells.end() ? kEmpty : it->second;
}

void Worksheet::Clear() {
    FCells.clear();
    FWidths.clear();
}

double Worksheet::ColumnWidth(int col) const {
    auto it = FWidths.find(col);
    return it == FWidths.end() ? kStandardWidth : it->second;
}

void Worksheet::SetColumnWidth(int col, double width) {
    CheckPlace(col, 0);
    FWidths[col] = width;
}

Worksheet& Workbook::operator[](int index) const {
    if (index < 0 || index >= Count()) throw EOfficeError("Planilha inexistente: " + std::to_string(index) + ".");
    return *FSheets[static_cast<size_t>(index)];
}

Worksheet& Workbook::Add(std::string name) {
    if (name.empty()) {
        // The program's own names: Plan1, Plan2 ... skipping any already taken.
        for (int n = Count() + 1;; ++n) {
            name = "Plan" + std::to_string(n);
            bool taken = false;
            for (const auto& s : FSheets) taken = taken || s->Name == name;
            if (!taken) break;
        }
    }
    FSheets.push_back(std::make_unique<Worksheet>(std::move(name)));
    return *FSheets.back();
}

namespace {

std::string Why(lxw_error error) {
    return lxw_strerror(error);
}

}  // namespace

void Workbook::SaveAs(const std::string& path) const {
    if (path.empty()) throw EOfficeError("O nome do arquivo da planilha não foi informado.");
    const std::string temp = path + ".part";
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(temp.c_str(), &options);
    if (!book) throw EOfficeError("Não foi possível criar a planilha \"" + path + "\".");
    lxw_format* date_format = workbook_add_format(book);
    format_set_num_format(date_format, "dd/mm/yyyy");
    lxw_format* datetime_format = workbook_add_format(book);
    format_set_num_format(datetime_format, "dd/mm/yyyy hh:mm:ss");
    std::string failure;
    for (const auto& sheet : FSheets) {
        lxw_error name_error = workbook_validate_sheet_name(book, sheet->Name.c_str());
        if (name_error != LXW_NO_ERROR) {
            failure = "Nome de planilha inválido \"" + sheet->Name + "\": " + Why(name_error);
            break;
        }
        lxw_worksheet* ws = workbook_add_worksheet(book, sheet->Name.c_str());
        for (const auto& [col, width] : sheet->Widths())
            worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);
        for (const auto& [place, cell] : sheet->Cells()) {
            const auto row = static_cast<lxw_row_t>(place.first);
            const auto col = static_cast<lxw_col_t>(place.second);
            lxw_error e = LXW_NO_ERROR;
            switch (cell.CellKind) {
                case Cell::Empty:
                    break;
                case Cell::NumberCell:
                    e = worksheet_write_number(ws, row, col, cell.Number, nullptr);
                    break;
                case Cell::DateTimeCell:
                    e = worksheet_write_number(ws, row, col, cell.Number,
                                               cell.Number == std::floor(cell.Number) ? date_format : datetime_format);
                    break;
                case Cell::TextCell:
                    e = worksheet_write_string(ws, row, col, cell.Text.c_str(), nullptr);
                    break;
            }
            if (e != LXW_NO_ERROR && failure.empty()) failure = "Célula não gravada: " + Why(e);
        }
        if (!failure.empty()) break;
    }
    const lxw_error closed = workbook_close(book);
    std::error_code ec;
    if (failure.empty() && closed != LXW_NO_ERROR)
        failure = "Não foi possível gravar a planilha \"" + path + "\": " + Why(closed);
    if (failure.empty()) {
        std::filesystem::rename(temp, path, ec);
        if (ec) failure = "Não foi possível gravar a planilha \"" + path + "\": " + ec.message();
    }
    if (!failure.empty()) {
        std::filesystem::remove(temp, ec);
        throw EOfficeError(failure);
    }
}

bool OpenSpreadsheet(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        throw EOfficeError("Arquivo não encontrado: \"" + path + "\".");
    try {
        os::OpenWithProgram(path);
        return true;
    } catch (const os::OsError&) {
    }
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) absolute = path;
    for (const char* program : {"libreoffice", "soffice"}) {
        try {
            os::StartProgram({program, "--calc", absolute});
            return true;
        } catch (const os::OsError&) {
        }
    }
    return false;
}

}  // namespace office

void TXLSReadWriteII::Write() const {
    Sheets.SaveAs(Filename);
}

office::Workbook& TExcelApplication::AddWorkbook() {
    FBooks.push_back(std::make_unique<office::Workbook>());
    return *FBooks.back();
}

office::Workbook& TExcelApplication::Workbook(int index) const {
    if (index < 1 || index > WorkbookCount())
        throw EOfficeError("Pasta de trabalho inexistente: " + std::to_string(index) + ".");
    return *FBooks[static_cast<size_t>(index - 1)];
}
