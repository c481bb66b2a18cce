#include "host/erp_host/print_menu.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "host/erp_host/certificate_document.h"
#include "host/erp_host/plugin.h"
#include "host/erp_host/print_invoice.h"

namespace host {

namespace {

// The demo invoices (host/demo/data/entry_invoice.sql; 8, never numbered, entry_invoice_numbering.sql).
const std::vector<std::string> kDemoInvoices = {"1", "2", "3", "4", "5", "6", "7", "8"};

// The demo invoices each invoice print prints; the others it refuses (more items than its form holds, a
// company it does not print for or that has no numbering sequence). A print not listed offers them all.
const std::map<std::string, std::vector<std::string>> kInvoicesPrinted = [] {
    const std::vector<std::string> fitting = {"1", "2", "3", "4", "7"};  // the others hold too many items
    const std::vector<std::string> numbered = {"1", "5", "6", "7", "8"};
    std::map<std::string, std::vector<std::string>> printed;
    for (const char* name : {"ex_imprime_nota_entrada_brestova", "ex_imprime_nota_entrada_brestova_tremanta",
                             "ex_imprime_nota_entrada_brestova_lomvarra", "ex_imprime_nota_entrada_marvessa",
                             "ex_imprime_nota_entrada_vastrel", "ex_imprime_nota_entrada_calvosta",
                             "ex_ImprimeNotaEntradaPelmoro", "ex_ImpressaoNotaEntradaRuvestal"})
        printed[name] = fitting;
    printed["ex_imprime_nota_entrada_dorvanel"] = numbered;
    printed["ex_ImprimeNotaEntradaDorvanelNovo"] = numbered;
    printed["ex_imprime_nota_entrada_quelmira"] = {"1", "6", "7", "8"};
    printed["ex_imprime_nota_entrada_trundale"] = {"1", "7"};
    printed["ex_imprime_nota_entrada_zenthari"] = {"1"};
    return printed;
}();

// The demo documents of the full layout's family that it refuses, saying there are no products to print:
// order 1003 has no invoice, and the composition layouts' shipment carries no rows of the document.
const char* const kDocumentsRefused[] = {"sem-produtos", "composicao"};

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

// The prefixes of the print routines' names; what follows names the layout.
const char* const kLayoutPrefixes[] = {"ex_imprime_nota_entrada_",        "ex_ImprimeNotaEntrada",
                                       "ex_ImpressaoNotaEntrada",         "ex_impressao_certificado_sanitario_",
                                       "ex_impressao_guia_transito_",     "ex_ImpressaoGuiaTransito",
                                       "ex_ImpressaoCertificadoSanitario"};

// The layout a print routine prints for: its name without the prefix, in lower case, words by '_', also
// where the name runs them together in camel case ("xantor_alimentos", "trevanne", "brestova_galdrin").
std::string LayoutOf(const std::string& routine) {
    for (const char* prefix : kLayoutPrefixes)
        if (routine.rfind(prefix, 0) == 0) {
            std::string layout;
            for (char c : routine.substr(std::string(prefix).size())) {
                if (std::isupper(static_cast<unsigned char>(c)) && !layout.empty() && layout.back() != '_')
                    layout += '_';
                layout += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            return layout;
        }
    return routine;
}

// The layout's name in the menu: its words, capitalised ("Xantor Alimentos").
std::string MenuName(const std::string& layout) {
    std::string out;
    bool start = true;
    for (char c : layout) {
        if (c == '_') {
            out += ' ';
            start = true;
            continue;
        }
        out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = false;
    }
    return out;
}

// What a certificate routine prints: "Certificado sanitário" or "Guia de trânsito".
std::string DocumentKind(const std::string& routine) {
    return routine.find("ertificado") != std::string::npos ? "Certificado sanitário" : "Guia de trânsito";
}

// The words of a layout's name ("vastrel_mirvolt": "vastrel", "mirvolt").
std::vector<std::string> WordsOf(const std::string& layout) {
    std::vector<std::string> words;
    std::string w;
    for (char c : layout + "_") {
        if (c != '_') {
            w += c;
        } else if (!w.empty()) {
            words.push_back(w);
            w.clear();
        }
    }
    return words;
}

// Whether a document's name names the layout: its first words are the layout's name (the most words that
// name one: "brestova-galdrin-outros" names "brestova_galdrin"), or its first word is one of the layout's
// words where no layout has that name ("mirvolt-guia" names "vastrel_mirvolt", "vastrel-guia" only
// "vastrel").
bool Names(const std::string& document, const std::string& layout, const std::vector<std::string>& layouts) {
    std::string prefix = document;
    for (char& c : prefix)
        if (c == '-') c = '_';
    for (size_t end = prefix.size(); end != std::string::npos && end > 0; end = prefix.rfind('_', end - 1)) {
        const std::string first = prefix.substr(0, end);
        if (std::find(layouts.begin(), layouts.end(), first) != layouts.end()) return layout == first;
    }
    const std::string named = document.substr(0, document.find('-'));
    const auto words = WordsOf(layout);
    return std::find(words.begin(), words.end(), named) != words.end();
}

// Whether a demo document is of the layout's family: the layouts a document names take it; the documents
// that name none ("comestivel", "outros") are the full layout's, the one that no document names.
bool OfFamily(const std::string& document, const std::string& layout, const std::vector<std::string>& layouts) {
    const auto& documents = DemoCertificateDocuments();
    if (std::any_of(layouts.begin(), layouts.end(), [&](const std::string& l) { return Names(document, l, layouts); }))
        return Names(document, layout, layouts);
    return std::none_of(documents.begin(), documents.end(),
                        [&](const DemoDocument& d) { return Names(d.Name, layout, layouts); });
}

}  // namespace

std::vector<desktop::MenuEntry> PrintMenu(const PrintTarget& target) {
    std::vector<desktop::MenuEntry> entries;
    // Without a target a print goes to a PDF in the temporary folder, which the window opens.
    // (print-invoice takes the format from the file's extension; a certificate is told it.)
    auto to_target = [&](std::vector<std::string>& command, const std::string& file_name) {
        if (target.printer) {
            command.insert(command.end(), {"--printer", *target.printer});
            return std::string();
        }
        const std::string file =
            target.file ? *target.file : (std::filesystem::temp_directory_path() / (file_name + ".pdf")).string();
        command.insert(command.end(), {"--out", file});
        if (!target.file && command.front() == "certificate") command.insert(command.end(), {"--format", "pdf"});
        return file;
    };
    // Every invoice print by its ordinal, whatever its name's style (ex_ImprimeNotaEntradaPelmoro).
    const auto invoices = ExportsOf("libprodpatch.so", IsInvoicePrintExport);
    for (const std::string& name : invoices) {
        const std::string submenu = MenuName(LayoutOf(name));
        // The demo invoices the layout prints.
        const auto printed = kInvoicesPrinted.find(name);
        for (const std::string& key : printed != kInvoicesPrinted.end() ? printed->second : kDemoInvoices) {
            std::vector<std::string> command{"print-invoice", name, key};
            std::string opens = to_target(command, "erp-host-" + name + "-" + key);
            entries.push_back({"&Impressões", "Nota de entrada " + key, command, submenu, opens});
        }
    }
    const auto certificates = ExportsOf("librecvpatch.so", IsCertificateExport);
    const auto loose = ExportsOf("librecvpatch.so", IsLooseCertificateExport);
    std::vector<std::string> layouts;
    for (const std::string& name : certificates)
        if (std::find(layouts.begin(), layouts.end(), LayoutOf(name)) == layouts.end())
            layouts.push_back(LayoutOf(name));
    // One submenu per layout, its certificate and guide over the documents of its family.
    for (const std::string& layout : layouts)
        for (const std::string& name : certificates) {
            if (LayoutOf(name) != layout) continue;
            const bool avulso = std::find(loose.begin(), loose.end(), name) != loose.end();
            for (const DemoDocument& d : DemoCertificateDocuments()) {
                if ((ParseCertificateDocument(d.Name, d.Text).form == "avulso") != avulso) continue;
                if (!avulso && !OfFamily(d.Name, layout, layouts)) continue;
                if (std::find(std::begin(kDocumentsRefused), std::end(kDocumentsRefused), d.Name) !=
                    std::end(kDocumentsRefused))
                    continue;
                std::vector<std::string> command{"certificate", name, d.Name};
                std::string opens = to_target(command, "erp-host-" + name + "-" + d.Name);
                entries.push_back(
                    {"&Impressões", DocumentKind(name) + ": " + d.Name, command, MenuName(layout), opens});
            }
        }
    return entries;
}

}  // namespace host
