// Translated text as PostgreSQL reads it.
#include "platform/dbengine/pg_writer.h"

#include "platform/dbengine/internal.h"
#include "platform/dbengine/pg_server.h"

namespace dbengine {

std::string PgQuote(const std::string& name) {
    std::string s = "\"";
    for (char c : name) s += c == '"' ? std::string("\"\"") : std::string(1, c);
    return s + "\"";
}

std::string PgWriter::Param(int index) const {
    return "$" + std::to_string(index);
}

// PostgreSQL folds an unquoted name to lower case; the engine's names are upper case, so every name is
// quoted as the Oracle text spells it and tables, columns and schemas keep one spelling everywhere.
std::string PgWriter::Name(const std::string& name, bool) const {
    return PgQuote(name);
}

// VARCHAR2 keeps its length in the type (the engine reads it back as the column's size); a DATE is a
// timestamp to the second, as Oracle's DATE holds the time of day.
std::string PgWriter::ColumnType(const std::string& oracle_type, const std::string& base, int length, int scale) const {
    const bool sized = oracle_type.find('(') != std::string::npos;
    if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2")
        return sized ? "varchar(" + std::to_string(length) + ")" : "varchar";
    if (base == "CHAR" || base == "NCHAR") return "char(" + std::to_string(sized ? length : 1) + ")";
    if (base == "NUMBER" || base == "DECIMAL" || base == "NUMERIC") {
        if (!sized) return "numeric";
        return "numeric(" + std::to_string(length) + "," + std::to_string(scale) + ")";
    }
    if (base == "INTEGER" || base == "INT" || base == "SMALLINT") return "numeric(38,0)";
    if (base == "FLOAT" || base == "REAL" || base == "DOUBLE" || base == "BINARY_DOUBLE") return "double precision";
    if (base == "DATE" || base == "TIMESTAMP") return "timestamp(0)";
    if (base == "CLOB" || base == "NCLOB" || base == "LONG") return "text";
    if (base == "BLOB" || base == "RAW") return "bytea";
    return oracle_type;
}

std::string PgWriter::Table(const std::string& storage, const std::string& table) const {
    if (storage == "main" || storage == "\"main\"") return PgQuote(FMain) + "." + table;
    if (!storage.empty() && storage[0] != '"') return PgQuote(storage) + "." + table;
    return storage + "." + table;
}

std::string PgWriter::SessionTable(const std::string& temp_name) const {
    return "pg_temp." + PgQuote(temp_name);
}

bool PgWriter::IsSessionTable(const std::string& table_text) const {
    return table_text.rfind("pg_temp.", 0) == 0;
}

// The engine's own functions live in its schema (which every connection also searches, for the few the
// translation spells directly); the server's built-in ones keep their names. A value fitted to a NUMBER(p,s)
// column needs nothing: the column's numeric type rounds it as Oracle does.
std::string PgWriter::Call(const std::string& function, const std::vector<std::string>& args) const {
    if ((function == "ora_fit" || function == "ora_fit_named") && !args.empty()) return args[0];
    // The server's text has no 4,000-byte bound of its own: a CLOB's || and REPLACE are the plain ones.
    if (function == "ora_concat_lob") return PlainConcat(args);
    if (function == "ora_concat") return Concat(args);
    // GREATEST and LEAST: NULL when any value is NULL, as Oracle's (the server's own leave NULLs out).
    if ((function == "max" || function == "min") && args.size() > 1)
        return Call(function == "max" ? "ora_greatest" : "ora_least", args);
    // Each ROWNUM counted in an aggregate, GROUP BY or SET keeps a count of its own.
    if (function == "ora_row") return std::string(kPgEngineSchema) + ".ora_row(" + std::to_string(++FCounters) + ")";
    // A stored routine is the server's own function, called inside the statement (its name a text literal).
    if (function == "ora_call" && !args.empty() && args[0].size() > 2 && args[0].front() == '\'') {
        std::string s = PgRoutineName(args[0].substr(1, args[0].size() - 2)) + "(";
        for (size_t i = 1; i < args.size(); ++i) s += (i > 1 ? ", " : "") + args[i];
        return s + ")";
    }
    std::string s = (function.rfind("ora_", 0) == 0 ? std::string(kPgEngineSchema) + "." : "") + function + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
    return s + ")";
}

bool PgWriter::IsOwnCall(const std::string& text) const {
    return text.rfind(std::string(kPgEngineSchema) + ".ora_", 0) == 0;
}

// A row's place as text: it names the row until the row is next changed (an UPDATE moves it), which is as
// long as a form keeps it between reading a row and reading it again.
std::string PgWriter::RowId(const std::string& qualifier) const {
    return "CAST(" + qualifier + "ctid AS text)";
}

std::string PgWriter::HierarchyStep(const std::string& row_number, bool first) const {
    return std::string(first ? "'/' || " : "") + "lpad(CAST(" + row_number + " AS text), 10, '0') || '/'";
}

std::string PgWriter::HierarchyLooped(const std::string& path, const std::string& row_number) const {
    return "strpos(" + path + ", " + HierarchyStep(row_number, true) + ")";
}

std::string PgWriter::Arithmetic(Arith op, const std::string& l, const std::string& r) const {
    static const char* const kNames[] = {"ora_add", "ora_sub", "ora_mul", "ora_div"};
    return Call(kNames[int(op)], {l, r});
}

std::string PgWriter::Negate(const std::string& operand) const {
    return Call("ora_neg", {operand});
}

// Oracle's || takes NULL as empty text and an empty result is NULL; only a CLOB's has no bound.
std::string PgWriter::PlainConcat(const std::vector<std::string>& parts) const {
    std::string s = "NULLIF(concat(";
    for (size_t i = 0; i < parts.size(); ++i) s += (i ? ", " : "") + Call("ora_text", {parts[i]});
    return s + "), '')";
}

std::string PgWriter::Concat(const std::vector<std::string>& parts) const {
    return Call("ora_cap", {PlainConcat(parts)});
}

std::string PgWriter::SameValue(const std::string& l, const std::string& r) const {
    return l + " IS NOT DISTINCT FROM " + r;
}

std::string PgWriter::Sequence(const std::string& quoted_name, bool next) const {
    return Call(next ? "ora_nextval" : "ora_currval", {quoted_name});
}

std::string PgWriter::Limit(const std::string& query, const std::string& limit) const {
    return query + " LIMIT " + limit;
}

std::string PgWriter::LimitedSubquery(const std::string& query, const std::string& limit) const {
    return "SELECT * FROM (" + Limit(query, limit) + ") ora_limited";
}

// Each place that counts rows has a counter of its own on the server, started again by every statement;
// its cost puts it after the query block's other conditions, which filter the rows it counts.
std::string PgWriter::RowCountWithin(const std::string& limit) const {
    return Call("ora_rownum", {std::to_string(++FCounters), limit});
}

// The server knows Oracle's modes by the same names; SHARE UPDATE is Oracle's older name of ROW SHARE.
std::string PgWriter::LockTable(const std::string& table, const std::string& mode) const {
    return "LOCK TABLE " + table + " IN " + (mode == "SHARE UPDATE" ? std::string("ROW SHARE") : mode) + " MODE";
}

std::string PgWriter::ForUpdate(const std::string& query, int wait_seconds) const {
    return kPgLockMark + std::to_string(wait_seconds) + "*/ " + query + " FOR UPDATE" +
           (wait_seconds == 0 ? " NOWAIT" : "");
}

std::string PgWriter::CreateIndex(bool unique, const std::string& storage, const std::string& index,
                                  const std::string& table, const std::string& columns) const {
    return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + PgQuote(index) + " ON " +
           Table(storage.empty() ? "main" : storage, PgQuote(table)) + " (" + columns + ")";
}

// The server's string_agg in the keys' order; no value left gives NULL.
std::string PgWriter::Listagg(const std::string& value, const std::string& separator, const std::string& directions,
                              const std::vector<std::string>& keys) const {
    std::string s =
        "NULLIF(string_agg(" + Call("ora_text", {value}) + ", coalesce(" + separator + "::text, '') ORDER BY ";
    for (size_t i = 0; i < keys.size(); ++i)
        s += (i ? ", " : "") + keys[i] +
             (i < directions.size() && directions[i] == 'D' ? " DESC NULLS FIRST" : " NULLS LAST");
    return Call("ora_cap", {s + "), '')"});
}

}  // namespace dbengine
