#include "platform/report/devices.h"

#include <algorithm>
#include <mutex>

#include "platform/os/printers.h"
#include "platform/report/render.h"
#include "platform/vcl/form_view.h"
#include "platform/vcl/presenter.h"

namespace report {
namespace {

std::mutex gLock;
PrintDialogHandler gDialog;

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
        // The class library's print dialog, through the presenter: copies and a page range.
        vcl::PrintDialogRequest pr;
        pr.copies = request.Copies;
        pr.page_numbers = true;
        pr.min_page = pr.from_page = 1;
        pr.max_page = pr.to_page = std::max(1, doc.PageCount());
        if (!vcl::Ask().PrintDialog(pr)) return false;
        request.Copies = pr.copies;
        if (pr.selected_pages) {
            request.FromPage = pr.from_page;
            request.ToPage = pr.to_page;
        }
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
