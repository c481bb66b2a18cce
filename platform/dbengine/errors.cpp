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

}  // namespace dbengine
