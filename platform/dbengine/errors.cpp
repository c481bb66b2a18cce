// Oracle errors from the table of ora_errors.h, their placeholders filled.
#include "platform/dbengine/internal.h"

namespace dbengine {

Error OraError(const OraErrorRow& row, std::initializer_list<std::string> args) {
    std::string text;
    auto next = args.begin();
    for (const char* p = row.Text; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next != args.end()) text += *next++;
            ++p;
        } else {
            text += *p;
        }
    }
    return Error(row.Code, text);
}

std::string QuoteDotted(const std::string& dotted) {
    std::string quoted;
    for (size_t i = 0;; ++i) {
        std::string part = Split(dotted, '.', i);
        if (part.empty()) break;
        quoted += (quoted.empty() ? "\"" : ".\"") + part + "\"";
    }
    return quoted;
}

// The engine names its own checks "ORA01438|COLUMN" and "ORA12899|SCHEMA.TABLE.COLUMN|n" (tables made before
// kept the column alone); any other check is the table's own.
void ThrowCheckFailed(const std::string& name, const std::string& shown) {
    if (name.rfind("ORA01438|", 0) == 0) throw OraError(ora::kValueLargerThanPrecision);
    if (name.rfind("ORA12899|", 0) == 0)
        throw OraError(ora::kValueTooLargeForColumn, {QuoteDotted(Split(name, '|', 1)), Split(name, '|', 2)});
    throw OraError(ora::kCheckConstraintViolated, {shown});
}

}  // namespace dbengine
