// SQLite's failures as Oracle errors.
#include "platform/dbengine/internal.h"

#include <cstdlib>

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
    // SQLite rolled the whole transaction back (a full disk, an I/O error): say so, and refuse the
    // transaction's later statements until the caller rolls back.
    if (s.InTx && sqlite3_get_autocommit(s.Conn)) {
        s.CheckTransactionKept();
        throw Error(2091, "transaction rolled back (" + m + ")");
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
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
        throw Error(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (base == SQLITE_CONSTRAINT) {
        if (m.rfind("NOT NULL constraint failed: ", 0) == 0) {
            std::string tc = AfterColon(m);
            std::string table = tc.substr(0, tc.find('.')), col = tc.substr(tc.find('.') + 1);
            std::string where = "(\"" + schema_of(table) + "\".\"" + table + "\".\"" + col + "\")";
            std::string verb = UpperAscii(sql.substr(0, 6));
            if (verb == "UPDATE") throw Error(1407, "cannot update " + where + " to NULL");
            throw Error(1400, "cannot insert NULL into " + where);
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
                if (ct == table && c.Columns == cols) throw Error(1, "unique constraint (" + c.Name + ") violated");
            }
            throw Error(1, "unique constraint (" + schema_of(table) + "." + table + ") violated");
        }
        if (m.rfind("CHECK constraint failed: ", 0) == 0) {
            std::string name = AfterColon(m);
            if (name.rfind("ORA01438|", 0) == 0)
                throw Error(1438, "value larger than specified precision allowed for this column");
            if (name.rfind("ORA12899|", 0) == 0) {
                // "SCHEMA.TABLE.COLUMN" (tables made before kept the column alone)
                std::string where, column = Split(name, '|', 1);
                for (size_t i = 0;; ++i) {
                    std::string part = Split(column, '.', i);
                    if (part.empty()) break;
                    where += (where.empty() ? "\"" : ".\"") + part + "\"";
                }
                throw Error(12899, "value too large for column " + where + " (maximum: " + Split(name, '|', 2) + ")");
            }
            throw Error(2290, "check constraint (" + name + ") violated");
        }
        throw Error(1, "constraint violated: " + m);
    }
    if (m.rfind("no such table: ", 0) == 0 || m.rfind("no such view", 0) == 0)
        throw Error(942, "table or view does not exist");
    if (m.rfind("no such column: ", 0) == 0) {
        std::string c = UpperAscii(AfterColon(m)), quoted;
        for (size_t i = 0;; ++i) {
            std::string part = Split(c, '.', i);
            if (part.empty()) break;
            quoted += (quoted.empty() ? "\"" : ".\"") + part + "\"";
        }
        throw Error(904, quoted + ": invalid identifier");
    }
    if (m.find("values were supplied") != std::string::npos) {
        // "table T has 3 columns but 2 values were supplied"
        int cols = std::atoi(m.c_str() + m.find(" has ") + 5);
        int vals = std::atoi(m.c_str() + m.find(" but ") + 5);
        if (vals < cols) throw Error(947, "not enough values");
        throw Error(913, "too many values");
    }
    if (m.find("values for") != std::string::npos && m.find("columns") != std::string::npos)
        throw Error(913, "too many values");
    if (m.rfind("no such function: ", 0) == 0)
        throw Error(904, "\"" + UpperAscii(AfterColon(m)) + "\": invalid identifier");
    if (m.rfind("no such index", 0) == 0) throw Error(1418, "specified index does not exist");
    if (m.find("ambiguous column name") != std::string::npos) throw Error(918, "column ambiguously defined");
    if (m.find("already exists") != std::string::npos) throw Error(955, "name is already used by an existing object");
    if (m.find("unknown database") != std::string::npos) throw Error(942, "table or view does not exist");
    if (m.find("syntax error") != std::string::npos || m.find("incomplete input") != std::string::npos)
        throw Error(900, "invalid SQL statement (" + m + ")");
    if (m.find("misuse of aggregate") != std::string::npos || m.find("GROUP BY") != std::string::npos)
        throw Error(979, "not a GROUP BY expression");
    if (m.find("wrong number of arguments") != std::string::npos) throw Error(909, "invalid number of arguments");
    if (m.find("parser stack overflow") != std::string::npos ||
        m.find("Expression tree is too large") != std::string::npos)
        throw Error(3001, "unimplemented feature: expressions or queries nested this deeply");
    if (m.find("SELECTs to the left and right") != std::string::npos)
        throw Error(1789, "query block has incorrect number of result columns");
    throw Error(600, "internal error: " + m);
}

}  // namespace dbengine
