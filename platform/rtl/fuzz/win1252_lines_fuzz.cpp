// SplitWin1252Lines on arbitrary bytes: lines of valid UTF-8 in which every byte that ends no line is one
// character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rtl/ansi_file.h"
#include "platform/rtl/strutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The DOS end-of-file mark is no character; at most the mark and one line end go.
    const std::string_view texto = DropDosEndOfFile(bytes);
    if (bytes.size() - texto.size() > 3) std::abort();
    size_t fins = 0;
    for (char c : texto) fins += c == '\r' || c == '\n';
    size_t caracteres = 0;
    for (const auto& linha : SplitWin1252Lines(bytes)) {
        if (Utf8OrWin1252(linha) != linha) std::abort();  // every line is valid UTF-8
        caracteres += static_cast<size_t>(Length(linha));
    }
    if (caracteres + fins != texto.size()) std::abort();
    (void)Utf8OrWin1252(bytes);
    return 0;
}
