/*
 * Finds the running program's folder and resolves one setting at a time, from an environment
 * variable first and the settings file in that folder second. The file is opened again on each
 * lookup that reaches it, and its type and mode are checked before a line is read.
 */
#include "platform/os/installation.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/process.h"
#include "platform/rtl/strutils.h"

namespace os {

std::string ProgramFolder() {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "./";
    // readlink writes no terminator, so its return value is what gives the path its length.
    buffer.resize(static_cast<std::size_t>(n));
    const auto slash = buffer.rfind('/');
    return slash == std::string::npos ? "./" : buffer.substr(0, slash + 1);
}

std::optional<std::string> InstallationSetting(const std::string& key, const std::string& variable) {
    if (const char* env = std::getenv(variable.c_str()); env && *env) return std::string(env);
    const std::string path = ProgramFolder() + kInstallationFile;
    // The file can hold the role's password: as ssh does with its keys, a file that other users may read or
    // change is refused, not read.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode))
        throw OsError("As configurações da instalação \"" + path + "\" não são um arquivo comum.");
    // Mode 0640 leaves 040 under this mask and is refused; 0600 leaves 0 and passes.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        throw OsError("As configurações da instalação \"" + path +
                      "\" podem ser lidas ou alteradas por outros usuários " + "(permissões " + mode +
                      "): deixe o arquivo só para o seu dono (chmod 600).");
    }
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first '=' splits the line, so "K = a=b" gives key "K" and value "a=b".
        const auto eq = line.find('=');
        if (eq == std::string::npos || Trim(line.substr(0, eq)) != key) continue;
        std::string value = Trim(line.substr(eq + 1));
        // A key with a blank value does not end the search: a later line with the same key can
        // still supply one.
        if (!value.empty()) return value;
    }
    return std::nullopt;
}

}  // namespace os
