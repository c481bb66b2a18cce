// Translated text as SQLite reads it.
#include "platform/dbengine/sqlite_writer.h"

namespace dbengine {

std::string SqliteWriter::Param(int index) const {
    return "?" + std::to_string(index);
}

std::string SqliteWriter::Name(const std::string& name, bool quoted) const {
    return quoted ? "\"" + name + "\"" : name;
}

// SQLite keeps the declared Oracle type, which the engine reads back as the column's kind.
std::string SqliteWriter::ColumnType(const std::string& oracle_type, const std::string&, int, int) const {
    return oracle_type;
}

std::string SqliteWriter::Table(const std::string& storage, const std::string& table) const {
    return storage + "." + table;
}

// Session objects live in each connection's own temp schema, under a name that carries their schema.
std::string SqliteWriter::SessionTable(const std::string& temp_name) const {
    return "temp.\"" + temp_name + "\"";
}

bool SqliteWriter::IsSessionTable(const std::string& table_text) const {
    return table_text.rfind("temp.", 0) == 0;
}

std::string SqliteWriter::Call(const std::string& function, const std::vector<std::string>& args) const {
    std::string s = function + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
    return s + ")";
}

std::string SqliteWriter::HierarchyStep(const std::string& row_number, bool first) const {
    return std::string(first ? "printf('/%010d/', " : "printf('%010d/', ") + row_number + ")";
}

std::string SqliteWriter::HierarchyLooped(const std::string& path, const std::string& row_number) const {
    return "instr(" + path + ", " + HierarchyStep(row_number, true) + ")";
}

std::string SqliteWriter::Arithmetic(Arith op, const std::string& l, const std::string& r) const {
    static const char* const kNames[] = {"ora_add", "ora_sub", "ora_mul", "ora_div"};
    return Call(kNames[int(op)], {l, r});
}

std::string SqliteWriter::Negate(const std::string& operand) const {
    return Call("ora_neg", {operand});
}

std::string SqliteWriter::Concat(const std::vector<std::string>& parts) const {
    return Call("ora_concat", parts);
}

std::string SqliteWriter::SameValue(const std::string& l, const std::string& r) const {
    return l + " IS " + r;
}

std::string SqliteWriter::Sequence(const std::string& quoted_name, bool next) const {
    return Call(next ? "ora_nextval" : "ora_currval", {quoted_name});
}

std::string SqliteWriter::Limit(const std::string& query, const std::string& limit) const {
    return query + " LIMIT " + limit;
}

std::string SqliteWriter::LimitedSubquery(const std::string& query, const std::string& limit) const {
    return "SELECT * FROM (" + Limit(query, limit) + ")";
}

std::string SqliteWriter::RowCountWithin(const std::string& limit) const {
    return Call("ora_rownum", {"0", limit});
}

// A write that matches no row takes the file's write lock, as a table lock of any mode takes the table, and
// changes nothing.
std::string SqliteWriter::LockTable(const std::string& table, const std::string&) const {
    return "DELETE FROM " + table + " WHERE 0";
}

// A file has no row locks: the rows are the transaction's once it writes them.
std::string SqliteWriter::ForUpdate(const std::string& query, int) const {
    return query;
}

std::string SqliteWriter::CreateIndex(bool unique, const std::string& storage, const std::string& index,
                                      const std::string& table, const std::string& columns) const {
    std::string sch = storage.empty() ? "" : "\"" + storage + "\".";
    return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + sch + "\"" + index + "\" ON \"" + table +
           "\" (" + columns + ")";
}

// The engine's own aggregate (listagg.cpp) with the directions and the keys after the value and separator.
std::string SqliteWriter::Listagg(const std::string& value, const std::string& separator, const std::string& directions,
                                  const std::vector<std::string>& keys) const {
    std::string s = "ora_listagg(" + value + ", " + separator + ", '" + directions + "'";
    for (const std::string& k : keys) s += ", " + k;
    return s + ")";
}

}  // namespace dbengine
