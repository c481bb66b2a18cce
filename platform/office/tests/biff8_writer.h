/*
 * Builds a small .xls file in memory so that tests can feed a reader known cells. Calls to Add, or
 * to its shorthands for the first sheet, only queue cells; the bytes are made on demand by Bytes,
 * which first lays out the record stream (workbook records, then one block per sheet) and then
 * wraps it in a compound file. The passes over FSheets must keep the same order, because text
 * cells refer to the string table by position. Integers go out low byte first.
 */
#pragma once

// A minimal writer of .xls files (BIFF8 in a compound file) for the reader's tests: one or more sheets
// of text, numbers, date-formatted numbers and formulas with a stored numeric result.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace office_test {

// A Text cell uses text alone and the other kinds number: a plain value, a date serial or a
// formula's stored result. The member order matters, as the shorthands below fill the struct by
// position.
struct XlsCell {
    enum Kind { Text, Number, Date, Formula };
    int row = 0, col = 0;  // 0-based
    Kind kind = Text;
    std::string text;  // UTF-8, ASCII and Latin-1 letters
    double number = 0;
};

class Biff8Writer {
public:
    // Grows the sheet list on demand, so adding to sheet 2 first leaves sheets 0 and 1 present but
    // empty, and they are still written. The index must not be negative.
    void Add(int sheet, XlsCell cell) {
        if (static_cast<int>(FSheets.size()) <= sheet) FSheets.resize(static_cast<size_t>(sheet) + 1);
        FSheets[static_cast<size_t>(sheet)].push_back(std::move(cell));
    }
    void Text(int row, int col, const std::string& s) { Add(0, {row, col, XlsCell::Text, s, 0}); }
    void Number(int row, int col, double v) { Add(0, {row, col, XlsCell::Number, "", v}); }
    void Date(int row, int col, double serial) { Add(0, {row, col, XlsCell::Date, "", serial}); }
    void Formula(int row, int col, double result) { Add(0, {row, col, XlsCell::Formula, "", result}); }

    std::string Bytes() const { return Container(Workbook()); }
    void Save(const std::string& path) const { std::ofstream(path, std::ios::binary) << Bytes(); }

private:
    using Buf = std::string;
    static void U8(Buf& b, uint8_t v) { b.push_back(static_cast<char>(v)); }
    // Low byte first: 0x0809 goes out as 09 08. U32 is built from two U16 calls, low half first,
    // so both keep the same order.
    static void U16(Buf& b, uint16_t v) { U8(b, v & 0xFF), U8(b, v >> 8); }
    static void U32(Buf& b, uint32_t v) { U16(b, v & 0xFFFF), U16(b, v >> 16); }
    static void F64(Buf& b, double v) {
        char raw[8];
        std::memcpy(raw, &v, 8);
        b.append(raw, 8);
    }
    // The length field has 16 bits, so the data must stay below 65536 bytes.
    static void Record(Buf& b, uint16_t type, const Buf& data) {
        U16(b, type), U16(b, static_cast<uint16_t>(data.size())), b += data;
    }
    // UTF-8 to UTF-16 code units (the test texts stay in the basic plane).
    static std::vector<uint16_t> Utf16(const std::string& s) {
        // The lead byte tells the sequence length: "é" is C3 A9, which gives 3 << 6 | 0x29 = 0xE9.
        // The input must be whole UTF-8 sequences.
        std::vector<uint16_t> out;
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<uint8_t>(s[i]);
            if (c < 0x80)
                out.push_back(c), i += 1;
            else if (c < 0xE0)
                out.push_back(static_cast<uint16_t>((c & 0x1F) << 6 | (s[i + 1] & 0x3F))), i += 2;
            else
                out.push_back(static_cast<uint16_t>((c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F))),
                    i += 3;
        }
        return out;
    }
    static void UnicodeString(Buf& b, const std::string& s, bool short_length) {
        const auto units = Utf16(s);
        short_length ? U8(b, static_cast<uint8_t>(units.size())) : U16(b, static_cast<uint16_t>(units.size()));
        U8(b, 1);  // uncompressed UTF-16
        for (uint16_t u : units) U16(b, u);
    }
    static Buf Bof(uint16_t kind) {
        Buf d;
        U16(d, 0x0600), U16(d, kind), U16(d, 0x0DBB), U16(d, 0x07CC), U32(d, 0), U32(d, 0x06);
        return d;
    }

    Buf Workbook() const {
        // Collected sheet by sheet in cell order, duplicates included, because next_string below
        // counts the text cells in that same order.
        std::vector<std::string> strings;
        for (const auto& sheet : FSheets)
            for (const auto& c : sheet)
                if (c.kind == XlsCell::Text) strings.push_back(c.text);
        Buf globals;
        Record(globals, 0x0809, Bof(0x0005));
        Record(globals, 0x0042, Buf("\xB0\x04", 2));  // code page 1200
        Record(globals, 0x005C, Buf(4200, ' '));      // padding: the stream stays out of the small-stream area
        Buf format;
        U16(format, 164), UnicodeString(format, "dd/mm/yyyy hh:mm", false);
        Record(globals, 0x041E, format);
        // A cell picks its XF by position, so Date cells name 2 and the other kinds 1; reordering
        // this list would change which cells are dates.
        for (uint16_t fmt : {0, 0, 164}) {  // XF 0 general, 1 general, 2 the date format
            Buf xf;
            U16(xf, 0), U16(xf, fmt), U16(xf, 0x0001), U16(xf, 0x0020), U16(xf, 0), U32(xf, 0), U32(xf, 0), U16(xf, 0);
            Record(globals, 0x00E0, xf);
        }
        std::vector<size_t> sheet_offsets;
        for (size_t i = 0; i < FSheets.size(); ++i) {
            // A sheet's offset is unknown until the globals are complete, so a zero is written now
            // and its place remembered: 4 bytes of record header, then the field itself.
            sheet_offsets.push_back(globals.size() + 4);  // the position of lbPlyPos, patched below
            Buf bs;
            U32(bs, 0), U16(bs, 0), UnicodeString(bs, "Plan" + std::to_string(i + 1), true);
            Record(globals, 0x0085, bs);
        }
        Buf sst;
        U32(sst, static_cast<uint32_t>(strings.size())), U32(sst, static_cast<uint32_t>(strings.size()));
        for (const auto& s : strings) UnicodeString(sst, s, false);
        Record(globals, 0x00FC, sst);
        Record(globals, 0x000A, {});

        Buf stream = globals;
        uint32_t next_string = 0;
        for (size_t i = 0; i < FSheets.size(); ++i) {
            // The stream begins with a copy of globals, so the positions remembered there hold
            // here too.
            const auto at = static_cast<uint32_t>(stream.size());
            for (int k = 0; k < 4; ++k)
                stream[sheet_offsets[i] + static_cast<size_t>(k)] = static_cast<char>(at >> (8 * k));
            Record(stream, 0x0809, Bof(0x0010));
            int rows = 0, cols = 0;
            for (const auto& c : FSheets[i]) rows = std::max(rows, c.row + 1), cols = std::max(cols, c.col + 1);
            Buf dim;
            U32(dim, 0), U32(dim, static_cast<uint32_t>(rows)), U16(dim, 0), U16(dim, static_cast<uint16_t>(cols)),
                U16(dim, 0);
            Record(stream, 0x0200, dim);
            for (const auto& c : FSheets[i]) {
                Buf d;
                U16(d, static_cast<uint16_t>(c.row)), U16(d, static_cast<uint16_t>(c.col));
                U16(d, c.kind == XlsCell::Date ? 2 : 1);
                switch (c.kind) {
                    case XlsCell::Text:
                        U32(d, next_string++), Record(stream, 0x00FD, d);
                        break;
                    case XlsCell::Number:
                    case XlsCell::Date:
                        F64(d, c.number), Record(stream, 0x0203, d);
                        break;
                    case XlsCell::Formula:
                        F64(d, c.number), U16(d, 0), U32(d, 0), U16(d, 3), U8(d, 0x1E), U16(d, 1);  // =1, result stored
                        Record(stream, 0x0006, d);
                        break;
                }
            }
            Record(stream, 0x000A, {});
        }
        return stream;
    }

    // The compound file: header, one allocation-table sector, the stream's sectors, one directory sector.
    static Buf Container(const Buf& stream) {
        constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
        // Rounds up to whole 512-byte sectors: a 4300-byte stream takes 9. Sector 0 is then the
        // allocation table, 1 to 9 the stream, and 10 the directory. The single table sector has
        // 128 entries, which leaves room for 126 stream sectors.
        const auto sectors = static_cast<uint32_t>((stream.size() + 511) / 512);
        const uint32_t dir = 1 + sectors;
        Buf h;
        h += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0');
        U16(h, 0x003E), U16(h, 3), U16(h, 0xFFFE), U16(h, 9), U16(h, 6), h += std::string(6, '\0');
        U32(h, 0), U32(h, 1), U32(h, dir), U32(h, 0), U32(h, 4096), U32(h, kEnd), U32(h, 0), U32(h, kEnd), U32(h, 0);
        U32(h, 0);
        for (int i = 1; i < 109; ++i) U32(h, kFree);
        Buf fat;
        U32(fat, kFatSector);
        for (uint32_t s = 1; s <= sectors; ++s) U32(fat, s == sectors ? kEnd : s + 1);
        U32(fat, kEnd);
        while (fat.size() < 512) U32(fat, kFree);
        Buf body = stream;
        body.resize(static_cast<size_t>(sectors) * 512, '\0');
        Buf d;
        auto entry = [&](const std::string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
            Buf e;
            for (char c : name) U16(e, static_cast<uint8_t>(c));
            U16(e, 0);
            e.resize(64, '\0');
            // The length is in bytes and counts the closing zero: "Workbook" gives (8 + 1) * 2 =
            // 18. An unused entry has 0.
            U16(e, name.empty() ? 0 : static_cast<uint16_t>((name.size() + 1) * 2)), U8(e, type), U8(e, 1);
            U32(e, kFree), U32(e, kFree), U32(e, child);
            e += std::string(16 + 4 + 16, '\0');
            U32(e, start), U32(e, size), U32(e, 0);
            d += e;
        };
        entry("Root Entry", 5, 1, kEnd, 0);
        // The root's child field names this entry by its index, 1. The size is the real stream
        // length, not the padded one, so a reader can cut the filler.
        entry("Workbook", 2, kFree, 1, static_cast<uint32_t>(stream.size()));
        entry("", 0, kFree, 0, 0);
        entry("", 0, kFree, 0, 0);
        return h + fat + body + d;
    }

    std::vector<std::vector<XlsCell>> FSheets;
};

}  // namespace office_test
