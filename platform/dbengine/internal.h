#pragma once
// Machinery behind engine.h, shared by the engine's own sources only.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/executor.h"
#include "platform/dbengine/ora_errors.h"
#include "platform/dbengine/sql_writer.h"

#include <sqlite3.h>

namespace dbengine {

// ---- values and formats (format.cpp) ----
double Round15(double v);  // 15 significant decimal digits
bool IsoToDate(const std::string& text, double& day_count);
std::string UpperAscii(std::string s);
Value NumberLiteral(const std::string& text);  // a number as SQL writes it: whole when it fits
// Oracle's numbers stay below 1e126 in magnitude; a value beyond is ORA-01426.
constexpr double kNumberBound = 1e126;
// Oracle datetime and number models (TO_CHAR / TO_DATE / TO_NUMBER).
std::string DateToChar(double day_count, const std::string& model, int language = 0);  // 1: Portuguese
double CharToDate(const std::string& text, const std::string& model);                  // throws Error
std::string NumberToChar(double v, const std::string& model, char decimal_char, char group_char);
double CharToNumber(const std::string& text, char decimal_char);  // throws ORA-01722
void DecodeDate(double day_count, int& y, int& m, int& d, int& hh, int& mi, int& ss);
double EncodeDate(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0);
// The years a date may have: 4712 BC to 9999 AD, the years before 1 signed, as SYYYY writes them.
constexpr int kFirstYear = -4712, kLastYear = 9999;

// ---- tokens (tokenizer.cpp) ----
enum class Tok { Ident, Quoted, String, Number, Param, Op, End };
struct Token {
    Tok Kind = Tok::End;
    std::string Text;  // identifiers upper case; quoted names without quotes; strings without quotes
    std::string Raw;   // identifiers as written (a password keeps its case)
    size_t Pos = 0;    // byte offset in the statement
    size_t EndPos = 0;
};
std::vector<Token> Tokenize(const std::string& sql);  // throws Error on an unterminated literal
// Parameter occurrences as the client library sees them (comments included, literals skipped).
std::vector<std::string> ScanParams(const std::string& sql);

// ---- translation (rewriter.cpp and rewrite_*.cpp) ----
enum class StmtKind { Query, Dml, Ddl, Block, Commit, Rollback, SetRole, Lock, Session, Noop };

struct SessionObject {      // global temporary tables and views live per session under a temp name
    std::string Name;       // "KORVA.CLAUSULA_IN"
    std::string TempName;   // "KORVA$CLAUSULA_IN"
    std::string CreateSql;  // SQLite text creating it in the temp schema
    bool IsView = false;
    bool DeleteOnCommit = false;
    std::set<std::string> Needs;  // session objects the definition reads
};

// What translation needs to know of the database; implemented by DatabaseImpl.
struct Catalog {
    virtual ~Catalog() = default;
    virtual const SessionObject* FindSessionObject(const std::string& qualified) const = 0;
    virtual bool IsRoutine(const std::string& qualified) const = 0;
    // The SQLite database a table of a schema lives in: the schema's own file ("main" for KORVA), or the
    // file of the tablespace its CREATE TABLE named.
    virtual std::string StorageOf(const std::string& schema, const std::string& table) const = 0;
    virtual const std::string& MainSchema() const = 0;  // unqualified names are its objects
};

// Resolves PL/SQL names while a block is translated; null outside blocks.
struct NameResolver {
    virtual ~NameResolver() = default;
    // Returns the SQLite parameter number for a variable (or record field "R.COL"), 0 when unknown.
    virtual int Variable(const std::string& name) = 0;
    // Whether the table ("S.T" or "T") has the column; inside a statement a column hides a variable.
    virtual bool IsColumn(const std::string& table, const std::string& column) = 0;
    // The column's declared kind, Unknown when the table has no such column.
    virtual ColumnKind KindOf(const std::string& table, const std::string& column) = 0;
};

// A column's declared kind as a session's connection sees the table ("S.T" or "T"); Unknown when there is
// no such column.
using ColumnKindLookup = std::function<ColumnKind(const std::string& table, const std::string& column)>;

// The table an INSERT or UPDATE writes, which decides whether row triggers may fire; no table for a DELETE or
// a session's temporary table.
struct DmlTarget {
    std::string Schema, Table;  // as the catalog names it
    std::string Storage;        // the SQLite database that holds it
    bool Update = false;
    size_t End = 0;  // where the table's name ends in an INSERT's text
    // An UPDATE's parts in SQLite text, to run it over a staging table: the name its columns are qualified
    // by, the SET list and the WHERE condition (empty without one).
    std::string Alias, Set, Where;
};

struct Translation {
    StmtKind Kind = StmtKind::Noop;
    std::string Sql;                       // SQLite text (Query/Dml/Lock), or the DDL's own payload
    std::vector<std::string> ParamNames;   // distinct Oracle bind names; ?N is ParamNames[N-1]
    std::vector<ColumnKind> ItemKinds;     // per select-list item, a guess for expressions
    std::vector<std::string> ItemNames;    // Oracle column names per item ("" for * items)
    std::set<std::string> SessionObjects;  // temp objects the statement needs
    // DDL and session commands, already analysed
    std::string Target;  // qualified object name
    std::map<std::string, std::string> Options;
    std::string Secret;                                     // a password given in the text (never logged)
    std::vector<std::string> IntoTargets;                   // SELECT ... INTO inside blocks
    std::vector<std::string> Occurrences;                   // parameters as the client library counts them
    std::vector<std::string> Names;                         // ... and their distinct names
    std::vector<std::pair<int, std::string>> ParamTargets;  // ?N written into column "S.T.COL"
    std::string LimitParam;                                 // ROWNUM bound by a parameter
    std::vector<std::string> Literals;                      // text literals bound as hidden parameters "\x01<index>"
    std::vector<Value> Numbers;                             // number literals bound as hidden parameters "\x03<index>"
    std::vector<size_t> LiteralTokens;                      // the token each of Literals came from
    std::vector<size_t> NumberTokens;                       // ... and each of Numbers
    bool NamedByValue = false;                              // a result column is named by the text of a literal
    DmlTarget Written;                                      // the table a DML statement writes
};

class DialectRewriter {
public:
    DialectRewriter(const Catalog& catalog, const SqlWriter& writer) : FCatalog(catalog), FWriter(writer) {}
    Translation Translate(const std::string& oracle_sql) const;
    // The text's tokens, End last; kinds tells which columns are CLOBs, whose texts have no bound.
    Translation Translate(const std::vector<Token>& tokens, const ColumnKindLookup* kinds = nullptr) const;
    // Translates one SQL statement inside a PL/SQL block; variables come from the resolver, bind
    // names continue the numbering in names.
    Translation TranslateIn(const std::vector<Token>& tokens, size_t begin, size_t end, NameResolver* resolver,
                            std::vector<std::string>& names, const ColumnKindLookup* kinds = nullptr) const;
    // One expression (PL/SQL assignments, conditions): "SELECT expr".
    std::string TranslateExpr(const std::vector<Token>& tokens, size_t begin, size_t end, NameResolver* resolver,
                              std::vector<std::string>& names, std::set<std::string>& objects) const;
    const Catalog& Cat() const { return FCatalog; }

private:
    const Catalog& FCatalog;
    const SqlWriter& FWriter;
};

// A map of at most a given number of entries that drops the least recently used one first, so memory
// stays flat however many distinct statement texts a session runs. Evict sees each entry dropped.
template <class V>
class LruCache {
public:
    V* Find(const std::string& key) {
        auto it = FIndex.find(key);
        if (it == FIndex.end()) return nullptr;
        FOrder.splice(FOrder.begin(), FOrder, it->second);
        return &it->second->second;
    }
    template <class Evict>
    V& Put(const std::string& key, V value, size_t capacity, Evict evict) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return *v;
        }
        while (!FOrder.empty() && FOrder.size() >= std::max<size_t>(capacity, 1)) {
            evict(FOrder.back().second);
            FIndex.erase(FOrder.back().first);
            FOrder.pop_back();
        }
        FOrder.emplace_front(key, std::move(value));
        FIndex[key] = FOrder.begin();
        return FOrder.front().second;
    }
    V& Put(const std::string& key, V value, size_t capacity) {
        return Put(key, std::move(value), capacity, [](V&) {});
    }
    void Clear() {
        FOrder.clear();
        FIndex.clear();
    }
    size_t Size() const { return FOrder.size(); }

private:
    std::list<std::pair<std::string, V>> FOrder;  // most recently used first
    std::unordered_map<std::string, typename std::list<std::pair<std::string, V>>::iterator> FIndex;
};

// ---- the database, sessions, statements ----
struct Sequence {
    int64_t Next = 1;
    int64_t Increment = 1;
    int64_t MaxValue = INT64_MAX;
    bool Cycle = false;
    int64_t MinValue = 1;
    int64_t Cache = 0;     // numbers reserved in the catalog at a time (CACHE n); 0: each one written
    bool Damaged = false;  // its catalog row did not read back
};
// Numbers of a cached sequence this process reserved in the catalog and has not handed out yet.
struct SequenceReserve {
    int64_t Next = 0;
    int64_t Left = 0;
};

struct ConstraintInfo {
    std::string Name;   // "KORVA_FIS.PK_EMPRESA"
    std::string Table;  // "KORVA_FIS.EMPRESA"
    std::vector<std::string> Columns;
};

struct CachedPlan;  // a compiled PL/SQL block (plsql.h)

// ---- row triggers (triggers.cpp) ----
struct SqliteValueFree {
    void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
// One row an INSERT or UPDATE of a table with triggers wrote, as SQLite's pre-update hook saw it.
struct RowChange {
    bool Inserted = false;
    sqlite3_int64 RowId = 0;
    std::vector<std::unique_ptr<sqlite3_value, SqliteValueFree>> Old;  // an update's old values
};
// The rows one DML statement wrote into its table (as SQLite names its database and the table).
struct CapturedRows {
    std::string Db, Table;
    std::vector<RowChange> Rows;
};
// A table's columns as its row triggers read and stage them.
struct TableColumns {
    std::vector<std::string> Names;
    std::vector<ColumnKind> Kinds;
    std::string Definition;  // "NAME" TYPE [DEFAULT x], ...: a staging table's columns
};
struct TriggerCapture {
    bool Hooked = false;                         // the pre-update hook is on this connection
    std::vector<CapturedRows> Frames;            // one per DML statement running, innermost last
    bool Suppressed = false;                     // while the engine writes back a BEFORE trigger's values
    int Depth = 0;                               // triggers firing within triggers
    std::map<std::string, std::string> Staging;  // staging tables made, by name: their columns
    std::map<std::string, std::shared_ptr<const TableColumns>> Tables;  // by "db.table"; forgotten by DDL
};

// Writers of several programs on one folder taking turns (turns.cpp).
struct Turns {
    int Fd = -1;  // the folder's turn file; none for a database in memory
    bool Claimed = false;
    void* Page = nullptr;  // the shared page sleepers wait on: the turn file's, or the process's in memory
    struct Waiter {        // what a connection's busy handler knows
        Turns* Of = nullptr;
        const int* Timeout = nullptr;  // milliseconds
        std::chrono::steady_clock::time_point Since;
        bool Sleeping = false;  // counted among the page's sleepers
        uint32_t Seen = 0;      // the generation it last saw
    };
    Turns();
    void Open(const std::string& folder);
    ~Turns();
    Turns(const Turns&) = delete;
    Turns& operator=(const Turns&) = delete;
    void Claim();             // this program waits for a lock
    void Unclaim();           // ... no longer; also wakes the sleepers, since a lock may be free
    void Wake();              // a lock may be free: the sleepers retry
    bool OthersWait() const;  // another program waits for a lock
    void GiveWay();           // before beginning to write: wait while another program waits
    static int Wait(void* waiter, int count);
    void StopSleeping(Waiter& w);  // its wait ended: no longer counted
};

struct PgKeeper;

struct DatabaseImpl : Catalog {
    std::string Folder;  // one file per schema or tablespace
    // A database on a PostgreSQL server: its connection string (never shown: it may hold a password) and
    // the database's own connection there, for the catalog. Empty for a folder or memory database.
    std::string Server;
    std::shared_ptr<PgKeeper> ServerKeeper;
    bool Temporary = false;  // an in-memory database: a private folder, removed at close
    int TemporaryLock = -1;  // its folder's lock, held while it lives (see OpenMemory)
    std::string Main;        // the schema in each connection's main file
    std::vector<std::string> Schemas;
    // Schema -> the file its tables go into: "main", its own name, or a file several schemas share (whose
    // tables are each placed, so one schema never sees another's table of the same file).
    std::map<std::string, std::string> SchemaFiles;
    LoginTables Logins;
    sqlite3* Keeper = nullptr;  // holds the catalog
    // The catalog's statements that run per sequence number, prepared once on Keeper (finalized before it
    // closes); reset and cleared of bindings when they have run.
    std::map<std::string, sqlite3_stmt*> CatalogStatements;
    sqlite3_stmt* CatalogStatement(const std::string& sql);
    mutable std::recursive_mutex Lock;
    // Storage files besides KORVA's that hold tables, attached by every session in this order. Files are
    // attached only once they hold something, since a connection attaches at most ten.
    std::vector<std::string> Files;
    std::atomic<int> FilesGeneration{0};
    std::map<std::string, std::string> Placement;  // "SCHEMA.TABLE" -> tablespace, for tables placed apart
    std::map<std::string, Sequence> Sequences;
    std::map<std::string, SequenceReserve> Reserved;  // by sequence; cleared when it is dropped or made
    std::map<std::string, SessionObject> Objects;
    std::vector<ConstraintInfo> Constraints;
    std::map<std::string, Routine> Routines;
    std::vector<Trigger> Triggers;
    int BusyTimeout = 2000;
    std::function<void(std::chrono::milliseconds)> LoginPause;  // how a login waits out wrong passwords' pause
    Turns WriterTurns;
    Turns::Waiter KeeperWait;
    int CatalogTimeout = 5000;
    size_t CacheSize = 500;  // distinct texts kept: translations, and per session prepared statements and columns
    struct TranslationCache {
        LruCache<std::shared_ptr<const Translation>> Texts;   // by the statement's text
        LruCache<std::shared_ptr<const Translation>> Shapes;  // by its tokens without the literals' values
        void Clear() {
            Texts.Clear();
            Shapes.Clear();
        }
    } Cache;
    std::unordered_map<std::string, std::shared_ptr<CachedPlan>> Blocks;
    std::unique_ptr<SqlWriter> Writer;  // how translated text is spelled for the backend
    std::unique_ptr<DialectRewriter> Rewriter;
    std::set<Session*> Sessions;

    const SessionObject* FindSessionObject(const std::string& qualified) const override;
    bool IsRoutine(const std::string& qualified) const override;
    std::string StorageOf(const std::string& schema, const std::string& table) const override;
    const std::string& MainSchema() const override { return Main; }
    std::string FileOf(const std::string& schema) const;  // where the schema's new tables go
    bool SharesFile(const std::string& schema) const;     // its tables are placed one by one
    std::string FilePath(const std::string& storage) const;
    std::string FileUri(const std::string& storage) const;
    void UseFile(const std::string& storage);  // counts it among the attached files (limit checked)
    void Persist(const std::string& kind, const std::string& name, const std::string& payload);
    void Unpersist(const std::string& kind, const std::string& name);
    int64_t NextVal(const std::string& name);
    std::string ResolveSequence(const std::string& name) const;
    std::shared_ptr<const Translation> Translate(const std::string& sql, const ColumnKindLookup* kinds = nullptr);
};

struct SessionImpl {
    Database* Db = nullptr;
    Session* Self = nullptr;
    std::unique_ptr<Executor> Backend;  // the connection: statements, transactions, locks
    // The SQLite executor's connection, for the SQLite side's own code (registered functions, row triggers).
    sqlite3* Conn = nullptr;
    Turns::Waiter Wait;  // its busy handler's
    std::string User;
    bool Owner = false;
    bool AutoCommit = true;
    bool InTx = false;
    int Depth = 0;  // nested statement savepoints
    double ClockOffset = 0;
    double StatementNow = 0;  // SYSDATE fixed for one statement
    int NowDepth = 0;
    std::set<std::string> Roles;
    std::map<std::string, Value> State;
    std::map<std::string, int64_t> CurrVal;
    std::set<std::string> CreatedObjects;
    Recorder Rec;
    int PendingCode = 0;  // an Oracle error raised inside a registered function
    std::string PendingText;
    std::vector<int> Savepoints;  // open statement savepoints
    // SQLite ended the transaction on its own (a full disk, an I/O error): every statement is refused
    // until the caller rolls back, so nothing later commits by itself in its place.
    bool MustRollBack = false;
    int NextSavepoint = 0;
    int BlockDepth = 0;
    bool PlsqlExpression = false;  // evaluating a block's own expression, where a text may hold 32,767 bytes
    std::set<std::string> CreatedInTx;
    std::set<StatementImpl*> Live;   // statements still open on this session
    std::set<std::string> Attached;  // storage files attached to Conn
    int AttachedGeneration = -1;
    TriggerCapture Capture;  // rows written by the DML statements running, for row triggers
    LruCache<std::vector<std::unique_ptr<Cursor>>> Idle;                    // prepared statements by translated text
    LruCache<std::vector<ColumnInfo>> Columns;                              // described result columns by SQLite text
    LruCache<std::shared_ptr<const std::vector<ColumnInfo>>> ParamColumns;  // columns the parameters meet
    std::unordered_map<std::string, int> FitScales;  // a block's "SCHEMA.TABLE.COLUMN" -> its scale, -1 if none
    std::unique_ptr<Cursor> Acquire(const std::string& sql);
    void Release(const std::string& sql, std::unique_ptr<Cursor> c);
    int BeginStmt(bool savepoint = true);  // savepoint id; 0 outside a transaction, -1 without savepoint
    void EndStmt(int id, bool ok);
    void ClearOnCommit();
    void RunLock(const std::string& sql);  // a translated LOCK TABLE (kNoWaitMark first: without waiting)

    void EnsureObjects(const std::set<std::string>& names);
    // Where a table ("S.T" or "T") lives for this connection: its file and name (a session object's in temp).
    std::pair<std::string, std::string> Located(const std::string& table);
    ColumnKind DeclaredKind(const std::string& table, const std::string& column);
    void Exec(const std::string& sql) { Backend->Exec(sql); }  // translated text, throws Error
    // A write refused as busy without waiting, inside a transaction that has written nothing yet (SQLite
    // does not wait while this connection holds a read lock the other writer needs): the transaction is
    // begun again, so the statement's retry waits for the lock. False when it has written.
    bool RestartUnwritten();
    // Before a statement that may begin writing: while another program waits for a lock, let it go first,
    // holding no read lock it might need (a transaction that wrote nothing is begun again).
    void GiveWayBeforeWriting();
    void WaitForLocks(bool on) { Backend->WaitForLocks(on); }  // the lock wait, or none (NOWAIT)
    void CheckTransactionKept();  // after a failure: ORA-02091 when the backend ended the transaction
    void CommitNow();
    void RollbackNow();
    void RunDdl(const Translation& t, const std::string& oracle_sql);
    void RunBlock(const std::string& text, std::map<std::string, Value>& binds);
    double Now() const;
    char DecimalChar() const;
    char GroupChar() const;
    std::string DateFormat() const;
    int DateLanguage() const;  // NLS_DATE_LANGUAGE (or NLS_LANGUAGE): 0 American, 1 Portuguese
};

struct StatementImpl {
    Session* S = nullptr;
    std::string Text;
    std::shared_ptr<const Translation> Tr;
    std::vector<std::pair<std::string, Value>> Binds;     // few, so searched in order
    std::shared_ptr<const std::vector<ColumnInfo>> Conv;  // per SQLite parameter: the column it is written into
    Value* Find(const std::string& name) {
        for (auto& [n, v] : Binds)
            if (n == name) return &v;
        return nullptr;
    }
    Value& Slot(const std::string& name) {
        if (Value* v = Find(name)) return *v;
        Binds.emplace_back(name, Value());
        return Binds.back().second;
    }  // per SQLite parameter: the column kind it is written into
    std::unique_ptr<Cursor> Cur;
    bool IsOpen = false;
    bool Done = false;
    int Savepoint = 0;
    std::vector<ColumnInfo> Cols;
    bool ColsKnown = false;
    int64_t Rows = 0;
};

// The columns a statement's bound values are written into or compared with (cached per text).
void ColumnKinds(SessionImpl& s, StatementImpl& m);
void DescribeColumns(SessionImpl& s, StatementImpl& m);  // the result columns (cached per text)
void BindAll(SessionImpl& s, StatementImpl& m);          // binds every parameter, converted to its column
// A backend's ORA-12899 that names no column (the server's names only the type) again with the column a bound
// text too long for it was written into; any other error is left as it is.
void NameTooLongColumn(StatementImpl& m, const Error& e);

// The main file and the files attached beside it (SQLite attaches at most ten).
constexpr size_t kMaxSchemas = 11;

inline constexpr const char* kNoWaitMark = "NOWAIT;";             // a translated LOCK TABLE that does not wait
void ForgetServer(Database* database);                            // removes every name the database is registered under
void ExecRaw(sqlite3* db, const std::string& sql);                // SQLite text on a handle, ORA-00600 on failure
std::string Split(const std::string& s, char sep, size_t index);  // the index-th field of s
std::string SequencePayload(const Sequence& s);                   // a sequence's catalog row
Sequence ParseSequence(const std::string& name, const char* payload);  // ... read back; ORA-00600 when damaged
std::string HashSecret(const std::string& secret, const std::string& salt);
std::string NewSalt();
bool SameHash(const std::string& a, const std::string& b);  // constant time
// On a server, a session with a password connects as the user's own login role, which the server
// authenticates; without one it connects as the database's connection string says.
std::unique_ptr<Session> OpenSession(std::unique_ptr<Session> session, Database& db, const std::string& user,
                                     bool owner, const std::string* password = nullptr);
bool IsPlainName(const std::string& name, size_t max_length);  // letters, digits, _ $ #
void CreatePrivateFile(const std::string& path);               // 0600 and marked, left as it is when it exists
std::string DataFileProblem(const std::string& path);  // "" when the file is the folder's SQLite database of its name

std::string QuoteDotted(const std::string& dotted);  // A.B.C as "A"."B"."C"
// A failed check constraint of that name (shown as given when it is not one of the engine's own).
[[noreturn]] void ThrowCheckFailed(const std::string& name, const std::string& shown);
// Raises the Oracle error for the connection's last SQLite failure.
[[noreturn]] void ThrowSqlite(SessionImpl& s, int rc, const std::string& sql);
void RegisterFunctions(sqlite3* db, SessionImpl* session);
// ora_listagg, the aggregate behind LISTAGG ... WITHIN GROUP (listagg.cpp).
void RegisterListagg(sqlite3* db, SessionImpl* session);
void BindValue(sqlite3_stmt* st, int index, const Value& v);
Value ReadValue(sqlite3_stmt* st, int index, ColumnKind kind);
Value ReadValue(sqlite3_value* v, ColumnKind kind);
// Runs one bound DML statement with the row triggers it fires, as one unit; the rows it changed.
int64_t StepDml(SessionImpl& s, sqlite3_stmt* st, const std::string& sql, const DmlTarget& target);
// The catalog: its configuration applied (and recorded), then its rows read (folders.cpp).
void ApplyConfig(DatabaseImpl& d, const DatabaseConfig* config);
void LoadCatalog(DatabaseImpl& d);
std::unique_ptr<Executor> OpenPgExecutor(SessionImpl& s, const std::string* password);  // pg_executor.cpp
// Logins on a server (pg_logins.cpp): the server's login role of a user and the role the system enables,
// with the privileges the system grants them.
void ServerCreateUser(DatabaseImpl& d, const std::string& user, const std::string& password);
void ServerAlterUser(DatabaseImpl& d, const std::string& user, const std::string& password);
void ServerCreateRole(DatabaseImpl& d, const std::string& role);
void ServerGrantRole(DatabaseImpl& d, const std::string& user, const std::string& role);
std::vector<Trigger> Matching(DatabaseImpl& d, const DmlTarget& w, TriggerTiming timing);  // in firing order
// Runs the bodies on the row; a body's error gains the trigger's ORA-04088 line.
void RunBodies(SessionImpl& s, const std::vector<Trigger>& triggers, TriggerRow& row);
// Oracle stops recursive SQL at 50 levels; a trigger that changes its own table again stops here.
constexpr int kMaxTriggerDepth = 50;  // row triggers may fire for the statement
ColumnInfo ParseDeclaredType(const std::string& name, const char* decl);

}  // namespace dbengine
