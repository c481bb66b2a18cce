// Row triggers on the server: the host's C++ bodies run in this process, as on the embedded engine. The
// statement's rows are first written into a staging table of the session without constraints (an INSERT's
// rows, or the rows an UPDATE picks, each with its ctid, then its SET over them); each row then passes its
// BEFORE bodies, is written into the table (where the server checks it as the bodies left it) and passes
// its AFTER bodies. The statement and what its bodies do are one unit.
#include "platform/dbengine/pg_executor.h"
#include "platform/dbengine/pg_writer.h"

namespace dbengine {

namespace {

struct PgColumns {
    std::vector<std::string> Names;
    std::vector<ColumnKind> Kinds;
};

std::string TableOf(SessionImpl& s, const DmlTarget& w) {
    return PgQuote(w.Schema.empty() ? s.Db->Impl().Main : w.Schema) + "." + PgQuote(w.Table);
}

std::string StagingOf(const DmlTarget& w) {
    return "pg_temp." + PgQuote("ORA$STAGE$" + w.Schema + "$" + w.Table);
}

// The table's columns, and its staging table made once per session: its columns and defaults, no
// constraints, and the staged row's ctid last.
PgColumns Prepare(SessionImpl& s, const DmlTarget& w) {
    const std::string table = TableOf(s, w), staging = StagingOf(w);
    PgColumns c;
    auto& made = s.Capture.Staging[staging];
    auto cursor = s.Backend->Prepare(
        "SELECT a.attname, a.atttypid, a.atttypmod, pg_get_expr(d.adbin, d.adrelid) FROM pg_attribute a LEFT JOIN "
        "pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE a.attrelid = to_regclass($1) AND "
        "a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
    cursor->Bind(1, Value::Text(table));
    std::string alter;
    while (cursor->Step()) {
        std::string name = cursor->Read(0, ColumnKind::Varchar).AsText();
        std::string decl = OracleTypeOf(Oid(cursor->Read(1, ColumnKind::Number).AsInteger()),
                                        int(cursor->Read(2, ColumnKind::Number).AsInteger()));
        c.Names.push_back(name);
        c.Kinds.push_back(ParseDeclaredType(name, decl.c_str()).Kind);
        Value def = cursor->Read(3, ColumnKind::Varchar);
        alter += std::string(alter.empty() ? "" : ",") + " ALTER COLUMN " + PgQuote(name) + " DROP NOT NULL" +
                 (def.IsNull() ? "" : ", ALTER COLUMN " + PgQuote(name) + " SET DEFAULT " + def.AsText());
    }
    if (made.empty()) {
        s.Exec("CREATE TEMP TABLE IF NOT EXISTS " + staging + " AS SELECT *, ''::text AS ora_ctid FROM " + table +
               " WITH NO DATA");
        if (!alter.empty()) s.Exec("ALTER TABLE " + staging + alter);
        made = "1";
    }
    return c;
}

// The staged rows, read out and removed before any body runs (a body may write the same table).
std::vector<std::vector<Value>> TakeStaged(SessionImpl& s, const DmlTarget& w, const PgColumns& c, bool keep) {
    auto cursor = s.Backend->Prepare(std::string(keep ? "SELECT * FROM " : "DELETE FROM ") + StagingOf(w) +
                                     (keep ? " ORDER BY ora_ctid" : " RETURNING *"));
    std::vector<std::vector<Value>> rows;
    while (cursor->Step()) {
        std::vector<Value> row;
        for (size_t i = 0; i <= c.Names.size(); ++i)
            row.push_back(cursor->Read(int(i), i < c.Kinds.size() ? c.Kinds[i] : ColumnKind::Varchar));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::vector<Value>> Stage(SessionImpl& s, PgCursor& cur, const std::string& sql, const DmlTarget& w,
                                      const PgColumns& c, std::vector<std::vector<Value>>& old_rows) {
    const std::string staging = StagingOf(w);
    s.Exec("DELETE FROM " + staging);
    if (!w.Update) {
        cur.RunWith("INSERT INTO " + staging + sql.substr(w.End));
        return TakeStaged(s, w, c, false);
    }
    const std::string alias = w.Alias.empty() ? TableOf(s, w) : w.Alias;
    cur.RunWith("INSERT INTO " + staging + " SELECT " + alias + ".*, " + alias + ".ctid::text FROM " + TableOf(s, w) +
                (w.Alias.empty() ? "" : " AS " + w.Alias) + " WHERE (" + (w.Where.empty() ? "TRUE" : w.Where) +
                ") FOR UPDATE");
    old_rows = TakeStaged(s, w, c, true);
    cur.RunWith("UPDATE " + staging + (w.Alias.empty() ? "" : " AS " + w.Alias) + " SET " + w.Set);
    std::vector<std::vector<Value>> rows = TakeStaged(s, w, c, true);
    s.Exec("DELETE FROM " + staging);
    return rows;
}

// Writes one row as its BEFORE bodies left it: an insert, or an update of the row at its ctid.
void Write(SessionImpl& s, const DmlTarget& w, const PgColumns& c, const TriggerRow& row, const Value& ctid) {
    std::string sql;
    if (!w.Update) {
        std::string names, marks;
        for (size_t i = 0; i < c.Names.size(); ++i) {
            names += (i ? ", " : "") + PgQuote(c.Names[i]);
            marks += (i ? ", $" : "$") + std::to_string(i + 1);
        }
        sql = "INSERT INTO " + TableOf(s, w) + " (" + names + ") VALUES (" + marks + ")";
    } else {
        for (size_t i = 0; i < c.Names.size(); ++i)
            sql += (i ? ", " : "") + PgQuote(c.Names[i]) + " = $" + std::to_string(i + 1);
        sql = "UPDATE " + TableOf(s, w) + " SET " + sql + " WHERE ctid = $" + std::to_string(c.Names.size() + 1) +
              "::text::tid";
    }
    auto cursor = s.Backend->Prepare(sql);
    for (size_t i = 0; i < c.Names.size(); ++i) cursor->Bind(int(i + 1), row.NewValues()[i]);
    if (w.Update) cursor->Bind(int(c.Names.size() + 1), ctid);
    cursor->Step();
}

int64_t Fire(SessionImpl& s, PgCursor& cur, const std::string& sql, const DmlTarget& w) {
    DatabaseImpl& d = s.Db->Impl();
    const std::vector<Trigger> before = Matching(d, w, TriggerTiming::Before),
                               after = Matching(d, w, TriggerTiming::After);
    const PgColumns c = Prepare(s, w);
    std::vector<std::vector<Value>> old_rows;
    std::vector<std::vector<Value>> rows = Stage(s, cur, sql, w, c, old_rows);
    for (size_t r = 0; r < rows.size(); ++r) {
        Value ctid = rows[r].back();
        rows[r].pop_back();
        std::vector<Value> old_values = w.Update ? std::vector<Value>(old_rows[r].begin(), old_rows[r].end() - 1)
                                                 : std::vector<Value>(c.Names.size());
        TriggerRow row(!w.Update, true, c.Names, std::move(old_values), std::move(rows[r]));
        RunBodies(s, before, row);
        Write(s, w, c, row, ctid);
        row.SetWritable(false);
        RunBodies(s, after, row);
    }
    return int64_t(rows.size());
}

}  // namespace

int64_t RunPgTriggers(SessionImpl& s, PgCursor& cur, const std::string& sql, const DmlTarget& w) {
    if (s.Capture.Depth >= kMaxTriggerDepth) throw OraError(ora::kMaximumRecursiveSqlLevels);
    const int sp = s.BeginStmt(true);
    const bool own = sp == 0;
    if (own) {
        s.Backend->Begin();
        s.InTx = true;
    }
    ++s.Capture.Depth;
    try {
        const int64_t n = Fire(s, cur, sql, w);
        --s.Capture.Depth;
        if (own) {
            s.Backend->Commit();
            s.InTx = false;
        }
        s.EndStmt(sp, true);
        return n;
    } catch (...) {
        --s.Capture.Depth;
        try {
            if (own) {
                s.Backend->Rollback();
                s.InTx = false;
            }
            s.EndStmt(sp, false);
        } catch (...) {
        }
        throw;
    }
}

}  // namespace dbengine
