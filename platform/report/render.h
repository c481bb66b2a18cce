#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/document.h"

namespace report {

// Writes pages first_page..last_page (1-based; 0 = the last) of the document as a PDF. The file appears
// only once it is complete, so a failure leaves whatever was at the path untouched. Raises EReportError.
void WritePdf(const Document& doc, const std::string& path, int first_page = 1, int last_page = 0);
// The same PDF as bytes.
std::string RenderPdf(const Document& doc, int first_page = 1, int last_page = 0);

// The creation date written into every PDF from now on, "YYYY-MM-DDThh:mm:ss" (cairo's form); nullopt
// restores the real moment. Tests fix it so the bytes of a PDF do not change from run to run.
void SetPdfCreationDate(std::optional<std::string> date);

// The creator written into every PDF: the installation's setting PDF_CREATOR (KORVA_PDF_CREATOR in the
// environment), else the default the program gave SetPdfCreatorDefault (its own name); empty: none is written.
void SetPdfCreatorDefault(std::string creator);
std::string PdfCreator();

// A page drawn to pixels for a viewer: 32-bit premultiplied ARGB (cairo's byte order), white paper.
struct PageBitmap {
    int Width = 0, Height = 0, Stride = 0;
    std::vector<std::uint8_t> Pixels;
};
PageBitmap RenderPage(const Document& doc, int page_index, double pixels_per_inch);
// The same image as PNG bytes.
std::string EncodePng(const PageBitmap& bitmap);

}  // namespace report
