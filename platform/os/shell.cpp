/*
 * Chooses temporary folders and opens files with the desktop's associated program.
 * PrivateTemporaryFolder builds its path on TemporaryFolder's answer and then checks what stands
 * there. OpenWithProgram passes an existing file to the opener that SetProgramOpener stored, or
 * starts xdg-open when that slot is empty.
 */
#include "platform/os/shell.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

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

std::string PrivateTemporaryFolder() {
    const std::string folder = TemporaryFolder() + "korva-" + std::to_string(geteuid());
    auto refuse = [&](const std::string& why) -> std::string {
        throw OsError("Pasta temporária \"" + folder + "\" recusada: " + why + ".");
    };
    // A folder left by an earlier call is accepted here, but whatever already has this name must
    // still pass the checks below.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) refuse(std::strerror(errno));
    struct stat st;
    // lstat, so a link planted in the folder's place is seen as the link, never followed.
    if (lstat(folder.c_str(), &st) != 0) refuse(std::strerror(errno));
    if (S_ISLNK(st.st_mode)) refuse("é um link simbólico");
    if (!S_ISDIR(st.st_mode)) refuse("não é uma pasta");
    if (st.st_uid != geteuid()) refuse("pertence a outro usuário");
    return folder + "/";
}

namespace {

// A local static is built at first use, so the slot is ready even for a call made while other
// globals are being initialized.
ProgramOpener& Opener() {
    static ProgramOpener opener;
    return opener;
}

}  // namespace

ProgramOpener SetProgramOpener(ProgramOpener opener) {
    // Moving leaves the slot in an unspecified state, so the next line must always assign it, even
    // when the new opener is empty.
    ProgramOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void OpenWithProgram(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) throw OsError("Arquivo não encontrado: \"" + path + "\".");
    // An absolute path starts with '/', so the opener never mistakes a file name for one of its options.
    std::string absolute = std::filesystem::absolute(path, ec).string();
    // If the path cannot be made absolute, it is handed on as it was given.
    if (ec) absolute = path;
    if (const ProgramOpener& opener = Opener()) return opener(absolute);
    StartProgram({"xdg-open", absolute});
}

}  // namespace os
