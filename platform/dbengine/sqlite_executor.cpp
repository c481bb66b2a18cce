// The SQLite executor: the session's connection (opened, its files attached, its functions registered),
// transactions and savepoints as SQLite text, the lock wait as SQLite's busy handler, prepared statements.
#include "platform/dbengine/sqlite_executor.h"

#include <cstdlib>

namespace dbengine {

namespace {

// Text after the first statement is refused, never run: whatever part of a caller's text reaches SQLite
// stays inside the one statement the engine built.
void RefuseTail(sqlite3* conn, const char* tail, sqlite3_stmt* st) {
    if (!tail) return;
    while (*tail == ' ' || *tail == '\n' || *tail == '\t' || *tail == '\r') ++tail;
    if (!*tail) return;
    sqlite3_stmt* next = nullptr;
    int rc = sqlite3_prepare_v2(conn, tail, -1, &next, nullptr);
    bool more = next != nullptr || rc != SQLITE_OK;
    sqlite3_finalize(next);
    if (more) {
        sqlite3_finalize(st);
        throw OraError(ora::kSQLCommandNotProperlyEnded);
    }
}

}  // namespace

bool SqliteCursor::Step() {
    int rc = sqlite3_step(FSt);
    FS.Wait.Of->StopSleeping(FS.Wait);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(FSt);
    ThrowSqlite(FS, rc, FSql);
}

void SqliteCursor::Reset() {
    sqlite3_reset(FSt);
    // Outside a transaction a finished read gives its file back: a writer waiting for it may commit.
    if (FS.Conn && sqlite3_get_autocommit(FS.Conn)) FS.Wait.Of->Wake();
}

std::string SqliteCursor::ColumnName(int index) {
    const char* name = sqlite3_column_name(FSt, index);
    return name ? name : "";
}

std::vector<ColumnInfo> SqliteCursor::Describe(const std::vector<ColumnKind>* guesses) {
    std::vector<ColumnInfo> cols;
    int n = sqlite3_column_count(FSt);
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(FSt, i);
        ColumnInfo c = ParseDeclaredType(name ? name : "", sqlite3_column_decltype(FSt, i));
        if (c.DeclaredType.empty() && guesses && size_t(i) < guesses->size()) c.Kind = (*guesses)[size_t(i)];
        const char* db = sqlite3_column_database_name(FSt, i);
        const char* table = sqlite3_column_table_name(FSt, i);
        const char* origin = sqlite3_column_origin_name(FSt, i);
        if (db && table && origin) {
            int notnull = 0, pk = 0;
            if (sqlite3_table_column_metadata(FS.Conn, db, table, origin, nullptr, nullptr, &notnull, &pk, nullptr) ==
                SQLITE_OK)
                c.Nullable = !notnull && !pk;
        }
        cols.push_back(c);
    }
    return cols;
}

SqliteExecutor::SqliteExecutor(SessionImpl& s) : FS(s) {
    DatabaseImpl& d = s.Db->Impl();
    std::string main = d.FileUri("main");
    // A session is used by one thread at a time (the host's libraries run on one thread; a test handing a
    // session to another thread waits for it), so its connection goes without SQLite's per-call mutex.
    if (sqlite3_open_v2(main.c_str(), &FConn,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(FConn);
        throw OraError(ora::kOracleNotAvailable);
    }
    s.Conn = FConn;
    try {
        Configure();
    } catch (...) {
        Close();  // a constructor that throws runs no destructor
        throw;
    }
}

void SqliteExecutor::Configure() {
    SessionImpl& s = FS;
    DatabaseImpl& d = s.Db->Impl();
    s.Wait.Of = &d.WriterTurns;
    s.Wait.Timeout = &d.BusyTimeout;
    WaitForLocks(true);
    sqlite3_extended_result_codes(FConn, 1);
    if (d.Temporary) ExecRaw(FConn, "PRAGMA main.journal_mode = MEMORY; PRAGMA main.synchronous = OFF");
    AttachFiles();
    if (s.AttachedGeneration < 0) throw OraError(ora::kOracleNotAvailableCannotAttachFiles);
    // LIKE is case-sensitive in Oracle; temporary objects stay in memory.
    // A writer keeps its changes in memory until it commits (no spill into the file mid-transaction), so
    // readers never wait for an open transaction, only for the moment of a commit.
    ExecRaw(FConn,
            "PRAGMA case_sensitive_like = ON; PRAGMA temp_store = MEMORY; PRAGMA foreign_keys = OFF; "
            "PRAGMA cache_spill = OFF");
    RegisterFunctions(FConn, &s);
}

SqliteExecutor::~SqliteExecutor() {
    Close();
}

void SqliteExecutor::Close() {
    for (auto& [sql, st] : FControl) sqlite3_finalize(st);
    FControl.clear();
    if (FConn) sqlite3_close_v2(FConn);
    FConn = nullptr;
    FS.Conn = nullptr;
}

// Files are attached between transactions only (SQLite refuses it inside one); a file that another
// session brought in meanwhile is attached before this session's next statement outside a transaction.
void SqliteExecutor::AttachFiles() {
    SessionImpl& s = FS;
    if (s.InTx) return;
    DatabaseImpl& d = s.Db->Impl();
    std::vector<std::string> files;
    int generation;
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        files = d.Files;
        generation = d.FilesGeneration;
    }
    for (const auto& f : files) {
        if (s.Attached.count(f)) continue;
        // The file name is bound, so any folder name is taken as it is.
        sqlite3_stmt* at = nullptr;
        std::string sql = "ATTACH DATABASE ?1 AS \"" + f + "\"", uri = d.FileUri(f);
        sqlite3_prepare_v2(FConn, sql.c_str(), -1, &at, nullptr);
        sqlite3_bind_text(at, 1, uri.c_str(), int(uri.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(at);
        sqlite3_finalize(at);
        if (rc != SQLITE_DONE) return;
        if (d.Temporary)
            ExecRaw(FConn, "PRAGMA \"" + f + "\".journal_mode = MEMORY; PRAGMA \"" + f + "\".synchronous = OFF");
        s.Attached.insert(f);
    }
    s.AttachedGeneration = generation;
}

std::unique_ptr<Cursor> SqliteExecutor::Prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(FConn, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        ThrowSqlite(FS, rc, sql);
    }
    RefuseTail(FConn, tail, st);
    return std::make_unique<SqliteCursor>(FS, st, sql);
}

void SqliteExecutor::Exec(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(FConn, sql.c_str(), int(sql.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        ThrowSqlite(FS, rc, sql);
    }
    RefuseTail(FConn, tail, st);
    if (!st) return;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) ThrowSqlite(FS, rc, sql);
}

void SqliteExecutor::Control(const std::string& sql) {
    sqlite3_stmt*& st = FControl[sql];
    if (!st) {
        int rc = sqlite3_prepare_v3(FConn, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
            FControl.erase(sql);
            ThrowSqlite(FS, rc, sql);
        }
    }
    struct Reset {
        sqlite3_stmt* St;
        ~Reset() { sqlite3_reset(St); }
    } reset{st};
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) ThrowSqlite(FS, rc, sql);
}

int64_t SqliteExecutor::RunDml(Cursor& c, const std::string& sql, const DmlTarget& target) {
    return StepDml(FS, static_cast<SqliteCursor&>(c).Handle(), sql, target);
}

bool SqliteExecutor::Writing() {
    for (int i = 0;; ++i) {
        const char* name = sqlite3_db_name(FConn, i);
        if (!name) return false;
        if (sqlite3_txn_state(FConn, name) == SQLITE_TXN_WRITE) return true;
    }
}

void SqliteExecutor::WaitForLocks(bool on) {
    if (on)
        sqlite3_busy_handler(FConn, Turns::Wait, &FS.Wait);
    else
        sqlite3_busy_handler(FConn, nullptr, nullptr);
}

bool SqliteExecutor::RestartUnwritten(const std::vector<int>& savepoints) {
    // A cursor still open (a block's loop) would lose its rows.
    for (sqlite3_stmt* st = sqlite3_next_stmt(FConn, nullptr); st; st = sqlite3_next_stmt(FConn, st))
        if (sqlite3_stmt_busy(st)) return false;
    ExecRaw(FConn, "ROLLBACK");
    ExecRaw(FConn, "BEGIN");
    for (int depth : savepoints) ExecRaw(FConn, "SAVEPOINT s" + std::to_string(depth));
    return true;
}

ColumnInfo SqliteExecutor::DeclaredColumn(const std::string& storage, const std::string& table,
                                          const std::string& column) {
    std::string col = column;
    if (!col.empty() && col[0] == '#') {
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(FConn, "SELECT name FROM pragma_table_info(?1, ?2) LIMIT 1 OFFSET ?3", -1, &info, nullptr);
        sqlite3_bind_text(info, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(info, 2, storage.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(info, 3, std::atoi(col.c_str() + 1));
        col = sqlite3_step(info) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(info, 0)) : "";
        sqlite3_finalize(info);
        if (col.empty()) return ColumnInfo();
    }
    const char* decl = nullptr;
    if (sqlite3_table_column_metadata(FConn, storage.c_str(), table.c_str(), col.c_str(), &decl, nullptr, nullptr,
                                      nullptr, nullptr) != SQLITE_OK ||
        !decl)
        return ColumnInfo();
    return ParseDeclaredType(col, decl);
}

bool SqliteExecutor::HasColumn(const std::string& storage, const std::string& table, const std::string& column) {
    return sqlite3_table_column_metadata(FConn, storage.empty() ? nullptr : storage.c_str(), table.c_str(),
                                         column.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace dbengine
