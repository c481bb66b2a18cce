#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dbengine {
class Session;
}

struct LibraryExport;

namespace host {

class Plugin;

// erp-host print-invoice EXPORT KEY [EXPORT KEY ...] (--printer NAME | --out FILE) [--cliente N]
//     [--transportadora N] [--propriedade N] [--no-invoice]
struct PrintInvoiceRequest {
    std::vector<std::pair<std::string, double>> prints;  // export (name or ordinal) and invoice key, in order
    std::optional<std::string> printer;
    std::optional<std::string> out;
    std::optional<double> cliente, transportadora, propriedade;
    bool no_invoice = false;
};

// Digits with an optional sign and one decimal point: what a key or a code on the command line may be.
bool IsDecimalNumber(const std::string& text);

// An invoice print among prodpatch's entry points (its form in the export list: "nota", a NotaEntradaPrintFn).
bool IsInvoicePrintExport(const LibraryExport& e);

// The command's words after "print-invoice"; raises UsageError.
PrintInvoiceRequest ParsePrintInvoice(const std::vector<std::string>& args);

// Runs the prints in order through one invoice form and its one RDprint, with prodpatch loaded and handed
// the connection by hand_over. Each report printed or previewed tells "printed: TARGET, pages: N" or
// "preview: TARGET, pages: N"; report n >= 2 goes to FILE with "-n" before its extension. The silent
// abort shows nothing; any other exception is told as "erp-host: MESSAGE" on err, the later prints are
// skipped and the status is 1.
int PrintInvoice(const PrintInvoiceRequest& request, dbengine::Session& session,
                 const std::function<void(Plugin&)>& hand_over, std::ostream& out, std::ostream& err);

}  // namespace host
