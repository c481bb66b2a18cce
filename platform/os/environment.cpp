/*
 * Looks up environment variables, first by exact name and then by a scan that ignores case, and
 * derives a short machine name from the host name.
 */
#include "platform/os/environment.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/rtl/strutils.h"

extern char** environ;

namespace os {

std::optional<std::string> GetEnvironmentVariable(std::string_view name) {
    if (name.empty() || name.find('=') != std::string_view::npos) return std::nullopt;
    std::string key(name);
    if (const char* v = std::getenv(key.c_str())) return std::string(v);
    // When several names differ only in case and none is exact, the first in environ order wins.
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq) continue;
        if (SameText(std::string_view(*e, static_cast<size_t>(eq - *e)), name)) return std::string(eq + 1);
    }
    return std::nullopt;
}

std::string ComputerName() {
    char buf[HOST_NAME_MAX + 1] = {};
    // One byte is held back so the zeroed buffer stays terminated even if the name is cut.
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    std::string name(buf);
    if (size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace os
