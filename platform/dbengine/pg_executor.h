#pragma once
// The PostgreSQL executor: a session's own libpq connection to the server, its statements as cursors. A
// cursor runs its statement with all its values bound at its first step and holds the result's rows; a
// statement inside a transaction runs under a savepoint of its own, since PostgreSQL aborts the whole
// transaction on a failed statement where Oracle undoes only the statement.

#include <optional>

#include "platform/dbengine/executor.h"
#include "platform/dbengine/internal.h"
#include "platform/dbengine/pg_server.h"

#include <libpq-fe.h>

namespace dbengine {

// One bound value as libpq sends it (pg_values.cpp).
struct PgParam {
    std::optional<std::string> Text;  // none for NULL; a blob's bytes
    Oid Type = 0;                     // 0: the server infers it from where it is used
    int Format = 0;                   // 1: binary (a blob)
};
PgParam ToPgParam(const Value& v);
Oid PgTypeOf(ColumnKind kind);  // the server's type of a value of the kind; 0 (inferred) when unknown
Value ReadPgValue(const PGresult* r, int row, int col, ColumnKind kind);
// The Oracle declared type of a column of a PostgreSQL type ("VARCHAR2(40)", "NUMBER(12,2)", "DATE");
// empty for a type the engine has no Oracle name of.
std::string OracleTypeOf(Oid type, int typmod);
// Raises the Oracle error for a failed result (pg_errors.cpp); what names the statement that failed.
[[noreturn]] void ThrowPg(SessionImpl& s, const PGresult* r, PGconn* conn, const std::string& sql);

struct PgResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

class PgExecutor;

class PgCursor final : public Cursor {
public:
    PgCursor(PgExecutor& e, std::string sql) : FE(e), FSql(std::move(sql)) {}
    void Bind(int index, const Value& v) override;
    void BindNull(int index, ColumnKind kind) override;
    bool Step() override;
    void Reset() override;
    void ClearBindings() override { FParams.clear(); }
    int ColumnCount() override;
    std::string ColumnName(int index) override;
    Value Read(int index, ColumnKind kind) override;
    std::vector<ColumnInfo> Describe(const std::vector<ColumnKind>* guesses) override;
    int64_t Affected() const { return FAffected; }  // the rows the statement changed

private:
    const PGresult* Shape();  // the result's columns: the rows once run, else the statement described
    PgExecutor& FE;
    std::string FSql;
    std::vector<PgParam> FParams;
    PgResult FResult, FDescribed;
    int FRow = -1;
    int64_t FAffected = 0;
};

class PgExecutor final : public Executor {
public:
    // Connects with the database's connection string; ORA-12541's kin (ORA-01034 naming the server) when it
    // cannot. The libpq environment and password file give what the string leaves out.
    // With a password, as the session user's own login role.
    PgExecutor(SessionImpl& s, const std::string* password);
    ~PgExecutor() override;
    PgExecutor(const PgExecutor&) = delete;
    PgExecutor& operator=(const PgExecutor&) = delete;
    std::unique_ptr<Cursor> Prepare(const std::string& sql) override;
    void Exec(const std::string& sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void Savepoint(int id) override { Exec("SAVEPOINT s" + std::to_string(id)); }
    void RollbackTo(int id) override;
    void ReleaseSavepoint(int id) override { Exec("RELEASE SAVEPOINT s" + std::to_string(id)); }
    int64_t RunDml(Cursor& c, const std::string& sql, const DmlTarget& target) override;
    void CallRoutine(const Routine& r, std::vector<Value>& args) override;
    void WaitForLocks(bool on) override;
    void EnableRole(const std::string& role) override;
    bool Writing() override { return FWrote; }
    bool TransactionLost() override;
    bool RestartUnwritten(const std::vector<int>&) override { return false; }  // the server waits for rows itself
    ColumnInfo DeclaredColumn(const std::string& storage, const std::string& table, const std::string& column) override;
    bool HasColumn(const std::string& storage, const std::string& table, const std::string& column) override;
    void AttachFiles() override {}

    // Runs a statement with its values: under a savepoint inside a transaction, so that a failure undoes
    // the statement alone; the result (its rows) or the Oracle error.
    PgResult Run(const std::string& sql, const std::vector<PgParam>& params);
    PGresult* Describe(const std::string& sql, const std::vector<PgParam>& params);
    void NoteWrite() { FWrote = FInTx; }
    SessionImpl& Session() { return FS; }

private:
    PgResult Send(const std::string& sql, const std::vector<PgParam>& params);
    void SyncSettings();  // NLS settings, package state and lock wait, for the server
    void SetLockTimeout(int ms);
    void Lock(const std::string& sql);
    // What the server undoes with a transaction or savepoint includes the settings sent inside it.
    void ForgetSettings() {
        FSettings.clear();
        FLockTimeout = -1;
    }
    void TakeState(const std::string& sent, const std::string& now);  // state a routine on the server changed
    SessionImpl& FS;
    PGconn* FConn = nullptr;
    bool FInTx = false;
    bool FWrote = false;
    bool FNoWait = false;
    int FLockTimeout = -1;  // the lock_timeout last sent, in milliseconds
    // The settings last sent. The server undoes settings with the transaction that made them, while the
    // session's package state outlives a rollback (as Oracle's does): after one, the settings are sent again.
    std::string FSettings;
};

// The session's package state as the server's functions read it (dbengine.state, a JSON object), and the
// state the server holds read back into the session's (pg_routines.cpp).
std::string PgStateText(const std::map<std::string, Value>& state);

// The database's own connection to the server, for its catalog (pg_server.cpp).
struct PgKeeper {
    PGconn* Conn = nullptr;
    ~PgKeeper() {
        if (Conn) PQfinish(Conn);
    }
};
PGconn* ConnectServer(const std::string& conninfo);  // ORA-01034 naming the server when it cannot connect
// As a user's login role with its password (given to libpq apart from the connection string, so it shows in
// no text); ORA-01017 when the server refuses them, whichever was wrong.
PGconn* ConnectServerAs(const std::string& conninfo, const std::string& user, const std::string& password);

}  // namespace dbengine
