/*
 * Routes print jobs by the form of the printer's name: with a '/' the bytes are written straight
 * to that path, otherwise the job goes to the lp program. Queue lists and the default queue are
 * parsed from lpstat output. The queries answer with an empty result when lpstat fails or cannot
 * start, while sending a job raises OsError. The process's own default lives in an environment
 * variable that DefaultPrinter consults before it runs lpstat.
 */
#include "platform/os/printers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/os/process.h"

namespace os {

namespace {

constexpr const char* kProcessPrinter = "ERP_DEFAULT_PRINTER";

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\r\n\nb " yields "a" and "b": trailing blanks go first, then lines left empty are dropped.
    // A last line without '\n' still counts.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void CheckQueueName(const std::string& printer) {
    if (printer.empty()) throw OsError("Nenhuma impressora informada.");
    // As unsigned char, bytes above 0x7F (accented letters in UTF-8) stay large; as negative
    // values they would pass for control characters and be refused.
    for (unsigned char c : printer) {
        if (c < 0x20 || c == 0x7F || c == ' ') throw OsError("Nome de impressora inválido: \"" + printer + "\".");
    }
}

void WriteFile(const std::string& path, std::string_view data) {
    // O_TRUNC replaces an older job in a plain file and is ignored by a device.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw OsError("Não foi possível abrir \"" + path + "\" para impressão: " + std::strerror(errno));
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at the first byte not yet
    // written.
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            // close can change errno, so the cause of the failed write is saved before it.
            int err = errno;
            ::close(fd);
            throw OsError("Não foi possível gravar a impressão em \"" + path + "\": " + std::strerror(err));
        }
        done += static_cast<size_t>(w);
    }
    // Some file systems report a failed write only here, so the result of close counts as part of
    // the job.
    if (::close(fd) != 0)
        throw OsError("Não foi possível gravar a impressão em \"" + path + "\": " + std::strerror(errno));
}

}  // namespace

bool IsFilePrinter(std::string_view printer) {
    return printer.find('/') != std::string_view::npos;
}

std::vector<std::string> InstalledPrinters() {
    try {
        ProcessResult r = RunProgram({"lpstat", "-e"});
        if (r.ExitCode != 0) return {};
        return LinesOf(r.Output);
    } catch (const OsError&) {
        return {};  // no print system installed: no printer
    }
}

void SetProcessDefaultPrinter(const std::string& printer) {
    if (printer.empty())
        unsetenv(kProcessPrinter);
    else
        setenv(kProcessPrinter, printer.c_str(), 1);
}

std::string DefaultPrinter() {
    if (const char* own = std::getenv(kProcessPrinter); own && *own) return own;
    try {
        ProcessResult r = RunProgram({"lpstat", "-d"});
        if (r.ExitCode != 0) return {};
        // "system default destination: NAME"; anything else means none is set.
        auto lines = LinesOf(r.Output);
        if (lines.empty()) return {};
        const std::string& line = lines.front();
        size_t colon = line.rfind(": ");
        // "system default destination: Zebra" gives "Zebra"; a line that has the word but no ": "
        // gives an empty name.
        if (colon == std::string::npos || line.find("destination") == std::string::npos) return {};
        return line.substr(colon + 2);
    } catch (const OsError&) {
        return {};
    }
}

void SendToPrinter(const std::string& printer, std::string_view data, PrintData kind, const std::string& title) {
    if (IsFilePrinter(printer)) {
        WriteFile(printer, data);
        return;
    }
    CheckQueueName(printer);
    std::vector<std::string> argv = {"lp", "-d", printer, "-t", title.empty() ? std::string("erp") : title};
    if (kind == PrintData::Raw) {
        argv.push_back("-o");
        argv.push_back("raw");
    }
    ProcessResult r = RunProgram(argv, data);
    if (r.ExitCode != 0) {
        // The first line of lp's error output becomes the reason; with none, the exit code stands
        // in, as in "código 1".
        std::string reason =
            LinesOf(r.ErrorOutput).empty() ? "código " + std::to_string(r.ExitCode) : LinesOf(r.ErrorOutput).front();
        throw OsError("A impressora \"" + printer + "\" recusou a impressão: " + reason);
    }
}

}  // namespace os
