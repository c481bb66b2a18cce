#include "platform/rtl/ansi_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/classes.h"
#include "platform/rtl/strutils.h"

std::string ReadFileBytes(const std::string& file_name) {
    std::error_code ec;
    std::ifstream in(file_name, std::ios::binary);
    if (!in || std::filesystem::is_directory(file_name, ec))
        throw EFOpenError("Cannot open file \"" + file_name + "\"");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EFOpenError("Cannot read file \"" + file_name + "\"");
    return data;
}

std::string_view DropDosEndOfFile(std::string_view text) {
    // The line end a program may still have written after the mark.
    std::string_view rest = text;
    if (rest.ends_with("\r\n"))
        rest.remove_suffix(2);
    else if (rest.ends_with('\n') || rest.ends_with('\r'))
        rest.remove_suffix(1);
    return rest.ends_with('\x1A') ? rest.substr(0, rest.size() - 1) : text;
}

std::vector<std::string> SplitLines(std::string_view text) {
    text = DropDosEndOfFile(text);
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> SplitWin1252Lines(const std::string& bytes) {
    std::vector<std::string> lines = SplitLines(bytes);
    for (auto& line : lines) line = Win1252ToUtf8(line);
    return lines;
}

std::vector<std::string> LoadWin1252Lines(const std::string& file_name) {
    return SplitWin1252Lines(ReadFileBytes(file_name));
}

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool Utf8Valido(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp, minimo;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, minimo = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimo = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        if (s.size() - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string Utf8OrWin1252(std::string_view bytes) {
    // The mark says nothing the bytes do not: a Windows-1252 file may start with it too.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!Utf8Valido(bytes)) return Win1252ToUtf8(bytes);
    return std::string(bytes);
}
