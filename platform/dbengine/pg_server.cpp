// Opening a database on a PostgreSQL server: the connection string as libpq takes it (a URI, key=value
// pairs or service=NAME; a password from libpq's password file or environment), the engine's schema with
// its catalog and functions, a schema per configured schema, then the catalog read as a folder's is.
#include "platform/dbengine/pg_server.h"

#include <algorithm>
#include <cctype>

#include "platform/dbengine/pg_executor.h"
#include "platform/dbengine/pg_writer.h"

namespace dbengine {

namespace {

PGconn* Keeper(DatabaseImpl& d) {
    return d.ServerKeeper->Conn;
}

PgResult Run(PGconn* conn, const std::string& sql, const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    PgResult r(PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    ExecStatusType st = PQresultStatus(r.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const char* m = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
        throw OraError(ora::kInternalError, {std::string("server catalog: ") + (m ? m : PQerrorMessage(conn))});
    }
    return r;
}

// What this program installs, as a mark kept in the catalog: its functions' text and the schemas.
std::string InstallMark(const std::vector<std::string>& schemas) {
    std::string text = std::string(PgFormatsSql()) + PgFunctionsSql();
    for (const std::string& s : schemas) text += '|' + s;
    uint64_t h = 14695981039346656037ull;  // FNV-1a, stable from one build to the next
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return std::to_string(h);
}

bool Installed(PGconn* c, const std::string& mark) {
    PgResult exists = Run(c, "SELECT to_regclass('dbengine.catalog') IS NOT NULL");
    if (std::string(PQgetvalue(exists.get(), 0, 0)) != "t") return false;
    PgResult r = Run(c, "SELECT payload FROM dbengine.catalog WHERE kind = 'engine' AND name = 'install'");
    return PQntuples(r.get()) == 1 && mark == PQgetvalue(r.get(), 0, 0);
}

void InstallNow(PGconn* c, const DatabaseConfig& config, const std::vector<std::string>& schemas,
                const std::string& mark) {
    Run(c, "SET client_min_messages = warning");
    Run(c, "SET check_function_bodies = off");  // functions may call ones defined after them
    Run(c, "CREATE SCHEMA IF NOT EXISTS dbengine");
    Run(c,
        "CREATE TABLE IF NOT EXISTS dbengine.catalog (kind text NOT NULL, name text NOT NULL, payload text, "
        "PRIMARY KEY (kind, name))");
    for (const char* sql : {PgFormatsSql(), PgFunctionsSql()}) {
        PgResult r(PQexec(c, sql));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw OraError(ora::kInternalError, {std::string("server functions: ") + PQerrorMessage(c)});
    }
    for (const std::string& s : schemas) Run(c, "CREATE SCHEMA IF NOT EXISTS " + PgQuote(s));
    Run(c, "CREATE TABLE IF NOT EXISTS " + PgQuote(UpperAscii(config.MainSchema)) + ".\"DUAL\" (\"DUMMY\" varchar(1))");
    Run(c, "INSERT INTO " + PgQuote(UpperAscii(config.MainSchema)) +
               ".\"DUAL\" SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM " + PgQuote(UpperAscii(config.MainSchema)) +
               ".\"DUAL\")");
    Run(c,
        "INSERT INTO dbengine.catalog (kind, name, payload) VALUES ('engine', 'install', $1) ON CONFLICT (kind, name) "
        "DO UPDATE SET payload = EXCLUDED.payload",
        {mark});
}

// What a database on the server needs, made once: the engine's schema, its catalog and functions, and a
// schema per configured schema (the owner's of the database). Opening a database that holds them already
// changes nothing, so many workstations open it at once and a clerk's login, which may create nothing, opens
// it too; the first opening after a program with other functions installs them, one opening at a time.
void Install(DatabaseImpl& d, const DatabaseConfig& config) {
    PGconn* c = Keeper(d);
    std::vector<std::string> schemas = {UpperAscii(config.MainSchema)};
    for (const SchemaFile& sf : config.Schemas) schemas.push_back(UpperAscii(sf.Schema));
    for (const std::string& s : schemas)
        if (!IsPlainName(s, 30))
            throw OraError(ora::kOracleNotAvailableBadConfiguration,
                           {"the server database", "the schema name '" + s + "' is not a plain name"});
    const std::string mark = InstallMark(schemas);
    if (Installed(c, mark)) return;
    // A clerk's login may create nothing: the database's owner opens it once with this program first.
    PgResult owner =
        Run(c, "SELECT NOT pg_has_role(current_user, nspowner, 'USAGE') FROM pg_namespace WHERE nspname = $1",
            {kPgEngineSchema});
    if (PQntuples(owner.get()) == 1 && std::string(PQgetvalue(owner.get(), 0, 0)) == "t")
        throw OraError(ora::kOracleNotAvailableBadConfiguration,
                       {ServerName(d.Server),
                        "the engine's functions there are another version's; the database's "
                        "owner opens it once with this version first"});
    Run(c, "BEGIN");
    try {
        Run(c, "SELECT pg_advisory_xact_lock(hashtext('dbengine install'))");
        if (!Installed(c, mark)) InstallNow(c, config, schemas, mark);
        Run(c, "COMMIT");
    } catch (...) {
        PgResult(PQexec(c, "ROLLBACK"));
        throw;
    }
}

std::string SequenceName(const std::string& qualified) {
    size_t dot = qualified.find('.');
    return PgQuote(qualified.substr(0, dot)) + "." + PgQuote(qualified.substr(dot + 1));
}

}  // namespace

std::string ServerName(const std::string& conninfo) {
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
    if (!options) return "the server";
    std::string db, host, service;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        std::string k = o->keyword;
        if (k == "dbname") db = o->val;
        if (k == "host") host = o->val;
        if (k == "service") service = o->val;
    }
    PQconninfoFree(options);
    if (!service.empty()) return "service " + service;
    return "database " + (db.empty() ? std::string("(default)") : db) + (host.empty() ? "" : " on " + host);
}

// A password on a command line is seen by every user of the machine (and lands in shells' histories):
// libpq's password file or its environment give it instead.
static bool HoldsPassword(const std::string& conninfo) {
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
    bool found = false;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::string(o->keyword) == "password" && o->val && *o->val) found = true;
    PQconninfoFree(options);
    return found;
}

static std::string Trimmed(std::string why) {
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    return why;
}

// The server's notices (a dropped schema's objects, a name cut to the server's length) are not the program's
// output.
static PGconn* Quiet(PGconn* c) {
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    return c;
}

PGconn* ConnectServerAs(const std::string& conninfo, const std::string& user, const std::string& password) {
    if (HoldsPassword(conninfo)) throw OraError(ora::kOracleNotAvailablePasswordGiven, {ServerName(conninfo)});
    const char* keywords[] = {"dbname", "user", "password", nullptr};
    const char* values[] = {conninfo.c_str(), user.c_str(), password.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(c) == CONNECTION_OK) return Quiet(c);
    // libpq tells a refused login only by its message; the server says no more than that either was wrong.
    std::string why = PQerrorMessage(c);
    const bool refused = PQconnectionUsedPassword(c) || PQconnectionNeedsPassword(c) ||
                         why.find("authentication failed") != std::string::npos;
    PQfinish(c);
    if (refused) throw OraError(ora::kInvalidLogon);
    throw OraError(ora::kOracleNotAvailableCannotOpen, {ServerName(conninfo) + ": " + Trimmed(why)});
}

PGconn* ConnectServer(const std::string& conninfo) {
    if (HoldsPassword(conninfo)) throw OraError(ora::kOracleNotAvailablePasswordGiven, {ServerName(conninfo)});
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string why = PQerrorMessage(c);
        PQfinish(c);
        throw OraError(ora::kOracleNotAvailableCannotOpen, {ServerName(conninfo) + ": " + Trimmed(why)});
    }
    return Quiet(c);
}

std::vector<CatalogRow> ServerCatalogRows(DatabaseImpl& d) {
    PgResult r = Run(Keeper(d), "SELECT kind, name, coalesce(payload, '') FROM dbengine.catalog ORDER BY kind, name");
    std::vector<CatalogRow> rows;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        rows.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1), PQgetvalue(r.get(), i, 2)});
    return rows;
}

void ServerPersist(DatabaseImpl& d, const std::string& kind, const std::string& name, const std::string& payload) {
    Run(Keeper(d),
        "INSERT INTO dbengine.catalog (kind, name, payload) VALUES ($1, $2, $3) ON CONFLICT (kind, name) DO UPDATE "
        "SET payload = EXCLUDED.payload",
        {kind, name, payload});
}

void ServerUnpersist(DatabaseImpl& d, const std::string& kind, const std::string& name) {
    Run(Keeper(d), "DELETE FROM dbengine.catalog WHERE kind = $1 AND name = $2", {kind, name});
}

void ServerCreateSequence(DatabaseImpl& d, const std::string& qualified, int64_t start, int64_t increment, int64_t min,
                          int64_t max, bool cycle) {
    Run(Keeper(d), "CREATE SEQUENCE " + SequenceName(qualified) + " INCREMENT BY " + std::to_string(increment) +
                       " MINVALUE " + std::to_string(min) + " MAXVALUE " + std::to_string(max) + " START WITH " +
                       std::to_string(start) + (cycle ? " CYCLE" : " NO CYCLE"));
}

void ServerDropSequence(DatabaseImpl& d, const std::string& qualified) {
    Run(Keeper(d), "DROP SEQUENCE IF EXISTS " + SequenceName(qualified));
}

int64_t ServerNextVal(DatabaseImpl& d, const std::string& qualified) {
    PgResult r = Run(Keeper(d), "SELECT nextval($1::regclass)", {SequenceName(qualified)});
    return std::stoll(PQgetvalue(r.get(), 0, 0));
}

void CheckServerRoutine(DatabaseImpl& d, const std::string& qualified) {
    const std::string name = UpperAscii(qualified);
    const size_t dot = name.find('.');
    PgResult r = Run(Keeper(d),
                     "SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = $1 AND "
                     "p.proname = $2",
                     {name.substr(0, dot), name.substr(dot + 1)});
    if (PQntuples(r.get()) == 0) throw OraError(ora::kServerObjectMissing, {"routine " + name, ServerName(d.Server)});
}

void CheckServerTrigger(DatabaseImpl& d, const std::string& qualified, const std::string& table) {
    const std::string name = UpperAscii(qualified), on = UpperAscii(table);
    const size_t dot = on.find('.');
    PgResult r = Run(
        Keeper(d),
        "SELECT 1 FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = "
        "c.relnamespace WHERE NOT t.tgisinternal AND t.tgname = $1 AND n.nspname = $2 AND c.relname = $3",
        {name.substr(name.find('.') + 1), dot == std::string::npos ? d.Main : on.substr(0, dot), on.substr(dot + 1)});
    if (PQntuples(r.get()) == 0)
        throw OraError(ora::kServerObjectMissing, {"trigger " + name + " of " + on, ServerName(d.Server)});
}

// One PQexec of several statements is one transaction: the script installs whole or not at all.
void ServerRunScript(DatabaseImpl& d, const std::string& name, const std::string& text) {
    PgResult r(PQexec(Keeper(d), text.c_str()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        const char* m = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
        throw OraError(ora::kServerScriptFailed, {name, m ? m : PQerrorMessage(Keeper(d))});
    }
}

void Database::RunServerScript(const std::string& name, const std::string& text) {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    if (FImpl->Server.empty()) throw OraError(ora::kFeatureNotEnabled, {name + " runs on a server database only"});
    ServerRunScript(*FImpl, name, text);
}

bool Database::IsServerConnection(const std::string& db) {
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) return true;
    size_t eq = db.find('=');
    return eq != std::string::npos && eq > 0 &&
           std::all_of(db.begin(), db.begin() + long(eq), [](char c) { return std::islower(c) || c == '_'; });
}

std::string Database::ServerDisplayName(const std::string& conninfo) {
    return ServerName(conninfo);
}

// The engine's schema and the configured ones that the server database holds already.
static std::vector<std::string> Present(PGconn* c, const DatabaseConfig& config) {
    std::string list = kPgEngineSchema;
    list += "," + UpperAscii(config.MainSchema);
    for (const SchemaFile& sf : config.Schemas) list += "," + UpperAscii(sf.Schema);
    PgResult r =
        Run(c, "SELECT nspname FROM pg_namespace WHERE nspname = ANY(string_to_array($1, ',')) ORDER BY 1", {list});
    std::vector<std::string> found;
    for (int i = 0; i < PQntuples(r.get()); ++i) found.push_back(PQgetvalue(r.get(), i, 0));
    return found;
}

void Database::CreateServer(const std::string& conninfo, const DatabaseConfig& config,
                            const std::function<void(Database&)>& build) {
    PgKeeper check;
    check.Conn = ConnectServer(conninfo);
    std::vector<std::string> present = Present(check.Conn, config);
    if (!present.empty()) {
        std::string names;
        for (const std::string& n : present) names += (names.empty() ? "schema " : ", ") + n;
        throw OraError(ora::kServerHoldsDatabase, {"the " + ServerName(conninfo), names});
    }
    try {
        auto db = OpenServer(conninfo, config);
        build(*db);
    } catch (...) {
        // Only what this call made: every schema here was missing when it began.
        std::string drop =
            "DROP SCHEMA IF EXISTS " + std::string(kPgEngineSchema) + ", " + PgQuote(UpperAscii(config.MainSchema));
        for (const SchemaFile& sf : config.Schemas) drop += ", " + PgQuote(UpperAscii(sf.Schema));
        PgResult(PQexec(check.Conn, (drop + " CASCADE").c_str()));
        throw;
    }
}

std::unique_ptr<Database> Database::OpenServer(const std::string& conninfo, const DatabaseConfig& config) {
    std::unique_ptr<Database> db(new Database());
    DatabaseImpl& d = db->Impl();
    d.Server = conninfo;
    d.ServerKeeper = std::make_shared<PgKeeper>();
    d.ServerKeeper->Conn = ConnectServer(conninfo);
    Install(d, config);
    d.Writer = std::make_unique<PgWriter>(UpperAscii(config.MainSchema));
    d.Rewriter = std::make_unique<DialectRewriter>(d, *d.Writer);
    ApplyConfig(d, &config);
    LoadCatalog(d);
    return db;
}

}  // namespace dbengine
