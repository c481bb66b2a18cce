/*
 * Reads a named file into one string for the caller and refuses what is not plain UTF-8 text.
 * ReadInputFile fetches the byte limit, opens and reads the file under it, drops a byte-order mark
 * and passes the result to CheckInputText. Every refusal here is a UsageError, so a bad file or
 * setting is answered like a bad command line.
 */
#include "host/erp_host/input_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/erp_host/host_app.h"
#include "platform/os/installation.h"
#include "platform/rtl/component.h"
#include "platform/rtl/strutils.h"

namespace host {

namespace {

// 4 * 1,048,576 = 4,194,304 bytes.
constexpr std::size_t kDefaultInputFileLimit = 4u << 20;

}  // namespace

std::size_t InputFileLimit() {
    const auto setting = os::InstallationSetting("INPUT_FILE_LIMIT", "KORVA_INPUT_FILE_LIMIT");
    if (!setting) return kDefaultInputFileLimit;
    std::size_t limit = 0;
    const char* end = setting->data() + setting->size();
    // from_chars skips no spaces and reports overflow in ec; at must also reach the end, so "4096"
    // is taken while "4096k" stops at the k and is refused.
    const auto [at, ec] = std::from_chars(setting->data(), end, limit);
    if (ec != std::errc() || at != end || limit == 0)
        throw UsageError("INPUT_FILE_LIMIT is a number of bytes, not '" + *setting + "'");
    return limit;
}

void CheckInputText(const std::string& source, const std::string& text) {
    std::size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view l(text.data() + start, end - start);
        // NUL is valid UTF-8, so it needs this test of its own.
        if (l.find('\0') != std::string_view::npos)
            throw UsageError(source + ":" + std::to_string(line) + ": the line holds a NUL character");
        if (!IsValidUtf8(l)) throw UsageError(source + ":" + std::to_string(line) + ": the line is not UTF-8 text");
        start = end + 1;
    }
}

std::string ReadInputFile(const std::string& path) {
    const std::size_t limit = InputFileLimit();
    // O_NONBLOCK keeps the open of a pipe without a writer from waiting, so the file type test
    // below gets to refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw UsageError("cannot read " + path + ": " + std::strerror(errno));
    struct stat st {};
    std::string text;
    vcl::ScopeExit close_file([&] { ::close(fd); });
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw UsageError(path + " is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > limit)
        throw UsageError(path + " is larger than " + std::to_string(limit) + " bytes (INPUT_FILE_LIMIT)");
    // The size is read again as the bytes come, since the file may grow while it is read.
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw UsageError("cannot read " + path + ": " + std::strerror(errno));
        if (n == 0) break;
        // Tested before the append, so text never grows past the limit.
        if (text.size() + static_cast<std::size_t>(n) > limit)
            throw UsageError(path + " is larger than " + std::to_string(limit) + " bytes (INPUT_FILE_LIMIT)");
        text.append(buf, static_cast<std::size_t>(n));
    }
    // Only the mark at the very start goes; its three bytes have already counted towards the
    // limit.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    CheckInputText(path, text);
    return text;
}

}  // namespace host
