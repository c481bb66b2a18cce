#pragma once

#include <functional>
#include <string>

#include "platform/report/document.h"
#include "platform/report/report.h"

// Where a generated report goes besides the screen: the printer (through the print dialog when asked) or a
// PDF file. The dialog and the spooler are seams: the presenter installs the dialog, the operating-system
// layer the spooler, tests their recorders.
namespace report {

struct PrintRequest {
    std::string PrinterName;  // empty: the default printer
    int Copies = 1;
    int FromPage = 1;
    int ToPage = 0;  // 0: the last page
    int PageCount = 0;
    bool AllowPrintToFile = false;
    bool PrintToFile = false;  // the user chose a file instead of the printer
    std::string FileName;
};

// Shows the print dialog; false when the user cancels.
using PrintDialogHandler = std::function<bool(PrintRequest& request)>;
// Installs the dialog (an empty function: none, the print goes to the printer set up in the report).
void SetPrintDialogHandler(PrintDialogHandler handler);

class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;
    // Queues the PDF file on the named printer (empty: the default); raises EReportError when refused.
    virtual void Submit(const std::string& printer, const std::string& pdf_path, int copies,
                        const std::string& title) = 0;
};
// Installs the spooler; nullptr restores the system's (the CUPS command lp, run with an argument vector).
void SetPrintSpooler(PrintSpooler* spooler);

// Prints the document with the report's printer set-up; returns false when the dialog was cancelled.
bool PrintDocument(const Document& doc, const PageSetup& setup, bool show_dialog, bool allow_print_to_file);

}  // namespace report
