// SQLite's failures as Oracle errors: the message SQLite gives, read into the ORA code and text the server gives.
#include <cstdlib>

#include "platform/dbengine/internal.h"

namespace dbengine {

static std::string AfterColon(const std::string& m) {
    size_t c = m.find(": ");
    return c == std::string::npos ? "" : m.substr(c + 2);
}

void ThrowSqlite(SessionImpl& s, int rc, const std::string& sql) {
    if (s.PendingCode) {
        int code = s.PendingCode;
        std::string text = s.PendingText;
        s.PendingCode = 0;
        s.PendingText.clear();
        throw Error(code, text);
    }
    std::string m = sqlite3_errmsg(s.Conn);
    int base = rc & 0xff;
    s.Db->Impl().WriterTurns.Unclaim();
    s.Db->Impl().WriterTurns.StopSleeping(s.Wait);
    // SQLite rolled the whole transaction back (a full disk, an I/O error): say so, and refuse the
    // transaction's later statements until the caller rolls back.
    if (s.InTx && sqlite3_get_autocommit(s.Conn)) {
        s.CheckTransactionKept();
        throw OraError(ora::kTransactionRolledBackBecause, {m});
    }
    DatabaseImpl& d = s.Db->Impl();
    auto schema_of = [&](const std::string& table) {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        for (auto& c : d.Constraints)
            if (c.Table.size() > table.size() &&
                c.Table.compare(c.Table.size() - table.size(), std::string::npos, table) == 0 &&
                c.Table[c.Table.size() - table.size() - 1] == '.')
                return c.Table.substr(0, c.Table.size() - table.size() - 1);
        return d.Main;
    };
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED) throw OraError(ora::kResourceBusy);
    if (base == SQLITE_CONSTRAINT) {
        if (m.rfind("NOT NULL constraint failed: ", 0) == 0) {
            std::string tc = AfterColon(m);
            std::string table = tc.substr(0, tc.find('.')), col = tc.substr(tc.find('.') + 1);
            std::string where = "(\"" + schema_of(table) + "\".\"" + table + "\".\"" + col + "\")";
            std::string verb = UpperAscii(sql.substr(0, 6));
            if (verb == "UPDATE") throw OraError(ora::kCannotUpdateToNULL, {where});
            throw OraError(ora::kCannotInsertNULLInto, {where});
        }
        if (m.rfind("UNIQUE constraint failed: ", 0) == 0 || m.rfind("PRIMARY KEY constraint failed", 0) == 0) {
            std::string tc = AfterColon(m);
            std::string table = tc.substr(0, tc.find('.'));
            std::vector<std::string> cols;
            for (size_t i = 0;; ++i) {
                std::string part = Split(tc, ',', i);
                if (part.empty()) break;
                while (!part.empty() && part[0] == ' ') part.erase(0, 1);
                cols.push_back(part.substr(part.find('.') + 1));
            }
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            for (auto& c : d.Constraints) {
                std::string ct = c.Table.substr(c.Table.find('.') + 1);
                if (ct == table && c.Columns == cols) throw OraError(ora::kUniqueConstraintViolated, {c.Name});
            }
            throw OraError(ora::kUniqueConstraintOfTableViolated, {schema_of(table), table});
        }
        if (m.rfind("CHECK constraint failed: ", 0) == 0) {
            std::string name = AfterColon(m);
            ThrowCheckFailed(name, name);
        }
        throw OraError(ora::kConstraintViolated, {m});
    }
    if (m.rfind("no such table: ", 0) == 0 || m.rfind("no such view", 0) == 0)
        throw OraError(ora::kTableOrViewDoesNotExist);
    if (size_t at = m.find(" has no column named "); at != std::string::npos)
        throw OraError(ora::kInvalidIdentifierName, {UpperAscii(m.substr(at + 21))});
    if (m.rfind("no such column: ", 0) == 0) {
        throw OraError(ora::kInvalidIdentifierQuoted, {QuoteDotted(UpperAscii(AfterColon(m)))});
    }
    if (m.find("values were supplied") != std::string::npos) {
        // "table T has 3 columns but 2 values were supplied"
        int cols = std::atoi(m.c_str() + m.find(" has ") + 5);
        int vals = std::atoi(m.c_str() + m.find(" but ") + 5);
        if (vals < cols) throw OraError(ora::kNotEnoughValues);
        throw OraError(ora::kTooManyValues);
    }
    if (m.find("values for") != std::string::npos && m.find("columns") != std::string::npos)
        throw OraError(ora::kTooManyValues);
    if (m.rfind("no such function: ", 0) == 0) throw OraError(ora::kInvalidIdentifierName, {UpperAscii(AfterColon(m))});
    if (m.find("too many SQL variables") != std::string::npos || m.find("variable number must be") != std::string::npos)
        throw OraError(ora::kIllegalVariableNameNumber);
    if (m.rfind("no such index", 0) == 0) throw OraError(ora::kSpecifiedIndexDoesNotExist);
    if (m.find("ambiguous column name") != std::string::npos) throw OraError(ora::kColumnAmbiguouslyDefined);
    if (m.find("already exists") != std::string::npos) throw OraError(ora::kNameAlreadyUsed);
    if (m.find("unknown database") != std::string::npos) throw OraError(ora::kTableOrViewDoesNotExist);
    if (m.find("syntax error") != std::string::npos || m.find("incomplete input") != std::string::npos)
        throw OraError(ora::kInvalidSQLStatementSyntax, {m});
    if (m.find("ORDER BY term out of range") != std::string::npos) throw OraError(ora::kOrderByItemMustBeTheNumber);
    if (m.find("misuse of aggregate") != std::string::npos || m.find("GROUP BY") != std::string::npos)
        throw OraError(ora::kNotAGROUPBYExpression);
    if (m.find("wrong number of arguments") != std::string::npos) throw OraError(ora::kInvalidNumberOfArguments);
    if (m.find("parser stack overflow") != std::string::npos ||
        m.find("Expression tree is too large") != std::string::npos)
        throw OraError(ora::kNestedTooDeeply);
    if (m.find("SELECTs to the left and right") != std::string::npos)
        throw OraError(ora::kIncorrectNumberOfResultColumns);
    throw OraError(ora::kInternalError, {m});
}

}  // namespace dbengine
