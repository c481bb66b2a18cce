#pragma once

#include <string>

#include "platform/report/document.h"

#include <pango/pango.h>

namespace report {

// A layout of the text in the font, wrapped at width points when width > 0. The caller unrefs it.
PangoLayout* NewLayout(const std::string& text, const Font& font, double width);

}  // namespace report
