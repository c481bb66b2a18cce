// Row triggers: the host's C++ stand-ins of the server's BEFORE and AFTER row triggers. SQLite's pre-update
// hook notes each row a DML statement writes into a table with triggers (its rowid and, for an update, its
// old values); once the statement has run, each noted row is read back, its BEFORE bodies run and may change
// its new values, which are written into the row, and its AFTER bodies run. A statement on a table with
// BEFORE triggers stages its rows instead, so the table's constraints meet the rows as the bodies leave them.
#include "platform/dbengine/internal.h"
#include "platform/dbengine/pg_server.h"
#include "platform/dbengine/sqlite_executor.h"

namespace dbengine {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return sqlite3_stricmp(a.c_str(), b.c_str()) == 0;
}

// Whether the trigger is on the table a statement writes.
bool IsOn(const DatabaseImpl& d, const Trigger& t, const DmlTarget& w) {
    size_t dot = t.Table.find('.');
    if (dot == std::string::npos) return SameName(d.Main, w.Schema) && SameName(t.Table, w.Table);
    return SameName(t.Table.substr(0, dot), w.Schema) && SameName(t.Table.substr(dot + 1), w.Table);
}

// The triggers of one timing that fire for the statement's rows, copied so a body may register more.
}  // namespace

std::vector<Trigger> Matching(DatabaseImpl& d, const DmlTarget& w, TriggerTiming timing) {
    std::lock_guard<std::recursive_mutex> g(d.Lock);
    std::vector<Trigger> out;
    for (const Trigger& t : d.Triggers)
        if (t.Timing == timing && (w.Update ? t.OnUpdate : t.OnInsert) && IsOn(d, t, w)) out.push_back(t);
    return out;
}

namespace {

// Runs inside sqlite3_step: it only takes note, since SQLite forbids changing the database from here.
void NoteRow(void* context, sqlite3* conn, int op, const char* db, const char* table, sqlite3_int64,
             sqlite3_int64 new_rowid) {
    SessionImpl& s = *static_cast<SessionImpl*>(context);
    if (s.Capture.Frames.empty() || s.Capture.Suppressed || (op != SQLITE_INSERT && op != SQLITE_UPDATE)) return;
    CapturedRows& frame = s.Capture.Frames.back();
    if (sqlite3_stricmp(db, frame.Db.c_str()) != 0 || sqlite3_stricmp(table, frame.Table.c_str()) != 0) return;
    RowChange row;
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
    frame.Rows.push_back(std::move(row));
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string TableName(const DmlTarget& w) {
    return Quoted(w.Storage) + "." + Quoted(w.Table);
}

// A statement of the session's cache, given back however the scope ends.
struct Held {
    SessionImpl& S;
    std::string Sql;
    std::unique_ptr<Cursor> C;
    sqlite3_stmt* St;
    Held(SessionImpl& s, std::string sql)
        : S(s), Sql(std::move(sql)), C(s.Acquire(Sql)), St(static_cast<SqliteCursor&>(*C).Handle()) {}
    ~Held() { S.Release(Sql, std::move(C)); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// Runs a statement of the engine's own without parameters, prepared once per session.
void RunHeld(SessionImpl& s, const std::string& sql) {
    Held held(s, sql);
    int rc = sqlite3_step(held.St);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) ThrowSqlite(s, rc, sql);
}

// Runs a write of the engine's own on the table, which its triggers do not see.
int StepUnseen(SessionImpl& s, sqlite3_stmt* st) {
    s.Capture.Suppressed = true;
    int rc = sqlite3_step(st);
    s.Capture.Suppressed = false;
    return rc;
}

// The table's columns, read once per session until DDL changes a table.
std::shared_ptr<const TableColumns> ColumnsOf(SessionImpl& s, const DmlTarget& w) {
    std::shared_ptr<const TableColumns>& cached = s.Capture.Tables[w.Storage + "." + w.Table];
    if (cached) return cached;
    auto columns = std::make_shared<TableColumns>();
    Held held(s, "PRAGMA " + Quoted(w.Storage) + ".table_info(" + Quoted(w.Table) + ")");
    sqlite3_stmt* info = held.St;
    int rc;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(info, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        std::string name = text(1), type = text(2);
        columns->Names.push_back(name);
        columns->Kinds.push_back(ParseDeclaredType(name, type.c_str()).Kind);
        columns->Definition += (columns->Definition.empty() ? "" : ", ") + Quoted(name) + " " + type;
        if (sqlite3_column_type(info, 4) != SQLITE_NULL) columns->Definition += " DEFAULT " + text(4);
    }
    sqlite3_reset(info);
    if (rc != SQLITE_DONE) ThrowSqlite(s, rc, held.Sql);
    cached = columns;
    return cached;
}

}  // namespace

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

namespace {

// Writes the row's values that differ from `from` into the table's row, without firing its update triggers
// again; false when the row is gone (an earlier row's trigger removed it).
bool WriteRow(SessionImpl& s, const DmlTarget& w, sqlite3_int64 rowid, const TriggerRow& row,
              const std::vector<Value>& from) {
    std::string sql = "UPDATE " + TableName(w) + " SET ";
    std::vector<const Value*> values;
    for (size_t i = 0; i < row.Columns().size(); ++i) {
        if (i < from.size() && row.NewValues()[i] == from[i]) continue;
        sql += (values.empty() ? "" : ", ") + Quoted(row.Columns()[i]) + " = ?" + std::to_string(values.size() + 1);
        values.push_back(&row.NewValues()[i]);
    }
    if (values.empty()) return true;
    sql += " WHERE rowid = ?" + std::to_string(values.size() + 1);
    Held write(s, sql);
    for (size_t i = 0; i < values.size(); ++i) BindValue(write.St, int(i + 1), *values[i]);
    sqlite3_bind_int64(write.St, int(values.size() + 1), rowid);
    int rc = StepUnseen(s, write.St);
    sqlite3_reset(write.St);
    if (rc != SQLITE_DONE) ThrowSqlite(s, rc, sql);
    return sqlite3_changes64(s.Conn) > 0;
}

// The triggers of a statement's rows, decided once for all of them.
struct Firing {
    std::vector<Trigger> Before, After;
    std::shared_ptr<const TableColumns> Columns;
};

void FireRow(SessionImpl& s, const DmlTarget& w, const Firing& f, const RowChange& c) {
    Held read(s, "SELECT * FROM " + TableName(w) + " WHERE rowid = ?1");
    sqlite3_bind_int64(read.St, 1, c.RowId);
    int rc = sqlite3_step(read.St);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(read.St);
        if (rc == SQLITE_DONE) return;  // an earlier row's trigger removed it
        ThrowSqlite(s, rc, read.Sql);
    }
    const std::vector<ColumnKind>& kinds = f.Columns->Kinds;
    std::vector<Value> old_values, new_values;
    for (size_t i = 0; i < kinds.size() && int(i) < sqlite3_column_count(read.St); ++i) {
        new_values.push_back(ReadValue(read.St, int(i), kinds[i]));
        old_values.push_back(i < c.Old.size() && c.Old[i] ? ReadValue(c.Old[i].get(), kinds[i]) : Value());
    }
    sqlite3_reset(read.St);

    std::vector<Value> written = new_values;
    TriggerRow row(c.Inserted, true, f.Columns->Names, std::move(old_values), std::move(new_values));
    RunBodies(s, f.Before, row);
    WriteRow(s, w, c.RowId, row, written);
    row.SetWritable(false);
    RunBodies(s, f.After, row);
}

// A temporary table of the target's columns, types and defaults but none of its constraints (for an update
// with the rowid of the row each staged row becomes first), made again when the target's columns change or
// when the unit it was made in was undone.
std::string StagingTable(SessionImpl& s, const DmlTarget& w, const TableColumns& columns) {
    std::string definition = (w.Update ? "\"ora_rowid\" INTEGER, " : "") + columns.Definition;
    std::string name = std::string(w.Update ? "ora_updated_" : "ora_staged_") + w.Storage + "_" + w.Table;
    std::string& made = s.Capture.Staging[name];
    if (made != definition || sqlite3_table_column_metadata(s.Conn, "temp", name.c_str(), nullptr, nullptr, nullptr,
                                                            nullptr, nullptr, nullptr) != SQLITE_OK) {
        s.Exec("DROP TABLE IF EXISTS temp." + Quoted(name));
        made.clear();
        s.Exec("CREATE TEMP TABLE " + Quoted(name) + " (" + definition + ")");
        made = definition;
    }
    return "temp." + Quoted(name);
}

// Runs a staging statement with the values bound to `from`, which it takes over.
void StepStaging(SessionImpl& s, sqlite3_stmt* from, const std::string& sql, const std::string& shown) {
    Held staged(s, sql);
    if (sqlite3_transfer_bindings(from, staged.St) != SQLITE_OK)
        throw OraError(ora::kInternalError, {"the staged statement takes other parameters: " + shown});
    int rc = sqlite3_step(staged.St);
    if (rc != SQLITE_DONE) {
        sqlite3_reset(staged.St);
        ThrowSqlite(s, rc, shown);
    }
    sqlite3_reset(staged.St);
    // Hands the values on (every caller binds its statement again before it runs again).
    sqlite3_transfer_bindings(staged.St, from);
}

// The staged rows in the order they were staged; an update's begin with the rowid of their row.
std::vector<std::vector<Value>> StagedRows(SessionImpl& s, const std::string& staging, const DmlTarget& w,
                                           const TableColumns& columns) {
    std::vector<std::vector<Value>> rows;
    Held read(s, "SELECT * FROM " + staging + " ORDER BY rowid");
    int rc;
    const size_t first = w.Update ? 1 : 0;
    while ((rc = sqlite3_step(read.St)) == SQLITE_ROW) {
        rows.emplace_back();
        if (w.Update) rows.back().push_back(Value::Integer(sqlite3_column_int64(read.St, 0)));
        for (size_t i = 0; i < columns.Kinds.size(); ++i)
            rows.back().push_back(ReadValue(read.St, int(i + first), columns.Kinds[i]));
    }
    sqlite3_reset(read.St);
    if (rc != SQLITE_DONE) ThrowSqlite(s, rc, read.Sql);
    return rows;
}

// Oracle checks NOT NULL and unique constraints on the row as its BEFORE triggers leave it; SQLite checks them
// as it writes. So an INSERT or UPDATE of a table with BEFORE triggers writes its rows into a staging table
// without constraints (an update: each row it changes, with its rowid, then the statement's SET over them);
// each row then passes its BEFORE bodies, is written into the table (where the checks run) and passes its
// AFTER bodies. The statement's count is the rows written.
int64_t RunStaged(SessionImpl& s, sqlite3_stmt* st, const std::string& sql, const DmlTarget& w, const Firing& f) {
    const TableColumns& columns = *f.Columns;
    std::string staging = StagingTable(s, w, columns);
    // The staging table is empty here: it is emptied once read, and a statement that fails on the way is
    // undone with its unit, staged rows included.
    // Read out before any body runs: a body may write the same table, which stages its own rows.
    std::vector<std::vector<Value>> old_rows, rows;
    if (w.Update) {
        // Both staging statements name the statement's last parameter, so its values pass through them.
        int n = sqlite3_bind_parameter_count(st);
        std::string last = n > 0 ? " AND coalesce(1, ?" + std::to_string(n) + ")" : "";
        std::string alias = SameName(w.Alias, Quoted(w.Table)) ? "" : " AS " + w.Alias;
        StepStaging(s, st,
                    "INSERT INTO " + staging + " SELECT " + w.Alias + ".rowid, " + w.Alias + ".* FROM " + TableName(w) +
                        alias + " WHERE (" + (w.Where.empty() ? "1" : w.Where) + ")" + last,
                    sql);
        old_rows = StagedRows(s, staging, w, columns);
        StepStaging(s, st, "UPDATE " + staging + " AS " + w.Alias + " SET " + w.Set + " WHERE 1" + last, sql);
    } else {
        StepStaging(s, st, "INSERT INTO " + staging + sql.substr(w.End), sql);
    }
    rows = StagedRows(s, staging, w, columns);
    RunHeld(s, "DELETE FROM " + staging);

    std::string insert = "INSERT INTO " + TableName(w) + " (";
    for (size_t i = 0; i < columns.Names.size(); ++i) insert += (i ? ", " : "") + Quoted(columns.Names[i]);
    insert += ") VALUES (";
    for (size_t i = 0; i < columns.Names.size(); ++i) insert += (i ? ", ?" : "?") + std::to_string(i + 1);
    insert += ")";
    int64_t written = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<Value>& values = rows[r];
        if (!w.Update) {
            TriggerRow row(true, true, columns.Names, std::vector<Value>(columns.Names.size()), std::move(values));
            RunBodies(s, f.Before, row);
            Held write(s, insert);
            for (size_t i = 0; i < columns.Names.size(); ++i) BindValue(write.St, int(i + 1), row.NewValues()[i]);
            int rc = StepUnseen(s, write.St);
            sqlite3_reset(write.St);
            if (rc != SQLITE_DONE) ThrowSqlite(s, rc, insert);
            row.SetWritable(false);
            RunBodies(s, f.After, row);
            ++written;
            continue;
        }
        sqlite3_int64 rowid = values.front().AsInteger();
        std::vector<Value> old_values(old_rows[r].begin() + 1, old_rows[r].end());
        TriggerRow row(false, true, columns.Names, old_values, std::vector<Value>(values.begin() + 1, values.end()));
        RunBodies(s, f.Before, row);
        if (!WriteRow(s, w, rowid, row, old_values)) continue;
        row.SetWritable(false);
        RunBodies(s, f.After, row);
        ++written;
    }
    return written;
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
    if (!FImpl->Server.empty()) CheckServerTrigger(*FImpl, trigger.Name, trigger.Table);
    FImpl->Triggers.push_back(std::move(trigger));
}

// One SQLite statement is atomic by itself: a failure backs out only its own changes. A statement that may
// fire row triggers and whatever its triggers run are one unit: a savepoint inside a transaction, a
// transaction of their own outside one.
int64_t StepDml(SessionImpl& s, sqlite3_stmt* st, const std::string& sql, const DmlTarget& target) {
    DatabaseImpl& d = s.Db->Impl();
    Firing firing;
    if (!target.Table.empty()) {
        firing.Before = Matching(d, target, TriggerTiming::Before);
        firing.After = Matching(d, target, TriggerTiming::After);
    }
    const bool fires = !firing.Before.empty() || !firing.After.empty();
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
        if (fires) firing.Columns = ColumnsOf(s, target);
        if (!firing.Before.empty()) {
            s.GiveWayBeforeWriting();
            int64_t changed = 0;
            {
                DepthGuard depth(s.Capture.Depth);
                changed = RunStaged(s, st, sql, target, firing);
            }
            sqlite3_reset(st);
            if (own)
                s.CommitNow();
            else
                s.EndStmt(sp, true);
            return changed;
        }
        CapturedRows captured;
        if (fires) s.Capture.Frames.push_back({target.Storage, target.Table, {}});
        s.GiveWayBeforeWriting();
        int rc = sqlite3_step(st);
        if ((rc & 0xff) == SQLITE_BUSY) {
            sqlite3_reset(st);
            if (s.RestartUnwritten()) {
                if (fires) s.Capture.Frames.back().Rows.clear();
                rc = sqlite3_step(st);
            }
        }
        if (fires) {
            captured = std::move(s.Capture.Frames.back());
            s.Capture.Frames.pop_back();
        }
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            sqlite3_reset(st);
            ThrowSqlite(s, rc, sql);
        }
        int64_t changed = sqlite3_changes64(s.Conn);
        sqlite3_reset(st);
        if (!captured.Rows.empty()) {
            DepthGuard depth(s.Capture.Depth);
            for (const RowChange& c : captured.Rows) FireRow(s, target, firing, c);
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
