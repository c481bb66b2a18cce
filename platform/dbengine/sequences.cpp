// Sequences: kept in the catalog, outside every transaction.
#include <algorithm>
#include <charconv>

#include "platform/dbengine/internal.h"
#include "platform/dbengine/pg_server.h"
#include "platform/dbengine/sequence_declarations.h"

namespace dbengine {

// next|increment|min|max|cycle, then |cache for a cached sequence (a row written before caches has five).
std::string SequencePayload(const Sequence& s) {
    return std::to_string(s.Next) + "|" + std::to_string(s.Increment) + "|" + std::to_string(s.MinValue) + "|" +
           std::to_string(s.MaxValue) + "|" + (s.Cycle ? "1" : "0") +
           (s.Cache > 1 ? "|" + std::to_string(s.Cache) : "");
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
    auto fields = std::count(text.begin(), text.end(), '|') + 1;
    if ((cycle != "0" && cycle != "1") || f[1] == 0 || (fields != 5 && fields != 6)) throw DamagedSequence(name);
    Sequence q;
    if (fields == 6) {
        std::string part = Split(text, '|', 5);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), q.Cache);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || q.Cache < 2)
            throw DamagedSequence(name);
    }
    q.Next = f[0];
    q.Increment = f[1];
    q.MinValue = f[2];
    q.MaxValue = f[3];
    q.Cycle = cycle == "1";
    return q;
}

// Sequences live outside every transaction: a number once handed out is never handed out again. A cached
// sequence (CACHE n) moves its catalog row n numbers ahead at once and hands them out from memory, so only
// every n-th number waits for the disk; numbers reserved but not handed out before the program ends are
// skipped, never repeated, and programs sharing the folder reserve ranges of their own.
int64_t DatabaseImpl::NextVal(const std::string& name) {
    std::lock_guard<std::recursive_mutex> g(Lock);
    auto it = Sequences.find(name);
    if (it == Sequences.end()) throw OraError(ora::kSequenceDoesNotExist);
    Sequence& s = it->second;
    if (s.Damaged) throw DamagedSequence(name);
    if (!Server.empty()) return ServerNextVal(*this, name);
    auto reserved = Reserved.find(name);
    if (reserved != Reserved.end() && reserved->second.Left > 0) {
        int64_t v = reserved->second.Next;
        if (--reserved->second.Left > 0) reserved->second.Next += s.Increment;
        return v;
    }
    // Another program may use the same folder: the number is taken under the catalog's write lock, and
    // handed out only once the catalog row that moves past it is committed.
    bool shared = !Temporary;
    if (shared) {
        WriterTurns.GiveWay();
        int rc = sqlite3_exec(Keeper, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        WriterTurns.Unclaim();
        WriterTurns.StopSleeping(KeeperWait);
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
        sqlite3_stmt* st = CatalogStatement("SELECT PAYLOAD FROM ORA_CATALOG WHERE KIND = 'sequence' AND NAME = ?1");
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        struct Done {
            sqlite3_stmt* St;
            ~Done() {
                sqlite3_reset(St);
                sqlite3_clear_bindings(St);
            }
        } done{st};
        if (sqlite3_step(st) == SQLITE_ROW)
            s = ParseSequence(name, reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    int64_t v = s.Next;
    if ((s.Increment > 0 && v > s.MaxValue) || (s.Increment < 0 && v < s.MinValue)) {
        if (!s.Cycle) throw OraError(ora::kNextvalExceedsLimit, {name, (s.Increment > 0 ? "MAXVALUE" : "MINVALUE")});
        v = s.Increment > 0 ? s.MinValue : s.MaxValue;
    }
    // The numbers this call reserves: v and, for a cached sequence, those after it up to its cache or limit.
    int64_t count = 1;
    if (s.Cache > 1) {
        __int128 room = (__int128(s.Increment > 0 ? s.MaxValue : s.MinValue) - v) / s.Increment;
        count = int64_t(std::min<__int128>(s.Cache, room + 1));
    }
    const int64_t last = int64_t(__int128(v) + __int128(count - 1) * s.Increment);
    int64_t next = 0;
    if (__builtin_add_overflow(last, s.Increment, &next)) {
        // The number after the last lies beyond 64 bits, so beyond the sequence's limit: it cycles, or the
        // next call finds the sequence exhausted (no number between it and the old limit could be reached).
        next = s.Cycle ? (s.Increment > 0 ? s.MinValue : s.MaxValue) : last;
        if (!s.Cycle) (s.Increment > 0 ? s.MaxValue : s.MinValue) = s.Increment > 0 ? last - 1 : last + 1;
    }
    s.Next = next;
    Persist("sequence", name, SequencePayload(s));
    if (shared) {
        int rc = sqlite3_exec(Keeper, "COMMIT", nullptr, nullptr, nullptr);
        WriterTurns.Unclaim();
        WriterTurns.StopSleeping(KeeperWait);
        if (rc != SQLITE_OK) throw OraError(ora::kResourceBusy);
        undo.On = false;
    }
    if (count > 1)
        Reserved[name] = {v + s.Increment, count - 1};
    else
        Reserved.erase(name);
    return v;
}

std::vector<SequenceDeclaration> Sequences(Database& db) {
    DatabaseImpl& d = db.Impl();
    std::lock_guard<std::recursive_mutex> g(d.Lock);
    std::vector<SequenceDeclaration> out;
    for (const auto& [name, s] : d.Sequences)
        out.push_back({name, s.Increment, s.MinValue, s.MaxValue, s.Cycle, s.Cache});
    return out;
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
