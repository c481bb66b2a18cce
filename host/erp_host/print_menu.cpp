#include "host/erp_host/print_menu.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "host/erp_host/certificate_document.h"
#include "host/erp_host/plugin.h"

namespace host {

namespace {

constexpr const char* kInvoicePrefix = "ex_imprime_nota_entrada_";
// The demo invoices (host/demo/data/entry_invoice.sql).
const char* const kDemoInvoices[] = {"1", "2", "3", "4", "5"};

// The names of a library's entry points that pass the test, in its table's order. Only the table is read:
// the library stays mapped for the process, so it is not released here but by the command that uses it.
// A library that cannot be loaded offers nothing, and the window says so on the error output.
template <class Test>
std::vector<std::string> ExportsOf(const std::string& library, Test test) {
    std::vector<std::string> names;
    try {
        Plugin plugin(PluginPath(library));
        for (const LibraryExport& e : plugin.Exports())
            if (test(e)) names.push_back(e.Name);
    } catch (const std::exception& e) {
        std::cerr << "erp-host: " << e.what() << std::endl;
    }
    return names;
}

}  // namespace

std::vector<desktop::MenuEntry> PrintMenu(const PrintTarget& target) {
    std::vector<desktop::MenuEntry> entries;
    const auto invoices = ExportsOf(
        "libprodpatch.so", [](const LibraryExport& e) { return std::string(e.Name).rfind(kInvoicePrefix, 0) == 0; });
    // One entry for each demo invoice, as each layout prints the invoices of its own companies.
    for (const std::string& name : invoices)
        for (const char* key : kDemoInvoices) {
            std::vector<std::string> command{"print-invoice", name, key};
            if (target.printer) {
                command.insert(command.end(), {"--printer", *target.printer});
            } else {
                const std::string file =
                    target.file
                        ? *target.file
                        : (std::filesystem::temp_directory_path() / ("erp-host-" + name + "-" + key + ".pdf")).string();
                command.insert(command.end(), {"--out", file});
            }
            entries.push_back({"&Impressões",
                               "Nota de entrada " + name.substr(std::string(kInvoicePrefix).size()) + ": nota " + key,
                               command});
        }
    const auto certificates = ExportsOf("librecvpatch.so", IsCertificateExport);
    for (const std::string& name : certificates) {
        const bool avulso = name.find("_avulso_") != std::string::npos;
        for (const DemoDocument& d : DemoCertificateDocuments()) {
            if ((ParseCertificateDocument(d.Name, d.Text).form == "avulso") != avulso) continue;
            entries.push_back({"&Impressões", name + ": " + d.Name, {"certificate", name, d.Name}});
        }
    }
    return entries;
}

}  // namespace host
