// Text generation shared by the readers: literals as hidden bound values, values fitted to their column, comparisons
// tied to columns.
#include "platform/dbengine/rewrite_parser.h"

namespace dbengine::rewrite {

void Parser::Hide(Ex& e) {
    if (!e.Literal || Res || KeepLiterals) return;
    std::string name = "\x01" + std::to_string(Tr.Literals.size());
    Tr.Literals.push_back(*e.Literal);
    Tr.LiteralTokens.push_back(e.LiteralToken);
    e.Param = ParamIndex(name);
    e.S = W.Param(e.Param);
    e.Literal = nullptr;
}

void Parser::HideNumber(Ex& e, size_t token) {
    if (Res || KeepLiterals || KeepNumbers) return;
    Value v;
    try {
        v = NumberLiteral(T[token].Text);
    } catch (const Error& error) {
        if (error.Code() == ora::kNumericOverflow.Code) throw;
        return;  // left to SQLite as written
    }
    std::string name = "\x03" + std::to_string(Tr.Numbers.size());
    Tr.Numbers.push_back(std::move(v));
    Tr.NumberTokens.push_back(token);
    e.Param = ParamIndex(name);
    e.S = W.Param(e.Param);
}

// An expression written into a column: a NUMBER(p,s) column keeps s decimals of it, rounded as the
// server rounds; the column's scale arrives as a hidden bound value.
std::string Parser::Fit(const Ex& e, const std::string& column) {
    if (KeepLiterals || e.Param || e.Literal || e.S == "NULL") return e.S;
    if (Res) {
        // Inside a block the column is named, and its scale looked up when the statement runs.
        if (column.find('#') != std::string::npos) return e.S;
        return W.Call("ora_fit_named", {e.S, SqlString(column)});
    }
    std::string name = "\x02" + std::to_string(Names.size());
    int index = ParamIndex(name);
    std::string p = W.Param(index);
    Tr.ParamTargets.emplace_back(index, column);
    return W.Call("ora_fit", {e.S, p});
}

// A DECODE or NVL written into a column: the values it may give are read in the column's type (a NULL among
// them bound as one), as a value written into it is; never rounded nor padded, which the column does itself.
void Parser::TypeResults(const Ex& e, const std::string& column) {
    for (int p : e.Results) Tr.ParamTargets.emplace_back(p, "=" + column);
}

void Parser::Note(Ex& a, Ex& b) {
    if (a.Column && b.Literal) Hide(b);
    if (b.Column && a.Literal) Hide(a);
    if (a.Column && b.Param) Comparisons.push_back({b.Param, a.Qualifier, a.ColumnName});
    if (b.Column && a.Param) Comparisons.push_back({a.Param, b.Qualifier, b.ColumnName});
    // A date or number expression converts the literal it meets.
    for (auto [x, y] : {std::pair<Ex*, Ex*>{&a, &b}, {&b, &a}}) {
        if (x->Column || !y->Literal || x->Literal || x->Param || KeepLiterals) continue;
        if (x->K == ColumnKind::Date)
            y->S = "ora_to_date(" + y->S + ")";
        else if (x->K == ColumnKind::Number)
            y->S = "ora_to_number(" + y->S + ")";
        else if (x->K == ColumnKind::Unknown && W.IsOwnCall(x->S))
            y->S = "ora_as(" + x->S + ", " + y->S + ")";
        else
            continue;
        y->Literal = nullptr;
    }
}

// Comparisons noted since `from` are tied to the tables of the block that holds them.
void Parser::ResolveComparisons(size_t from, const std::vector<FromItem>& items) {
    for (size_t i = from; i < Comparisons.size(); ++i) {
        const Compared& c = Comparisons[i];
        for (const auto& f : items) {
            if (f.Table.empty()) continue;
            if (!c.Qualifier.empty() && c.Qualifier != f.Alias) continue;
            Tr.ParamTargets.emplace_back(c.Param, "=" + f.Table + "." + c.Column);  // "=": compared, not written
        }
    }
    Comparisons.resize(from);
}

std::string Parser::Join(const std::vector<Ex>& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? ", " : "") + a[i].S;
    return s;
}

std::vector<std::string> Parser::Texts(const std::vector<Ex>& a) {
    std::vector<std::string> texts;
    for (const Ex& e : a) texts.push_back(e.S);
    return texts;
}

std::string Parser::RoutineCall(const std::string& name, const std::vector<Ex>& a) const {
    std::vector<std::string> args{SqlString(name)};
    for (const Ex& e : a) args.push_back(e.S);
    return W.Call("ora_call", args);
}

}  // namespace dbengine::rewrite
