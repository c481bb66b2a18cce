#pragma once
// Public API of the embedded Oracle-dialect engine (one shared library for the host and both plug-ins).
//
// Numbers: Oracle NUMBER values travel as Value::Integer (int64) when they are whole and fit, and as
// Value::Number (double) otherwise. Every arithmetic result, aggregate and conversion of the engine is
// rounded to 15 significant decimal digits before it leaves SQLite, so ROUND(2.345, 2) is 2.35 and
// money sums do not drift; callers that print a Number with 15 significant digits see Oracle's value.
// Dates: TDateTime day counts (days since 1899-12-30 with the time as the fraction), second precision.
// Text: UTF-8. Empty text never comes out of the engine: it is NULL, as in Oracle.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#define DBENGINE_API __attribute__((visibility("default")))

namespace dbengine {

// An Oracle-style error: Code() is the ORA number, what() is "ORA-nnnnn: message".
class DBENGINE_API Error : public std::exception {
public:
    Error(int code, const std::string& message);
    ~Error() override;
    int Code() const noexcept { return FCode; }
    const std::string& Message() const noexcept { return FMessage; }  // without the "ORA-nnnnn: " prefix
    const std::string& Text() const noexcept { return FText; }        // "ORA-nnnnn: message"
    const char* what() const noexcept override;

private:
    int FCode;
    std::string FMessage;
    std::string FText;
};

enum class ValueType { Null, Integer, Number, Text, Date, Blob };

class DBENGINE_API Value {
public:
    Value() = default;
    static Value Integer(int64_t v) {
        Value r;
        r.FType = ValueType::Integer;
        r.FData = v;
        return r;
    }
    static Value Number(double v) {
        Value r;
        r.FType = ValueType::Number;
        r.FData = v;
        return r;
    }
    // Empty text is NULL, as Oracle stores it.
    static Value Text(std::string v) {
        Value r;
        if (!v.empty()) {
            r.FType = ValueType::Text;
            r.FData = std::move(v);
        }
        return r;
    }
    static Value Date(double day_count) {
        Value r;
        r.FType = ValueType::Date;
        r.FData = day_count;
        return r;
    }
    static Value Blob(std::vector<uint8_t> v) {
        Value r;
        r.FType = ValueType::Blob;
        r.FData = std::move(v);
        return r;
    }

    ValueType Type() const { return FType; }
    bool IsNull() const { return FType == ValueType::Null; }
    // Conversions: Integer <-> Number freely; Text to numbers with "." as decimal point (ORA-01722 when
    // it is not a number); Date to Number gives the day count. Null gives 0 / empty.
    int64_t AsInteger() const;
    double AsNumber() const;
    double AsDate() const;
    std::string AsText() const;  // the shell's rendering (see ToString)
    const std::vector<uint8_t>& AsBlob() const;
    const std::string* TextPtr() const { return std::get_if<std::string>(&FData); }  // Text values only
    // The shell's text: NULL as "", numbers in plain decimal with "." (no exponent, no trailing zeros),
    // dates as YYYY-MM-DD HH24:MI:SS, text as stored, blobs as their bytes.
    std::string ToString() const;
    bool operator==(const Value& other) const = default;

private:
    ValueType FType = ValueType::Null;
    std::variant<std::monostate, int64_t, double, std::string, std::vector<uint8_t>> FData;
};

// What a column is, from its declared Oracle type (table columns) or from the expression's type.
enum class ColumnKind { Unknown, Number, Varchar, Char, Date, Blob, Clob };

struct ColumnInfo {
    std::string Name;  // upper case unless the alias was quoted
    ColumnKind Kind = ColumnKind::Unknown;
    std::string DeclaredType;  // Oracle text: "NUMBER(12,2)", "VARCHAR2(60)", "DATE"; empty for an expression
    int Precision = 0;         // NUMBER(p,s): p (0 when not given)
    int Scale = -1;            // NUMBER(p,s): s; -1 when not given (floating NUMBER); 0 for whole numbers
    int Length = 0;            // VARCHAR2/CHAR length in characters
    bool Nullable = true;
};

class Session;

// Stored procedures and functions: C++ stand-ins registered under their qualified upper-case name
// ("KORVA.PKG_KORVA.SET_EMPRESA"). Arguments arrive in call order; an OUT or IN OUT argument is written
// back through the vector. A procedure returns Null.
enum class ArgMode { In, Out, InOut };
struct Routine {
    std::string Name;  // qualified name, any case
    bool IsFunction = false;
    std::vector<ArgMode> Modes;  // empty: every argument IN, any count
    std::function<Value(Session&, std::vector<Value>&)> Body;
};

// Row triggers: C++ stand-ins of the server's BEFORE and AFTER row triggers of INSERT and UPDATE, registered
// by table. A body sees the row's old values (NULL on insert) and new values by column name and may run
// statements on the session that fired it; a BEFORE body may change the new values, which the row is then
// written with. The triggers of a statement fire once it has written its rows, row by row in the order it
// wrote them (each row's BEFORE triggers, then its AFTER ones), and the statement with everything its
// triggers did is one unit: an error anywhere undoes all of it. NOT NULL and unique constraints are checked
// on each row as its BEFORE bodies leave it.
enum class TriggerTiming { Before, After };

class DBENGINE_API TriggerRow {
public:
    TriggerRow(bool inserting, bool writable, std::vector<std::string> columns, std::vector<Value> old_values,
               std::vector<Value> new_values);
    bool Inserting() const { return FInserting; }
    bool Updating() const { return !FInserting; }
    // :OLD.column and :NEW.column, any case; a column the table lacks raises ORA-00904.
    Value Old(const std::string& column) const;
    Value New(const std::string& column) const;
    // :NEW.column := value; ORA-04084 in an AFTER trigger.
    void SetNew(const std::string& column, Value value);

    // What the engine reads back after the BEFORE triggers ran.
    const std::vector<std::string>& Columns() const { return FColumns; }
    const std::vector<Value>& NewValues() const { return FNew; }
    const std::vector<bool>& Changed() const { return FChanged; }
    void SetWritable(bool writable) { FWritable = writable; }

private:
    size_t Index(const std::string& column, const char* which) const;
    bool FInserting;
    bool FWritable;
    std::vector<std::string> FColumns;  // upper case
    std::vector<Value> FOld, FNew;
    std::vector<bool> FChanged;
};

struct Trigger {
    std::string Name;   // qualified, named in the error of a failing body
    std::string Table;  // "KORVA_VEN.PRODUTO"; unqualified: the main schema's
    TriggerTiming Timing = TriggerTiming::Before;
    bool OnInsert = false;
    bool OnUpdate = false;
    std::function<void(Session&, TriggerRow&)> Body;
};

struct RecordedBind {
    std::string Name;  // parameter name without the colon ("1" for :1)
    Value Val;         // the value and its type as bound
};
struct RecordedStatement {
    std::string Text;  // the Oracle text as sent
    std::vector<RecordedBind> Binds;
};

// Records what a session sends, for tests.
class DBENGINE_API Recorder {
public:
    void Start() { FOn = true; }
    void Stop() { FOn = false; }
    bool Recording() const { return FOn; }
    void Clear() { FEntries.clear(); }
    const std::vector<RecordedStatement>& Entries() const { return FEntries; }
    void Add(RecordedStatement s) {
        if (FOn) FEntries.push_back(std::move(s));
    }

private:
    bool FOn = false;
    std::vector<RecordedStatement> FEntries;
};

// The tables logins are checked against, with their columns: users (UserColumn, HashColumn, SaltColumn and,
// where the table has it, ActiveColumn: 0 refuses the login), roles (RoleColumn, HashColumn, SaltColumn) and
// grants (UserColumn, RoleColumn). Passwords are kept as salted PBKDF2 hashes.
struct LoginTables {
    std::string Users, Roles, Grants;  // qualified: "SCHEMA.TABLE"
    std::string UserColumn, RoleColumn, HashColumn, SaltColumn, ActiveColumn;
};

// A schema and the file (its name without ".db") it lives in; File empty or the schema's own name: a file
// of its own. A file named otherwise may hold several small schemas; it is never named as a schema.
struct SchemaFile {
    std::string Schema;
    std::string File;
};

// What the program that opens a database says it holds: the engine names no schema of its own.
struct DatabaseConfig {
    std::string MainSchema;           // in each connection's main file; unqualified names are its objects
    std::vector<SchemaFile> Schemas;  // the others
    LoginTables Logins;
};

struct DatabaseImpl;
struct SessionImpl;
struct StatementImpl;

// A database: a folder holding one SQLite file per schema, or in memory. It outlives its sessions.
class DBENGINE_API Database {
public:
    // Opens the database in a folder: its catalog, the main schema's file and every file the catalog knows
    // must be there and be databases (ORA-01157 naming the file otherwise); nothing is created. The catalog
    // keeps the configuration the database was opened with; a schema keeps the file its tables went to,
    // and a schema the configuration adds is recorded with the file the configuration gives it.
    static std::unique_ptr<Database> OpenFolder(const std::string& folder, const DatabaseConfig& config);
    // ... with the configuration the catalog keeps (ORA-01034 when it keeps none).
    static std::unique_ptr<Database> OpenFolder(const std::string& folder);
    // Creates a database in a folder (the folder 0700, its files 0600), or opens the one already there.
    static std::unique_ptr<Database> CreateFolder(const std::string& folder, const DatabaseConfig& config);
    // Every problem of a folder's files, each naming its file (missing, not a database, SQLite's
    // integrity check); empty when all is well. The catalog's configuration comes before the one given.
    static std::vector<std::string> CheckFolder(const std::string& folder, const DatabaseConfig& config);
    static std::unique_ptr<Database> OpenMemory(const DatabaseConfig& config);
    // A database on a PostgreSQL server, by a libpq connection string (postgresql://..., key=value pairs,
    // service=NAME); a password comes from libpq's password file or environment. The engine's own schema
    // (its catalog and functions) and a schema per configured schema are made there when missing.
    // ORA-01034 naming the server (never the password) when it cannot connect.
    static std::unique_ptr<Database> OpenServer(const std::string& conninfo, const DatabaseConfig& config);
    // Makes the database on a server database that holds none: the engine's schema and the configured
    // schemas, then build runs on it (DDL, data). One that already holds the engine's catalog or any of the
    // schemas is refused with ORA-00955 naming it, and nothing is changed; when build fails, what was made
    // is removed and the failure goes on.
    static void CreateServer(const std::string& conninfo, const DatabaseConfig& config,
                             const std::function<void(Database&)>& build);
    // Whether a --db argument names a server (postgresql://..., postgres://..., service=NAME, key=value
    // pairs) rather than a folder; and how to name one in a message (its database and host, or service).
    static bool IsServerConnection(const std::string& db);
    static std::string ServerDisplayName(const std::string& conninfo);
    // A new in-memory database holding what this one holds now: the committed rows of its files, its
    // catalog, its sequences where they stand, its routines and triggers. Its sessions stay with it.
    std::unique_ptr<Database> CopyToMemory();
    // The databases a process opened, by the server name it hands its libraries. The registry lives in
    // this shared engine, so the host and every library reach the same open database by that name; a
    // database leaves it when it closes.
    static void RegisterServer(const std::string& name, Database* database);
    static void UnregisterServer(const std::string& name);
    static Database* FindServer(const std::string& name);  // nullptr when none is registered
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The schemas of the configuration; tables go into a schema's file on their first CREATE TABLE.
    bool HasSchema(const std::string& name) const;
    const std::string& MainSchema() const;

    // Logs in against the configuration's user table; a wrong user or password raises ORA-01017 (the same
    // work either way), an inactive user ORA-28000. On a folder, from the fourth wrong password on, the
    // next login of that user by the same system user waits first: 1 s, doubling up to 30 s, until the
    // right password is given.
    std::unique_ptr<Session> Connect(const std::string& user, const std::string& password);
    // How a login waits out that pause (sleeping unless set; tests watch it).
    void SetLoginPause(std::function<void(std::chrono::milliseconds)> pause);
    // The schema owner's session, without a password: loads DDL and data (host set-up, tests).
    std::unique_ptr<Session> ConnectOwner();

    // Users and roles, stored as salted PBKDF2 hashes; an existing name raises ORA-01920 / ORA-01921.
    void CreateUser(const std::string& user, const std::string& password);
    void CreateRole(const std::string& role, const std::string& password);
    void GrantRole(const std::string& user, const std::string& role);

    // On a server database the routines and triggers are the server's own (installed with RunServerScript):
    // registering one checks that the server holds it, ORA-04067 naming it when it does not; its Body is the
    // embedded engine's.
    void RegisterRoutine(Routine routine);
    const Routine* FindRoutine(const std::string& qualified_name) const;
    // Row triggers fire in the order they were registered, BEFORE ones first.
    void RegisterTrigger(Trigger trigger);
    // On a server database: runs a script in the server's own language as it stands (PL/pgSQL on PostgreSQL),
    // as the database's owner, in one transaction; the host installs its stored routines and triggers with
    // it. ORA-06550 naming the script and the server's message when it fails; ORA-00439 on the embedded engine.
    void RunServerScript(const std::string& name, const std::string& text);

    // How long a write waits for another connection's lock before ORA-00054 (milliseconds).
    void SetBusyTimeout(int milliseconds);
    // How many distinct statement texts are kept translated, and per session prepared and described
    // (least recently used dropped first); 500 unless set.
    void SetStatementCacheSize(size_t texts);

    DatabaseImpl& Impl() { return *FImpl; }

private:
    Database();
    static std::unique_ptr<Database> OpenWith(const std::string& folder, const DatabaseConfig* config);
    std::unique_ptr<DatabaseImpl> FImpl;
    friend class Session;
};

class Statement;

// One login: its own SQLite connection, transaction, temporary tables and package state. A session
// outlives its statements; sessions are used from one thread at a time.
class DBENGINE_API Session {
public:
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Database& Db();
    const std::string& User() const;  // upper case

    // Prepares Oracle text (statement or anonymous block) through the translation cache.
    std::unique_ptr<Statement> Prepare(const std::string& oracle_sql);
    // Prepare, bind by name, execute; rows affected.
    int64_t Execute(const std::string& oracle_sql, const std::vector<std::pair<std::string, Value>>& binds = {});
    // The first column of the first row, Null without rows.
    Value QueryValue(const std::string& oracle_sql, const std::vector<std::pair<std::string, Value>>& binds = {});

    // Transactions. Without StartTransaction each statement commits by itself (the client library's
    // default) unless auto-commit is off, in which case the first change opens a transaction that
    // COMMIT or ROLLBACK ends (the server's shell).
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    void SetAutoCommit(bool on);
    bool AutoCommit() const;

    // SET ROLE name IDENTIFIED BY password; ORA-01979 when the password is wrong.
    void SetRole(const std::string& role, const std::string& password);
    bool RoleEnabled(const std::string& role) const;

    // The server's clock: the local clock plus an offset in days (the show rule compares them).
    void SetClockOffset(double days);
    double ClockOffset() const;
    double ServerNow() const;  // TDateTime

    // Per-session state the stored packages keep (company, module, NLS settings ...), by name.
    void SetState(const std::string& name, const Value& value);
    Value GetState(const std::string& name) const;

    Recorder& StatementRecorder();

    SessionImpl& Impl() { return *FImpl; }

private:
    Session();
    std::unique_ptr<SessionImpl> FImpl;
    friend class Database;
    friend class Statement;
};

// A prepared statement. Parameter names are found in the text as the client library finds them:
// ":name" and ":1" count (also inside comments), "::" is a literal colon, string literals are skipped.
class DBENGINE_API Statement {
public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const std::string& Text() const;
    // Every occurrence, in text order (upper case, without the colon).
    const std::vector<std::string>& ParamOccurrences() const;
    // Distinct names, in order of first occurrence.
    const std::vector<std::string>& ParamNames() const;

    // Binding by name sets every occurrence of the name; by position sets the n-th distinct name (1-based).
    void Bind(const std::string& name, const Value& value);
    void Bind(const std::string& name, Value&& value);
    void Bind(int position, const Value& value);
    void ClearBindings();
    // After a block ran: the value a bind variable holds (OUT binds of "BEGIN :x := f; END;").
    Value Param(const std::string& name) const;

    bool IsQuery() const;  // true when the statement returns rows
    // Runs a non-query (or a query to completion); rows inserted, updated or deleted.
    int64_t Execute();

    // Cursor: Open runs the query; Next moves to the next row (false at the end).
    void Open();
    bool Next();
    void Close();
    int ColumnCount() const;
    const ColumnInfo& Column(int index) const;  // 0-based
    Value Get(int index) const;                 // current row, 0-based
    int64_t RowsAffected() const;

    StatementImpl& Impl() { return *FImpl; }

private:
    Statement();
    std::unique_ptr<StatementImpl> FImpl;
    friend class Session;
};

// Oracle-style rendering used by the shell and by TO_CHAR's default, exposed for the data layer.
DBENGINE_API std::string FormatNumber(double v);        // plain decimal, 15 significant digits
DBENGINE_API std::string FormatDate(double day_count);  // YYYY-MM-DD HH24:MI:SS, a year before 1 signed

}  // namespace dbengine
