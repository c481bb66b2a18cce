// LOCK TABLE.
#include "platform/dbengine/internal.h"

namespace dbengine {

// LOCK TABLE a, b: one write per table, joined by ";" in the translation, taking each file's write lock
// in one statement that either takes them all or leaves nothing.
void SessionImpl::RunLock(const std::string& sql) {
    int sp = BeginStmt(false);
    try {
        size_t b = 0;
        while (b <= sql.size()) {
            size_t e = sql.find(';', b);
            Exec(sql.substr(b, e == std::string::npos ? std::string::npos : e - b));
            if (e == std::string::npos) break;
            b = e + 1;
        }
        EndStmt(sp, true);
    } catch (...) {
        try {
            EndStmt(sp, false);
        } catch (...) {
        }
        throw;
    }
}

}  // namespace dbengine
