// CREATE statements: tables with their constraints, sequences, views, indexes, users and roles.
#include <algorithm>
#include <charconv>

#include "platform/dbengine/rewrite_parser.h"

namespace dbengine::rewrite {

namespace {

// The first figure of a type as Oracle bounds it: a text or raw type's length, NUMBER's and FLOAT's precision.
struct FigureLimit {
    const char* Base;
    int Max;
    const OraErrorRow& TooLarge;
};
const FigureLimit kFigureLimits[] = {
    {"VARCHAR2", 4000, ora::kSpecifiedLengthTooLong},  {"VARCHAR", 4000, ora::kSpecifiedLengthTooLong},
    {"NVARCHAR2", 4000, ora::kSpecifiedLengthTooLong}, {"CHAR", 2000, ora::kSpecifiedLengthTooLong},
    {"NCHAR", 2000, ora::kSpecifiedLengthTooLong},     {"RAW", 2000, ora::kSpecifiedLengthTooLong},
    {"NUMBER", 38, ora::kNumericPrecisionOutOfRange},  {"FLOAT", 126, ora::kFloatPrecisionOutOfRange},
};

// A type's figure as written: whole digits within the type's bounds, else the error Oracle gives for it.
int TypeFigure(Parser& p, const std::string& base, const std::string& text, bool negative, bool first) {
    if (text.find_first_not_of("0123456789") != std::string::npos) p.Fail(ora::kIntegerValueRequired);
    int value = 0;
    const bool fits = std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
    if (!first) {
        // NUMBER's scale; the second figure of other types bounds nothing here.
        if (base == "NUMBER" && (!fits || value > (negative ? 84 : 127))) p.Fail(ora::kNumericScaleOutOfRange);
        return negative ? -value : value;
    }
    for (const FigureLimit& l : kFigureLimits) {
        if (base != l.Base) continue;
        const bool length = &l.TooLarge == &ora::kSpecifiedLengthTooLong;
        if (length && fits && value == 0) p.Fail(ora::kZeroLengthColumn);
        if (negative || !fits || value < 1 || value > l.Max) p.Fail(l.TooLarge);
        return value;
    }
    if (negative || !fits) p.Fail(ora::kSpecifiedLengthTooLong);
    return value;
}

}  // namespace

std::string TypeText(Parser& p, int& length, int& scale, std::string& base) {
    // NUMBER(12,2), NUMBER(5,-2), VARCHAR2(60 BYTE), CHAR(1 CHAR), DATE, BLOB ...
    base = p.Peek().Text;
    ++p.P;
    if (base == "DOUBLE" && p.IsKw("PRECISION")) ++p.P;
    if (base == "LONG" && p.IsKw("RAW")) {
        ++p.P;
        base = "BLOB";
    }
    std::string s = base;
    length = 0;
    scale = 0;
    if (p.AcceptOp("(")) {
        s += "(";
        bool first = true, negative = false;
        while (!p.AcceptOp(")")) {
            if (p.AtEnd()) p.Fail(ora::kMissingRightParenthesis);
            const Token& t = p.Peek();
            if (t.Kind == Tok::Number) {
                int figure = TypeFigure(p, base, t.Text, negative, first);
                (first ? length : scale) = figure;
                s += std::to_string(figure);
                first = false;
                negative = false;
            } else if (t.Text == "-") {
                negative = true;
            } else if (t.Text == ",") {
                s += ",";
                first = false;
            } else if (t.Text == "*") {
                s += "38";
                if (first) length = 38;
                first = false;
            }
            ++p.P;
        }
        s += ")";
    }
    if (base == "VARCHAR" || base == "NVARCHAR2") s = "VARCHAR2" + s.substr(base.size());
    return s;
}

Translation TranslateDdl(Parser& p, const std::string& sql) {
    Translation tr;
    tr.Kind = StmtKind::Ddl;
    p.KeepLiterals = true;
    p.ExpectKw("CREATE");
    if (p.AcceptKw("OR")) {
        p.ExpectKw("REPLACE");
        tr.Options["replace"] = "1";
    }
    bool global_temp = false;
    if (p.AcceptKw("GLOBAL")) {
        p.ExpectKw("TEMPORARY");
        global_temp = true;
    }
    bool unique = p.AcceptKw("UNIQUE");
    if (p.AcceptKw("TABLE")) {
        tr.Options["op"] = "table";
        std::string schema, table = p.Peek().Text;
        ++p.P;
        if (p.AcceptOp(".")) {
            schema = table;
            table = p.Peek().Text;
            ++p.P;
        }
        tr.Target = schema.empty() ? table : schema + "." + table;
        if (global_temp) tr.Options["temporary"] = "1";
        p.ExpectOp("(");
        std::string cols;
        int nconstraint = 0;
        auto constraint_cols = [&]() {
            p.ExpectOp("(");
            std::string list;
            do {
                list += (list.empty() ? "" : ",") + p.Peek().Text;
                ++p.P;
            } while (p.AcceptOp(","));
            p.ExpectOp(")");
            return list;
        };
        // The columns of a constraint as the table's text names them.
        auto written = [&](const std::string& list) {
            std::string out;
            for (size_t i = 0;; ++i) {
                std::string c = Split(list, ',', i);
                if (c.empty()) break;
                out += (out.empty() ? "" : ",") + p.W.Name(c, false);
            }
            return out;
        };
        auto skip_fk = [&]() {
            // References across schemas cannot be enforced by SQLite: the application keeps them.
            p.ExpectKw("REFERENCES");
            p.TableRef(nullptr);
            if (p.IsOp("(")) constraint_cols();
            if (p.AcceptKw("ON")) {
                p.ExpectKw("DELETE");
                if (!p.AcceptKw("CASCADE")) {
                    p.ExpectKw("SET");
                    p.ExpectKw("NULL");
                }
            }
        };
        do {
            std::string cname;
            if (p.AcceptKw("CONSTRAINT")) {
                cname = p.Peek().Text;
                ++p.P;
            }
            if (p.IsKw("PRIMARY") || p.IsKw("UNIQUE") || p.IsKw("CHECK") || p.IsKw("FOREIGN")) {
                if (p.AcceptKw("PRIMARY")) {
                    p.ExpectKw("KEY");
                    std::string list = constraint_cols();
                    cols += ", PRIMARY KEY (" + written(list) + ")";
                    tr.Options["constraint:" + std::to_string(nconstraint++)] =
                        (cname.empty() ? "PK_" + table : cname) + "|" + list;
                } else if (p.AcceptKw("UNIQUE")) {
                    std::string list = constraint_cols();
                    cols += ", UNIQUE (" + written(list) + ")";
                    tr.Options["constraint:" + std::to_string(nconstraint++)] =
                        (cname.empty() ? "UK_" + table : cname) + "|" + list;
                } else if (p.AcceptKw("CHECK")) {
                    p.ExpectOp("(");
                    std::string c = p.Expr().S;
                    p.ExpectOp(")");
                    cols += ", CONSTRAINT \"" + (cname.empty() ? "CK_" + table : cname) + "\" CHECK (" + c + ")";
                } else {
                    p.ExpectKw("FOREIGN");
                    p.ExpectKw("KEY");
                    constraint_cols();
                    skip_fk();
                }
                while (p.AcceptKw("ENABLE") || p.AcceptKw("DISABLE") || p.AcceptKw("DEFERRABLE") ||
                       p.AcceptKw("NOVALIDATE")) {
                }
                continue;
            }
            std::string col = p.Peek().Text;
            if (p.Peek().Kind != Tok::Ident && p.Peek().Kind != Tok::Quoted)
                p.Fail(ora::kInvalidIdentifierNear, {p.Near()});
            ++p.P;
            int length = 0, scale = 0;
            std::string base;
            std::string type = TypeText(p, length, scale, base);
            std::string def = "\"" + col + "\" " + p.W.ColumnType(type, base, length, scale);
            // CHAR values compare without their trailing blanks, as Oracle compares blank-padded text.
            if (base == "CHAR" || base == "NCHAR") def += p.W.BlankPaddedCompare();
            for (;;) {
                std::string ccname;
                if (p.AcceptKw("CONSTRAINT")) {
                    ccname = p.Peek().Text;
                    ++p.P;
                }
                if (p.AcceptKw("DEFAULT")) {
                    Ex e = p.Expr();
                    if (e.S != "NULL") def += " DEFAULT (" + e.S + ")";
                } else if (p.AcceptKw("NOT")) {
                    p.ExpectKw("NULL");
                    def += " NOT NULL";
                } else if (p.AcceptKw("NULL")) {
                } else if (p.AcceptKw("PRIMARY")) {
                    p.ExpectKw("KEY");
                    def += " PRIMARY KEY";
                    tr.Options["constraint:" + std::to_string(nconstraint++)] =
                        (ccname.empty() ? "PK_" + table : ccname) + "|" + col;
                } else if (p.AcceptKw("UNIQUE")) {
                    def += " UNIQUE";
                    tr.Options["constraint:" + std::to_string(nconstraint++)] =
                        (ccname.empty() ? "UK_" + table : ccname) + "|" + col;
                } else if (p.AcceptKw("CHECK")) {
                    p.ExpectOp("(");
                    std::string c = p.Expr().S;
                    p.ExpectOp(")");
                    def += " CONSTRAINT \"" + (ccname.empty() ? "CK_" + table + "_" + col : ccname) + "\" CHECK (" + c +
                           ")";
                } else if (p.IsKw("REFERENCES")) {
                    skip_fk();
                } else if (p.AcceptKw("ENABLE")) {
                } else {
                    break;
                }
            }
            if (base == "NUMBER" && length > 0) {
                // NUMBER(p,s) holds p - s digits before the point.
                int digits = length - scale;
                if (digits >= 0 && digits < 19)
                    def += " CONSTRAINT \"ORA01438|" + col + "\" CHECK (abs(\"" + col + "\") < 1" +
                           std::string(size_t(digits), '0') + ")";
            }
            if ((base == "VARCHAR2" || base == "VARCHAR" || base == "CHAR" || base == "NVARCHAR2" || base == "NCHAR") &&
                length > 0)
                def += " CONSTRAINT \"ORA12899|" + (schema.empty() ? p.Cat.MainSchema() : schema) + "." + table + "." +
                       col + "|" + std::to_string(length) + "\" CHECK (length(\"" + col +
                       "\") <= " + std::to_string(length) + ")";
            cols += (cols.empty() ? "" : ", ") + def;
        } while (p.AcceptOp(","));
        p.ExpectOp(")");
        // Physical attributes mean nothing here; ON COMMIT decides a temporary table's life.
        while (!p.AtEnd() && !p.IsOp(";")) {
            if (p.AcceptKw("ON")) {
                p.ExpectKw("COMMIT");
                tr.Options["on_commit"] = p.Peek().Text;
                ++p.P;
                p.ExpectKw("ROWS");
            } else if (p.AcceptOp("(")) {
                int depth = 1;
                while (depth && !p.AtEnd()) {
                    if (p.IsOp("(")) ++depth;
                    if (p.IsOp(")")) --depth;
                    ++p.P;
                }
            } else if (p.AcceptKw("TABLESPACE")) {
                if (p.Peek().Kind != Tok::Ident && p.Peek().Kind != Tok::Quoted) p.Fail(ora::kTablespaceNameExpected);
                tr.Options["tablespace"] = p.Peek().Text;
                ++p.P;
            } else if (p.IsKw("AS")) {
                p.Unsupported("CREATE TABLE ... AS SELECT");
            } else {
                ++p.P;
            }
        }
        tr.Sql = cols;
        p.ExpectEnd();
        return tr;
    }
    if (p.AcceptKw("SEQUENCE")) {
        tr.Options["op"] = "sequence";
        std::string name = p.Peek().Text;
        ++p.P;
        while (p.AcceptOp(".")) {
            name += "." + p.Peek().Text;
            ++p.P;
        }
        tr.Target = name;
        // A sequence counts in 64-bit integers: a whole number beyond them is a numeric overflow. A limit
        // (limit: "MAXVALUE" or "MINVALUE") beyond them on its own side is no limit, as Oracle's defaults of
        // 28 nines that its DDL export writes; the server takes 28 digits (27 when negative) and no more.
        auto number = [&](const char* limit = nullptr) {
            bool neg = p.AcceptOp("-");
            std::string v = (neg ? "-" : "") + p.Peek().Text;
            if (p.Peek().Kind != Tok::Number) p.Fail(ora::kInvalidNumber);
            if (p.Peek().Text.find_first_not_of("0123456789") != std::string::npos) p.Fail(ora::kIntegerValueRequired);
            int64_t value = 0;
            if (std::from_chars(v.data(), v.data() + v.size(), value).ec != std::errc()) {
                const std::size_t digits = v.size() - std::min(v.find_first_not_of("-0"), v.size());
                const std::size_t allowed = neg ? 27 : 28;
                if (limit && digits > allowed) {
                    p.Fail(ora::kSequenceParameterTooLong, {limit, std::to_string(allowed)});
                }
                const bool upward = limit && std::string_view(limit) == "MAXVALUE";
                if (!limit || neg == upward) p.Fail(ora::kNumericOverflow);
                value = neg ? INT64_MIN : INT64_MAX;
            }
            ++p.P;
            return std::to_string(value);
        };
        while (!p.AtEnd() && !p.IsOp(";")) {
            if (p.AcceptKw("START")) {
                p.ExpectKw("WITH");
                tr.Options["start"] = number();
            } else if (p.AcceptKw("INCREMENT")) {
                p.ExpectKw("BY");
                tr.Options["increment"] = number();
                if (tr.Options["increment"] == "0") p.Fail(ora::kIncrementMustBeNonZero);
            } else if (p.AcceptKw("MINVALUE")) {
                tr.Options["min"] = number("MINVALUE");
            } else if (p.AcceptKw("MAXVALUE")) {
                tr.Options["max"] = number("MAXVALUE");
            } else if (p.AcceptKw("CACHE")) {
                // Oracle caches at least two numbers; CACHE 1 would cache nothing.
                std::string n = number();
                if (n[0] == '-' || n == "0" || n == "1") p.Fail(ora::kCacheMustBeMoreThanOne);
                tr.Options["cache"] = n;
            } else if (p.AcceptKw("NOCACHE")) {
                tr.Options.erase("cache");
            } else if (p.AcceptKw("CYCLE")) {
                tr.Options["cycle"] = "1";
            } else if (p.AcceptKw("NOCYCLE") || p.AcceptKw("ORDER") || p.AcceptKw("NOORDER") ||
                       p.AcceptKw("NOMAXVALUE") || p.AcceptKw("NOMINVALUE")) {
            } else {
                p.Fail(ora::kSQLCommandNotProperlyEndedNear, {p.Near()});
            }
        }
        p.ExpectEnd();
        return tr;
    }
    if (p.AcceptKw("VIEW") || (p.AcceptKw("FORCE") && p.AcceptKw("VIEW"))) {
        tr.Options["op"] = "view";
        std::string name = p.Peek().Text;
        ++p.P;
        while (p.AcceptOp(".")) {
            name += "." + p.Peek().Text;
            ++p.P;
        }
        tr.Target = name;
        if (p.IsOp("(")) p.Unsupported("a column list on CREATE VIEW");
        p.ExpectKw("AS");
        tr.Sql = p.Query();
        if (p.AcceptKw("WITH")) {
            while (!p.AtEnd() && !p.IsOp(";")) ++p.P;
        }
        p.ExpectEnd();
        return tr;
    }
    if (p.AcceptKw("INDEX")) {
        tr.Options["op"] = "index";
        std::string schema, name = p.Peek().Text;
        ++p.P;
        if (p.AcceptOp(".")) {
            schema = name;
            name = p.Peek().Text;
            ++p.P;
        }
        p.ExpectKw("ON");
        std::string tschema, table = p.Peek().Text;
        ++p.P;
        if (p.AcceptOp(".")) {
            tschema = table;
            table = p.Peek().Text;
            ++p.P;
        }
        p.ExpectOp("(");
        std::string cols;
        do {
            cols += (cols.empty() ? "" : ", ") + p.Expr().S;
            if (p.AcceptKw("DESC"))
                cols += " DESC";
            else
                p.AcceptKw("ASC");
        } while (p.AcceptOp(","));
        p.ExpectOp(")");
        while (!p.AtEnd() && !p.IsOp(";")) ++p.P;
        std::string sch = !tschema.empty() ? tschema : schema;
        if (!sch.empty()) sch = p.Cat.StorageOf(sch, table);
        tr.Sql = p.W.CreateIndex(unique, sch, name, table, cols);
        if (!sch.empty()) sch = "\"" + sch + "\"";
        tr.Target = (sch.empty() ? "" : sch + ".") + table;
        p.ExpectEnd();
        return tr;
    }
    if (p.AcceptKw("USER")) {
        tr.Options["op"] = "user";
        tr.Target = p.Peek().Text;
        ++p.P;
        p.ExpectKw("IDENTIFIED");
        p.ExpectKw("BY");
        tr.Secret = p.Secret();
        p.ExpectEnd();
        return tr;
    }
    if (p.AcceptKw("ROLE")) {
        tr.Options["op"] = "role";
        tr.Target = p.Peek().Text;
        ++p.P;
        if (p.AcceptKw("IDENTIFIED")) {
            p.ExpectKw("BY");
            tr.Secret = p.Secret();
        }
        p.ExpectEnd();
        return tr;
    }
    if (p.IsKw("PACKAGE") || p.IsKw("PROCEDURE") || p.IsKw("FUNCTION") || p.IsKw("TRIGGER") || p.IsKw("SYNONYM") ||
        p.IsKw("PUBLIC") || p.IsKw("TYPE"))
        p.Unsupported("CREATE " + p.Peek().Text + " (stored code is registered by the host)");
    (void)sql;
    p.Fail(ora::kInvalidCREATECommand);
}

}  // namespace dbengine::rewrite
