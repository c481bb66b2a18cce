// One Oracle statement per input, through the tokenizer, the rewriter and SQLite.
#include <cstddef>
#include <cstdint>

#include "platform/dbengine/fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dbengine::fuzz::RunText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
