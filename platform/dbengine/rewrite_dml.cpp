// INSERT, UPDATE and DELETE.
#include "platform/dbengine/rewrite_parser.h"

namespace dbengine::rewrite {

std::string Parser::Insert() {
    ExpectKw("INTO");
    std::string own;
    size_t table_start = P;
    std::string table_text = TableRef(&own);
    std::string qualified = TableQualified(table_start, P);
    std::string s = "INSERT INTO " + table_text;
    Tr.Written = Written(table_start, table_text);
    Tr.Written.End = s.size();
    if (Peek().Kind == Tok::Ident && !IsKw("VALUES") && !IsKw("SELECT") && !IsKw("WITH")) {
        s += " AS " + NamePart(Peek());
        ++P;
    }
    std::vector<std::string> cols;
    if (IsOp("(") && !(IsKw("SELECT", 1) || IsKw("WITH", 1))) {
        ++P;
        s += " (";
        do {
            std::string c = Peek().Text;
            if (Peek().Kind != Tok::Ident && Peek().Kind != Tok::Quoted) Fail(ora::kMissingSELECTKeyword);
            ++P;
            while (AcceptOp(".")) {
                c = Peek().Text;
                ++P;
            }
            cols.push_back(c);
            s += (cols.size() > 1 ? ", " : "") + Quote(c);
        } while (AcceptOp(","));
        ExpectOp(")");
        s += ")";
    }
    if (AcceptKw("VALUES")) {
        WhereGuard counted(RowsCounted, true);
        ExpectOp("(");
        s += " VALUES (";
        size_t i = 0;
        do {
            bool is_param = (Peek().Kind == Tok::Param || Peek().Kind == Tok::String || Peek().Kind == Tok::Number) &&
                            (IsOp(",", 1) || IsOp(")", 1));
            Ex e = Expr();
            Hide(e);
            is_param = is_param && e.Param;
            if (is_param && i < cols.size()) Tr.ParamTargets.emplace_back(e.Param, qualified + "." + cols[i]);
            // Without a column list the values go to the table's columns in order.
            if (is_param && cols.empty()) Tr.ParamTargets.emplace_back(e.Param, qualified + ".#" + std::to_string(i));
            TypeResults(e, qualified + "." + (i < cols.size() ? cols[i] : "#" + std::to_string(i)));
            std::string value =
                is_param ? e.S : Fit(e, qualified + "." + (i < cols.size() ? cols[i] : "#" + std::to_string(i)));
            s += (i ? ", " : "") + value;
            ++i;
        } while (AcceptOp(","));
        ExpectOp(")");
        s += ")";
    } else {
        s += " " + Query();
    }
    if (IsKw("RETURNING")) Unsupported("RETURNING ... INTO");
    return s;
}

std::string Parser::Update() {
    std::string own;
    size_t table_start = P;
    std::string table_text = TableRef(&own);
    std::string qualified = TableQualified(table_start, P);
    std::string s = "UPDATE " + table_text;
    std::string alias;
    if (Peek().Kind == Tok::Ident && !IsKw("SET")) {
        alias = Peek().Text;
        s += " AS " + NamePart(Peek());
        ++P;
    }
    DmlTarget& written = Tr.Written = Written(table_start, table_text);
    written.Update = true;
    written.Alias = Quote(alias.empty() ? own : alias);
    ScopeGuard scope(*this, {{qualified, alias.empty() ? own : alias}});
    ExpectKw("SET");
    WhereGuard counted(RowsCounted, true);
    std::string& set = written.Set;
    do {
        set += set.empty() ? "" : ", ";
        if (AcceptOp("(")) {
            std::string cols = "(";
            do {
                std::string c = Peek().Text;
                ++P;
                while (AcceptOp(".")) {
                    c = Peek().Text;
                    ++P;
                }
                cols += (cols.size() > 1 ? ", " : "") + Quote(c);
            } while (AcceptOp(","));
            ExpectOp(")");
            ExpectOp("=");
            set += cols + ") = " + Primary().S;
            continue;
        }
        std::string c = Peek().Text;
        if (Peek().Kind != Tok::Ident && Peek().Kind != Tok::Quoted) Fail(ora::kMissingEqualSign);
        ++P;
        while (AcceptOp(".")) {
            c = Peek().Text;
            ++P;
        }
        if (!AcceptOp("=")) Fail(ora::kMissingEqualSign);
        bool is_param = (Peek().Kind == Tok::Param || Peek().Kind == Tok::String || Peek().Kind == Tok::Number) &&
                        (IsOp(",", 1) || IsKw("WHERE", 1) || P + 1 >= E || Peek(1).Kind == Tok::End || IsOp(";", 1));
        Ex e = Expr();
        Hide(e);
        is_param = is_param && e.Param;
        if (is_param) Tr.ParamTargets.emplace_back(e.Param, qualified + "." + c);
        TypeResults(e, qualified + "." + c);
        set += Quote(c) + " = " + (is_param ? e.S : Fit(e, qualified + "." + c));
    } while (AcceptOp(","));
    s += " SET " + set;
    if (AcceptKw("WHERE")) {
        WhereGuard where_clause(InWhere, true);
        size_t from = Comparisons.size();
        written.Where = Expr().S;
        s += " WHERE " + written.Where;
        FromItem f;
        f.Table = qualified;
        f.Alias = alias.empty() ? own : alias;
        ResolveComparisons(from, {f});
    }
    if (IsKw("RETURNING")) Unsupported("RETURNING ... INTO");
    return s;
}

std::string Parser::Delete() {
    AcceptKw("FROM");
    std::string own, alias;
    size_t table_start = P;
    std::string s = "DELETE FROM " + TableRef(&own);
    std::string qualified = TableQualified(table_start, P);
    if (Peek().Kind == Tok::Ident && !IsKw("WHERE")) {
        alias = Peek().Text;
        s += " AS " + NamePart(Peek());
        ++P;
    }
    ScopeGuard scope(*this, {{qualified, alias.empty() ? own : alias}});
    if (AcceptKw("WHERE")) {
        WhereGuard where_clause(InWhere, true);
        size_t from = Comparisons.size();
        s += " WHERE " + Expr().S;
        FromItem f;
        f.Table = qualified;
        f.Alias = alias.empty() ? own : alias;
        ResolveComparisons(from, {f});
    }
    if (IsKw("RETURNING")) Unsupported("RETURNING ... INTO");
    return s;
}

}  // namespace dbengine::rewrite
