#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

// An untrusted JSON text that must be an array of objects, as suppliers send their box lists. Each
// object keeps its pairs in file order (a repeated name stays a pair of its own); a value comes as text:
// a string's content, a number exactly as written, "true", "false" or "null", and an object or array
// as its JSON text as written, with its kind beside it, so a reader can tell the string "null" from a
// null. Nesting is bounded, so a hostile file cannot exhaust the stack.

namespace net {

enum class TJSONValueKind { String, Number, Boolean, Null, Object, Array };

struct TJSONPairText {
    std::string Name;
    std::string Value;
    TJSONValueKind Kind = TJSONValueKind::String;
};
using TJSONObjectPairs = std::vector<TJSONPairText>;

constexpr int kMaxJSONDepth = 64;

// A text that is not JSON, or not an array of objects, raises EJSONParseError naming the line and
// column (both from 1, the column in characters) where the reading stopped.
std::vector<TJSONObjectPairs> ParseJSONArrayOfObjects(std::string_view utf8_text);

}  // namespace net

RTL_EXCEPTION_CLASS(EJSONParseError, Exception);
