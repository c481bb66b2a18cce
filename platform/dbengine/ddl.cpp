// Running DDL: tables, temporary tables, sequences, views, indexes, drops, users, roles and grants.
#include <charconv>
#include <filesystem>

#include "platform/dbengine/internal.h"
#include "platform/dbengine/pg_server.h"
#include "platform/dbengine/pg_writer.h"

namespace dbengine {

namespace {

std::string Qualify(const DatabaseImpl& d, const std::string& name) {
    return name.find('.') == std::string::npos ? d.Main + "." + name : name;
}

void CheckSchema(Database& db, const std::string& qualified) {
    std::string schema = qualified.substr(0, qualified.find('.'));
    if (!db.HasSchema(schema)) throw OraError(ora::kUserDoesNotExist, {schema});
}

bool Exists(DatabaseImpl& d, const std::string& qualified) {
    std::lock_guard<std::recursive_mutex> g(d.Lock);
    return d.Objects.count(qualified) || d.Sequences.count(qualified);
}

// CREATE [GLOBAL TEMPORARY] TABLE: a session object, or a table in its schema's file or its tablespace.
void RunDdlTable(SessionImpl& s, const Translation& t) {
    DatabaseImpl& d = s.Db->Impl();
    std::string name = Qualify(d, t.Target);
    CheckSchema(*s.Db, name);
    if (Exists(d, name)) throw OraError(ora::kNameAlreadyUsed);
    std::string schema = name.substr(0, name.find('.')), table = name.substr(name.find('.') + 1);
    if (t.Options.count("temporary")) {
        SessionObject o;
        o.Name = name;
        o.TempName = schema + "$" + table;
        o.CreateSql = "CREATE TEMP TABLE \"" + o.TempName + "\" (" + t.Sql + ")";
        o.DeleteOnCommit = !t.Options.count("on_commit") || t.Options.at("on_commit") == "DELETE";
        {
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            d.Objects[name] = o;
            d.Cache.Clear();
            d.Blocks.clear();
        }
        d.Persist("object", name,
                  o.TempName + "\x1f" + "0" + "\x1f" + (o.DeleteOnCommit ? "1" : "0") + "\x1f" + "\x1f" + o.CreateSql);
        s.EnsureObjects({name});
    } else if (!d.Server.empty()) {
        // A server's schema holds its tables; a tablespace names nothing there.
        s.Exec("CREATE TABLE " + d.Writer->Table(schema, PgQuote(table)) + " (" + t.Sql + ")");
    } else {
        std::string storage = d.FileOf(schema);
        std::string space = t.Options.count("tablespace") ? t.Options.at("tablespace") : "";
        if (space == schema) space.clear();
        if (!space.empty()) {
            // A tablespace is a file of its own: a second session writes it while another session's
            // transaction holds the schema's file.
            if (!IsPlainName(space, 30) || s.Db->HasSchema(space) || space == "MAIN" || space == "TEMP" ||
                space == "SYSTEM")
                throw OraError(ora::kTablespaceDoesNotExist, {space});
            storage = space;
        }
        if (std::string where = d.StorageOf(schema, table); where != storage) {
            // Already a table of the schema in another file: the name is taken.
            if (where == "main" || s.Attached.count(where)) {
                sqlite3_stmt* q = nullptr;
                std::string sql = "SELECT 1 FROM \"" + where + "\".sqlite_master WHERE type = 'table' AND name = ?1";
                sqlite3_prepare_v2(s.Conn, sql.c_str(), -1, &q, nullptr);
                sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
                bool taken = sqlite3_step(q) == SQLITE_ROW;
                sqlite3_finalize(q);
                if (taken) throw OraError(ora::kNameAlreadyUsed);
            }
        }
        if (storage != "main" && !s.Attached.count(storage)) {
            d.UseFile(storage);
            // The DDL committed above; a block goes on in a fresh transaction after the file is attached.
            bool reopen = s.InTx;
            if (reopen) {
                s.Backend->Commit();
                s.InTx = false;
            }
            s.Backend->AttachFiles();
            if (reopen) {
                s.Backend->Begin();
                s.InTx = true;
            }
            if (!s.Attached.count(storage)) throw OraError(ora::kOracleNotAvailableCannotAttach, {storage});
        }
        s.Exec("CREATE TABLE \"" + storage + "\".\"" + table + "\" (" + t.Sql + ")");
        if (!space.empty() || d.SharesFile(schema)) {
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            d.Placement[name] = storage;
            d.Persist("placement", name, storage);
            d.Cache.Clear();
            d.Blocks.clear();
        }
    }
    for (auto& [k, v] : t.Options) {
        if (k.rfind("constraint:", 0) != 0) continue;
        std::string cname = Split(v, '|', 0);
        std::string qualified_c = cname.find('.') == std::string::npos ? schema + "." + cname : cname;
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        ConstraintInfo c{qualified_c, name, {}};
        std::string cols = Split(v, '|', 1);
        for (size_t i = 0;; ++i) {
            std::string col = Split(cols, ',', i);
            if (col.empty()) break;
            c.Columns.push_back(col);
        }
        d.Constraints.push_back(c);
        d.Persist("constraint", qualified_c, name + "|" + cols);
    }
    if (!t.Options.count("constraint:0")) {
        // The table's schema is still known for error texts.
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        d.Constraints.push_back({"", name, {}});
    }
    return;
}

// CREATE [OR REPLACE] VIEW: a session object each session makes in its own temp schema.
void RunDdlView(SessionImpl& s, const Translation& t) {
    DatabaseImpl& d = s.Db->Impl();
    std::string name = Qualify(d, t.Target);
    CheckSchema(*s.Db, name);
    SessionObject o;
    o.Name = name;
    o.TempName = name.substr(0, name.find('.')) + "$" + name.substr(name.find('.') + 1);
    o.IsView = true;
    o.Needs = t.SessionObjects;
    o.CreateSql = "CREATE TEMP VIEW \"" + o.TempName + "\" AS " + t.Sql;
    bool replace = t.Options.count("replace") > 0;
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        if (d.Objects.count(name) && !replace) throw OraError(ora::kNameAlreadyUsed);
    }
    // A view is checked where it is defined, so a wrong one fails at CREATE and not at its first use.
    s.EnsureObjects(o.Needs);
    if (s.CreatedObjects.count(name)) {
        s.Exec("DROP VIEW IF EXISTS " + d.Writer->SessionTable(o.TempName));
        s.CreatedObjects.erase(name);
    }
    s.Exec(o.CreateSql);
    s.CreatedObjects.insert(name);
    std::string needs;
    for (auto& n : o.Needs) needs += (needs.empty() ? "" : ",") + n;
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        d.Objects[name] = o;
        d.Cache.Clear();
        d.Blocks.clear();
        for (Session* other : d.Sessions)
            if (&other->Impl() != &s && other->Impl().CreatedObjects.count(name)) {
                other->Impl().Exec("DROP VIEW IF EXISTS " + d.Writer->SessionTable(o.TempName));
                other->Impl().CreatedObjects.erase(name);
            }
    }
    d.Persist("object", name, o.TempName + "\x1f" + "1" + "\x1f" + "0" + "\x1f" + needs + "\x1f" + o.CreateSql);
    return;
}

// DROP SEQUENCE, TABLE, VIEW or INDEX.
void RunDdlDrop(SessionImpl& s, const Translation& t) {
    DatabaseImpl& d = s.Db->Impl();
    std::string what = t.Options.at("what");
    std::string name = Qualify(d, t.Target);
    if (what == "SEQUENCE") {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        if (!d.Sequences.erase(name)) throw OraError(ora::kSequenceDoesNotExist);
        d.Reserved.erase(name);
        if (!d.Server.empty()) ServerDropSequence(d, name);
        d.Unpersist("sequence", name);
        return;
    }
    if (what == "TABLE" || what == "VIEW") {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        auto it = d.Objects.find(name);
        if (it != d.Objects.end()) {
            std::string temp = it->second.TempName;
            bool view = it->second.IsView;
            for (Session* other : d.Sessions)
                if (other->Impl().CreatedObjects.erase(name))
                    other->Impl().Exec(std::string("DROP ") + (view ? "VIEW" : "TABLE") + " IF EXISTS " +
                                       d.Writer->SessionTable(temp));
            d.Objects.erase(it);
            d.Unpersist("object", name);
            d.Cache.Clear();
            d.Blocks.clear();
            return;
        }
        if (what == "VIEW") throw OraError(ora::kTableOrViewDoesNotExist);
        std::string schema = name.substr(0, name.find('.')), table = name.substr(name.find('.') + 1);
        if (!d.Server.empty()) {
            s.Exec("DROP TABLE " + d.Writer->Table(schema, PgQuote(table)));
            return;
        }
        std::string storage = d.StorageOf(schema, table);
        if (storage != "main" && !s.Attached.count(storage)) throw OraError(ora::kTableOrViewDoesNotExist);
        s.Exec("DROP TABLE \"" + storage + "\".\"" + table + "\"");
        if (d.Placement.erase(name)) {
            d.Unpersist("placement", name);
            d.Cache.Clear();
            d.Blocks.clear();
        }
        return;
    }
    if (what == "INDEX") {
        // An index lives in its table's file: the schema's own, or a tablespace's. A file holds the
        // tables of other schemas too, so the index is the schema's only when its table is.
        std::string schema = name.substr(0, name.find('.')), index = name.substr(name.find('.') + 1);
        if (!d.Server.empty()) {
            s.Exec("DROP INDEX " + PgQuote(schema) + "." + PgQuote(index));
            return;
        }
        std::vector<std::string> candidates = {d.StorageOf(schema, "")};
        {
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            for (auto& [table, space] : d.Placement)
                if (table.rfind(schema + ".", 0) == 0 &&
                    std::find(candidates.begin(), candidates.end(), space) == candidates.end())
                    candidates.push_back(space);
        }
        std::string storage = candidates[0];
        for (const auto& c : candidates) {
            if (c != "main" && !s.Attached.count(c)) continue;
            sqlite3_stmt* q = nullptr;
            std::string sql = "SELECT tbl_name FROM \"" + c + "\".sqlite_master WHERE type = 'index' AND name = ?1";
            sqlite3_prepare_v2(s.Conn, sql.c_str(), -1, &q, nullptr);
            sqlite3_bind_text(q, 1, index.c_str(), -1, SQLITE_TRANSIENT);
            bool found = false;
            if (sqlite3_step(q) == SQLITE_ROW) {
                const unsigned char* of = sqlite3_column_text(q, 0);
                found = of && d.StorageOf(schema, reinterpret_cast<const char*>(of)) == c;
            }
            sqlite3_finalize(q);
            if (found) {
                storage = c;
                break;
            }
        }
        if (storage != "main" && !s.Attached.count(storage)) throw OraError(ora::kSpecifiedIndexDoesNotExist);
        s.Exec("DROP INDEX \"" + storage + "\".\"" + index + "\"");
        return;
    }
    throw OraError(ora::kUnimplementedDrop, {what});
}

}  // namespace

void SessionImpl::RunDdl(const Translation& t, const std::string& oracle_sql) {
    (void)oracle_sql;
    DatabaseImpl& d = Db->Impl();
    CommitNow();  // DDL commits what the session had pending, as on the server
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        for (Session* other : d.Sessions) {
            other->Impl().Columns.Clear();
            other->Impl().ParamColumns.Clear();
            other->Impl().Capture.Tables.clear();
            other->Impl().FitScales.clear();
        }
    }
    const std::string op = t.Options.count("op") ? t.Options.at("op") : "";
    auto qualify = [&](const std::string& name) { return Qualify(d, name); };
    auto schema_ok = [&](const std::string& qualified) { CheckSchema(*Db, qualified); };
    auto exists = [&](const std::string& qualified) { return Exists(d, qualified); };
    if (op == "table") {
        RunDdlTable(*this, t);
        return;
    }
    if (op == "sequence") {
        std::string name = qualify(t.Target);
        schema_ok(name);
        if (exists(name)) throw OraError(ora::kNameAlreadyUsed);
        // The rewriter kept each option as a whole number that fits.
        auto option = [&](const char* key, int64_t otherwise) {
            auto it = t.Options.find(key);
            if (it == t.Options.end()) return otherwise;
            int64_t v = 0;
            if (std::from_chars(it->second.data(), it->second.data() + it->second.size(), v).ec != std::errc())
                throw OraError(ora::kNumericOverflow);
            return v;
        };
        Sequence q;
        q.Increment = option("increment", q.Increment);
        // A descending sequence counts down from -1 to the lowest number, as Oracle's defaults have it.
        q.MinValue = option("min", q.Increment > 0 ? q.MinValue : INT64_MIN);
        q.MaxValue = option("max", q.Increment > 0 ? q.MaxValue : -1);
        q.Next = option("start", q.Increment > 0 ? q.MinValue : q.MaxValue);
        // The server refuses limits that leave no number and a start outside them.
        if (q.MinValue >= q.MaxValue) throw OraError(ora::kMinvalueMustBeLessThanMaxvalue);
        if (q.Next < q.MinValue) throw OraError(ora::kStartWithBelowMinvalue);
        if (q.Next > q.MaxValue) throw OraError(ora::kStartWithAboveMaxvalue);
        q.Cycle = t.Options.count("cycle") > 0;
        q.Cache = option("cache", 0);
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        if (!d.Server.empty()) ServerCreateSequence(d, name, q.Next, q.Increment, q.MinValue, q.MaxValue, q.Cycle);
        d.Sequences[name] = q;
        d.Reserved.erase(name);
        d.Persist("sequence", name, SequencePayload(q));
        return;
    }
    if (op == "view") {
        RunDdlView(*this, t);
        return;
    }
    if (op == "index") {
        Exec(t.Sql);
        return;
    }
    if (op == "drop") {
        RunDdlDrop(*this, t);
        return;
    }
    // The engine makes users, roles and grants through the database's own connection; on a server that is the
    // owner's, so a clerk's session may not ask for them (the server's own rights decide there).
    if ((op == "user" || op == "alter_user" || op == "role" || op == "grant") && !d.Server.empty() && !Owner)
        throw OraError(ora::kInsufficientPrivileges);
    if (op == "user") {
        Db->CreateUser(t.Target, t.Secret);
        return;
    }
    if (op == "alter_user") {
        // Only the secret changes: the user's other columns (name, ATIVO) stay as they are.
        // On a server the password is the login role's, and the row keeps a random secret's hash.
        std::string user = UpperAscii(t.Target), salt = NewSalt();
        const bool server = !d.Server.empty();
        auto owner = Db->ConnectOwner();
        const LoginTables& l = d.Logins;
        int64_t n = owner->Execute("UPDATE " + l.Users + " SET " + l.HashColumn + " = :H, " + l.SaltColumn +
                                       " = :S WHERE " + l.UserColumn + " = :K",
                                   {{"K", Value::Text(user)},
                                    {"H", Value::Text(HashSecret(server ? NewSalt() : t.Secret, salt))},
                                    {"S", Value::Text(salt)}});
        if (n == 0) throw OraError(ora::kUserDoesNotExist, {user});
        if (server) ServerAlterUser(d, user, t.Secret);
        return;
    }
    if (op == "role") {
        Db->CreateRole(t.Target, t.Secret);
        return;
    }
    if (op == "grant") {
        Db->GrantRole(t.Target, t.Options.at("role"));
        return;
    }
    throw OraError(ora::kInvalidSQLStatement);
}

}  // namespace dbengine
