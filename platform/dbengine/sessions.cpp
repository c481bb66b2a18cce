// Sessions and transactions: each session's own SQLite connection, its attached files, statement savepoints, COMMIT and
// ROLLBACK, its NLS state.
#include <chrono>
#include <ctime>

#include "platform/dbengine/internal.h"

namespace dbengine {

namespace {

double LocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    return EncodeDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
}

}  // namespace

Session::Session() : FImpl(std::make_unique<SessionImpl>()) {}

Session::~Session() {
    SessionImpl& s = *FImpl;
    for (StatementImpl* m : s.Live) {
        // A statement that outlives its session keeps nothing of it.
        if (m->St) sqlite3_finalize(m->St);
        m->St = nullptr;
        m->S = nullptr;
    }
    if (!s.Db) return;
    try {
        if (s.InTx) s.RollbackNow();  // an open transaction does not survive its session, as on the server
    } catch (...) {
    }
    s.Idle.ForEach([](std::vector<sqlite3_stmt*>& list) {
        for (sqlite3_stmt* st : list) sqlite3_finalize(st);
    });
    if (s.Conn) sqlite3_close_v2(s.Conn);
    std::lock_guard<std::recursive_mutex> g(s.Db->Impl().Lock);
    s.Db->Impl().Sessions.erase(this);
}

std::unique_ptr<Session> OpenSession(std::unique_ptr<Session> session, Database& db, const std::string& user,
                                     bool owner) {
    SessionImpl& s = session->Impl();
    DatabaseImpl& d = db.Impl();
    s.Db = &db;
    s.Self = session.get();
    s.User = user;
    s.Owner = owner;
    std::string main = d.FileUri("main");
    // A session is used by one thread at a time (the host's libraries run on one thread; a test handing a
    // session to another thread waits for it), so its connection goes without SQLite's per-call mutex.
    if (sqlite3_open_v2(main.c_str(), &s.Conn,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        throw OraError(ora::kOracleNotAvailable);
    s.Wait.Of = &d.WriterTurns;
    s.Wait.Timeout = &d.BusyTimeout;
    s.WaitForLocks(true);
    sqlite3_extended_result_codes(s.Conn, 1);
    if (d.Temporary) ExecRaw(s.Conn, "PRAGMA main.journal_mode = MEMORY; PRAGMA main.synchronous = OFF");
    s.AttachFiles();
    if (s.AttachedGeneration < 0) throw OraError(ora::kOracleNotAvailableCannotAttachFiles);
    // LIKE is case-sensitive in Oracle; temporary objects stay in memory.
    // A writer keeps its changes in memory until it commits (no spill into the file mid-transaction), so
    // readers never wait for an open transaction, only for the moment of a commit.
    ExecRaw(s.Conn,
            "PRAGMA case_sensitive_like = ON; PRAGMA temp_store = MEMORY; PRAGMA foreign_keys = OFF; "
            "PRAGMA cache_spill = OFF");
    RegisterFunctions(s.Conn, &s);
    s.State["NLS_DATE_FORMAT"] = Value::Text("DD-MON-RR");
    s.State["NLS_NUMERIC_CHARACTERS"] = Value::Text(".,");
    std::lock_guard<std::recursive_mutex> g(d.Lock);
    d.Sessions.insert(session.get());
    return session;
}

// Files are attached between transactions only (SQLite refuses it inside one); a file that another
// session brought in meanwhile is attached before this session's next statement outside a transaction.
void SessionImpl::AttachFiles() {
    if (InTx) return;
    DatabaseImpl& d = Db->Impl();
    std::vector<std::string> files;
    int generation;
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        files = d.Files;
        generation = d.FilesGeneration;
    }
    for (const auto& f : files) {
        if (Attached.count(f)) continue;
        // The file name is bound, so any folder name is taken as it is.
        sqlite3_stmt* at = nullptr;
        std::string sql = "ATTACH DATABASE ?1 AS \"" + f + "\"", uri = d.FileUri(f);
        sqlite3_prepare_v2(Conn, sql.c_str(), -1, &at, nullptr);
        sqlite3_bind_text(at, 1, uri.c_str(), int(uri.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(at);
        sqlite3_finalize(at);
        if (rc != SQLITE_DONE) return;
        if (d.Temporary)
            ExecRaw(Conn, "PRAGMA \"" + f + "\".journal_mode = MEMORY; PRAGMA \"" + f + "\".synchronous = OFF");
        Attached.insert(f);
    }
    AttachedGeneration = generation;
}

Database& Session::Db() {
    return *FImpl->Db;
}
const std::string& Session::User() const {
    return FImpl->User;
}
Recorder& Session::StatementRecorder() {
    return FImpl->Rec;
}

double SessionImpl::Now() const {
    return LocalNow() + ClockOffset;
}
char SessionImpl::DecimalChar() const {
    auto it = State.find("NLS_NUMERIC_CHARACTERS");
    std::string v = it == State.end() ? "" : it->second.AsText();
    return v.empty() ? '.' : v[0];
}
char SessionImpl::GroupChar() const {
    auto it = State.find("NLS_NUMERIC_CHARACTERS");
    std::string v = it == State.end() ? "" : it->second.AsText();
    return v.size() < 2 ? ',' : v[1];
}
std::string SessionImpl::DateFormat() const {
    auto it = State.find("NLS_DATE_FORMAT");
    return it == State.end() || it->second.IsNull() ? "DD-MON-RR" : it->second.AsText();
}

int SessionImpl::DateLanguage() const {
    auto it = State.find("NLS_DATE_LANGUAGE");
    if (it == State.end() || it->second.IsNull()) it = State.find("NLS_LANGUAGE");
    if (it == State.end() || it->second.IsNull()) return 0;
    return UpperAscii(it->second.AsText()).find("PORTUGUESE") != std::string::npos ? 1 : 0;
}

// Every change runs under its own savepoint, so a failing statement leaves nothing behind; outside a
// transaction a change commits by itself unless auto-commit is off.
int SessionImpl::BeginStmt(bool savepoint) {
    if (!InTx) {
        if (AutoCommit && BlockDepth == 0) return 0;
        Exec("BEGIN");
        InTx = true;
    }
    if (!savepoint) return -1;
    int id = ++NextSavepoint;
    Exec("SAVEPOINT s" + std::to_string(id));
    Savepoints.push_back(id);
    return id;
}

void SessionImpl::EndStmt(int id, bool ok) {
    Db->Impl().WriterTurns.Unclaim();
    if (id == 0) {
        if (ok) ClearOnCommit();
        return;
    }
    if (id < 0) return;
    auto it = std::find(Savepoints.begin(), Savepoints.end(), id);
    if (it == Savepoints.end()) return;  // a COMMIT or ROLLBACK inside ended it
    Savepoints.erase(it, Savepoints.end());
    if (!ok) Exec("ROLLBACK TO s" + std::to_string(id));
    Exec("RELEASE s" + std::to_string(id));
}

void SessionImpl::ClearOnCommit() {
    for (const auto& n : CreatedObjects) {
        const SessionObject* o = Db->Impl().FindSessionObject(n);
        if (o && o->DeleteOnCommit && !o->IsView) Exec("DELETE FROM temp.\"" + o->TempName + "\"");
    }
}

void SessionImpl::CommitNow() {
    // A trigger's work belongs to the statement that fired it, which must be able to undo it.
    if (Capture.Depth > 0) throw OraError(ora::kCannotCOMMITInATrigger);
    // ORA-02091 at COMMIT tells the caller the transaction is gone, and ends it there: what follows runs in a
    // new one, as on the server.
    if (MustRollBack) {
        MustRollBack = false;
        throw OraError(ora::kTransactionRolledBack);
    }
    if (!InTx) return;
    try {
        Exec("COMMIT");
    } catch (const Error&) {
        MustRollBack = false;
        throw;
    }
    Db->Impl().WriterTurns.Unclaim();
    InTx = false;
    Savepoints.clear();
    CreatedInTx.clear();
    ClearOnCommit();
    if (BlockDepth > 0 && AutoCommit) {
        Exec("BEGIN");
        InTx = true;
    }
}

void SessionImpl::RollbackNow() {
    if (Capture.Depth > 0) throw OraError(ora::kCannotROLLBACKInATrigger);
    MustRollBack = false;
    if (!InTx) return;
    Exec("ROLLBACK");
    Db->Impl().WriterTurns.Unclaim();
    InTx = false;
    Savepoints.clear();
    for (auto& n : CreatedInTx) CreatedObjects.erase(n);
    CreatedInTx.clear();
    ClearOnCommit();
    if (BlockDepth > 0 && AutoCommit) {
        Exec("BEGIN");
        InTx = true;
    }
}

bool SessionImpl::Writing() const {
    for (int i = 0;; ++i) {
        const char* name = sqlite3_db_name(Conn, i);
        if (!name) return false;
        if (sqlite3_txn_state(Conn, name) == SQLITE_TXN_WRITE) return true;
    }
}

void SessionImpl::WaitForLocks(bool on) {
    if (on)
        sqlite3_busy_handler(Conn, Turns::Wait, &Wait);
    else
        sqlite3_busy_handler(Conn, nullptr, nullptr);
}

void SessionImpl::GiveWayBeforeWriting() {
    Turns& turns = Db->Impl().WriterTurns;
    if (Writing() || !turns.OthersWait()) return;
    RestartUnwritten();
    turns.GiveWay();
}

bool SessionImpl::RestartUnwritten() {
    if (!InTx || sqlite3_get_autocommit(Conn) || Writing()) return false;
    // A cursor still open (a block's loop) would lose its rows.
    for (sqlite3_stmt* st = sqlite3_next_stmt(Conn, nullptr); st; st = sqlite3_next_stmt(Conn, st))
        if (sqlite3_stmt_busy(st)) return false;
    ExecRaw(Conn, "ROLLBACK");
    ExecRaw(Conn, "BEGIN");
    for (int id : Savepoints) ExecRaw(Conn, "SAVEPOINT s" + std::to_string(id));
    return true;
}

void SessionImpl::CheckTransactionKept() {
    if (!InTx || !sqlite3_get_autocommit(Conn)) return;
    InTx = false;
    Savepoints.clear();
    for (auto& n : CreatedInTx) CreatedObjects.erase(n);
    CreatedInTx.clear();
    MustRollBack = true;
}

void Session::StartTransaction() {
    SessionImpl& s = *FImpl;
    if (s.MustRollBack) throw OraError(ora::kTransactionRolledBack);
    if (s.InTx) return;
    s.Exec("BEGIN");
    s.InTx = true;
}
void Session::Commit() {
    FImpl->CommitNow();
}
void Session::Rollback() {
    FImpl->RollbackNow();
}
bool Session::InTransaction() const {
    return FImpl->InTx;
}
void Session::SetAutoCommit(bool on) {
    FImpl->AutoCommit = on;
}
bool Session::AutoCommit() const {
    return FImpl->AutoCommit;
}

void Session::SetClockOffset(double days) {
    FImpl->ClockOffset = days;
}
double Session::ClockOffset() const {
    return FImpl->ClockOffset;
}
double Session::ServerNow() const {
    return FImpl->Now();
}
void Session::SetState(const std::string& name, const Value& value) {
    FImpl->State[UpperAscii(name)] = value;
}
Value Session::GetState(const std::string& name) const {
    auto it = FImpl->State.find(UpperAscii(name));
    return it == FImpl->State.end() ? Value() : it->second;
}

}  // namespace dbengine
