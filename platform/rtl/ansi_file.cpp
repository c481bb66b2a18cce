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

std::vector<std::string> SplitWin1252Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(Win1252ToUtf8(std::string_view(bytes).substr(start, i - start)));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.push_back(Win1252ToUtf8(std::string_view(bytes).substr(start)));
    return lines;
}

std::vector<std::string> LoadWin1252Lines(const std::string& file_name) {
    return SplitWin1252Lines(ReadFileBytes(file_name));
}

std::string Utf8OrWin1252(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    else if (!IsValidUtf8(bytes))
        return Win1252ToUtf8(bytes);
    return std::string(bytes);
}
