#pragma once
// The SQLite executor: a session's own SQLite connection with its attached files, and its prepared
// statements as cursors.

#include <string>
#include <unordered_map>

#include "platform/dbengine/executor.h"
#include "platform/dbengine/internal.h"

#include <sqlite3.h>

namespace dbengine {

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(SessionImpl& s, sqlite3_stmt* st, std::string sql) : FS(s), FSt(st), FSql(std::move(sql)) {}
    ~SqliteCursor() override { sqlite3_finalize(FSt); }
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;
    void Bind(int index, const Value& v) override { BindValue(FSt, index, v); }
    bool Step() override;
    void Reset() override;
    void ClearBindings() override { sqlite3_clear_bindings(FSt); }
    int ColumnCount() override { return sqlite3_column_count(FSt); }
    std::string ColumnName(int index) override;
    Value Read(int index, ColumnKind kind) override { return ReadValue(FSt, index, kind); }
    std::vector<ColumnInfo> Describe(const std::vector<ColumnKind>* guesses) override;
    sqlite3_stmt* Handle() const { return FSt; }  // for the SQLite side's own code (row triggers)

private:
    SessionImpl& FS;
    sqlite3_stmt* FSt;
    std::string FSql;
};

class SqliteExecutor final : public Executor {
public:
    // Opens the connection on the database's main file, with its storage files attached and the engine's
    // functions registered; ORA-12541 when the file does not open.
    explicit SqliteExecutor(SessionImpl& s);
    ~SqliteExecutor() override;
    SqliteExecutor(const SqliteExecutor&) = delete;
    SqliteExecutor& operator=(const SqliteExecutor&) = delete;
    std::unique_ptr<Cursor> Prepare(const std::string& sql) override;
    void Exec(const std::string& sql) override;
    void Begin() override { Control("BEGIN"); }
    void Commit() override { Control("COMMIT"); }
    void Rollback() override { Control("ROLLBACK"); }
    void Savepoint(int id) override { Control("SAVEPOINT s" + std::to_string(id)); }
    void RollbackTo(int id) override { Control("ROLLBACK TO s" + std::to_string(id)); }
    void ReleaseSavepoint(int id) override { Control("RELEASE s" + std::to_string(id)); }
    int64_t RunDml(Cursor& c, const std::string& sql, const DmlTarget& target) override;
    void CallRoutine(const Routine& r, std::vector<Value>& args) override { r.Body(*FS.Self, args); }
    void WaitForLocks(bool on) override;
    bool Writing() override;
    bool TransactionLost() override { return sqlite3_get_autocommit(FConn) != 0; }
    bool RestartUnwritten(const std::vector<int>& savepoints) override;
    ColumnInfo DeclaredColumn(const std::string& storage, const std::string& table, const std::string& column) override;
    bool HasColumn(const std::string& storage, const std::string& table, const std::string& column) override;
    void AttachFiles() override;
    // Drops the connection when its database closes under the session.
    void Close();

private:
    void Configure();  // pragmas, attached files, functions
    // Runs a transaction or savepoint statement, each text prepared once: savepoints are named by their
    // depth, so a session needs only a handful of them.
    void Control(const std::string& sql);
    SessionImpl& FS;
    sqlite3* FConn = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> FControl;
};

}  // namespace dbengine
