// ParseJSONArrayOfObjects on arbitrary text: objects, or an error that names the line and column.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/json_array.h"
#include "platform/rtl/ansi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texto = Utf8OrWin1252(std::string(reinterpret_cast<const char*>(data), size));
    try {
        (void)net::ParseJSONArrayOfObjects(texto);
    } catch (const EJSONParseError& e) {
        if (e.Message.rfind("Invalid JSON at line ", 0) != 0) std::abort();
    }
    return 0;
}
