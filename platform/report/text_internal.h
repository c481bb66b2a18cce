#pragma once

#include <string>

#include <pango/pango.h>

#include "platform/report/document.h"

namespace report {

// A layout of the text in the font, wrapped at width points when width > 0. The caller unrefs it.
PangoLayout* NewLayout(const std::string& text, const Font& font, double width);

}  // namespace report
