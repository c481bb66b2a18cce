#pragma once

#include <functional>
#include <string>

#include "platform/report/document.h"
#include "platform/report/report.h"

// Where a generated report goes besides the screen: the printer by name (through the print dialog when
// asked) or a PDF file. The dialog is a seam that the presenter fills; printers are the operating-system
// layer's.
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
// Installs the dialog, which may also offer printing to a file; an empty function restores the class
// library's print dialog through the presenter (copies and pages).
void SetPrintDialogHandler(PrintDialogHandler handler);

// Prints the document with the report's printer set-up; returns false when the dialog was cancelled.
// A printer that refuses the job raises its error; nothing is reported as printed that was not accepted.
bool PrintDocument(const Document& doc, const PageSetup& setup, bool show_dialog, bool allow_print_to_file);

}  // namespace report
