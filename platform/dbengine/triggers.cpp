// Row triggers: the host's C++ stand-ins of the server's BEFORE and AFTER row triggers. SQLite's pre-update
// hook notes each row a DML statement writes into a table with triggers (its rowid and, for an update, its
// old values); once the statement has run, each noted row is read back, its BEFORE bodies run and may change
// its new values, which are written into the row, and its AFTER bodies run.
#include "platform/dbengine/internal.h"

namespace dbengine {

namespace {

// Oracle stops recursive SQL at 50 levels; a trigger that changes its own table again stops here.
constexpr int kMaxTriggerDepth = 50;

bool SameName(const std::string& a, const char* b) {
    return sqlite3_stricmp(a.c_str(), b) == 0;
}

// Whether the trigger's table is the table SQLite wrote in the database it wrote it.
bool Targets(const DatabaseImpl& d, const Trigger& t, const char* db, const char* table) {
    size_t dot = t.Table.find('.');
    std::string schema = dot == std::string::npos ? d.Main : t.Table.substr(0, dot);
    std::string name = dot == std::string::npos ? t.Table : t.Table.substr(dot + 1);
    return SameName(name, table) && SameName(d.StorageOf(schema, name), db);
}

// A statement writes only a table its text names, so one whose text names no table with triggers fires none
// and runs as it would without triggers.
bool MayFire(DatabaseImpl& d, const std::string& sql) {
    std::lock_guard<std::recursive_mutex> g(d.Lock);
    if (d.Triggers.empty()) return false;
    std::string text = UpperAscii(sql);
    for (const Trigger& t : d.Triggers)
        if (text.find(t.Table.substr(t.Table.find('.') + 1)) != std::string::npos) return true;
    return false;
}

// Runs inside sqlite3_step: it only takes note, since SQLite forbids changing the database from here.
void NoteRow(void* context, sqlite3* conn, int op, const char* db, const char* table, sqlite3_int64,
             sqlite3_int64 new_rowid) {
    SessionImpl& s = *static_cast<SessionImpl*>(context);
    if (s.Capture.Frames.empty() || s.Capture.Suppressed || (op != SQLITE_INSERT && op != SQLITE_UPDATE)) return;
    DatabaseImpl& d = s.Db->Impl();
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        bool any = false;
        for (const Trigger& t : d.Triggers) any = any || Targets(d, t, db, table);
        if (!any) return;
    }
    RowChange row;
    row.Db = db;
    row.Table = table;
    row.Inserted = op == SQLITE_INSERT;
    row.RowId = new_rowid;
    if (op == SQLITE_UPDATE) {
        int n = sqlite3_preupdate_count(conn);
        for (int i = 0; i < n; ++i) {
            sqlite3_value* v = nullptr;
            sqlite3_preupdate_old(conn, i, &v);
            row.Old.emplace_back(v ? sqlite3_value_dup(v) : nullptr);
        }
    }
    s.Capture.Frames.back().push_back(std::move(row));
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// A statement of the session's cache, given back however the scope ends.
struct Held {
    SessionImpl& S;
    std::string Sql;
    sqlite3_stmt* St;
    Held(SessionImpl& s, std::string sql) : S(s), Sql(std::move(sql)), St(s.Acquire(Sql)) {}
    ~Held() { S.Release(Sql, St); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// The triggers of one timing that fire for a row change, copied so a body may register more.
std::vector<Trigger> Matching(DatabaseImpl& d, const RowChange& c, TriggerTiming timing) {
    std::lock_guard<std::recursive_mutex> g(d.Lock);
    std::vector<Trigger> out;
    for (const Trigger& t : d.Triggers)
        if (t.Timing == timing && (c.Inserted ? t.OnInsert : t.OnUpdate) &&
            Targets(d, t, c.Db.c_str(), c.Table.c_str()))
            out.push_back(t);
    return out;
}

void RunBodies(SessionImpl& s, const std::vector<Trigger>& triggers, TriggerRow& row) {
    for (const Trigger& t : triggers) {
        try {
            t.Body(*s.Self, row);
        } catch (const Error& e) {
            // The body's own error keeps its code; the trigger's line follows it, as the server stacks them.
            throw Error(e.Code(), e.Message() + "\n" + OraError(ora::kErrorInTrigger, {UpperAscii(t.Name)}).Text());
        }
    }
}

// Writes the values the BEFORE bodies changed into the row, without firing its update triggers again.
void WriteBack(SessionImpl& s, const RowChange& c, const TriggerRow& row) {
    std::string sql = "UPDATE " + Quoted(c.Db) + "." + Quoted(c.Table) + " SET ";
    std::vector<const Value*> values;
    for (size_t i = 0; i < row.Columns().size(); ++i) {
        if (!row.Changed()[i]) continue;
        sql += (values.empty() ? "" : ", ") + Quoted(row.Columns()[i]) + " = ?" + std::to_string(values.size() + 1);
        values.push_back(&row.NewValues()[i]);
    }
    sql += " WHERE rowid = ?" + std::to_string(values.size() + 1);
    sqlite3_stmt* st = s.Acquire(sql);
    for (size_t i = 0; i < values.size(); ++i) BindValue(st, int(i + 1), *values[i]);
    sqlite3_bind_int64(st, int(values.size() + 1), c.RowId);
    s.Capture.Suppressed = true;
    int rc = sqlite3_step(st);
    s.Capture.Suppressed = false;
    sqlite3_reset(st);
    s.Release(sql, st);
    if (rc != SQLITE_DONE) ThrowSqlite(s, rc, sql);
}

void FireRow(SessionImpl& s, const RowChange& c) {
    DatabaseImpl& d = s.Db->Impl();
    std::vector<Trigger> before = Matching(d, c, TriggerTiming::Before), after = Matching(d, c, TriggerTiming::After);
    if (before.empty() && after.empty()) return;
    std::string sql = "SELECT * FROM " + Quoted(c.Db) + "." + Quoted(c.Table) + " WHERE rowid = ?1";
    sqlite3_stmt* st = s.Acquire(sql);
    sqlite3_bind_int64(st, 1, c.RowId);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(st);
        s.Release(sql, st);
        if (rc == SQLITE_DONE) return;  // an earlier row's trigger removed it
        ThrowSqlite(s, rc, sql);
    }
    std::vector<std::string> columns;
    std::vector<Value> old_values, new_values;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        columns.push_back(sqlite3_column_name(st, i));
        ColumnKind kind = ParseDeclaredType(columns.back(), sqlite3_column_decltype(st, i)).Kind;
        new_values.push_back(ReadValue(st, i, kind));
        old_values.push_back(size_t(i) < c.Old.size() && c.Old[size_t(i)] ? ReadValue(c.Old[size_t(i)].get(), kind)
                                                                          : Value());
    }
    sqlite3_reset(st);
    s.Release(sql, st);

    TriggerRow row(c.Inserted, true, std::move(columns), std::move(old_values), std::move(new_values));
    RunBodies(s, before, row);
    if (std::find(row.Changed().begin(), row.Changed().end(), true) != row.Changed().end()) WriteBack(s, c, row);
    row.SetWritable(false);
    RunBodies(s, after, row);
}

// The SQLite database and table an INSERT's text writes ("INSERT INTO "db"."table" ..."), and where that
// name ends in the text.
bool InsertTarget(const std::string& sql, std::string& db, std::string& table, size_t& end) {
    static const std::string kInsert = "INSERT INTO ";
    if (sql.compare(0, kInsert.size(), kInsert) != 0) return false;
    size_t i = kInsert.size();
    auto name = [&](std::string& out) {
        out.clear();
        if (i < sql.size() && sql[i] == '"') {
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != '"') {
                    out += sql[i];
                } else if (i + 1 < sql.size() && sql[i + 1] == '"') {
                    out += '"';
                    ++i;
                } else {
                    ++i;
                    return !out.empty();
                }
            }
            return false;
        }
        while (i < sql.size() &&
               (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' || sql[i] == '$' || sql[i] == '#'))
            out += sql[i++];
        return !out.empty();
    };
    if (!name(db) || i >= sql.size() || sql[i] != '.') return false;
    ++i;
    if (!name(table)) return false;
    end = i;
    return true;
}

// A temporary table of the target's columns, types and defaults but none of its constraints, made again
// when the target's columns change.
std::string StagingTable(SessionImpl& s, const std::string& db, const std::string& table) {
    std::string columns;
    Held held(s, "PRAGMA " + Quoted(db) + ".table_info(" + Quoted(table) + ")");
    sqlite3_stmt* info = held.St;
    while (sqlite3_step(info) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(info, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        columns += (columns.empty() ? "" : ", ") + Quoted(text(1)) + " " + text(2);
        if (sqlite3_column_type(info, 4) != SQLITE_NULL) columns += " DEFAULT " + text(4);
    }
    sqlite3_reset(info);
    std::string name = "ora_staged_" + db + "_" + table;
    std::string& made = s.Capture.Staging[name];
    if (made != columns) {
        s.Exec("DROP TABLE IF EXISTS temp." + Quoted(name));
        made.clear();
        s.Exec("CREATE TEMP TABLE " + Quoted(name) + " (" + columns + ")");
        made = columns;
    }
    return "temp." + Quoted(name);
}

// Oracle checks NOT NULL and unique constraints on the row as its BEFORE triggers leave it; SQLite checks them
// as it writes. So an INSERT into a table with BEFORE INSERT triggers writes its rows into a staging table
// without constraints; each row then passes its BEFORE bodies, is written into the table (where the checks
// run) and passes its AFTER bodies. The statement's count is the rows written.
int64_t InsertStaged(SessionImpl& s, sqlite3_stmt* st, const std::string& sql, const std::string& db,
                     const std::string& table, size_t target_end) {
    std::string staging = StagingTable(s, db, table);
    s.Exec("DELETE FROM " + staging);
    std::string staged_sql = "INSERT INTO " + staging + sql.substr(target_end);
    int rc = SQLITE_OK;
    {
        Held staged(s, staged_sql);
        // Moves the values bound to the statement; every caller binds them again before it runs again.
        sqlite3_transfer_bindings(st, staged.St);
        rc = sqlite3_step(staged.St);
        if (rc != SQLITE_DONE) ThrowSqlite(s, rc, sql);
    }

    // Read out first: a body may insert into the same table, which stages its own rows.
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
    Held read(s, "SELECT * FROM " + staging + " ORDER BY rowid");
    sqlite3_stmt* q = read.St;
    std::vector<ColumnKind> kinds;
    for (int i = 0; i < sqlite3_column_count(q); ++i) {
        columns.push_back(sqlite3_column_name(q, i));
        kinds.push_back(ParseDeclaredType(columns.back(), sqlite3_column_decltype(q, i)).Kind);
    }
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        rows.emplace_back();
        for (int i = 0; i < int(kinds.size()); ++i) rows.back().push_back(ReadValue(q, i, kinds[size_t(i)]));
    }
    if (rc != SQLITE_DONE) ThrowSqlite(s, rc, read.Sql);
    s.Exec("DELETE FROM " + staging);

    std::string write = "INSERT INTO " + Quoted(db) + "." + Quoted(table) + " (";
    for (size_t i = 0; i < columns.size(); ++i) write += (i ? ", " : "") + Quoted(columns[i]);
    write += ") VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) write += (i ? ", ?" : "?") + std::to_string(i + 1);
    write += ")";
    RowChange change;
    change.Db = db;
    change.Table = table;
    change.Inserted = true;
    DatabaseImpl& d = s.Db->Impl();
    std::vector<Trigger> before = Matching(d, change, TriggerTiming::Before);
    std::vector<Trigger> after = Matching(d, change, TriggerTiming::After);
    for (std::vector<Value>& values : rows) {
        TriggerRow row(true, true, columns, std::vector<Value>(columns.size()), std::move(values));
        RunBodies(s, before, row);
        {
            Held w(s, write);
            for (size_t i = 0; i < columns.size(); ++i) BindValue(w.St, int(i + 1), row.NewValues()[i]);
            s.Capture.Suppressed = true;
            rc = sqlite3_step(w.St);
            s.Capture.Suppressed = false;
            if (rc != SQLITE_DONE) ThrowSqlite(s, rc, write);
        }
        row.SetWritable(false);
        RunBodies(s, after, row);
    }
    return int64_t(rows.size());
}

struct DepthGuard {
    int& Depth;
    explicit DepthGuard(int& depth) : Depth(depth) {
        if (Depth >= kMaxTriggerDepth) throw OraError(ora::kMaximumRecursiveSqlLevels);
        ++Depth;
    }
    ~DepthGuard() { --Depth; }
};

}  // namespace

TriggerRow::TriggerRow(bool inserting, bool writable, std::vector<std::string> columns, std::vector<Value> old_values,
                       std::vector<Value> new_values)
    : FInserting(inserting),
      FWritable(writable),
      FColumns(std::move(columns)),
      FOld(std::move(old_values)),
      FNew(std::move(new_values)),
      FChanged(FColumns.size(), false) {
    for (auto& c : FColumns) c = UpperAscii(c);
    FOld.resize(FColumns.size());
    FNew.resize(FColumns.size());
}

size_t TriggerRow::Index(const std::string& column, const char* which) const {
    std::string name = UpperAscii(column);
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i] == name) return i;
    throw OraError(ora::kInvalidTriggerColumn, {which, name});
}

Value TriggerRow::Old(const std::string& column) const {
    return FOld[Index(column, "OLD")];
}
Value TriggerRow::New(const std::string& column) const {
    return FNew[Index(column, "NEW")];
}

void TriggerRow::SetNew(const std::string& column, Value value) {
    size_t i = Index(column, "NEW");
    if (!FWritable) throw OraError(ora::kCannotChangeNewValues);
    FNew[i] = std::move(value);
    FChanged[i] = true;
}

void Database::RegisterTrigger(Trigger trigger) {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    trigger.Table = UpperAscii(trigger.Table);
    FImpl->Triggers.push_back(std::move(trigger));
}

// One SQLite statement is atomic by itself: a failure backs out only its own changes. A statement that may
// fire row triggers and whatever its triggers run are one unit: a savepoint inside a transaction, a
// transaction of their own outside one.
int64_t StepDml(SessionImpl& s, sqlite3_stmt* st, const std::string& sql) {
    const bool fires = MayFire(s.Db->Impl(), sql);
    if (fires && !s.Capture.Hooked) {
        sqlite3_preupdate_hook(s.Conn, NoteRow, &s);
        s.Capture.Hooked = true;
    }
    int sp = 0;
    bool own = false;
    try {
        sp = s.BeginStmt(fires);
        own = fires && sp == 0;
        if (own) {
            s.Exec("BEGIN");
            s.InTx = true;
        }
        std::string db, table;
        size_t target_end = 0;
        if (fires && InsertTarget(sql, db, table, target_end)) {
            RowChange change;
            change.Db = db;
            change.Table = table;
            change.Inserted = true;
            if (!Matching(s.Db->Impl(), change, TriggerTiming::Before).empty()) {
                s.GiveWayBeforeWriting();
                int64_t changed = 0;
                {
                    DepthGuard depth(s.Capture.Depth);
                    changed = InsertStaged(s, st, sql, db, table, target_end);
                }
                sqlite3_reset(st);
                if (own)
                    s.CommitNow();
                else
                    s.EndStmt(sp, true);
                return changed;
            }
        }
        std::vector<RowChange> rows;
        if (fires) s.Capture.Frames.emplace_back();
        s.GiveWayBeforeWriting();
        int rc = sqlite3_step(st);
        if ((rc & 0xff) == SQLITE_BUSY) {
            sqlite3_reset(st);
            if (s.RestartUnwritten()) {
                if (fires) s.Capture.Frames.back().clear();
                rc = sqlite3_step(st);
            }
        }
        if (fires) {
            rows = std::move(s.Capture.Frames.back());
            s.Capture.Frames.pop_back();
        }
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            sqlite3_reset(st);
            ThrowSqlite(s, rc, sql);
        }
        int64_t changed = sqlite3_changes64(s.Conn);
        sqlite3_reset(st);
        if (!rows.empty()) {
            DepthGuard depth(s.Capture.Depth);
            for (const RowChange& c : rows) FireRow(s, c);
        }
        if (own)
            s.CommitNow();
        else
            s.EndStmt(sp, true);
        return changed;
    } catch (...) {
        sqlite3_reset(st);
        s.PendingCode = 0;
        try {
            if (own)
                s.RollbackNow();
            else
                s.EndStmt(sp, false);
        } catch (...) {
        }
        throw;
    }
}

}  // namespace dbengine
