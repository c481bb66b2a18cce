#include "platform/report/devices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/report/render.h"

extern char** environ;

namespace report {
namespace {

std::mutex gLock;
PrintDialogHandler gDialog;
PrintSpooler* gSpooler = nullptr;

class LpSpooler : public PrintSpooler {
public:
    void Submit(const std::string& printer, const std::string& pdf_path, int copies,
                const std::string& title) override {
        std::vector<std::string> argv{"lp"};
        if (!printer.empty()) argv.insert(argv.end(), {"-d", printer});
        argv.insert(argv.end(), {"-n", std::to_string(copies < 1 ? 1 : copies)});
        if (!title.empty()) argv.insert(argv.end(), {"-t", title});
        argv.insert(argv.end(), {"--", pdf_path});
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "lp", nullptr, nullptr, args.data(), environ) != 0)
            throw EReportError("Não foi possível enviar o relatório para a impressora: o comando lp não está disponível.");
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw EReportError("A impressora \"" + (printer.empty() ? std::string("padrão") : printer) +
                               "\" recusou o relatório.");
    }
};

}  // namespace

void SetPrintDialogHandler(PrintDialogHandler handler) {
    std::lock_guard<std::mutex> lock(gLock);
    gDialog = std::move(handler);
}

void SetPrintSpooler(PrintSpooler* spooler) {
    std::lock_guard<std::mutex> lock(gLock);
    gSpooler = spooler;
}

bool PrintDocument(const Document& doc, const PageSetup& setup, bool show_dialog, bool allow_print_to_file) {
    PrintRequest request;
    request.PrinterName = setup.PrinterName;
    request.Copies = setup.Copies;
    request.PageCount = doc.PageCount();
    request.ToPage = doc.PageCount();
    request.AllowPrintToFile = allow_print_to_file;
    PrintDialogHandler dialog;
    PrintSpooler* spooler;
    {
        std::lock_guard<std::mutex> lock(gLock);
        dialog = gDialog;
        spooler = gSpooler;
    }
    if (show_dialog && dialog && !dialog(request)) return false;
    if (request.PrintToFile && allow_print_to_file) {
        WritePdf(doc, request.FileName, request.FromPage, request.ToPage);
        return true;
    }
    if (doc.PageCount() == 0) return true;  // nothing to print
    // The job goes to the spooler as a PDF in the temporary folder, removed once queued.
    std::string templ = (std::filesystem::temp_directory_path() / "relatorio_XXXXXX").string();
    const int fd = mkstemp(templ.data());
    if (fd < 0) throw EReportError("Não foi possível criar o arquivo temporário de impressão.");
    close(fd);
    const std::string path = templ;
    struct Remove {
        std::string Path;
        ~Remove() {
            std::error_code ec;
            std::filesystem::remove(Path, ec);
        }
    } remove{path};
    WritePdf(doc, path, request.FromPage, request.ToPage);
    static LpSpooler lp;
    (spooler ? *spooler : static_cast<PrintSpooler&>(lp))
        .Submit(request.PrinterName, path, request.Copies, doc.Title);
    return true;
}

}  // namespace report
