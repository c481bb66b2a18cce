#include "host/erp_host/print_invoice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string_view>
#include <unistd.h>

#include "host/erp_host/host_app.h"
#include "host/erp_host/nota_entrada_form.h"
#include "host/erp_host/plugin.h"
#include "platform/db/query.h"
#include "platform/hostapi/exports.h"
#include "platform/os/printers.h"
#include "platform/os/shell.h"
#include "platform/rtl/exceptions.h"
#include "platform/textreport/pdf.h"

namespace host {

namespace {

// A decimal number as a clerk types a key: digits with an optional sign and decimal point, so "nan",
// "inf", exponents and hexadecimal are refused.
double Number(const std::string& option, const std::string& text) {
    if (!IsDecimalNumber(text)) throw UsageError(option + " needs a number, not '" + text + "'");
    return std::strtod(text.c_str(), nullptr);
}

enum class FileKind { Text, Printer, Pdf };

FileKind KindOf(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".txt") return FileKind::Text;
    if (ext == ".prn") return FileKind::Printer;
    if (ext == ".pdf") return FileKind::Pdf;
    throw UsageError("--out FILE ends in .txt, .prn or .pdf, not '" + path + "'");
}

// FILE for the first report, FILE with "-n" before its extension for report n.
std::string NthFile(const std::string& file, int n) {
    if (n == 1) return file;
    const std::filesystem::path p(file);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + p.extension().string())).string();
}

// A file of its own in the temporary folder for a preview, so no other user's file is taken over.
std::string PreviewFile() {
    std::string path = (std::filesystem::path(os::TemporaryFolder()) / "erp-host-preview-XXXXXX.pdf").string();
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) throw Exception("cannot create a preview file in " + os::TemporaryFolder());
    close(fd);
    return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    f.close();
    if (!f) throw Exception("cannot write " + path);
}

// The report as the file's kind: text pages each ended by a line holding a form feed, the printer's
// ESC/P stream, or PDF.
void WriteReport(textreport::TextReport& rd, const textreport::Document& doc, const std::string& path) {
    switch (KindOf(path)) {
        case FileKind::Text: {
            std::string text;
            for (const auto& page : textreport::TextPages(doc)) text += page + "\f\n";
            WriteFile(path, text);
            break;
        }
        case FileKind::Printer:
            WriteFile(path, rd.Fluxo(doc));
            break;
        case FileKind::Pdf:
            textreport::WritePdf(doc, path);
            break;
    }
}

}  // namespace

bool IsDecimalNumber(const std::string& text) {
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

bool IsInvoicePrintExport(const LibraryExport& e) {
    return std::string_view(e.Form) == "nota";
}

PrintInvoiceRequest ParsePrintInvoice(const std::vector<std::string>& args) {
    PrintInvoiceRequest r;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--printer")
            r.printer = value();
        else if (a == "--out")
            r.out = value();
        else if (a == "--cliente")
            r.cliente = Number(a, value());
        else if (a == "--transportadora")
            r.transportadora = Number(a, value());
        else if (a == "--propriedade")
            r.propriedade = Number(a, value());
        else if (a == "--no-invoice")
            r.no_invoice = true;
        else if (a.rfind("--", 0) == 0)
            throw UsageError("unknown option of print-invoice " + a);
        else
            words.push_back(a);
    }
    if (words.empty() || words.size() % 2) throw UsageError("print-invoice needs EXPORT KEY pairs");
    for (std::size_t i = 0; i < words.size(); i += 2) r.prints.emplace_back(words[i], Number("KEY", words[i + 1]));
    if (r.printer.has_value() == r.out.has_value())
        throw UsageError("print-invoice needs --printer NAME or --out FILE");
    if (r.out) KindOf(*r.out);
    return r;
}

int PrintInvoice(const PrintInvoiceRequest& request, dbengine::Session& session,
                 const std::function<void(Plugin&)>& hand_over, std::ostream& out, std::ostream& err) {
    Plugin prodpatch(PluginPath("libprodpatch.so"));
    // Only the invoice prints have the shape called here: any other export is refused by name or ordinal.
    std::vector<NotaEntradaPrintFn> exports;
    for (const auto& [name, key] : request.prints) {
        const LibraryExport* found = nullptr;
        for (const auto& e : prodpatch.Exports())
            if (IsInvoicePrintExport(e) && (name == e.Name || name == std::to_string(e.Ordinal))) found = &e;
        if (!found) throw UsageError("libprodpatch.so has no invoice print " + name);
        exports.push_back(reinterpret_cast<NotaEntradaPrintFn>(found->Address));
    }
    // A file that cannot be written is told before anything prints.
    if (request.out) {
        const std::filesystem::path folder = std::filesystem::path(*request.out).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder)) {
            err << "erp-host: cannot write " << *request.out << ": " << folder.string() << " is not a folder"
                << std::endl;
            Release(prodpatch);
            return 1;
        }
    }

    int status = 0;
    {
        TF_Nota_Entrada form(session, !request.no_invoice);
        textreport::TextReport& rd = form.RDprint;
        int reports = 0;
        // Why the last report was not delivered; the component shows it in its error box as well.
        std::optional<std::string> undelivered;
        auto tell = [&](const char* what, const std::string& target, const textreport::Document& doc) {
            out << what << ": " << target << ", pages: " << doc.Paginas.size() << std::endl;
        };
        auto delivering = [&](const std::function<void()>& deliver) {
            try {
                deliver();
            } catch (const std::exception& e) {
                undelivered = e.what();
                throw;
            }
        };
        if (request.printer) {
            rd.Configuracao.Impressora = *request.printer;
            rd.SpoolHook = [&](const std::string& printer, const std::string& bytes) {
                delivering([&] { os::SendToPrinter(printer, bytes, os::PrintData::Raw, "Relatório"); });
                ++reports;
                tell("printed", printer, rd.Documento());
            };
            rd.PreviewHook = [&](const textreport::Document& doc) {
                std::string path;
                delivering([&] {
                    path = PreviewFile();
                    textreport::WritePdf(doc, path);
                });
                ++reports;
                tell("preview", path, doc);
            };
        } else {
            rd.Configuracao.Impressora = *request.out;  // what the set-up shows
            rd.SpoolHook = [&](const std::string&, const std::string&) {
                const std::string path = NthFile(*request.out, reports + 1);
                delivering([&] { WriteReport(rd, rd.Documento(), path); });
                ++reports;
                tell("printed", path, rd.Documento());
            };
            rd.PreviewHook = [&](const textreport::Document& doc) {
                const std::string path = NthFile(*request.out, reports + 1);
                delivering([&] { WriteReport(rd, doc, path); });
                ++reports;
                tell("preview", path, doc);
            };
        }
        try {
            hand_over(prodpatch);
            for (std::size_t i = 0; i < exports.size(); ++i) {
                form.Abre(request.prints[i].second);
                if (request.cliente) form.DefineCliente(*request.cliente);
                if (request.transportadora) form.DefineTransportadora(*request.transportadora);
                if (request.propriedade) form.DefinePropriedade(*request.propriedade);
                undelivered.reset();
                const int entregues = reports;
                try {
                    exports[i](&form, &rd, request.prints[i].second);
                } catch (const EAbort&) {
                    // The print ended silently; the next one runs.
                }
                // A report the printer or the file refused: the invoice is not marked and the run ends.
                if (undelivered) throw Exception(*undelivered);
                // An invoice that does not exist printed nothing (the layout told the clerk so): the run goes
                // on and ends with status 1.
                if (reports == entregues && form.nota().IsEmpty()) status = 1;
                if (reports > entregues && rd.CelulasForaDaPagina() > 0) {
                    err << "erp-host: " << rd.CelulasForaDaPagina() << " cells past the page were not printed"
                        << std::endl;
                    status = 1;
                }
            }
        } catch (const std::exception& e) {
            err << "erp-host: " << e.what() << std::endl;
            status = 1;
        }
    }
    Release(prodpatch);
    return status;
}

}  // namespace host
