#pragma once
// The seam under the translator: the rewriter reads the Oracle text and decides what each piece means (its
// kind, its table, its parameter); a writer spells that in the text of the backend underneath.
// sqlite_writer.h is the one implementation. A text is translated once and cached, so none of this is hot.

#include <initializer_list>
#include <string>
#include <vector>

namespace dbengine {

enum class Arith { Add, Sub, Mul, Div };

class SqlWriter {
public:
    virtual ~SqlWriter() = default;
    virtual std::string Param(int index) const = 0;  // the index-th bound value (1-based)
    // A name as the Oracle text has it: upper case unless it was quoted (then as quoted).
    virtual std::string Name(const std::string& name, bool quoted) const = 0;
    // A column's type in a CREATE TABLE from its Oracle type ("NUMBER(12,2)", base "NUMBER", 12, 2), and
    // what a CHAR column adds so that it compares without trailing blanks.
    virtual std::string ColumnType(const std::string& oracle_type, const std::string& base, int length,
                                   int scale) const = 0;
    virtual std::string BlankPaddedCompare() const = 0;
    // A table of a schema as its storage holds it (both parts already quoted where they need it).
    virtual std::string Table(const std::string& storage, const std::string& table) const = 0;
    virtual std::string SessionTable(const std::string& temp_name) const = 0;  // a session's temporary object
    virtual bool IsSessionTable(const std::string& table_text) const = 0;      // ... as SessionTable wrote it
    // One of the engine's own functions (ora_to_char, ora_fit, ora_call ...): Oracle's rule, decided from the
    // values at run time.
    virtual std::string Call(const std::string& function, const std::vector<std::string>& args) const = 0;
    virtual bool IsOwnCall(const std::string& text) const = 0;          // text starts with a call Call wrote
    virtual std::string RowId(const std::string& qualifier) const = 0;  // ROWID of "" or of "ALIAS."
    std::string Call(const std::string& function, std::initializer_list<std::string> args) const {
        return Call(function, std::vector<std::string>(args));
    }
    // Oracle's arithmetic on numbers and dates, unary minus, and || (NULL is empty text).
    virtual std::string Arithmetic(Arith op, const std::string& l, const std::string& r) const = 0;
    virtual std::string Negate(const std::string& operand) const = 0;
    virtual std::string Concat(const std::vector<std::string>& parts) const = 0;
    virtual std::string SameValue(const std::string& l, const std::string& r) const = 0;  // equal, or both NULL
    virtual std::string Sequence(const std::string& quoted_name, bool next) const = 0;    // NEXTVAL, CURRVAL
    // Row limits: a query cut after a number of rows; the same as a subquery of its own (a member of a set
    // operation); and the condition that counts rows before they are grouped or sorted (ROWNUM <= n there).
    virtual std::string Limit(const std::string& query, const std::string& limit) const = 0;
    virtual std::string LimitedSubquery(const std::string& query, const std::string& limit) const = 0;
    virtual std::string RowCountWithin(const std::string& limit) const = 0;
    // LOCK TABLE in one of Oracle's modes ("ROW SHARE", "SHARE UPDATE", "ROW EXCLUSIVE", "SHARE", "SHARE ROW
    // EXCLUSIVE", "EXCLUSIVE"): a statement taking the lock and changing nothing.
    virtual std::string LockTable(const std::string& table, const std::string& mode) const = 0;
    // SELECT ... FOR UPDATE: the query locking the rows it reads, waiting the session's lock wait (-1), not at
    // all (0, NOWAIT) or up to the seconds given (WAIT n).
    virtual std::string ForUpdate(const std::string& query, int wait_seconds) const = 0;
    // LISTAGG(value, separator) WITHIN GROUP (ORDER BY keys), directions 'A' or 'D' per key.
    virtual std::string Listagg(const std::string& value, const std::string& separator, const std::string& directions,
                                const std::vector<std::string>& keys) const = 0;
    // CONNECT BY's path of a row: its number as a step ("/0000000012/" first, "0000000012/" after a parent's
    // path), and whether a path holds the row's step already (a number above 0 when it does).
    virtual std::string HierarchyStep(const std::string& row_number, bool first) const = 0;
    virtual std::string HierarchyLooped(const std::string& path, const std::string& row_number) const = 0;
    // CREATE INDEX on a table of a storage ("" for the main schema's), its columns already written.
    virtual std::string CreateIndex(bool unique, const std::string& storage, const std::string& index,
                                    const std::string& table, const std::string& columns) const = 0;
};

}  // namespace dbengine
