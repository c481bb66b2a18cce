#pragma once

#include <string>
#include <string_view>
#include <vector>

// Printers by name. A printer name is either the name of a CUPS queue or, when it holds a '/', the path
// of a file or device that receives the job as it is (a printer configured as a file).
namespace os {

bool IsFilePrinter(std::string_view printer);

// The queues that CUPS knows, in its order; empty when there is none (or no CUPS on this machine).
std::vector<std::string> InstalledPrinters();
// The default printer: the process's own when one is set, else the default queue; empty when none is set.
std::string DefaultPrinter();
// The default printer of this process and of every library loaded into it (kept in the environment
// variable ERP_DEFAULT_PRINTER, which each library's copy of this layer reads); empty clears it.
void SetProcessDefaultPrinter(const std::string& printer);

enum class PrintData {
    Raw,       // printer command bytes (ESC/P ...), passed to the printer untouched
    Document,  // a document the print system lays out itself: plain text in its font, or a PDF
};

// Sends one job. Raises OsError with the reason when the printer or the file refuses it; nothing is
// reported as printed that was not accepted.
void SendToPrinter(const std::string& printer, std::string_view data, PrintData kind, const std::string& title = "erp");

}  // namespace os
