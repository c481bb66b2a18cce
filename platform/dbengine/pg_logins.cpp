// Logins on a PostgreSQL server: each user of the system is a login role of the server, which authenticates
// it (SCRAM, as the server's pg_hba.conf asks), and the system's role is a server role holding the privileges
// the system's work needs. A user's login role inherits nothing: alone it reads the login tables and the
// engine's catalog, so the engine can check the user and the role's password; the role's privileges come with
// SET ROLE once the engine has checked that password. Made with the database's own connection (the owner's).
#include <cstring>

#include "platform/dbengine/internal.h"
#include "platform/dbengine/pg_executor.h"
#include "platform/dbengine/pg_writer.h"

namespace dbengine {

namespace {

void Run(PGconn* c, const std::string& sql) {
    PgResult r(PQexec(c, sql.c_str()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        const char* m = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
        const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        if (state && std::string(state) == "42501") throw OraError(ora::kInsufficientPrivileges);
        throw OraError(ora::kInternalError, {std::string("server login: ") + (m ? m : PQerrorMessage(c))});
    }
}

PGconn* Owner(DatabaseImpl& d) {
    return d.ServerKeeper->Conn;
}

std::string Quoted(const std::string& dotted) {
    const size_t dot = dotted.find('.');
    if (dot == std::string::npos) return PgQuote(dotted);
    return PgQuote(dotted.substr(0, dot)) + "." + PgQuote(dotted.substr(dot + 1));
}

std::string Checked(const std::string& name) {
    if (!IsPlainName(name, 30)) throw OraError(ora::kInvalidSQLStatementSyntax, {"'" + name + "' is not a plain name"});
    return name;
}

// The password as the server keeps it (a SCRAM verifier), so the clear password never reaches the server,
// its logs or its statistics; as a literal of the server's.
std::string Verifier(PGconn* c, const std::string& user, const std::string& password) {
    char* v = PQencryptPasswordConn(c, password.c_str(), user.c_str(), "scram-sha-256");
    if (!v) throw OraError(ora::kInternalError, {std::string("server login: ") + PQerrorMessage(c)});
    char* literal = PQescapeLiteral(c, v, std::strlen(v));
    PQfreemem(v);
    if (!literal) throw OraError(ora::kInternalError, {std::string("server login: ") + PQerrorMessage(c)});
    std::string out = literal;
    PQfreemem(literal);
    return out;
}

// A role the server has already (one database of the cluster made it, or the plant's administrator did) is
// kept as it is: its password and attributes are the server's business, never changed here.
void CreateIfMissing(PGconn* c, const std::string& role, const std::string& attributes) {
    Run(c, "DO $$BEGIN CREATE ROLE " + PgQuote(role) + " " + attributes +
               "; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$");
}

}  // namespace

void ServerCreateUser(DatabaseImpl& d, const std::string& user, const std::string& password) {
    PGconn* c = Owner(d);
    const std::string role = PgQuote(Checked(user));
    CreateIfMissing(c, user, "LOGIN NOINHERIT PASSWORD " + Verifier(c, user, password));
    Run(c, "GRANT USAGE ON SCHEMA " + std::string(kPgEngineSchema) + ", " + PgQuote(d.Main) + " TO " + role);
    Run(c, "GRANT SELECT ON " + std::string(kPgEngineSchema) + ".catalog, " + Quoted(d.Logins.Users) + ", " +
               Quoted(d.Logins.Roles) + ", " + Quoted(d.Logins.Grants) + " TO " + role);
}

void ServerAlterUser(DatabaseImpl& d, const std::string& user, const std::string& password) {
    PGconn* c = Owner(d);
    Run(c, "ALTER ROLE " + PgQuote(Checked(user)) + " PASSWORD " + Verifier(c, user, password));
}

// The system's work: reading and changing the rows of every schema's tables and taking its sequences' numbers,
// also of the tables made later by the same owner; never DDL, other roles or the owner's rights.
void ServerCreateRole(DatabaseImpl& d, const std::string& role_name) {
    PGconn* c = Owner(d);
    const std::string role = PgQuote(Checked(role_name));
    CreateIfMissing(c, role_name, "NOLOGIN");
    std::vector<std::string> schemas = {d.Main};
    schemas.insert(schemas.end(), d.Schemas.begin(), d.Schemas.end());
    Run(c, "GRANT USAGE ON SCHEMA " + std::string(kPgEngineSchema) + " TO " + role);
    Run(c, "GRANT SELECT ON " + std::string(kPgEngineSchema) + ".catalog TO " + role);
    for (const std::string& s : schemas) {
        const std::string schema = PgQuote(s);
        Run(c, "GRANT USAGE ON SCHEMA " + schema + " TO " + role);
        Run(c, "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + schema + " TO " + role);
        Run(c, "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA " + schema + " TO " + role);
        Run(c, "ALTER DEFAULT PRIVILEGES IN SCHEMA " + schema + " GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " +
                   role);
        Run(c, "ALTER DEFAULT PRIVILEGES IN SCHEMA " + schema + " GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO " + role);
    }
}

void ServerGrantRole(DatabaseImpl& d, const std::string& user, const std::string& role) {
    Run(Owner(d), "GRANT " + PgQuote(Checked(role)) + " TO " + PgQuote(Checked(user)));
}

}  // namespace dbengine
