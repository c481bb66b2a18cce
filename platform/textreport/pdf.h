#pragma once

#include <string>

#include "platform/textreport/document.h"

namespace textreport {

// The document as PDF, for the preview: each page the size of its form (columns at the default pitch,
// lines at the line spacing) plus a quarter-inch margin, every character in DejaVu Sans Mono at its own
// pitch and place. The same document always gives the same bytes. Raises Exception when cairo fails.
std::string PdfBytes(const Document& doc);
void WritePdf(const Document& doc, const std::string& path);

}  // namespace textreport
