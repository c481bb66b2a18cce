#pragma once

#include <string>

#include "platform/textreport/document.h"

namespace textreport {

// The dot-matrix printer stream (ESC/P) of pages first..last (1-based, 0 = unbounded) of a document, in
// Windows-1252. Each page sets its line spacing and form length and ends with a form feed; each visible
// stretch of a line is placed at its column by absolute position, so cells in other pitches keep their
// place on the form.
std::string EscPStream(const Document& doc, Acentuacao acentuacao, int first = 0, int last = 0);

// Folds accented Latin letters to their plain letters ("Ação" -> "Acao"); other characters stay.
std::u32string FoldAccents(std::u32string_view text);

}  // namespace textreport
