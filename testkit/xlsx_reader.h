#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

struct ReadCell {
    std::string Type;    // "n" number, "s" text
    std::string Value;   // the number as written, or the text
    std::string Format;  // the number format of the cell's style, empty for the general one
};

struct ReadSheet {
    std::string Name;
    std::map<std::pair<int, int>, ReadCell> Cells;  // (row, col), 0-based
    std::map<int, double> Widths;                   // 0-based column
};

// Reads an .xlsx file back: the zip entries through zlib, the parts through pugixml. Raises
// std::runtime_error on anything it cannot read.
std::vector<ReadSheet> ReadXlsx(const std::string& path);

}  // namespace testkit
