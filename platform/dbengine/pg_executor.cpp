// The PostgreSQL executor: the session's libpq connection, transactions and savepoints as SQL, the lock
// wait as lock_timeout, statements run with their values at the first step.
#include "platform/dbengine/pg_executor.h"

#include <cctype>

#include "platform/dbengine/pg_writer.h"

namespace dbengine {

// A query written with FOR UPDATE (kPgLockMark).
static bool Locking(const std::string& sql) {
    return sql.rfind(kPgLockMark, 0) == 0;
}

// The seconds of a query's own lock wait (FOR UPDATE WAIT n), or -1.
static int OwnLockWait(const std::string& sql) {
    if (!Locking(sql)) return -1;
    return std::atoi(sql.c_str() + std::char_traits<char>::length(kPgLockMark));
}

void PgCursor::Bind(int index, const Value& v) {
    if (index < 1) return;
    if (FParams.size() < size_t(index)) FParams.resize(size_t(index));
    FParams[size_t(index - 1)] = ToPgParam(v);
}

// The server cannot tell the type of a NULL it only compares or passes on (DECODE(:X, NULL, 0, :X)).
void PgCursor::BindNull(int index, ColumnKind kind) {
    Bind(index, Value());
    if (index >= 1) FParams[size_t(index - 1)].Type = PgTypeOf(kind);
}

bool PgCursor::Step() {
    if (FRow < 0) {
        // The rows a query locks stay locked until the session's transaction ends, as a change's do.
        if (Locking(FSql)) FE.Session().BeginStmt(false);
        FResult = FE.Run(FSql, FParams);
        const char* changed = PQcmdTuples(FResult.get());
        FAffected = changed && *changed ? std::stoll(changed) : 0;
        FRow = 0;
    } else {
        ++FRow;
    }
    return PQresultStatus(FResult.get()) == PGRES_TUPLES_OK && FRow < PQntuples(FResult.get());
}

void PgCursor::Reset() {
    FResult.reset();
    FRow = -1;
    FAffected = 0;
}

const PGresult* PgCursor::Shape() {
    if (FResult) return FResult.get();
    if (!FDescribed) FDescribed.reset(FE.Describe(FSql, FParams));
    return FDescribed.get();
}

int PgCursor::ColumnCount() {
    return PQnfields(Shape());
}

std::string PgCursor::ColumnName(int index) {
    const char* name = PQfname(Shape(), index);
    return name ? name : "";
}

Value PgCursor::Read(int index, ColumnKind kind) {
    if (!FResult || FRow < 0 || FRow >= PQntuples(FResult.get())) return Value();
    return ReadPgValue(FResult.get(), FRow, index, kind);
}

// A column read from a table carries the table column's declared type; an expression's type is the
// server's, and a text of no declared length takes the translation's guess.
std::vector<ColumnInfo> PgCursor::Describe(const std::vector<ColumnKind>* guesses) {
    const PGresult* r = Shape();
    std::vector<ColumnInfo> cols;
    for (int i = 0; i < PQnfields(r); ++i) {
        std::string decl = OracleTypeOf(PQftype(r, i), PQfmod(r, i));
        ColumnInfo c = ParseDeclaredType(PQfname(r, i), decl.empty() ? nullptr : decl.c_str());
        if (PQftable(r, i) == InvalidOid) {
            c.DeclaredType.clear();
            if (c.Kind == ColumnKind::Clob) c.Kind = ColumnKind::Varchar;
        }
        if (c.Kind == ColumnKind::Unknown && guesses && size_t(i) < guesses->size()) c.Kind = (*guesses)[size_t(i)];
        cols.push_back(c);
    }
    return cols;
}

PgExecutor::PgExecutor(SessionImpl& s, const std::string* password) : FS(s) {
    DatabaseImpl& d = s.Db->Impl();
    FConn = password ? ConnectServerAs(d.Server, s.User, *password) : ConnectServer(d.Server);
    PgResult r(PQexec(
        FConn,
        "SET search_path = dbengine; SET datestyle = 'ISO, YMD'; SET intervalstyle = 'postgres'; SET client_encoding = "
        "'UTF8'; SET extra_float_digits = 0"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) ThrowPg(FS, r.get(), FConn, "SET");
    SetLockTimeout(std::max(FS.Db->Impl().BusyTimeout, 1));
}

PgExecutor::~PgExecutor() {
    if (FConn) PQfinish(FConn);
}

PgResult PgExecutor::Send(const std::string& sql, const std::vector<PgParam>& params) {
    std::vector<const char*> values;
    std::vector<Oid> types;
    std::vector<int> lengths, formats;
    for (const PgParam& p : params) {
        values.push_back(p.Text ? p.Text->data() : nullptr);
        types.push_back(p.Type);
        lengths.push_back(p.Text ? int(p.Text->size()) : 0);
        formats.push_back(p.Format);
    }
    return PgResult(PQexecParams(FConn, sql.c_str(), int(params.size()), types.data(), values.data(), lengths.data(),
                                 formats.data(), 0));
}

// A value the text does not name goes as text: the server has no use to infer its type from (a translation
// may number a value it then leaves out, a statement derived from another keeps all its values).
static void TypeUnused(const std::string& sql, std::vector<PgParam>& params) {
    constexpr Oid kText = 25;
    std::vector<bool> used(params.size());
    for (size_t i = sql.find('$'); i != std::string::npos; i = sql.find('$', i + 1)) {
        size_t n = 0, j = i + 1;
        while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) n = n * 10 + size_t(sql[j++] - '0');
        if (n >= 1 && n <= used.size()) used[n - 1] = true;
    }
    for (size_t i = 0; i < params.size(); ++i)
        if (!used[i] && params[i].Type == 0) params[i].Type = kText;
}

static bool Failed(const PGresult* r) {
    ExecStatusType st = PQresultStatus(r);
    return st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK && st != PGRES_EMPTY_QUERY;
}

// The session's formats, user and package state, which the functions on the server read as settings, and
// the lock wait as it stands now (the database's may change while the session is open).
void PgExecutor::SyncSettings() {
    if (!FNoWait) SetLockTimeout(std::max(FS.Db->Impl().BusyTimeout, 1));
    auto state = [&](const char* name) {
        auto it = FS.State.find(name);
        return it == FS.State.end() ? std::string() : it->second.AsText();
    };
    std::string date_format = FS.DateFormat(), numeric = state("NLS_NUMERIC_CHARACTERS"),
                language = std::to_string(FS.DateLanguage()), user = FS.User, main = FS.Db->Impl().Main,
                limit = FS.PlsqlExpression ? "32767" : "4000";
    std::string package = PgStateText(FS.State);
    std::string all = date_format + '\x1f' + numeric + '\x1f' + language + '\x1f' + user + '\x1f' + main + '\x1f' +
                      limit + '\x1f' + package;
    if (all == FSettings) return;
    std::vector<PgParam> p;
    for (const std::string* v : {&date_format, &numeric, &language, &user, &main, &limit, &package})
        p.push_back({*v, 0, 0});
    PgResult r = Send(
        "SELECT set_config('dbengine.nls_date_format', $1, false), set_config('dbengine.nls_numeric', $2, false), "
        "set_config('dbengine.nls_language', $3, false), set_config('dbengine.user', $4, false), "
        "set_config('dbengine.main', $5, false), set_config('dbengine.text_limit', $6, false), "
        "set_config('dbengine.state', $7, false)",
        p);
    if (Failed(r.get())) ThrowPg(FS, r.get(), FConn, "SET");
    FSettings = all;
}

PgResult PgExecutor::Run(const std::string& sql, const std::vector<PgParam>& bound) {
    SyncSettings();
    std::vector<PgParam> params = bound;
    TypeUnused(sql, params);
    const int own_wait = OwnLockWait(sql);
    if (own_wait > 0) SetLockTimeout(own_wait * 1000);
    const bool guarded = FInTx;
    if (guarded) {
        PgResult sp = Send("SAVEPOINT ora_statement", {});
        if (Failed(sp.get())) ThrowPg(FS, sp.get(), FConn, sql);
    }
    PgResult r = Send(sql, params);
    if (Failed(r.get())) {
        if (guarded) Send("ROLLBACK TO SAVEPOINT ora_statement", {});
        // Outside a transaction the failed statement's own one took the wait back with it.
        if (own_wait > 0) FLockTimeout = -1;
        const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        if (own_wait > 0 && state && std::string(state) == "55P03") throw OraError(ora::kResourceBusyWaitExpired);
        ThrowPg(FS, r.get(), FConn, sql);
    }
    if (guarded) Send("RELEASE SAVEPOINT ora_statement", {});
    return r;
}

PGresult* PgExecutor::Describe(const std::string& sql, const std::vector<PgParam>& bound) {
    SyncSettings();
    std::vector<PgParam> params = bound;
    TypeUnused(sql, params);
    std::vector<Oid> types;
    for (const PgParam& p : params) types.push_back(p.Type);
    const bool guarded = FInTx;
    if (guarded) PgResult(PQexec(FConn, "SAVEPOINT ora_describe"));
    PgResult prepared(PQprepare(FConn, "", sql.c_str(), int(types.size()), types.data()));
    if (Failed(prepared.get())) {
        if (guarded) PgResult(PQexec(FConn, "ROLLBACK TO SAVEPOINT ora_describe"));
        ThrowPg(FS, prepared.get(), FConn, sql);
    }
    PGresult* shape = PQdescribePrepared(FConn, "");
    if (guarded) PgResult(PQexec(FConn, "RELEASE SAVEPOINT ora_describe"));
    return shape;
}

std::unique_ptr<Executor> OpenPgExecutor(SessionImpl& s, const std::string* password) {
    return std::make_unique<PgExecutor>(s, password);
}

std::unique_ptr<Cursor> PgExecutor::Prepare(const std::string& sql) {
    return std::make_unique<PgCursor>(*this, sql);
}

void PgExecutor::Exec(const std::string& sql) {
    if (sql.rfind("LOCK TABLE ", 0) == 0) return Lock(sql);
    PgResult r = Send(sql, {});
    if (Failed(r.get())) ThrowPg(FS, r.get(), FConn, sql);
}

// LOCK TABLE inside a transaction is a statement under its own savepoint, so a lock refused after the wait
// leaves the transaction as it was. Outside one it takes the lock and lets it go, as a statement that commits
// by itself: it waits for (or, with NOWAIT, is refused by) another session's lock all the same.
void PgExecutor::Lock(const std::string& sql) {
    if (FInTx) {
        Run(sql, {});
        return;
    }
    SyncSettings();
    Exec("BEGIN");
    PgResult r = Send(sql, {});
    if (Failed(r.get())) {
        Send("ROLLBACK", {});
        ForgetSettings();
        ThrowPg(FS, r.get(), FConn, sql);
    }
    Exec("COMMIT");
}

void PgExecutor::RollbackTo(int id) {
    Exec("ROLLBACK TO SAVEPOINT s" + std::to_string(id));
    ForgetSettings();
}

void PgExecutor::Begin() {
    Exec("BEGIN");
    FInTx = true;
    FWrote = false;
}

// COMMIT of a transaction the server aborted answers ROLLBACK: the transaction is gone.
void PgExecutor::Commit() {
    PgResult r = Send("COMMIT", {});
    FInTx = false;
    FWrote = false;
    if (Failed(r.get())) {
        ForgetSettings();
        ThrowPg(FS, r.get(), FConn, "COMMIT");
    }
    if (std::string(PQcmdStatus(r.get())) == "ROLLBACK") {
        ForgetSettings();
        throw OraError(ora::kTransactionRolledBack);
    }
}

void PgExecutor::Rollback() {
    FInTx = false;
    FWrote = false;
    ForgetSettings();
    Exec("ROLLBACK");
}

// Without auto-commit (or inside a block) a change begins the session's transaction, which COMMIT or ROLLBACK
// ends; with it, the change commits by itself. The server fires the table's row triggers inside the statement.
int64_t PgExecutor::RunDml(Cursor& c, const std::string&, const DmlTarget&) {
    const int sp = FS.BeginStmt(false);
    c.Step();
    NoteWrite();
    FS.EndStmt(sp, true);
    return static_cast<PgCursor&>(c).Affected();
}

// NOWAIT: the shortest wait the server knows (0 would mean no bound at all). The lock wait comes back with
// the next statement's settings, so ending a NOWAIT never fails.
void PgExecutor::WaitForLocks(bool on) {
    FNoWait = !on;
    if (on)
        FLockTimeout = -1;
    else
        SetLockTimeout(1);
}

// The server's own role of that name: its privileges are what the system's work needs. A login the server
// does not let into it (not a member) is ORA-01924, as a role the engine has not granted.
void PgExecutor::EnableRole(const std::string& role) {
    PgResult r = Send("SET ROLE " + PgQuote(role), {});
    if (Failed(r.get())) throw OraError(ora::kRoleNotGranted, {role});
}

void PgExecutor::SetLockTimeout(int ms) {
    if (ms == FLockTimeout) return;
    Exec("SET lock_timeout = " + std::to_string(ms));
    FLockTimeout = ms;
}

bool PgExecutor::TransactionLost() {
    PGTransactionStatusType st = PQtransactionStatus(FConn);
    // A connection the server dropped (it went away, or ended this session) took the transaction with it.
    return st == PQTRANS_INERROR || (FInTx && (st == PQTRANS_IDLE || st == PQTRANS_UNKNOWN));
}

ColumnInfo PgExecutor::DeclaredColumn(const std::string& storage, const std::string& table, const std::string& column) {
    std::string schema = storage == "temp" ? "pg_temp" : storage == "main" ? FS.Db->Impl().Main : storage;
    std::string relation = (schema == "pg_temp" ? schema : PgQuote(schema)) + "." + PgQuote(table);
    const bool nth = !column.empty() && column[0] == '#';
    std::string sql =
        "SELECT a.attname, a.atttypid, a.atttypmod, a.attnotnull, (SELECT relkind FROM pg_class WHERE oid = "
        "a.attrelid) FROM pg_attribute a WHERE a.attrelid = "
        "to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped AND " +
        std::string(nth ? "a.attnum = (SELECT attnum FROM pg_attribute WHERE attrelid = a.attrelid AND attnum > 0 "
                          "AND NOT attisdropped ORDER BY attnum OFFSET $2::int LIMIT 1)"
                        : "a.attname = $2");
    PgResult r = Send(sql, {{relation, 0, 0}, {nth ? column.substr(1) : column, 0, 0}});
    if (Failed(r.get()) || PQntuples(r.get()) == 0) return ColumnInfo();
    std::string decl = OracleTypeOf(Oid(std::stoul(PQgetvalue(r.get(), 0, 1))), std::stoi(PQgetvalue(r.get(), 0, 2)));
    // A view's column computed as text has no declared type, as on the embedded engine (not a CLOB).
    if (std::string(PQgetvalue(r.get(), 0, 4)) == "v" && decl == "CLOB") decl.clear();
    ColumnInfo c = ParseDeclaredType(PQgetvalue(r.get(), 0, 0), decl.empty() ? "" : decl.c_str());
    c.Nullable = std::string(PQgetvalue(r.get(), 0, 3)) != "t";
    return c;
}

bool PgExecutor::HasColumn(const std::string& storage, const std::string& table, const std::string& column) {
    return !DeclaredColumn(storage, table, column).Name.empty();
}

}  // namespace dbengine
