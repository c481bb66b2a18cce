#include "platform/report/devices.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/os/printers.h"
#include "platform/report/render.h"
#include "platform/vcl/form_view.h"
#include "platform/vcl/presenter.h"

namespace report {
namespace {

std::mutex gLock;
PrintDialogHandler gDialog;

// The pages chosen to a PDF file the user names; false when the user cancels the file dialog.
bool WritePdfChosen(const Document& doc, const PrintRequest& request) {
    vcl::FileDialogRequest file;
    file.save = true;
    file.title = "Salvar como PDF";
    file.filter = "Arquivo PDF|*.pdf";
    file.default_ext = "pdf";
    file.file_name = (doc.Title.empty() ? std::string("Relatório") : doc.Title) + ".pdf";
    std::optional<std::string> path = vcl::Ask().FileDialog(file);
    if (!path) return false;
    const auto slash = path->find_last_of('/');
    if (path->find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) *path += ".pdf";
    WritePdf(doc, *path, request.FromPage, request.ToPage);
    return true;
}

}  // namespace

void SetPrintDialogHandler(PrintDialogHandler handler) {
    std::lock_guard<std::mutex> lock(gLock);
    gDialog = std::move(handler);
}

bool PrintDocument(const Document& doc, const PageSetup& setup, bool show_dialog, bool allow_print_to_file) {
    PrintRequest request;
    request.PrinterName = setup.PrinterName;
    request.Copies = setup.Copies;
    request.PageCount = doc.PageCount();
    request.ToPage = doc.PageCount();
    request.AllowPrintToFile = allow_print_to_file;
    PrintDialogHandler dialog;
    {
        std::lock_guard<std::mutex> lock(gLock);
        dialog = gDialog;
    }
    if (show_dialog && dialog) {
        if (!dialog(request)) return false;
    } else if (show_dialog) {
        // The class library's print dialog, through the presenter: the machine's printers and a PDF
        // file, copies and a page range.
        vcl::PrintDialogRequest pr;
        pr.copies = request.Copies;
        pr.page_numbers = true;
        pr.min_page = pr.from_page = 1;
        pr.max_page = pr.to_page = std::max(1, doc.PageCount());
        pr.printers = os::InstalledPrinters();
        pr.printer = request.PrinterName.empty() ? os::DefaultPrinter() : request.PrinterName;
        if (!pr.printer.empty() && std::find(pr.printers.begin(), pr.printers.end(), pr.printer) == pr.printers.end())
            pr.printers.insert(pr.printers.begin(), pr.printer);
        pr.pdf_file = true;
        if (!vcl::Ask().PrintDialog(pr)) return false;
        request.Copies = pr.copies;
        if (pr.selected_pages) {
            request.FromPage = pr.from_page;
            request.ToPage = pr.to_page;
        }
        if (pr.to_pdf_file) return WritePdfChosen(doc, request);
        request.PrinterName = pr.printer;
    }
    if (request.PrintToFile && allow_print_to_file) {
        WritePdf(doc, request.FileName, request.FromPage, request.ToPage);
        return true;
    }
    if (doc.PageCount() == 0) return true;  // nothing to print
    std::string printer = request.PrinterName.empty() ? os::DefaultPrinter() : request.PrinterName;
    if (printer.empty()) throw EReportError("Nenhuma impressora padrão está configurada.");
    const std::string pdf = RenderPdf(doc, request.FromPage, request.ToPage);
    for (int copy = 0; copy < std::max(1, request.Copies); ++copy)
        os::SendToPrinter(printer, pdf, os::PrintData::Document, doc.Title.empty() ? "Relatório" : doc.Title);
    return true;
}

}  // namespace report
