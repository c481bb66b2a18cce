// Expressions: conditions, comparisons, arithmetic, names, literals, CASE.
#include "platform/dbengine/rewrite_parser.h"

namespace dbengine::rewrite {

Ex Parser::Expr() {
    Nested n(*this);
    return Or();
}

Ex Parser::Or() {
    Ex l = And();
    while (AcceptKw("OR")) {
        if (Marks && !Marks->empty()) Fail(ora::kOuterJoinInOrOrIn);
        Ex r = And();
        if (Marks && !Marks->empty()) Fail(ora::kOuterJoinInOrOrIn);
        l.S = l.S + " OR " + r.S;
        l.K = ColumnKind::Number;
        l.Column = false;
    }
    return l;
}

Ex Parser::And() {
    Ex l = Not();
    while (AcceptKw("AND")) {
        Ex r = Not();
        l.S = l.S + " AND " + r.S;
        l.Column = false;
    }
    return l;
}

Ex Parser::Not() {
    if (AcceptKw("NOT")) {
        Nested n(*this);
        Ex r = Not();
        r.S = "NOT " + r.S;
        r.Column = false;
        return r;
    }
    return Comparison();
}

Ex Parser::Comparison() {
    if (AcceptKw("EXISTS")) {
        ExpectOp("(");
        std::string q = Query();
        ExpectOp(")");
        return {"EXISTS (" + q + ")", ColumnKind::Number};
    }
    Ex l = Additive();
    for (;;) {
        const Token& t = Peek();
        if (t.Kind == Tok::Op && (t.Text == "=" || t.Text == "<>" || t.Text == "!=" || t.Text == "^=" ||
                                  t.Text == "<" || t.Text == ">" || t.Text == "<=" || t.Text == ">=")) {
            std::string op = t.Text == "^=" || t.Text == "!=" ? "<>" : t.Text;
            ++P;
            if (IsKw("ANY") || IsKw("SOME") || IsKw("ALL")) Unsupported("comparison with ANY/ALL");
            Ex r = Additive();
            Note(l, r);
            l = {l.S + " " + op + " " + r.S, ColumnKind::Number};
            continue;
        }
        if (IsKw("IS")) {
            ++P;
            bool neg = AcceptKw("NOT");
            ExpectKw("NULL");
            l = {l.S + (neg ? " IS NOT NULL" : " IS NULL"), ColumnKind::Number};
            continue;
        }
        bool neg = false;
        if (IsKw("NOT") && (IsKw("LIKE", 1) || IsKw("IN", 1) || IsKw("BETWEEN", 1))) {
            ++P;
            neg = true;
        }
        if (AcceptKw("LIKE")) {
            Ex r = Additive();
            // A date or number is matched as TO_CHAR shows it in the session's formats, as the server converts
            // it; text is matched as it stands, so a text column keeps SQLite's LIKE optimization.
            std::string subject =
                l.K == ColumnKind::Varchar || l.K == ColumnKind::Char ? l.S : "ora_like_text(" + l.S + ")";
            std::string s = subject + (neg ? " NOT LIKE " : " LIKE ") + r.S;
            if (AcceptKw("ESCAPE")) s += " ESCAPE " + Additive().S;
            l = {s, ColumnKind::Number};
            continue;
        }
        if (AcceptKw("IN")) {
            ExpectOp("(");
            std::string inner;
            if (IsKw("SELECT") || IsKw("WITH")) {
                inner = Query();
            } else {
                do {
                    Ex item = Expr();
                    Note(l, item);
                    inner += (inner.empty() ? "" : ", ") + item.S;
                } while (AcceptOp(","));
            }
            ExpectOp(")");
            l = {l.S + (neg ? " NOT IN (" : " IN (") + inner + ")", ColumnKind::Number};
            continue;
        }
        if (AcceptKw("BETWEEN")) {
            Ex a = Additive();
            ExpectKw("AND");
            Ex b = Additive();
            Note(l, a);
            Note(l, b);
            l = {l.S + (neg ? " NOT BETWEEN " : " BETWEEN ") + a.S + " AND " + b.S, ColumnKind::Number};
            continue;
        }
        if (neg) Fail(ora::kMissingExpressionNear, {Near()});
        break;
    }
    return l;
}

Ex Parser::Additive() {
    Ex l = Mul();
    for (;;) {
        if (AcceptOp("+")) {
            Ex r = Mul();
            ColumnKind k = IsDateKind(l) || IsDateKind(r) ? ColumnKind::Date : ColumnKind::Number;
            l = {W.Arithmetic(Arith::Add, l.S, r.S), k};
        } else if (AcceptOp("-")) {
            Ex r = Mul();
            ColumnKind k = IsDateKind(l) && !IsDateKind(r) && r.K != ColumnKind::Unknown ? ColumnKind::Date
                           : IsDateKind(l) && r.K == ColumnKind::Unknown                 ? ColumnKind::Unknown
                                                                                         : ColumnKind::Number;
            l = {W.Arithmetic(Arith::Sub, l.S, r.S), k};
        } else if (AcceptOp("||")) {
            // A CLOB operand makes the result a CLOB, which is not bounded as a text is.
            std::vector<std::string> parts{l.S};
            bool lob = l.K == ColumnKind::Clob;
            do {
                Ex r = Mul();
                lob = lob || r.K == ColumnKind::Clob;
                parts.push_back(r.S);
            } while (AcceptOp("||"));
            l = lob ? Ex{W.Call("ora_concat_lob", parts), ColumnKind::Clob} : Ex{W.Concat(parts), ColumnKind::Varchar};
        } else {
            break;
        }
    }
    return l;
}

Ex Parser::Mul() {
    Ex l = Unary();
    for (;;) {
        if (AcceptOp("*")) {
            Ex r = Unary();
            l = {W.Arithmetic(Arith::Mul, l.S, r.S), ColumnKind::Number};
        } else if (AcceptOp("/")) {
            Ex r = Unary();
            l = {W.Arithmetic(Arith::Div, l.S, r.S), ColumnKind::Number};
        } else {
            break;
        }
    }
    return l;
}

Ex Parser::Unary() {
    if (AcceptOp("-")) {
        Nested n(*this);
        Ex r = Unary();
        return {W.Negate(r.S), ColumnKind::Number};
    }
    if (AcceptOp("+")) {
        Nested n(*this);
        return Unary();
    }
    if (IsKw("PRIOR")) return Prior();
    return Primary();
}

std::vector<Ex> Parser::Args() {
    std::vector<Ex> args;
    ExpectOp("(");
    if (AcceptOp(")")) return args;
    do {
        args.push_back(Expr());
    } while (AcceptOp(","));
    ExpectOp(")");
    return args;
}

Ex Parser::Primary() {
    const Token& t = Peek();
    switch (t.Kind) {
        case Tok::Number: {
            ++P;
            Ex e{t.Text, ColumnKind::Number};
            HideNumber(e, P - 1);
            return e;
        }
        case Tok::String: {
            ++P;
            if (t.Text.empty()) return {"NULL"};
            Ex e{SqlString(t.Text), ColumnKind::Varchar};
            e.Literal = &t.Text;
            e.LiteralToken = P - 1;
            return e;
        }
        case Tok::Param: {
            ++P;
            Ex e;
            e.Param = ParamIndex(t.Text);
            e.S = W.Param(e.Param);
            return e;
        }
        case Tok::Op:
            if (t.Text == "(") {
                ++P;
                if (IsKw("SELECT") || IsKw("WITH")) {
                    std::string q = Query();
                    ExpectOp(")");
                    return {"(" + q + ")"};
                }
                Ex e = Expr();
                std::string s = "(" + e.S;
                bool list = false;
                while (AcceptOp(",")) {
                    s += ", " + Expr().S;
                    list = true;
                }
                ExpectOp(")");
                return {s + ")", list ? ColumnKind::Unknown : e.K};
            }
            if (t.Text == "*") Fail(ora::kMissingExpressionNearStar);
            Fail(ora::kMissingExpressionNear, {Near()});
        case Tok::End:
            Fail(ora::kMissingExpression);
        case Tok::Ident:
        case Tok::Quoted:
            break;
    }
    if (t.Kind == Tok::Ident) {
        if (t.Text == "NULL") {
            ++P;
            return {"NULL"};
        }
        if (t.Text == "CASE") return Case();
        if (t.Text == "SYSDATE" || t.Text == "SYSTIMESTAMP" || t.Text == "CURRENT_DATE") {
            ++P;
            return {"ora_sysdate()", ColumnKind::Date};
        }
        if (t.Text == "USER" && !IsOp(".", 1)) {
            ++P;
            return {"ora_user()", ColumnKind::Varchar};
        }
        if (t.Text == "ROWNUM") {
            // In a condition ROWNUM is understood only as the query block's row limit (rewrite_rownum.cpp).
            if (InWhere) Unsupported("ROWNUM in this condition");
            ++P;
            if (RowsCounted) return {W.Call("ora_row", {"0"}), ColumnKind::Number};
            return {"row_number() OVER ()", ColumnKind::Number};
        }
        if (t.Text == "LEVEL") return HierLevel();
        if ((t.Text == "DATE" || t.Text == "TIMESTAMP") && Peek(1).Kind == Tok::String) {
            std::string lit = Peek(1).Text;
            P += 2;
            // A year before 1 carries its sign, as in DATE '-4712-01-01'.
            const bool bc = lit.rfind('-', 0) == 0;
            return {"ora_to_date(" + SqlString(lit) + ", '" + (bc ? "S" : "") +
                        (lit.size() > (bc ? 11 : 10) ? "YYYY-MM-DD HH24:MI:SS" : "YYYY-MM-DD") + "')",
                    ColumnKind::Date};
        }
        if (t.Text == "SELECT") Fail(ora::kMissingExpressionNearSELECT);
    }
    // A name chain: column, schema.table.column, sequence.NEXTVAL, package.function, variable.
    std::vector<const Token*> parts;
    parts.push_back(&T[P++]);
    while (IsOp(".") && (Peek(1).Kind == Tok::Ident || Peek(1).Kind == Tok::Quoted)) {
        ++P;
        parts.push_back(&T[P++]);
    }
    std::string qualified;
    for (size_t i = 0; i < parts.size(); ++i) qualified += (i ? "." : "") + parts[i]->Text;
    const std::string& last = parts.back()->Text;
    if (parts.size() >= 2 && parts.back()->Kind == Tok::Ident && (last == "NEXTVAL" || last == "CURRVAL")) {
        std::string seq = qualified.substr(0, qualified.size() - last.size() - 1);
        // NEXTVAL advances once per row however often the row names it: later references read the
        // value the first one took (the row's expressions run left to right).
        bool next = last == "NEXTVAL" && Nextvals.insert(seq).second;
        return {W.Sequence(SqlString(seq), next), ColumnKind::Number};
    }
    if (IsOp("(") && !(IsOp("+", 1) && IsOp(")", 2))) {
        if (parts.size() == 1 && parts[0]->Kind == Tok::Ident) return Call(qualified);
        if (Cat.IsRoutine(qualified)) {
            std::vector<Ex> a = Args();
            return {RoutineCall(qualified, a)};
        }
        Fail(ora::kInvalidIdentifierName, {qualified});
    }
    if (parts.size() >= 2 && Cat.IsRoutine(qualified)) return {RoutineCall(qualified, {})};
    if (Res && !InScope(parts)) {
        if (int n = Res->Variable(qualified)) return {W.Param(n)};
    }
    if (parts.size() == 1 && parts[0]->Kind == Tok::Ident && Cat.IsRoutine(qualified))
        return {RoutineCall(qualified, {})};
    std::string text;
    if (parts.size() == 3) {
        // SCHEMA.TABLE.COLUMN
        std::string table = parts[0]->Text + "." + parts[1]->Text;
        if (const SessionObject* so = Cat.FindSessionObject(table)) {
            Tr.SessionObjects.insert(so->Name);
            text = Quote(so->TempName) + "." + NamePart(*parts[2]);
        } else {
            text = Storage(*parts[0], *parts[1]) + "." + NamePart(*parts[1]) + "." + NamePart(*parts[2]);
        }
    } else if (parts.size() > 3) {
        Fail(ora::kInvalidIdentifierName, {qualified});
    } else {
        for (size_t i = 0; i < parts.size(); ++i) text += (i ? "." : "") + NamePart(*parts[i]);
    }
    if (parts.back()->Kind == Tok::Ident && last == "ROWID" && parts.size() <= 2)
        text = W.RowId(parts.size() == 2 ? NamePart(*parts[0]) + "." : "");
    std::string qualifier = parts.size() >= 2 ? parts[parts.size() - 2]->Text : "";
    if (Refs && !qualifier.empty()) Refs->insert(qualifier);
    if (IsOp("(") && IsOp("+", 1) && IsOp(")", 2)) {
        P += 3;
        if (!Marks) Fail(ora::kOuterJoinOnCorrelationColumn);
        if (qualifier.empty()) Unsupported("(+) on a column without its table alias");
        Marks->insert(qualifier);
    }
    Ex e{HierColumn(text, qualifier, parts.back()->Text, parts.size() == 1), ColumnKind::Unknown, true,
         parts.back()->Text};
    e.Qualifier = qualifier;
    if (KindsLooked() && IsLobColumn(e)) e.K = ColumnKind::Clob;
    return e;
}

Ex Parser::Case() {
    ++P;  // CASE
    std::string s = "(CASE";
    ColumnKind k = ColumnKind::Unknown;
    if (!IsKw("WHEN")) s += " " + Expr().S;
    while (AcceptKw("WHEN")) {
        s += " WHEN " + Expr().S;
        ExpectKw("THEN");
        Ex r = Expr();
        if (k == ColumnKind::Unknown) k = r.K;
        s += " THEN " + r.S;
    }
    if (AcceptKw("ELSE")) s += " ELSE " + Expr().S;
    ExpectKw("END");
    return {s + " END)", k};
}

}  // namespace dbengine::rewrite
