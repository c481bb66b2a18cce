/*
 * Loads a whole .xlsx into memory, unpacks its zip entries into a map from part name to bytes, and
 * turns the XML parts into sheets of cells and column widths. Shared strings and number formats
 * are collected first, because cells refer to them only by index. Parts are looked up by fixed
 * names, and an absent one acts as an empty document.
 */
#include "testkit/xlsx_reader.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>
#include <zlib.h>

namespace testkit {
namespace {

// Reads n bytes, at most 4, as a little-endian number, starting from the highest byte: 34 12 gives
// 0x1234. The bounds check comes before any byte is touched.
std::uint32_t Le(const std::string& b, size_t at, int n) {
    if (at + static_cast<size_t>(n) > b.size()) throw std::runtime_error("zip truncated");
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

std::map<std::string, std::string> Unzip(const std::string& zip) {
    // The end record sits at the back of the archive, so the search runs backwards. It gives the
    // entry count and the offset of the central directory.
    size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
    if (eocd == std::string::npos) throw std::runtime_error("no zip directory");
    const std::uint32_t entries = Le(zip, eocd + 10, 2);
    size_t at = Le(zip, eocd + 16, 4);
    std::map<std::string, std::string> files;
    for (std::uint32_t i = 0; i < entries; ++i) {
        if (Le(zip, at, 4) != 0x02014b50) throw std::runtime_error("bad zip entry");
        const std::uint32_t method = Le(zip, at + 10, 2);
        // Sizes are taken from the central directory because a local header may hold zeros when
        // the sizes follow the data.
        const std::uint32_t csize = Le(zip, at + 20, 4);
        const std::uint32_t usize = Le(zip, at + 24, 4);
        const std::uint32_t name_len = Le(zip, at + 28, 2);
        const std::uint32_t extra_len = Le(zip, at + 30, 2);
        const std::uint32_t comment_len = Le(zip, at + 32, 2);
        const std::uint32_t local = Le(zip, at + 42, 4);
        const std::string name = zip.substr(at + 46, name_len);
        // Moves to the next directory record; the three variable-length fields follow the 46 fixed
        // bytes.
        at += 46 + name_len + extra_len + comment_len;
        // The local header has its own name and extra lengths, which can differ from the
        // directory's. With local 100, a name of 8 and an extra of 4, data starts at 142.
        const size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
        std::string raw = zip.substr(data, csize);
        if (method == 0) {
            files[name] = raw;
            continue;
        }
        std::string out(usize, '\0');
        z_stream z{};
        // Negative window bits select raw deflate, since zip entries carry no zlib header or
        // checksum.
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(raw.data());
        z.avail_in = static_cast<uInt>(raw.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        // One call must finish the stream, as out is exactly the declared size. Too little input
        // or too much output gives another code and throws, after inflateEnd has freed the state.
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END) throw std::runtime_error("cannot inflate " + name);
        files[name] = out;
    }
    return files;
}

// Splits a reference into 0-based indexes. Letters count in base 26 with A as 1, so "AB12" gives 1
// * 26 + 2 - 1 = column 27 and row 11.
void Cell(const std::string& ref, int& row, int& col) {
    col = 0;
    size_t i = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) col = col * 26 + (ref[i] - 'A' + 1);
    col -= 1;
    row = std::stoi(ref.substr(i)) - 1;
}

// With no such part the document stays empty, and pugixml's null nodes make the callers' loops run
// zero times.
pugi::xml_document Parse(const std::map<std::string, std::string>& files, const std::string& name) {
    pugi::xml_document doc;
    auto it = files.find(name);
    if (it != files.end()) doc.load_buffer(it->second.data(), it->second.size());
    return doc;
}

}  // namespace

std::vector<ReadSheet> ReadXlsx(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream s;
    s << in.rdbuf();
    const auto files = Unzip(s.str());

    std::vector<std::string> strings;
    auto shared = Parse(files, "xl/sharedStrings.xml");
    for (auto si : shared.child("sst").children("si")) {
        // Formatted text is split into several t nodes, which are joined here. An empty si still
        // adds a string, keeping the indexes in step.
        std::string text;
        for (auto t : si.select_nodes(".//t")) text += t.node().text().get();
        strings.push_back(text);
    }
    std::map<int, std::string> formats;
    auto styles = Parse(files, "xl/styles.xml");
    for (auto f : styles.child("styleSheet").child("numFmts").children("numFmt"))
        formats[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    // Indexed by a cell's style number, so each xf adds one element, empty when its format id has
    // no numFmt entry.
    std::vector<std::string> xf_format;
    for (auto xf : styles.child("styleSheet").child("cellXfs").children("xf")) {
        auto it = formats.find(xf.attribute("numFmtId").as_int());
        xf_format.push_back(it == formats.end() ? "" : it->second);
    }

    std::vector<ReadSheet> sheets;
    auto book = Parse(files, "xl/workbook.xml");
    // Sheet parts are numbered from 1 in workbook order: the second sheet listed is read from
    // sheet2.xml.
    int n = 1;
    for (auto sheet : book.child("workbook").child("sheets").children("sheet")) {
        ReadSheet out;
        out.Name = sheet.attribute("name").value();
        auto xml = Parse(files, "xl/worksheets/sheet" + std::to_string(n++) + ".xml");
        auto ws = xml.child("worksheet");
        // One col element can span a 1-based inclusive range; min 2 and max 4 fill keys 1, 2 and
        // 3.
        for (auto c : ws.child("cols").children("col"))
            for (int col = c.attribute("min").as_int(); col <= c.attribute("max").as_int(); ++col)
                out.Widths[col - 1] = c.attribute("width").as_double();
        for (auto row : ws.child("sheetData").children("row"))
            for (auto c : row.children("c")) {
                int r, col;
                Cell(c.attribute("r").value(), r, col);
                ReadCell cell;
                const std::string type = c.attribute("t").value();
                const std::string v = c.child("v").text().get();
                if (type == "s") {
                    cell.Type = "s";
                    // For shared text, v holds an index into strings rather than the text itself.
                    cell.Value = strings.at(static_cast<size_t>(std::stoi(v)));
                } else if (type == "inlineStr") {
                    cell.Type = "s";
                    cell.Value = c.child("is").child("t").text().get();
                } else {
                    // Any other type lands here with v kept as written; a cell without v gets an
                    // empty value.
                    cell.Type = "n";
                    cell.Value = v;
                }
                // A cell with no s attribute reads as style 0, the first xf. An index outside the
                // table leaves Format empty.
                const int style = c.attribute("s").as_int();
                if (style >= 0 && static_cast<size_t>(style) < xf_format.size())
                    cell.Format = xf_format[static_cast<size_t>(style)];
                out.Cells[{r, col}] = cell;
            }
        sheets.push_back(std::move(out));
    }
    return sheets;
}

}  // namespace testkit
