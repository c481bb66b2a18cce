#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/soap/remotable.h"

// The wire text of simple values, shared by the envelope writer and reader and by the value dump.

namespace soap {

// Shortest text that reads back as the same double; "NaN", "INF" and "-INF" as XML Schema writes them.
std::string DoubleText(double v);
std::string Base64Encode(const TByteDynArray& bytes);
// Raises ESOAPDomConvertError on text that is not base64 (blanks and line ends are skipped).
TByteDynArray Base64Decode(std::string_view text);
// The schema type and text of a variant holding one simple value; raises ESOAPDomConvertError for any
// other variant.
std::pair<const char*, std::string> AnyText(const Variant& v);

}  // namespace soap
