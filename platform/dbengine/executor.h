#pragma once
// The seam between the session and the database underneath: an executor runs translated text on the
// session's connection, a cursor is one prepared statement of it. Everything above (statement savepoints,
// the caches, value conversion, blocks, ORA messages) is shared; sqlite_executor.h is the one implementation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbengine/engine.h"

namespace dbengine {

struct DmlTarget;

// One prepared statement: parameters bound by position (1-based, the translation's ?N), then stepped row
// by row. A failure is thrown as the statement's ORA error, the cursor reset.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual void Bind(int index, const Value& v) = 0;
    // A NULL for a value of the column's kind (a backend that types its parameters types it so).
    virtual void BindNull(int index, ColumnKind) { Bind(index, Value()); }
    virtual bool Step() = 0;   // true at a row, false when done
    virtual void Reset() = 0;  // ready to run again, bindings kept
    virtual void ClearBindings() = 0;
    virtual int ColumnCount() = 0;
    virtual std::string ColumnName(int index) = 0;
    virtual Value Read(int index, ColumnKind kind) = 0;  // the current row's value, in the column's kind
    // The result columns as the backend declares them; guesses are the translation's kinds per select-list item,
    // used for a column the backend knows no type of.
    virtual std::vector<ColumnInfo> Describe(const std::vector<ColumnKind>* guesses) = 0;
};

// The session's connection. Transactions and savepoints are the backend's; when to open, release or undo
// them is the session's (sessions.cpp).
class Executor {
public:
    virtual ~Executor() = default;
    // One statement's text; text after it is refused with ORA-00933.
    virtual std::unique_ptr<Cursor> Prepare(const std::string& sql) = 0;
    virtual void Exec(const std::string& sql) = 0;  // runs a text of one statement to its end
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Savepoints are named by their depth (1 the outermost), so the same few names come back.
    virtual void Savepoint(int id) = 0;
    virtual void RollbackTo(int id) = 0;
    virtual void ReleaseSavepoint(int id) = 0;
    // Runs a bound INSERT, UPDATE or DELETE with whatever row triggers it fires; the rows it changed.
    virtual int64_t RunDml(Cursor& c, const std::string& sql, const DmlTarget& target) = 0;
    // Calls a stored routine from a block: its OUT and IN OUT arguments are written back through args.
    virtual void CallRoutine(const Routine& r, std::vector<Value>& args) = 0;
    virtual void WaitForLocks(bool on) = 0;  // the lock wait, or none (NOWAIT)
    // A role the engine enabled (SET ROLE, its password checked): a server gives the session its privileges.
    virtual void EnableRole(const std::string&) {}
    virtual bool Writing() = 0;          // holds a write lock or has written in the open transaction
    virtual bool TransactionLost() = 0;  // the backend ended the open transaction on its own
    // A write refused as busy in a transaction that has written nothing: begins it again with its savepoints
    // (depths in order), so a retry waits for the lock. False when that cannot be done.
    virtual bool RestartUnwritten(const std::vector<int>& savepoints) = 0;
    // The declared type of a table's column in a storage ("main", a schema's file, "temp"); a column named
    // "#n" is the table's n-th. Kind Unknown when there is no such column.
    virtual ColumnInfo DeclaredColumn(const std::string& storage, const std::string& table,
                                      const std::string& column) = 0;
    virtual bool HasColumn(const std::string& storage, const std::string& table, const std::string& column) = 0;
    virtual void AttachFiles() = 0;  // brings in the database's storage files the connection lacks
};

}  // namespace dbengine
