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

namespace {

// A dotted name as written: "SEQ", "S.SEQ".
std::string DottedName(Parser& p) {
    std::string name = p.Peek().Text;
    ++p.P;
    while (p.AcceptOp(".")) {
        name += "." + p.Peek().Text;
        ++p.P;
    }
    return name;
}

// The columns of a key: "(A, B)" read as "A,B".
std::string ConstraintColumns(Parser& p) {
    p.ExpectOp("(");
    std::string list;
    do {
        list += (list.empty() ? "" : ",") + p.Peek().Text;
        ++p.P;
    } while (p.AcceptOp(","));
    p.ExpectOp(")");
    return list;
}

// The columns of a key as the table's text names them.
std::string WrittenColumns(Parser& p, const std::string& list) {
    std::string out;
    for (size_t i = 0;; ++i) {
        std::string c = Split(list, ',', i);
        if (c.empty()) break;
        out += (out.empty() ? "" : ",") + p.W.Name(c, false);
    }
    return out;
}

// References across schemas cannot be enforced by SQLite: the application keeps them.
void SkipForeignKey(Parser& p) {
    p.ExpectKw("REFERENCES");
    p.TableRef(nullptr);
    if (p.IsOp("(")) ConstraintColumns(p);
    if (p.AcceptKw("ON")) {
        p.ExpectKw("DELETE");
        if (!p.AcceptKw("CASCADE")) {
            p.ExpectKw("SET");
            p.ExpectKw("NULL");
        }
    }
}

// The table being created, and the number of the next key constraint it names in the options.
struct NewTable {
    std::string Schema, Table;
    int Constraints = 0;
};

// A constraint of the table's own (PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY), named cname or not, added to cols.
void TableConstraint(Parser& p, Translation& tr, NewTable& t, const std::string& cname, std::string& cols) {
    if (p.AcceptKw("PRIMARY")) {
        p.ExpectKw("KEY");
        std::string list = ConstraintColumns(p);
        cols += ", PRIMARY KEY (" + WrittenColumns(p, list) + ")";
        tr.Options["constraint:" + std::to_string(t.Constraints++)] =
            (cname.empty() ? "PK_" + t.Table : cname) + "|" + list;
    } else if (p.AcceptKw("UNIQUE")) {
        std::string list = ConstraintColumns(p);
        cols += ", UNIQUE (" + WrittenColumns(p, list) + ")";
        tr.Options["constraint:" + std::to_string(t.Constraints++)] =
            (cname.empty() ? "UK_" + t.Table : cname) + "|" + list;
    } else if (p.AcceptKw("CHECK")) {
        p.ExpectOp("(");
        std::string c = p.Expr().S;
        p.ExpectOp(")");
        cols += ", CONSTRAINT \"" + (cname.empty() ? "CK_" + t.Table : cname) + "\" CHECK (" + c + ")";
    } else {
        p.ExpectKw("FOREIGN");
        p.ExpectKw("KEY");
        ConstraintColumns(p);
        SkipForeignKey(p);
    }
    while (p.AcceptKw("ENABLE") || p.AcceptKw("DISABLE") || p.AcceptKw("DEFERRABLE") || p.AcceptKw("NOVALIDATE")) {
    }
}

// One column: its name, type, default and inline constraints, and the checks that bound its values as the
// server bounds them.
std::string ColumnDefinition(Parser& p, Translation& tr, NewTable& t) {
    std::string col = p.Peek().Text;
    if (p.Peek().Kind != Tok::Ident && p.Peek().Kind != Tok::Quoted) p.Fail(ora::kInvalidIdentifierNear, {p.Near()});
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
            tr.Options["constraint:" + std::to_string(t.Constraints++)] =
                (ccname.empty() ? "PK_" + t.Table : ccname) + "|" + col;
        } else if (p.AcceptKw("UNIQUE")) {
            def += " UNIQUE";
            tr.Options["constraint:" + std::to_string(t.Constraints++)] =
                (ccname.empty() ? "UK_" + t.Table : ccname) + "|" + col;
        } else if (p.AcceptKw("CHECK")) {
            p.ExpectOp("(");
            std::string c = p.Expr().S;
            p.ExpectOp(")");
            def += " CONSTRAINT \"" + (ccname.empty() ? "CK_" + t.Table + "_" + col : ccname) + "\" CHECK (" + c + ")";
        } else if (p.IsKw("REFERENCES")) {
            SkipForeignKey(p);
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
        def += " CONSTRAINT \"ORA12899|" + (t.Schema.empty() ? p.Cat.MainSchema() : t.Schema) + "." + t.Table + "." +
               col + "|" + std::to_string(length) + "\" CHECK (length(\"" + col + "\") <= " + std::to_string(length) +
               ")";
    return def;
}

// What follows the column list. Physical attributes mean nothing here; ON COMMIT decides a temporary table's
// life.
void TableAttributes(Parser& p, Translation& tr) {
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
}

// CREATE [GLOBAL TEMPORARY] TABLE, after TABLE: the column definitions as SQLite's, the keys and the table's
// options for ddl.cpp.
void CreateTable(Parser& p, Translation& tr, bool global_temp) {
    tr.Options["op"] = "table";
    NewTable t;
    t.Table = p.Peek().Text;
    ++p.P;
    if (p.AcceptOp(".")) {
        t.Schema = t.Table;
        t.Table = p.Peek().Text;
        ++p.P;
    }
    tr.Target = t.Schema.empty() ? t.Table : t.Schema + "." + t.Table;
    if (global_temp) tr.Options["temporary"] = "1";
    p.ExpectOp("(");
    std::string cols;
    do {
        std::string cname;
        if (p.AcceptKw("CONSTRAINT")) {
            cname = p.Peek().Text;
            ++p.P;
        }
        if (p.IsKw("PRIMARY") || p.IsKw("UNIQUE") || p.IsKw("CHECK") || p.IsKw("FOREIGN"))
            TableConstraint(p, tr, t, cname, cols);
        else
            cols += (cols.empty() ? "" : ", ") + ColumnDefinition(p, tr, t);
    } while (p.AcceptOp(","));
    p.ExpectOp(")");
    TableAttributes(p, tr);
    tr.Sql = cols;
}

// A sequence counts in 64-bit integers: a whole number beyond them is a numeric overflow. A limit (limit:
// "MAXVALUE" or "MINVALUE") beyond them on its own side is no limit, as Oracle's defaults of 28 nines that its
// DDL export writes; the server takes 28 digits (27 when negative) and no more.
std::string SequenceNumber(Parser& p, const char* limit = nullptr) {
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
}

// CREATE SEQUENCE, after SEQUENCE: its options for sequences.cpp.
void CreateSequence(Parser& p, Translation& tr) {
    tr.Options["op"] = "sequence";
    tr.Target = DottedName(p);
    while (!p.AtEnd() && !p.IsOp(";")) {
        if (p.AcceptKw("START")) {
            p.ExpectKw("WITH");
            tr.Options["start"] = SequenceNumber(p);
        } else if (p.AcceptKw("INCREMENT")) {
            p.ExpectKw("BY");
            tr.Options["increment"] = SequenceNumber(p);
            if (tr.Options["increment"] == "0") p.Fail(ora::kIncrementMustBeNonZero);
        } else if (p.AcceptKw("MINVALUE")) {
            tr.Options["min"] = SequenceNumber(p, "MINVALUE");
        } else if (p.AcceptKw("MAXVALUE")) {
            tr.Options["max"] = SequenceNumber(p, "MAXVALUE");
        } else if (p.AcceptKw("CACHE")) {
            // Oracle caches at least two numbers; CACHE 1 would cache nothing.
            std::string n = SequenceNumber(p);
            if (n[0] == '-' || n == "0" || n == "1") p.Fail(ora::kCacheMustBeMoreThanOne);
            tr.Options["cache"] = n;
        } else if (p.AcceptKw("NOCACHE")) {
            tr.Options.erase("cache");
        } else if (p.AcceptKw("CYCLE")) {
            tr.Options["cycle"] = "1";
        } else if (p.AcceptKw("NOCYCLE") || p.AcceptKw("ORDER") || p.AcceptKw("NOORDER") || p.AcceptKw("NOMAXVALUE") ||
                   p.AcceptKw("NOMINVALUE")) {
        } else {
            p.Fail(ora::kSQLCommandNotProperlyEndedNear, {p.Near()});
        }
    }
}

// CREATE [FORCE] VIEW, after VIEW: its query, translated.
void CreateView(Parser& p, Translation& tr) {
    tr.Options["op"] = "view";
    tr.Target = DottedName(p);
    if (p.IsOp("(")) p.Unsupported("a column list on CREATE VIEW");
    p.ExpectKw("AS");
    tr.Sql = p.Query();
    if (p.AcceptKw("WITH")) {
        while (!p.AtEnd() && !p.IsOp(";")) ++p.P;
    }
}

// CREATE [UNIQUE] INDEX, after INDEX: SQLite's statement, in the file of the indexed table.
void CreateIndex(Parser& p, Translation& tr, bool unique) {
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
}

// CREATE USER and CREATE ROLE, after the word: the name and its password, which is never logged.
void CreateLogin(Parser& p, Translation& tr, bool user) {
    tr.Options["op"] = user ? "user" : "role";
    tr.Target = p.Peek().Text;
    ++p.P;
    if (user)
        p.ExpectKw("IDENTIFIED");
    else if (!p.AcceptKw("IDENTIFIED"))
        return;
    p.ExpectKw("BY");
    tr.Secret = p.Secret();
}

}  // namespace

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
    if (p.AcceptKw("TABLE"))
        CreateTable(p, tr, global_temp);
    else if (p.AcceptKw("SEQUENCE"))
        CreateSequence(p, tr);
    else if (p.AcceptKw("VIEW") || (p.AcceptKw("FORCE") && p.AcceptKw("VIEW")))
        CreateView(p, tr);
    else if (p.AcceptKw("INDEX"))
        CreateIndex(p, tr, unique);
    else if (p.AcceptKw("USER"))
        CreateLogin(p, tr, true);
    else if (p.AcceptKw("ROLE"))
        CreateLogin(p, tr, false);
    else if (p.IsKw("PACKAGE") || p.IsKw("PROCEDURE") || p.IsKw("FUNCTION") || p.IsKw("TRIGGER") || p.IsKw("SYNONYM") ||
             p.IsKw("PUBLIC") || p.IsKw("TYPE"))
        p.Unsupported("CREATE " + p.Peek().Text + " (stored code is registered by the host)");
    else {
        (void)sql;
        p.Fail(ora::kInvalidCREATECommand);
    }
    p.ExpectEnd();
    return tr;
}

}  // namespace dbengine::rewrite
