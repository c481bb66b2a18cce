// WorkbookReader on arbitrary bytes: a workbook is read or refused with EOfficeError, never a crash or a
// hang, and what it read is consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/office/spreadsheet.h"
#include "platform/office/workbook_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The .xls library reads only from a path.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("office_workbook_fuzz_" + std::to_string(getpid()))).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        office::WorkbookReader book(path, 13);
        const int last = book.LastRow(1, 13);
        if (last < 0) std::abort();
        if (last > 0) {
            bool any = false;
            for (int col = 1; col <= 13; ++col) any = any || !book.Text(last, col).empty();
            if (!any) std::abort();
        }
        if (!book.Text(last + 1, 1).empty()) std::abort();
    } catch (const EOfficeError&) {
    }
    std::filesystem::remove(path);
    return 0;
}
