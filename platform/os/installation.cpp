#include "platform/os/installation.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "platform/rtl/strutils.h"

namespace os {

std::string ProgramFolder() {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "./";
    buffer.resize(static_cast<std::size_t>(n));
    const auto slash = buffer.rfind('/');
    return slash == std::string::npos ? "./" : buffer.substr(0, slash + 1);
}

std::optional<std::string> InstallationSetting(const std::string& key, const std::string& variable) {
    if (const char* env = std::getenv(variable.c_str()); env && *env) return std::string(env);
    std::ifstream in(ProgramFolder() + kInstallationFile);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos || Trim(line.substr(0, eq)) != key) continue;
        std::string value = Trim(line.substr(eq + 1));
        if (!value.empty()) return value;
    }
    return std::nullopt;
}

}  // namespace os
