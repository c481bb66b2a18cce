/*
 * Reads the first worksheet of an .xls or .xlsx file into FCells, a map from 0-based (row, column)
 * to the text a user would see. The constructor loads the file, picks the format by its leading
 * bytes and does the reading at once; Text and LastRow then only look things up, with 1-based
 * positions. An .xls takes two passes: a child process for the plain cells, then a walk over the
 * same bytes for formula results. An .xlsx has its declared sizes checked first, then gives its
 * inline strings and the cells orcus parsed. Refusals are raised as EOfficeError through Damaged.
 */
#include "platform/office/workbook_reader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/office/spreadsheet.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

#include <freexl.h>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/sax_parser.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

// Under a sanitizer (the fuzz and sanitizer builds) a child's failure is reported through the sanitizer's
// death callback, which a fuzzer sets to save the input as a crash of its own; the .xls child clears it, as
// its failure is one of this reader's expected outcomes.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace office {

namespace {

// The grid of the newest formats; nothing beyond it is a cell.
constexpr int kMaxRows = 1'048'576;
constexpr int kMaxCols = 16'384;

// Rounds to whole seconds before splitting: 45366.2708333333 leaves 23400 seconds past midnight
// and shows "15/03/2024 06:30:00". A value a fraction of a second short of midnight becomes the
// next day, shown as a date alone. In the format string "nn" is the minutes, as "mm" is taken by
// the month.
std::string DisplayedDateTime(TDateTime value) {
    // The stored serial carries binary noise: whole seconds are what the program shows.
    const double seconds = std::round(value.Val * 86400.0);
    const TDateTime rounded(seconds / 86400.0);
    const bool midnight = std::fmod(seconds, 86400.0) == 0;
    return FormatDateTime(midnight ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", rounded);
}

// True when a number format shows a date or a time: a day, month, year, hour or second code outside
// quoted literals, escaped characters and bracketed colours or conditions.
bool IsDateFormat(std::string_view format) {
    // The first date letter outside the skipped parts decides. "General" and "0.00" hold none, and
    // in 0 "dias" the letters are inside quotes.
    bool quoted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        switch (c) {
            case '"':
                quoted = true;
                break;
            case '\\':
            // Each of these marks takes the next character as its operand, so the d in \d is a
            // literal and not a day code.
            case '_':
            case '*':
                ++i;
                break;
            case '[': {
                const size_t end = format.find(']', i);
                // "[Red]0" must not count as a date for its d: the whole bracket is skipped, while
                // "[h]:mm" returns true at once. With no closing bracket, inside is empty and the
                // format is taken as not a date.
                const std::string_view inside = format.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1);
                // [h], [mm], [ss]: elapsed time.
                if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
                if (end == std::string_view::npos) return false;
                i = end;
                break;
            }
            case 'd':
            case 'D':
            case 'm':
            case 'M':
            case 'y':
            case 'Y':
            case 'h':
            case 'H':
            case 's':
            case 'S':
                return true;
            default:
                break;
        }
    }
    return false;
}

// The program's own date and time formats, which a file names by number only.
bool IsBuiltInDateFormat(size_t id) {
    // Both callers look for a format code in the file first and come here only for a number
    // without one, so a file that defines one of these numbers itself is judged by its own code.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Owns a freexl handle for one scope. The constructor does not throw, so Ok must be tested before
// Handle is used; the destructor closes any handle that was given, even after a failed open.
// Copying is deleted because two owners would close the same handle twice.
class Xls {
public:
    explicit Xls(const std::string& path) { FStatus = freexl_open(path.c_str(), &FHandle); }
    ~Xls() {
        if (FHandle) freexl_close(FHandle);
    }
    Xls(const Xls&) = delete;
    Xls& operator=(const Xls&) = delete;
    bool Ok() const { return FStatus == FREEXL_OK && FHandle; }
    const void* Handle() const { return FHandle; }

private:
    const void* FHandle = nullptr;
    int FStatus = FREEXL_OK;
};

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as the .xls library gives a date-formatted cell.
bool ParseXlsDateTime(const char* text, TDateTime& out) {
    // A time without a date keeps these defaults and so falls on day zero of the serial count:
    // "06:30:00" is 30/12/1899 06:30:00. The text's length picks the pattern; null and other
    // lengths fail without reaching sscanf.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    const std::string_view t = text ? text : "";
    bool ok = false;
    if (t.size() == 8)
        ok = std::sscanf(text, "%2d:%2d:%2d", &h, &mi, &s) == 3;
    else if (t.size() == 10)
        ok = std::sscanf(text, "%4d-%2d-%2d", &y, &mo, &d) == 3;
    else if (t.size() == 19)
        ok = std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) == 6;
    return ok && TryEncodeDateTime(y, mo, d, h, mi, s, 0, out);
}

// The stored results of the first worksheet's formulas in an .xls file, which the .xls library leaves
// out: the compound file's "Workbook" stream is walked for the formula records (and the cell formats
// they name). Whatever does not fit the format ends the walk, keeping the results found before it.
class XlsFormulaResults {
public:
    // The whole job runs in the constructor, which calls put once for each result found. When the
    // stream cannot be located it returns quietly: the formula cells are then missing, but the
    // rest of the sheet stands.
    XlsFormulaResults(const std::string& file, const std::function<void(int, int, std::string)>& put) : F(file) {
        std::string stream;
        if (!WorkbookStream(stream)) return;
        Walk(stream, put);
    }

private:
    const std::string& F;

    // Reads little-endian values; the caller must make sure that the bytes exist. Going through
    // uint8_t keeps a byte such as 0xFE from being sign-extended into the upper bits.
    static uint32_t U16(const std::string& s, size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8;
    }
    static uint32_t U32(const std::string& s, size_t at) { return U16(s, at) | U16(s, at + 2) << 16; }

    // The sectors of a chain in the allocation table, at most as many as the table has entries.
    static bool Chain(const std::vector<uint32_t>& table, uint32_t first, std::vector<uint32_t>& out) {
        // 0xFFFFFFFE ends a chain. The body checks s before the loop step uses it as an index, and
        // the length cap stops a chain that loops: with table {1, 0} the third step finds two
        // sectors collected and returns false.
        for (uint32_t s = first; s != 0xFFFFFFFE; s = table[s]) {
            if (s >= table.size() || out.size() >= table.size()) return false;
            out.push_back(s);
        }
        return true;
    }

    // Finds the stream in steps that each need the one before: header, allocation table,
    // directory, directory entry, then the stream's own chain. It returns false as soon as one
    // step does not fit.
    bool WorkbookStream(std::string& stream) const {
        if (F.size() < 512) return false;
        const uint32_t shift = U16(F, 0x1E), mini_shift = U16(F, 0x20);
        if ((shift != 9 && shift != 12) || mini_shift != 6) return false;
        const size_t sector = size_t{1} << shift;
        auto sector_at = [&](uint32_t s, std::string& out) {
            // The header takes the place of one sector, so with 512-byte sectors sector 0 starts
            // at 512 and sector 3 at 2048. The file's last sector may come out shorter than the
            // others.
            const size_t at = (static_cast<size_t>(s) + 1) * sector;
            if (at >= F.size()) return false;
            out.append(F, at, sector);
            return true;
        };
        // The allocation table's own sectors: 109 in the header, the rest in the extension chain.
        std::vector<uint32_t> fat_sectors;
        const uint32_t fat_count = U32(F, 0x2C);
        for (size_t i = 0; i < 109 && fat_sectors.size() < fat_count; ++i) fat_sectors.push_back(U32(F, 0x4C + 4 * i));
        uint32_t difat = U32(F, 0x44);
        // Each extension sector lists further table sectors and keeps its last four bytes for the
        // number of the next extension sector: 127 entries and a link in 512 bytes. The guard
        // allows no more rounds than the file has sectors, so a looping chain ends.
        for (size_t guard = 0; fat_sectors.size() < fat_count && difat < 0xFFFFFFFA && guard < F.size() / sector;
             ++guard) {
            std::string d;
            if (!sector_at(difat, d)) return false;
            for (size_t i = 0; i + 4 < sector && fat_sectors.size() < fat_count; i += 4)
                fat_sectors.push_back(U32(d, i));
            difat = U32(d, sector - 4);
        }
        // The table cannot have more sectors than the file itself; a larger count is refused
        // before they are all copied.
        if (fat_sectors.size() > F.size() / sector) return false;
        std::vector<uint32_t> fat;
        for (uint32_t s : fat_sectors) {
            std::string d;
            if (!sector_at(s, d)) return false;
            for (size_t i = 0; i + 4 <= d.size(); i += 4) fat.push_back(U32(d, i));
        }
        // Appends whole sectors, so the result is usually longer than the content; the declared
        // size cuts it at the end.
        auto read = [&](const std::vector<uint32_t>& table, uint32_t first, std::string& out) {
            std::vector<uint32_t> chain;
            if (!Chain(table, first, chain)) return false;
            for (uint32_t s : chain)
                if (!sector_at(s, out)) return false;
            return true;
        };
        std::string dir;
        if (!read(fat, U32(F, 0x30), dir) || dir.size() < 128) return false;
        size_t found = std::string::npos;
        // Directory entries are 128 bytes each, with the name at 0, its length in bytes at 64, the
        // type at 66 (2 is a stream), the first sector at 116 and the size at 120. The name length
        // is capped at 64, the room the name has.
        for (size_t at = 0; at + 128 <= dir.size(); at += 128) {
            const size_t name_bytes = std::min<size_t>(U16(dir, at + 64), 64);
            std::string name;
            for (size_t i = 0; i + 2 <= name_bytes && U16(dir, at + i) != 0; i += 2)
                name.push_back(static_cast<char>(U16(dir, at + i)));
            if (dir[at + 66] == 2 && (name == "Workbook" || name == "Book")) {
                found = at;
                break;
            }
        }
        if (found == std::string::npos) return false;
        const uint32_t start = U32(dir, found + 116), size = U32(dir, found + 120);
        if (size > F.size() * 2) return false;
        // The header gives the size from which a stream has sectors of its own, normally 4096.
        // Below it, a 1000-byte stream takes 16 pieces of 64 bytes, 1024 in all, and is cut back
        // to 1000 at the end.
        if (size >= U32(F, 0x38)) {
            if (!read(fat, start, stream)) return false;
        } else {
            // A small stream lives in the mini stream, the root entry's chain, cut into 64-byte pieces.
            std::string mini_fat_bytes, mini_stream;
            // The directory's first entry is the root, so offset 116 is where the mini stream
            // starts.
            if (!read(fat, U32(F, 0x3C), mini_fat_bytes) || !read(fat, U32(dir, 116), mini_stream)) return false;
            std::vector<uint32_t> mini_fat;
            for (size_t i = 0; i + 4 <= mini_fat_bytes.size(); i += 4) mini_fat.push_back(U32(mini_fat_bytes, i));
            std::vector<uint32_t> chain;
            if (!Chain(mini_fat, start, chain)) return false;
            for (uint32_t s : chain) {
                if ((static_cast<size_t>(s) + 1) * 64 > mini_stream.size()) return false;
                stream.append(mini_stream, static_cast<size_t>(s) * 64, 64);
            }
        }
        // A chain that ends before the declared size means a damaged stream, so nothing is handed
        // on.
        if (stream.size() < size) return false;
        stream.resize(size);
        return true;
    }

    // A BIFF8 text: its length, its flags (UTF-16 or single bytes, rich-text runs, extensions), its
    // characters; as UTF-8.
    static std::string Text(const std::string& r, size_t at, size_t count_bytes) {
        // count_bytes is 1 or 2, the width of the length field. The check covers that field and
        // the flags byte; the characters are checked one by one below.
        if (at + count_bytes + 1 > r.size()) return {};
        const size_t count = count_bytes == 1 ? static_cast<uint8_t>(r[at]) : U16(r, at);
        at += count_bytes;
        const uint8_t flags = static_cast<uint8_t>(r[at++]);
        // Steps over the run count and the extension size. The data they describe comes after the
        // characters and is not read.
        if (flags & 0x08) at += 2;
        if (flags & 0x04) at += 4;
        std::string out;
        // The length counts characters, not bytes. When the record ends early, the characters read
        // so far are kept.
        for (size_t i = 0; i < count; ++i) {
            uint32_t u;
            if (flags & 0x01) {
                if (at + 2 > r.size()) break;
                u = U16(r, at), at += 2;
            } else {
                if (at + 1 > r.size()) break;
                // A single byte stands for the code point of the same value, so 0xE9 is "é" and
                // leaves as the UTF-8 bytes C3 A9.
                u = static_cast<uint8_t>(r[at++]);
            }
            if (u < 0x80) {
                out.push_back(static_cast<char>(u));
            } else if (u < 0x800) {
                out.push_back(static_cast<char>(0xC0 | u >> 6)), out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            } else {
                if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;  // halves of a pair: not worth their decoding here
                out.push_back(static_cast<char>(0xE0 | u >> 12));
                out.push_back(static_cast<char>(0x80 | (u >> 6 & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            }
        }
        return out;
    }

    // Makes two passes with the same position variable: the workbook's own records up to the first
    // end record, to learn the formats and the sheet's offset, then the sheet's records. The
    // formats must come first, because a formula names its format only by index.
    static void Walk(const std::string& s, const std::function<void(int, int, std::string)>& put) {
        std::map<uint32_t, bool> custom_date;
        std::vector<uint32_t> xf_formats;
        size_t sheet = std::string::npos;
        size_t at = 0;
        // Reads one record: a 2-byte type, a 2-byte length and the data. The position moves only
        // on success, and a record that would run past the end of the stream gives false, which
        // ends the loops below.
        auto next = [&](uint32_t& type, std::string& data) {
            if (at + 4 > s.size()) return false;
            type = U16(s, at);
            const size_t len = U16(s, at + 2);
            if (at + 4 + len > s.size()) return false;
            data.assign(s, at + 4, len);
            at += 4 + len;
            return true;
        };
        uint32_t type;
        std::string r;
        // The field offsets used below belong to version 0x0600, so a stream that declares another
        // version yields no formula results.
        if (!next(type, r) || type != 0x0809 || r.size() < 2 || U16(r, 0) != 0x0600) return;
        while (next(type, r) && type != 0x000A) {
            if (type == 0x041E && r.size() >= 5) custom_date[U16(r, 0)] = IsDateFormat(Text(r, 2, 2));
            // XF records have no number of their own: a cell refers to them by order of
            // appearance, so they must be appended in sequence. Skipping one would shift the
            // formats after it.
            if (type == 0x00E0 && r.size() >= 4) xf_formats.push_back(U16(r, 2));
            // Byte 5 is the kind of sheet, 0 being a worksheet, so a chart that stands first is
            // passed over. The offset counts from the start of the stream.
            if (type == 0x0085 && r.size() >= 6 && sheet == std::string::npos && r[5] == 0) sheet = U32(r, 0);
        }
        if (sheet == std::string::npos || sheet >= s.size()) return;
        auto is_date = [&](uint32_t xf) {
            if (xf >= xf_formats.size()) return false;
            auto it = custom_date.find(xf_formats[xf]);
            return it != custom_date.end() ? it->second : IsBuiltInDateFormat(xf_formats[xf]);
        };
        at = sheet;
        if (!next(type, r) || type != 0x0809) return;
        while (next(type, r) && type != 0x000A) {
            if (type != 0x0006 || r.size() < 20) continue;
            const int row = static_cast<int>(U16(r, 0)), col = static_cast<int>(U16(r, 2));
            const uint32_t xf = U16(r, 4);
            // The 8-byte result starts at offset 6, so offset 12 holds its top two bytes. There
            // 0xFFFF would make the double a NaN, which leaves it free to mark a text, logical or
            // error result; the number 42 has 0x4045 in that place.
            if (U16(r, 12) != 0xFFFF) {
                double v;
                std::memcpy(&v, r.data() + 6, 8);
                if (!std::isfinite(v)) continue;
                put(row, col, is_date(xf) ? DisplayedDateTime(TDateTime(v)) : FloatToStr(v));
                continue;
            }
            static const std::map<int, const char*> kErrors = {{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"},
                                                               {0x17, "#REF!"},  {0x1D, "#NAME?"},  {0x24, "#NUM!"},
                                                               {0x2A, "#N/A"}};
            switch (r[6]) {
                case 0: {  // a text result: the string record that follows holds it
                    // When the next record is not the expected string, the position goes back so
                    // that the main loop still sees that record; otherwise a formula following
                    // this one would be lost.
                    const size_t here = at;
                    uint32_t t2;
                    std::string r2;
                    if (next(t2, r2) && t2 == 0x0207)
                        put(row, col, Text(r2, 0, 2));
                    else
                        at = here;
                    break;
                }
                case 1:
                    put(row, col, r[8] ? "VERDADEIRO" : "FALSO");
                    break;
                case 2: {
                    auto it = kErrors.find(static_cast<uint8_t>(r[8]));
                    // An unknown error code leaves the cell out instead of showing a made-up text.
                    if (it != kErrors.end()) put(row, col, it->second);
                    break;
                }
                default:
                    break;
            }
        }
    }
};

}  // namespace

WorkbookReader::WorkbookReader(const std::string& path, int columns) : FPath(path), FColumns(std::max(columns, 1)) {
    // Anything but a regular file (a FIFO would keep the reader waiting for ever) is refused unread.
    std::error_code ec;
    // A path that does not exist passes this test and is reported by the failed open below, with a
    // different message.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        throw EOfficeError("A planilha \"" + path + "\" não é um arquivo comum.");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EOfficeError("Não foi possível abrir a planilha \"" + path + "\".");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0) Damaged();
    // Checked before the buffer is allocated, so the file's size cannot force a huge allocation.
    if (static_cast<uint64_t>(size) > kMaxFileBytes) Damaged("o arquivo excede o tamanho permitido");
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != size) Damaged();
    try {
        // The content decides and the file name plays no part, so a renamed .xls still reads.
        // Anything with neither signature, an empty file included, is refused.
        if (bytes.size() >= 8 && bytes.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") == 0)
            ReadXls(bytes);
        else if (bytes.size() >= 4 && bytes.compare(0, 4, "PK\x03\x04") == 0)
            ReadXlsx(bytes);
        else
            Damaged();
    } catch (const EOfficeError&) {
        // Passed on unchanged, so a message that carries its own reason, such as a sheet too
        // large, is not replaced by the general one.
        throw;
    } catch (const std::exception&) {
        // The libraries' own failures (a malformed part, a bad zip entry) all mean the same to the user.
        Damaged();
    }
}

// Never returns. Callers rely on that and go on without a return, as ReadXlsx does before it uses
// the sheet pointer. A reason, when given, is added in brackets before the full stop.
void WorkbookReader::Damaged(const std::string& reason) const {
    throw EOfficeError("A planilha \"" + FPath + "\" está danificada ou não é uma planilha válida" +
                       (reason.empty() ? "" : " (" + reason + ")") + ".");
}

// An empty text is not stored and does not erase one already there. LastRow depends on the first
// point, and ReadXlsx on the second when orcus reports an inline string as empty.
void WorkbookReader::Put(int row, int col, std::string text) {
    if (!text.empty()) FCells[{row, col}] = std::move(text);
}

// The two single limits are tested first, so the product stays at or below 2^34 and cannot
// overflow a 64-bit size_t.
void WorkbookReader::CheckGrid(size_t rows, size_t cols) const {
    if (rows > static_cast<size_t>(kMaxRows) || cols > static_cast<size_t>(kMaxCols) || rows * cols > kMaxGrid)
        Damaged("a planilha excede o tamanho permitido");
}

// Callers count from 1 and the map from 0. A position outside the sheet, (0, 0) included, is just
// not found and gives an empty string.
std::string WorkbookReader::Text(int row, int col) const {
    auto it = FCells.find({row - 1, col - 1});
    return it == FCells.end() ? std::string() : it->second;
}

// The map is sorted by row and then column, so walking it backwards meets the lowest row on the
// sheet first. With texts at (3, 1), (3, 2) and (2, 5), columns 3 to 13 skip both cells of row 3
// and return 2. The result is 0 when the columns are empty.
int WorkbookReader::LastRow(int first_col, int last_col) const {
    for (auto it = FCells.rbegin(); it != FCells.rend(); ++it) {
        const int col = it->first.second + 1;
        if (col >= first_col && col <= last_col) return it->first.first + 1;
    }
    return 0;
}

namespace {

// The value crosses the pipe as a number, and the parent accepts it up to kXlsOversized, so that
// one must stay the largest.
enum XlsStatus : uint8_t { kXlsRead, kXlsDamaged, kXlsOversized };

// The cells of the first worksheet as the .xls library gives them, each handed to put; rows and cols are
// the sheet's dimensions, cols cut to `columns`.
XlsStatus XlsCells(const std::string& path, int columns, unsigned& rows, unsigned& cols,
                   const std::function<void(unsigned, unsigned, const std::string&)>& put) {
    Xls xls(path);
    if (!xls.Ok()) return kXlsDamaged;
    unsigned int sheets = 0;
    if (freexl_get_info(xls.Handle(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) return kXlsDamaged;
    if (freexl_select_active_worksheet(xls.Handle(), 0) != FREEXL_OK) return kXlsDamaged;
    unsigned short all_cols = 0;
    if (freexl_worksheet_dimensions(xls.Handle(), &rows, &all_cols) != FREEXL_OK) return kXlsDamaged;
    cols = std::min<unsigned>(all_cols, static_cast<unsigned>(columns));
    // The size is judged on the columns that will be read, so a very wide sheet still passes when
    // few of them are asked for.
    if (rows > static_cast<unsigned>(kMaxRows) || static_cast<size_t>(rows) * cols > WorkbookReader::kMaxGrid)
        return kXlsOversized;
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned c = 0; c < cols; ++c) {
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(xls.Handle(), r, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                return kXlsDamaged;
            std::string text;
            switch (v.type) {
                case FREEXL_CELL_INT:
                    text = FloatToStr(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = FloatToStr(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    text = v.value.text_value ? v.value.text_value : "";
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    TDateTime dt;
                    // A date text that does not parse condemns the whole file; no cell is dropped
                    // silently.
                    if (!ParseXlsDateTime(v.value.text_value, dt)) return kXlsDamaged;
                    text = DisplayedDateTime(dt);
                    break;
                }
                default:
                    break;
            }
            if (!text.empty()) put(r, c, text);
        }
    }
    return kXlsRead;
}

// A pipe may take only part of the data, say 60 of 100 bytes, so the rest is written in further
// rounds. A signal during the write is no failure; a result of 0 is, as it would otherwise loop
// for ever.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The .xls library does not stand up to a hostile file (it reads outside its buffers on some damaged
// ones), so it runs in a child process that hands the cells back through a pipe: a crash or a hang there
// is a damaged file here, and this process is never touched. The child lives at most kXlsSeconds.
constexpr int kXlsSeconds = 30;

// The child sends messages of four 32-bit numbers: 'C' with row, column and text length, followed
// by the text, and at the end 'E' with rows, columns and status. The parent gathers them all,
// waits for the child and only then decodes, so nothing reaches put from a child that ended badly.
XlsStatus XlsCellsIsolated(const std::string& path, int columns, unsigned& rows, unsigned& cols,
                           const std::function<void(unsigned, unsigned, std::string)>& put) {
    int fds[2];
    if (pipe(fds) != 0) return kXlsDamaged;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]), close(fds[1]);
        return kXlsDamaged;
    }
    if (child == 0) {
        close(fds[0]);
        if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
        // What the library's failures would print is no business of the user's.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        const int out = fds[1];
        unsigned r = 0, c = 0;
        bool ok = true;
        // Once a write fails, ok stays false: nothing more is sent, not even the closing message,
        // and the exit code becomes 1.
        const XlsStatus status = XlsCells(path, columns, r, c, [&](unsigned row, unsigned col, const std::string& t) {
            const uint32_t head[4] = {'C', row, col, static_cast<uint32_t>(t.size())};
            ok = ok && WriteAll(out, head, sizeof head) && WriteAll(out, t.data(), t.size());
        });
        const uint32_t tail[4] = {'E', r, c, status};
        ok = ok && WriteAll(out, tail, sizeof tail);
        // _exit leaves out the exit handlers and the flushing of buffered output that the child
        // inherited, which belong to the parent.
        _exit(ok ? 0 : 1);
    }
    // The parent must give up its copy of the writing end, or read would never report the end of
    // the data after the child is gone.
    close(fds[1]);
    const int in = fds[0];
    std::string buffer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kXlsSeconds);
    bool timed_out = false;
    for (;;) {
        // The remaining time is worked out anew on each round, so a child that sends a few bytes
        // now and then does not extend the 30 seconds.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{in, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[65536];
        const ssize_t n = read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
        // Bounded like the cells it can hold: the grid of the read columns, each cell's text.
        if (buffer.size() > (WorkbookReader::kMaxFileBytes + WorkbookReader::kMaxGrid * 16) * 2) break;
    }
    close(in);
    // A child stopped for time is killed before the wait, which would otherwise block for as long
    // as it hangs.
    if (timed_out) kill(child, SIGKILL);
    int wstatus = 0;
    // Collects the child so that no zombie stays behind, and starts again when a signal interrupts
    // the wait.
    while (waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (timed_out || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) return kXlsDamaged;
    size_t at = 0;
    auto u32 = [&](size_t i) {
        uint32_t v;
        std::memcpy(&v, buffer.data() + i, 4);
        return v;
    };
    while (at + 16 <= buffer.size()) {
        const uint32_t kind = u32(at), a = u32(at + 4), b = u32(at + 8), d = u32(at + 12);
        at += 16;
        if (kind == 'E') {
            rows = a, cols = b;
            // The closing message must be the very last thing in the buffer and carry a known
            // status.
            return at == buffer.size() && d <= kXlsOversized ? static_cast<XlsStatus>(d) : kXlsDamaged;
        }
        // at never passes the buffer's size, so the subtraction cannot wrap, and a text length
        // larger than what is left is refused before it is cut out.
        if (kind != 'C' || buffer.size() - at < d) return kXlsDamaged;
        put(a, b, buffer.substr(at, d));
        at += d;
    }
    // Running out of messages without an 'E' means that the output was incomplete.
    return kXlsDamaged;
}

}  // namespace

void WorkbookReader::ReadXls(const std::string& bytes) {
    unsigned rows = 0, cols = 0;
    // Cells are handed over before the closing status is known, so they wait here and go into
    // FCells only after it proves good.
    std::map<std::pair<int, int>, std::string> cells;
    const XlsStatus status = XlsCellsIsolated(FPath, FColumns, rows, cols, [&](unsigned r, unsigned c, std::string t) {
        cells[{static_cast<int>(r), static_cast<int>(c)}] = std::move(t);
    });
    if (status == kXlsOversized) Damaged("a planilha excede o tamanho permitido");
    if (status != kXlsRead) Damaged();
    for (auto& [rc, text] : cells)
        if (static_cast<unsigned>(rc.first) < rows && static_cast<unsigned>(rc.second) < cols)
            Put(rc.first, rc.second, std::move(text));
    // Runs second because the first pass supplies rows and cols, which bound the results here too.
    // The cast turns a negative index into a huge one, so a single comparison covers both ends.
    XlsFormulaResults(bytes, [&](int row, int col, std::string text) {
        if (static_cast<unsigned>(row) < rows && static_cast<unsigned>(col) < cols) Put(row, col, std::move(text));
    });
}

namespace {

// The sizes that a .xlsx's zip directory declares, checked before the parts are unpacked, so a small file
// that unpacks to gigabytes is refused instead of filling the memory.
bool ZipWithinLimits(const std::string& z, size_t limit) {
    auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(z[at])) | static_cast<uint8_t>(z[at + 1]) << 8;
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // 22 bytes is the length of an end record without a comment. With this much guaranteed, the
    // search below can start at size - 22 and read the fixed fields.
    if (z.size() < 22) return false;
    // The end record is in the last 64 KiB (its comment is at most that long).
    size_t end = std::string::npos;
    // Searches backwards, so the signature nearest the end of the file is taken.
    for (size_t at = z.size() - 22 + 1; at-- > 0 && z.size() - at <= 22 + 65535;) {
        if (u32(at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) return false;
    const size_t entries = u16(end + 10);
    size_t at = u32(end + 16);
    uint64_t total = 0;
    for (size_t i = 0; i < entries; ++i) {
        // at is compared with the size before the subtraction, which would wrap otherwise; 46
        // bytes is the fixed part of a directory entry.
        if (at > z.size() || z.size() - at < 46 || u32(at) != 0x02014b50) return false;
        const uint64_t unpacked = u32(at + 24);
        const size_t local = u32(at + 42);
        if (local > z.size() || z.size() - local < 30 || u32(local) != 0x04034b50) return false;
        // The size is declared twice, in the directory and in the part's own header, and the
        // larger counts: the header may hold 0 when the size was written after the data, and
        // neither copy alone can lower the total.
        total += std::max<uint64_t>(unpacked, u32(local + 22));
        if (total > limit) return false;
        // Adds the lengths of the name, the extra field and the comment: an entry named
        // "xl/worksheets/sheet1.xml" with neither of the others takes 46 + 24 = 70 bytes.
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return true;
}

// An XML part's elements as a SAX parser reports them, each with its attributes (which the parser reports
// before the element they belong to). Names are taken without their namespace prefix.
class PartReader {
public:
    using Attributes = std::map<std::string, std::string, std::less<>>;
    virtual ~PartReader() = default;
    virtual void Start(std::string_view name, const Attributes& attributes) = 0;
    virtual void End(std::string_view name) = 0;
    virtual void Text(std::string_view) {}

    void Read(const std::vector<unsigned char>& part) {
        orcus::sax_parser<PartReader> parser(reinterpret_cast<const char*>(part.data()), part.size(), *this);
        parser.parse();
    }

    // What orcus::sax_parser calls.
    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) {}
    // Hands over the attributes gathered so far and empties the store, so that the next element
    // does not inherit them.
    void start_element(const orcus::sax::parser_element& e) {
        Start(e.name, FPending);
        FPending.clear();
    }
    void end_element(const orcus::sax::parser_element& e) { End(e.name); }
    void characters(std::string_view text, bool) { Text(text); }
    void attribute(std::string_view, std::string_view) {}
    // Unlike element names, attribute names keep their prefix, which is why FirstSheetPart asks
    // for "r:id". Name and value are copied into strings of their own.
    void attribute(const orcus::sax::parser_attribute& a) {
        FPending[std::string(a.ns.empty() ? "" : std::string(a.ns) + ":") + std::string(a.name)] = a.value;
    }

private:
    Attributes FPending;
};

std::string AttributeOf(const PartReader::Attributes& attributes, std::string_view name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
}

// The zip entry of the workbook's first sheet: the first <sheet> of the workbook part, through its relation.
std::string FirstSheetPart(const orcus::zip_archive& zip) {
    // Follows two links: the first <sheet> has r:id="rId1", say, and the relation with Id="rId1"
    // has Target="worksheets/sheet1.xml", which gives "xl/worksheets/sheet1.xml". The workbook
    // part must be read first, as the relations reader needs the id. A missing link returns an
    // empty name.
    struct : PartReader {
        std::string id;
        void Start(std::string_view name, const Attributes& a) override {
            if (name == "sheet" && id.empty()) id = AttributeOf(a, "r:id");
        }
        void End(std::string_view) override {}
    } workbook;
    struct : PartReader {
        std::string id, target;
        void Start(std::string_view name, const Attributes& a) override {
            if (name == "Relationship" && AttributeOf(a, "Id") == id) target = AttributeOf(a, "Target");
        }
        void End(std::string_view) override {}
    } relations;
    std::vector<unsigned char> part;
    if (!zip.read_file_entry("xl/workbook.xml", part)) return "";
    workbook.Read(part);
    relations.id = workbook.id;
    if (relations.id.empty() || !zip.read_file_entry("xl/_rels/workbook.xml.rels", part)) return "";
    relations.Read(part);
    const std::string& target = relations.target;
    if (target.empty()) return "";
    // A target with a leading slash counts from the root of the zip, whose entry names have no
    // such slash; any other counts from "xl/".
    return target[0] == '/' ? target.substr(1) : "xl/" + target;
}

// A cell reference ("B12") as 0-based (row, column); false for anything else.
bool CellReference(const std::string& ref, int& row, int& col) {
    // The letters form a number in base 26 with A as 1: "B12" gives 2 and 12, so row 11 and column
    // 1, and "XFD" is 24 * 676 + 6 * 26 + 4 = 16384, the last column. Both loops stop once past
    // their limit, so a long reference cannot overflow. On failure row and col keep their values,
    // which InlineStrings uses as defaults.
    size_t i = 0;
    long c = 0, r = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && c <= kMaxCols; ++i) c = c * 26 + (ref[i] - 'A' + 1);
    const size_t letters = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && r <= kMaxRows; ++i) r = r * 10 + (ref[i] - '0');
    if (letters == 0 || i == letters || i != ref.size() || c > kMaxCols || r < 1 || r > kMaxRows) return false;
    row = static_cast<int>(r - 1);
    col = static_cast<int>(c - 1);
    return true;
}

// The cells of the first sheet written as inline strings (<c t="inlineStr"><is>...</is></c>), which orcus
// leaves empty: each one's text is its runs joined, without the phonetic guide. A cell without its reference
// follows the one before it, on the row's line.
std::vector<std::pair<std::pair<int, int>, std::string>> InlineStrings(const std::string& bytes) {
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    orcus::zip_archive zip(&stream);
    zip.load();
    const std::string sheet = FirstSheetPart(zip);
    std::vector<unsigned char> part;
    if (sheet.empty() || !zip.read_file_entry(sheet, part)) return {};
    struct : PartReader {
        std::vector<std::pair<std::pair<int, int>, std::string>> cells;
        int row = -1, col = -1;
        bool in_inline = false, in_phonetic = false, in_text = false;
        std::string text;
        void Start(std::string_view name, const Attributes& a) override {
            if (name == "row") {
                const std::string r = AttributeOf(a, "r");
                // A row without a number follows the one before. Text that is no number gives row
                // -1, and its cells are dropped at the closing tag unless they carry a valid
                // reference.
                row = r.empty() ? row + 1 : std::atoi(r.c_str()) - 1;
                col = -1;
            } else if (name == "c") {
                // These defaults, same row and next column, hold when the reference is absent or
                // unreadable.
                int r = row, c = col + 1;
                if (CellReference(AttributeOf(a, "r"), r, c)) row = r;
                col = c;
                in_inline = AttributeOf(a, "t") == "inlineStr";
                text.clear();
            } else if (name == "rPh") {
                in_phonetic = true;
            } else if (name == "t") {
                // A <t> counts only inside an inline cell and outside the phonetic guide, so the
                // runs "Macho " and "castrado" join to "Macho castrado".
                in_text = in_inline && !in_phonetic;
            }
        }
        void End(std::string_view name) override {
            if (name == "c" && in_inline) {
                if (row >= 0 && row < kMaxRows && col >= 0 && col < kMaxCols && !text.empty())
                    cells.push_back({{row, col}, text});
                in_inline = false;
            } else if (name == "rPh") {
                in_phonetic = false;
            } else if (name == "t") {
                in_text = false;
            }
        }
        void Text(std::string_view t) override {
            if (in_text) text += t;
        }
    } reader;
    reader.Read(part);
    return std::move(reader.cells);
}

}  // namespace

void WorkbookReader::ReadXlsx(const std::string& bytes) {
    // Must come before orcus and InlineStrings, since both unpack parts of the zip.
    if (!ZipWithinLimits(bytes, kMaxUnpackedBytes)) Damaged();
    namespace ss = orcus::spreadsheet;
    ss::document doc{ss::range_size_t{kMaxRows, kMaxCols}};
    ss::import_factory factory{doc};
    orcus::orcus_xlsx reader{&factory};
    reader.read_stream(bytes);
    if (doc.get_sheet_count() == 0) Damaged();
    const ss::sheet* sheet = doc.get_sheet(0);
    if (!sheet) Damaged();

    const ss::styles& styles = doc.get_styles();
    const orcus::date_time_t origin = doc.get_origin_date();
    TDateTime epoch;
    if (!TryEncodeDate(origin.year, origin.month, origin.day, epoch)) epoch = EncodeDate(1899, 12, 30);
    // Dates in the file count from its own origin and are shifted to 30/12/1899: a file that
    // counts from 01/01/1904 has an offset of 1462 days. An origin that is no valid date falls
    // back to an offset of 0.
    const double offset = epoch - EncodeDate(1899, 12, 30);

    // A cell format names its number format by the file's format number: the file's own formats carry
    // their code, the program's built-in ones only the number.
    std::map<size_t, bool> date_formats;
    for (size_t i = 0; i < styles.get_number_format_count(); ++i)
        if (const ss::number_format_t* nf = styles.get_number_format(i))
            date_formats[nf->identifier] = IsDateFormat(nf->format_string);
    auto is_date = [&](int row, int col) {
        const ss::cell_format_t* xf = styles.get_cell_format(sheet->get_cell_format(row, col));
        if (!xf) return false;
        auto it = date_formats.find(xf->number_format);
        return it != date_formats.end() ? it->second : IsBuiltInDateFormat(xf->number_format);
    };

    // The inline strings first: the cells that orcus read fill in the rest.
    auto inline_cells = InlineStrings(bytes);
    // Removed before the size check, so texts in columns nobody asked for cannot make the sheet
    // too large.
    std::erase_if(inline_cells, [&](const auto& cell) { return cell.first.second >= FColumns; });
    size_t inline_rows = 0, inline_cols = 0;
    for (const auto& [at, text] : inline_cells) {
        inline_rows = std::max(inline_rows, static_cast<size_t>(at.first) + 1);
        inline_cols = std::max(inline_cols, static_cast<size_t>(at.second) + 1);
    }
    CheckGrid(inline_rows, inline_cols);
    // Stored before the range test below, which returns early when orcus found no data: a sheet
    // made only of inline strings would otherwise come out empty.
    for (auto& [at, text] : inline_cells) Put(at.first, at.second, std::move(text));

    const ixion::model_context& cxt = doc.get_model_context();
    const ixion::abs_range_t range = sheet->get_data_range();
    if (!range.valid()) return;
    const ixion::sheet_t index = sheet->get_index();
    const ixion::col_t cols = std::min<ixion::col_t>(range.last.column + 1, FColumns);
    CheckGrid(static_cast<size_t>(range.last.row) + 1, static_cast<size_t>(cols));
    // Starts at row 0 and not at the first used row, so the keys stay absolute positions in the
    // sheet.
    for (ixion::row_t r = 0; r <= range.last.row; ++r) {
        for (ixion::col_t c = 0; c < cols; ++c) {
            const ixion::cell_access cell = cxt.get_cell_access(ixion::abs_address_t(index, r, c));
            std::string text;
            switch (cell.get_value_type()) {
                case ixion::cell_value_t::string:
                    text = std::string(cell.get_string_value());
                    break;
                case ixion::cell_value_t::numeric: {
                    const double v = cell.get_numeric_value();
                    // Only dates take the offset; a plain number is shown as stored.
                    text = is_date(r, c) ? DisplayedDateTime(TDateTime(v + offset)) : FloatToStr(v);
                    break;
                }
                case ixion::cell_value_t::boolean:
                    text = cell.get_boolean_value() ? "VERDADEIRO" : "FALSO";
                    break;
                case ixion::cell_value_t::error:
                    text = std::string(ixion::get_formula_error_name(cell.get_error_value()));
                    break;
                default:
                    break;
            }
            Put(r, c, std::move(text));
        }
    }
}

}  // namespace office
