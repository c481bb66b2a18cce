// One anonymous block per input, through the block compiler; text that does not open a block becomes
// the body of one, so the fuzzer spends its time inside the compiler.
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "platform/dbengine/fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string head;
    for (char c : text.substr(0, 8)) head += char(std::toupper(static_cast<unsigned char>(c)));
    if (head.rfind("BEGIN", 0) != 0 && head.rfind("DECLARE", 0) != 0) text = "BEGIN\n" + text + "\nEND;";
    dbengine::fuzz::RunText(text);
    return 0;
}
