// Function calls: aggregates, analytic functions, the functions of special syntax, Oracle functions and stored
// routines.
#include <cctype>

#include "platform/dbengine/rewrite_parser.h"
#include "platform/dbengine/sql_functions.h"

namespace dbengine::rewrite {

std::string Parser::OverClause() {
    ExpectOp("(");
    std::string s = "OVER (";
    if (AcceptKw("PARTITION")) {
        ExpectKw("BY");
        s += "PARTITION BY " + Expr().S;
        while (AcceptOp(",")) s += ", " + Expr().S;
    }
    if (IsKw("ORDER")) {
        bool counted = RownumCounted;
        RownumCounted = false;
        s += " " + OrderBy();
        RownumCounted = counted;
    }
    if (IsKw("ROWS") || IsKw("RANGE")) Unsupported("window frame");
    ExpectOp(")");
    return s + ")";
}

// LISTAGG(expr [, sep]) WITHIN GROUP (ORDER BY key [ASC | DESC], ...): the engine's own aggregate
// (listagg.cpp) with the directions and the keys after the value and the separator.
Ex Parser::Listagg() {
    std::vector<Ex> a = [&] {
        WhereGuard counted(RowsCounted, true);
        return Args();
    }();
    if (a.empty() || a.size() > 2) Fail(ora::kInvalidNumberOfArguments);
    ExpectKw("WITHIN");
    ExpectKw("GROUP");
    ExpectOp("(");
    ExpectKw("ORDER");
    ExpectKw("BY");
    std::vector<std::string> keys;
    std::string directions;
    do {
        keys.push_back(Expr().S);
        const bool desc = AcceptKw("DESC");
        if (!desc) AcceptKw("ASC");
        if (IsKw("NULLS")) Unsupported("NULLS FIRST/LAST in LISTAGG");
        directions += desc ? 'D' : 'A';
    } while (AcceptOp(","));
    ExpectOp(")");
    Aggregate = true;
    return {W.Listagg(a[0].S, a.size() > 1 ? a[1].S : std::string("NULL"), directions, keys), ColumnKind::Varchar};
}

// An aggregate of the function table's: COUNT(*), or its argument with ALL or DISTINCT; with OVER it is
// SQLite's window function of the Oracle name.
Ex Parser::AggregateCall(const SqlFunction& f) {
    ExpectOp("(");
    std::string inner;
    ColumnKind k = f.Result;
    if (std::string(f.Oracle) == "COUNT" && AcceptOp("*")) {
        inner = "*";
    } else {
        if (AcceptKw("DISTINCT"))
            inner = "DISTINCT ";
        else
            AcceptKw("ALL");
        WhereGuard counted(RowsCounted, true);
        Ex a = Expr();
        inner += a.S;
        if (k == ColumnKind::Unknown) k = a.K;
    }
    ExpectOp(")");
    if (AcceptKw("OVER")) return {std::string(f.Oracle) + "(" + inner + ") " + OverClause(), k};
    Aggregate = true;
    return {std::string(f.Sqlite) + "(" + inner + ")", k};
}

Ex Parser::Call(const std::string& name) {
    const SqlFunction* f = FindOracleFunction(name);
    if (f && f->How == FnTranslation::Aggregate) return AggregateCall(*f);
    if (f && f->How == FnTranslation::Analytic) {
        ExpectOp("(");
        ExpectOp(")");
        ExpectKw("OVER");
        return {name + "() " + OverClause(), f->Result};
    }
    if (name == "CAST") {
        ExpectOp("(");
        Ex a = Expr();
        ExpectKw("AS");
        std::string type = Peek().Text;
        ++P;
        if (AcceptOp("(")) {
            while (!AcceptOp(")")) {
                if (AtEnd()) Fail(ora::kMissingRightParenthesis);
                ++P;
            }
        }
        ExpectOp(")");
        if (type == "NUMBER" || type == "INTEGER" || type == "INT" || type == "FLOAT" || type == "DECIMAL")
            return {W.Call("ora_to_number", {a.S}), ColumnKind::Number};
        if (type == "DATE") return {W.Call("ora_cast_date", {a.S}), ColumnKind::Date};
        if (type == "VARCHAR2" || type == "VARCHAR" || type == "CHAR" || type == "NVARCHAR2")
            return {W.Call("ora_to_char", {a.S}), ColumnKind::Varchar};
        Unsupported("CAST to " + type);
    }
    if (name == "EXTRACT") {
        ExpectOp("(");
        static const std::set<std::string> kFields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
        std::string field = Peek().Text;
        if (Peek().Kind != Tok::Ident || !kFields.count(field)) Fail(ora::kMissingRightParenthesisNear, {Near()});
        ++P;
        ExpectKw("FROM");
        Ex a = Expr();
        ExpectOp(")");
        return {W.Call("ora_extract", {SqlString(field), a.S}), ColumnKind::Number};
    }
    if (name == "TRIM") {
        // TRIM([LEADING | TRAILING | BOTH] [char] FROM text) or TRIM(text)
        ExpectOp("(");
        std::string mode = "BOTH";
        bool has_mode = IsKw("LEADING") || IsKw("TRAILING") || IsKw("BOTH");
        if (has_mode) mode = T[P++].Text;
        Ex ch{"' '"};
        if (!IsKw("FROM")) {
            Ex first = Expr();
            if (!has_mode && AcceptOp(")")) return {W.Call("ora_trim", {first.S}), ColumnKind::Varchar};
            ch = first;
        }
        ExpectKw("FROM");
        Ex a = Expr();
        ExpectOp(")");
        std::string fn = mode == "LEADING" ? "ora_ltrim" : mode == "TRAILING" ? "ora_rtrim" : "ora_trim2";
        return {W.Call(fn, {a.S, ch.S}), ColumnKind::Varchar};
    }
    if (name == "LISTAGG") return Listagg();
    std::vector<Ex> a = Args();
    if (!f) {
        if (Cat.IsRoutine(name)) return {RoutineCall(name, a)};
        // Anything else is left to SQLite, which names it when it does not exist.
        return {Quote(name) + "(" + Join(a) + ")"};
    }
    if (int(a.size()) < f->MinArgs || (f->MaxArgs >= 0 && int(a.size()) > f->MaxArgs)) {
        if (f->MaxArgs < 0) Fail(ora::kNotEnoughArgumentsForFunction);
        Fail(ora::kInvalidNumberOfArguments);
    }
    if (f->Plain) return f->Plain(*f, a, W);
    const auto lob = [](const Ex& e) { return e.K == ColumnKind::Clob; };
    if ((name == "REPLACE" && lob(a[0])) || (name == "CONCAT" && (lob(a[0]) || lob(a[1]))))
        return {W.Call(name == "REPLACE" ? "ora_replace_lob" : "ora_concat_lob", Texts(a)), ColumnKind::Clob};
    if (f->How == FnTranslation::Rewrite) Unsupported(name + " written this way");
    ColumnKind k = f->Result;
    // TRUNC and ROUND give a date for a date and a number for a number.
    if (k == ColumnKind::Unknown && f->How == FnTranslation::Own)
        k = a[0].K == ColumnKind::Date ? ColumnKind::Date : a[0].K == ColumnKind::Unknown ? k : ColumnKind::Number;
    if (k == ColumnKind::Unknown) k = a[0].K;
    return {W.Call(f->Sqlite, Texts(a)), k};
}

}  // namespace dbengine::rewrite
