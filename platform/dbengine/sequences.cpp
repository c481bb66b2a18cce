// Sequences: kept in the catalog, outside every transaction.
#include <charconv>

#include "platform/dbengine/internal.h"

namespace dbengine {

std::string SequencePayload(const Sequence& s) {
    return std::to_string(s.Next) + "|" + std::to_string(s.Increment) + "|" + std::to_string(s.MinValue) + "|" +
           std::to_string(s.MaxValue) + "|" + (s.Cycle ? "1" : "0");
}

// A catalog row that does not read back as five whole numbers is damaged: the sequence answers with an
// error naming it, while the rest of the database opens and the sequence can be dropped or re-created.
static Error DamagedSequence(const std::string& name) {
    return OraError(ora::kDamagedSequence, {name});
}

Sequence ParseSequence(const std::string& name, const char* payload) {
    if (!payload) throw DamagedSequence(name);
    std::string text = payload;
    int64_t f[4];
    for (size_t i = 0; i < 4; ++i) {
        std::string part = Split(text, '|', i);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), f[i]);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) throw DamagedSequence(name);
    }
    std::string cycle = Split(text, '|', 4);
    if ((cycle != "0" && cycle != "1") || f[1] == 0 || std::count(text.begin(), text.end(), '|') != 4)
        throw DamagedSequence(name);
    Sequence q;
    q.Next = f[0];
    q.Increment = f[1];
    q.MinValue = f[2];
    q.MaxValue = f[3];
    q.Cycle = cycle == "1";
    return q;
}

// Sequences live outside every transaction: a number once handed out is never handed out again.
int64_t DatabaseImpl::NextVal(const std::string& name) {
    std::lock_guard<std::recursive_mutex> g(Lock);
    auto it = Sequences.find(name);
    if (it == Sequences.end()) throw OraError(ora::kSequenceDoesNotExist);
    Sequence& s = it->second;
    if (s.Damaged) throw DamagedSequence(name);
    // Another program may use the same folder: the number is taken under the catalog's write lock, and
    // handed out only once the catalog row that moves past it is committed.
    bool shared = !Temporary;
    if (shared) {
        WriterTurns.GiveWay();
        int rc = sqlite3_exec(Keeper, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        WriterTurns.Unclaim();
        if (rc != SQLITE_OK) throw OraError(ora::kResourceBusy);
    }
    struct Undo {
        sqlite3* K;
        bool On;
        ~Undo() {
            if (On) sqlite3_exec(K, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } undo{Keeper, shared};
    if (shared) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(Keeper, "SELECT PAYLOAD FROM ORA_CATALOG WHERE KIND = 'sequence' AND NAME = ?1", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        try {
            if (sqlite3_step(st) == SQLITE_ROW)
                s = ParseSequence(name, reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
        sqlite3_finalize(st);
    }
    int64_t v = s.Next;
    if ((s.Increment > 0 && v > s.MaxValue) || (s.Increment < 0 && v < s.MinValue)) {
        if (!s.Cycle) throw OraError(ora::kNextvalExceedsLimit, {name, (s.Increment > 0 ? "MAXVALUE" : "MINVALUE")});
        v = s.Increment > 0 ? s.MinValue : s.MaxValue;
    }
    int64_t next = 0;
    if (__builtin_add_overflow(v, s.Increment, &next)) {
        // The number after v lies beyond 64 bits, so beyond the sequence's limit: it cycles, or the next call
        // finds the sequence exhausted (no number between v and the old limit could be reached).
        next = s.Cycle ? (s.Increment > 0 ? s.MinValue : s.MaxValue) : v;
        if (!s.Cycle) (s.Increment > 0 ? s.MaxValue : s.MinValue) = s.Increment > 0 ? v - 1 : v + 1;
    }
    s.Next = next;
    Persist("sequence", name, SequencePayload(s));
    if (shared) {
        int rc = sqlite3_exec(Keeper, "COMMIT", nullptr, nullptr, nullptr);
        WriterTurns.Unclaim();
        if (rc != SQLITE_OK) throw OraError(ora::kResourceBusy);
        undo.On = false;
    }
    return v;
}

std::string DatabaseImpl::ResolveSequence(const std::string& name_in) const {
    std::lock_guard<std::recursive_mutex> g(Lock);
    std::string name = UpperAscii(name_in);
    if (Sequences.count(name)) return name;
    if (name.find('.') == std::string::npos) {
        std::string found;
        for (auto& [k, v] : Sequences)
            if (k.size() > name.size() && k.compare(k.size() - name.size() - 1, std::string::npos, "." + name) == 0) {
                if (!found.empty()) throw OraError(ora::kSequenceDoesNotExist);
                found = k;
            }
        if (!found.empty()) return found;
    }
    throw OraError(ora::kSequenceDoesNotExist);
}

}  // namespace dbengine
