// The server's failures as Oracle errors: its SQLSTATE and the fields it names (constraint, table, column)
// read into the ORA code and text the embedded engine gives for the same failure.
#include <cstdio>
#include <cstdlib>

#include "platform/dbengine/pg_executor.h"
#include "platform/dbengine/pg_writer.h"
#include "platform/dbengine/sql_functions.h"

namespace dbengine {

namespace {

std::string Field(const PGresult* r, int code) {
    const char* f = r ? PQresultErrorField(r, code) : nullptr;
    return f ? f : "";
}

// "\"KORVA\".\"T\".\"C\"" from the failure's schema, table and column.
std::string Where(const PGresult* r, const std::string& column) {
    return "(\"" + Field(r, PG_DIAG_SCHEMA_NAME) + "\".\"" + Field(r, PG_DIAG_TABLE_NAME) + "\".\"" + column + "\")";
}

// The key's columns from the detail 'Key ("A", "B")=(1, 2) already exists.'
std::vector<std::string> KeyColumns(const std::string& detail) {
    std::vector<std::string> cols;
    size_t b = detail.find("Key ("), e = detail.find(")=(");
    if (b == std::string::npos || e == std::string::npos || e < b) return cols;
    std::string list = detail.substr(b + 5, e - b - 5);
    for (size_t i = 0;; ++i) {
        std::string c = Split(list, ',', i);
        if (c.empty()) break;
        c.erase(std::remove(c.begin(), c.end(), '"'), c.end());
        c.erase(0, c.find_first_not_of(' '));
        cols.push_back(c);
    }
    return cols;
}

// The engine's name of the key, found by its table and columns as the embedded engine finds it.
[[noreturn]] void Unique(DatabaseImpl& d, const PGresult* r) {
    const std::string schema = Field(r, PG_DIAG_SCHEMA_NAME), table = Field(r, PG_DIAG_TABLE_NAME);
    const std::vector<std::string> cols = KeyColumns(Field(r, PG_DIAG_MESSAGE_DETAIL));
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        for (const ConstraintInfo& c : d.Constraints)
            if (c.Table == schema + "." + table && c.Columns == cols)
                throw OraError(ora::kUniqueConstraintViolated, {c.Name});
    }
    throw OraError(ora::kUniqueConstraintOfTableViolated, {schema, table});
}

// 'column "X" does not exist', 'column t.x does not exist', 'column "X" of relation "T" does not exist'
[[noreturn]] void NoColumn(const std::string& m) {
    size_t b = m.find("column ") + 7, e = std::min(m.find(" of relation "), m.find(" does not exist"));
    std::string c = m.substr(b, e == std::string::npos ? std::string::npos : e - b);
    c.erase(std::remove(c.begin(), c.end(), '"'), c.end());
    throw OraError(ora::kInvalidIdentifierQuoted, {QuoteDotted(c)});
}

// 'function dbengine.ora_instr(unknown) does not exist': an engine function called with a count it does not
// take is ORA-00909 as on the embedded engine, a name no function has ORA-00904, other arguments ORA-00932.
[[noreturn]] void NoFunction(const DatabaseImpl& d, const std::string& m) {
    size_t b = m.find("function "), open = m.find('(');
    if (b != 0 || open == std::string::npos) throw OraError(ora::kInconsistentDatatypes, {m});
    std::string name = m.substr(9, open - 9);
    int count = 0, depth = 0;
    for (size_t i = open + 1; i < m.size() && depth >= 0; ++i) {
        if (m[i] == '(') ++depth;
        if (m[i] == ')') --depth;
        if (depth == 0 && count == 0 && m[i] != ')') count = 1;
        if (depth == 0 && m[i] == ',') ++count;
    }
    const std::string own = std::string(kPgEngineSchema) + ".";
    if (name.rfind(own, 0) == 0) name = name.substr(own.size());
    // A host routine the server holds, called with arguments none of its forms takes.
    std::string routine = name;
    std::erase(routine, '"');
    if (d.IsRoutine(routine))
        throw OraError(ora::kPlsWrongArgumentsInSqlCall, {UpperAscii(routine.substr(routine.rfind('.') + 1))});
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    bool engine_helper = false;  // an ora_* name of the engine's, which SQL may also type
    for (int n = 0; n <= 8 && lower.rfind("ora_", 0) == 0; ++n)
        engine_helper = engine_helper || OwnFunctionTakes(lower, n);
    if (engine_helper) {
        if (!OwnFunctionTakes(lower, count)) throw OraError(ora::kInvalidNumberOfArguments);
    } else if (name.find('.') == std::string::npos && !FindOracleFunction(UpperAscii(name)) &&
               !OwnFunctionTakes(name, count)) {
        throw OraError(ora::kInvalidIdentifierQuoted, {"\"" + name + "\""});
    }
    throw OraError(ora::kInconsistentDatatypes, {m});
}

// "varchar(40)" in 'value too long for type character varying(40)'; the statement names the column where it
// can (NameTooLongColumn), as the server does not.
[[noreturn]] void TooLong(const std::string& m) {
    size_t open = m.rfind('(');
    std::string max = open == std::string::npos ? "?" : std::to_string(std::atoi(m.c_str() + open + 1));
    throw OraError(ora::kValueTooLargeForColumn, {"(a column of the statement's table)", max});
}

[[noreturn]] void Constraint(SessionImpl& s, const std::string& state, const PGresult* r, const std::string& sql) {
    if (state == "23505") Unique(s.Db->Impl(), r);
    if (state == "23502") {
        const std::string where = Where(r, Field(r, PG_DIAG_COLUMN_NAME));
        if (UpperAscii(sql.substr(0, 6)) == "UPDATE") throw OraError(ora::kCannotUpdateToNULL, {where});
        throw OraError(ora::kCannotInsertNULLInto, {where});
    }
    if (state == "23514")
        ThrowCheckFailed(Field(r, PG_DIAG_CONSTRAINT_NAME),
                         Field(r, PG_DIAG_SCHEMA_NAME) + "." + Field(r, PG_DIAG_CONSTRAINT_NAME));
    if (state == "23503") {
        const std::string name = Field(r, PG_DIAG_SCHEMA_NAME) + "." + Field(r, PG_DIAG_CONSTRAINT_NAME);
        if (Field(r, PG_DIAG_MESSAGE_DETAIL).find("still referenced") != std::string::npos)
            throw OraError(ora::kChildRecordFound, {name});
        throw OraError(ora::kParentKeyNotFound, {name});
    }
    throw OraError(ora::kConstraintViolated, {Field(r, PG_DIAG_MESSAGE_PRIMARY)});
}

}  // namespace

void ThrowPg(SessionImpl& s, const PGresult* r, PGconn* conn, const std::string& sql) {
    const std::string state = Field(r, PG_DIAG_SQLSTATE);
    std::string m = Field(r, PG_DIAG_MESSAGE_PRIMARY);
    if (std::getenv("DBENGINE_PG_DEBUG"))
        std::fprintf(stderr, "dbengine: %s: %s (%s) in: %s\n", state.c_str(), m.c_str(),
                     Field(r, PG_DIAG_CONTEXT).c_str(), sql.c_str());
    if (m.empty()) m = conn ? PQerrorMessage(conn) : "";
    // The engine's functions on the server raise Oracle's own errors as "ORA-nnnnn: text".
    if (m.rfind("ORA-", 0) == 0 && m.size() > 11 && m[9] == ':') throw Error(std::atoi(m.c_str() + 4), m.substr(11));
    if (state.rfind("23", 0) == 0) Constraint(s, state, r, sql);
    if (state == "25P02") throw OraError(ora::kTransactionMustRollBack);
    if (state == "40001" || state == "40P01") throw OraError(ora::kDeadlockDetected);
    if (state == "55P03" || state == "57014") throw OraError(ora::kResourceBusy);
    if (state == "42P01" || state == "3F000") throw OraError(ora::kTableOrViewDoesNotExist);
    if (state == "42501") throw OraError(ora::kInsufficientPrivileges);
    if (state == "42703") NoColumn(m);
    if (state == "42702") throw OraError(ora::kColumnAmbiguouslyDefined);
    if (state == "42P07" || state == "42710" || state == "42723") throw OraError(ora::kNameAlreadyUsed);
    if (state == "42803") throw OraError(ora::kNotAGROUPBYExpression);
    if (state == "42P10" && m.find("ORDER BY position") != std::string::npos)
        throw OraError(ora::kOrderByItemMustBeTheNumber);
    if (state == "42601" && m.find("more expressions than target columns") != std::string::npos)
        throw OraError(ora::kTooManyValues);
    if (state == "42601" && m.find("more target columns than expressions") != std::string::npos)
        throw OraError(ora::kNotEnoughValues);
    if (state == "42601" && m.find("multiple commands") != std::string::npos)
        throw OraError(ora::kSQLCommandNotProperlyEnded);
    if (state == "42601") throw OraError(ora::kInvalidSQLStatementSyntax, {m});
    if (state == "22012") throw OraError(ora::kDivisorIsEqualToZero);
    if (state == "22001") TooLong(m);
    if (state == "22003") throw OraError(ora::kValueLargerThanPrecision);
    if (state == "22P02" || state == "22007" || state == "22008") {
        if (m.find("numeric") != std::string::npos || m.find("integer") != std::string::npos)
            throw OraError(ora::kInvalidNumber);
        throw OraError(ora::kLiteralDoesNotMatchFormatString);
    }
    if (state == "21000") throw OraError(ora::kSingleRowSubqueryReturnsMoreRows);
    if (state == "42883") NoFunction(s.Db->Impl(), m);
    if (state == "42804") throw OraError(ora::kInconsistentDatatypes, {m});
    if (state.rfind("08", 0) == 0 || (conn && PQstatus(conn) != CONNECTION_OK))
        throw OraError(ora::kNotConnectedToORACLE);
    throw OraError(ora::kInternalError, {m});
}

}  // namespace dbengine
