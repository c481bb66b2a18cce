#include "testkit/pdf_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

#include <cairo.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

extern char** environ;

namespace testkit {

namespace {
// The font caches live until the process ends; handing them back after the last test keeps the leak
// checker's report to what the report engine itself holds.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override { report::ReleaseFontCaches(); }
};
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);
}  // namespace

std::string PdfPage::Text() const {
    std::string out;
    for (const auto& w : Words) {
        if (!out.empty()) out += ' ';
        out += w.Text;
    }
    return out;
}

const Word* PdfPage::Find(const std::string& text) const {
    for (const auto& w : Words)
        if (w.Text == text) return &w;
    return nullptr;
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "report_test_XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    FDir = mkdtemp(buf.data());
}

TempDir::~TempDir() {
    // REPORT_TEST_KEEP=1 keeps the files, to look at the pages while developing.
    if (std::getenv("REPORT_TEST_KEEP")) return;
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

int Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

std::string Unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (auto [from, to] : entities) {
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::strlen(from), to);
    }
    return s;
}

}  // namespace

std::vector<PdfPage> ReadPdf(const std::string& path) {
    const std::string html = path + ".bbox.html";
    std::vector<PdfPage> pages;
    // The install script installs pdftotext: without it a test fails rather than passing unread.
    const int status = Run({"pdftotext", "-q", "-bbox", path, html});
    if (status == -1 || status == 127)
        throw std::runtime_error("pdftotext is not installed (scripts/install-deps installs poppler-utils)");
    if (status != 0) throw std::runtime_error("pdftotext cannot read " + path);
    const std::string text = ReadFile(html);
    std::filesystem::remove(html);
    const std::regex page_re(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const std::regex word_re(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<size_t> starts;
    for (std::sregex_iterator it(text.begin(), text.end(), page_re), end; it != end; ++it) {
        starts.push_back(static_cast<size_t>(it->position()));
        pages.push_back(PdfPage{std::stod((*it)[1]), std::stod((*it)[2]), {}});
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t stop = i + 1 < starts.size() ? starts[i + 1] : text.size();
        const std::string body = text.substr(starts[i], stop - starts[i]);
        for (std::sregex_iterator it(body.begin(), body.end(), word_re), end; it != end; ++it)
            pages[i].Words.push_back(Word{Unescape((*it)[5]), std::stod((*it)[1]), std::stod((*it)[2]),
                                          std::stod((*it)[3]), std::stod((*it)[4])});
    }
    return pages;
}

namespace {

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string MakePng(int width, int height, unsigned rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string out;
    cairo_surface_write_to_png_stream(s, Collect, &out);
    cairo_surface_destroy(s);
    return out;
}

std::string MakeJpeg(int width, int height, unsigned rgb) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(rgb >> 16);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(rgb >> 8);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(rgb);
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

}  // namespace testkit
