#include "platform/os/shell.h"

#include <filesystem>
#include <system_error>

#include "platform/os/environment.h"
#include "platform/os/process.h"

namespace os {

std::string TemporaryFolder() {
    std::string folder = "/tmp";
    if (auto t = GetEnvironmentVariable("TMPDIR"); t && !t->empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(*t, ec)) folder = *t;
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

void OpenWithProgram(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) throw OsError("Arquivo não encontrado: \"" + path + "\".");
    // An absolute path starts with '/', so the opener never mistakes a file name for one of its options.
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) absolute = path;
    StartProgram({"xdg-open", absolute});
}

}  // namespace os
