// LOCK TABLE.
#include "platform/dbengine/internal.h"

namespace dbengine {

// LOCK TABLE a, b: one write per table, joined by ";" in the translation, taking each file's write lock
// in one statement that either takes them all or leaves nothing.
void SessionImpl::RunLock(const std::string& translated) {
    const bool nowait = translated.rfind(kNoWaitMark, 0) == 0;
    const std::string sql = nowait ? translated.substr(std::string(kNoWaitMark).size()) : translated;
    struct Wait {
        SessionImpl* S;
        bool Nowait;
        ~Wait() {
            if (Nowait) S->WaitForLocks(true);
        }
    } wait{this, nowait};
    if (nowait)
        WaitForLocks(false);
    else
        GiveWayBeforeWriting();
    int sp = BeginStmt(false);
    try {
        size_t b = 0;
        while (b <= sql.size()) {
            size_t e = sql.find(';', b);
            const std::string piece = sql.substr(b, e == std::string::npos ? std::string::npos : e - b);
            try {
                Exec(piece);
            } catch (const Error& busy) {
                if (busy.Code() != 54 || nowait || !RestartUnwritten()) throw;
                Exec(piece);
            }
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
