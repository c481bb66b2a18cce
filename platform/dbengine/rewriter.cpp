// The dialect rewriter: Oracle tokens in, SQLite text out. A recursive-descent reader over a light
// model of query blocks (select list, FROM items, WHERE conjuncts, ORDER BY, set operators); the
// overloaded Oracle operators and functions become registered functions that decide at run time.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/dbengine/internal.h"

namespace dbengine {
namespace {

const std::set<std::string> kReserved = {
    "FROM",      "WHERE", "GROUP",   "ORDER", "HAVING", "UNION",   "MINUS",  "INTERSECT", "CONNECT",
    "START",     "INTO",  "FOR",     "ON",    "JOIN",   "LEFT",    "RIGHT",  "INNER",     "FULL",
    "CROSS",     "OUTER", "NATURAL", "USING", "WHEN",   "THEN",    "ELSE",   "END",       "AND",
    "OR",        "NOT",   "IS",      "IN",    "LIKE",   "BETWEEN", "AS",     "SET",       "VALUES",
    "RETURNING", "LOOP",  "ESCAPE",  "ASC",   "DESC",   "NULLS",   "BY",     "SELECT",    "WITH",
    "EXCEPTION", "OVER",  "WINDOW",  "FETCH", "OFFSET", "LIMIT",   "RETURN", "DISTINCT",  "ALL",
    "CASE",      "NULL",  "PRIOR",   "MODEL", "PIVOT",  "UNPIVOT", "SAMPLE", "PARTITION"};

// Oracle functions that become registered functions of the same meaning.
const std::set<std::string> kOraFunctions = {
    "TO_CHAR", "TO_DATE",  "TO_NUMBER",  "TRUNC",    "ROUND",          "SUBSTR",
    "INSTR",   "LPAD",     "RPAD",       "UPPER",    "LOWER",          "TRIM",
    "LTRIM",   "RTRIM",    "LENGTH",     "REPLACE",  "TRANSLATE",      "ASCII",
    "CHR",     "MOD",      "ABS",        "SIGN",     "FLOOR",          "CEIL",
    "POWER",   "SQRT",     "ADD_MONTHS", "LAST_DAY", "MONTHS_BETWEEN", "INITCAP",
    "CONCAT",  "NEXT_DAY", "REMAINDER",  "EXTRACT_", "LENGTHB",        "SUBSTRB",
    "INSTRB",  "TO_CLOB",  "TO_NCHAR",   "NVL_",     "BITAND",         "EXP",
    "LN",      "LOG"};

const std::set<std::string> kStringFns = {"TO_CHAR", "SUBSTR", "LPAD",    "RPAD",    "UPPER",     "LOWER",
                                          "TRIM",    "LTRIM",  "RTRIM",   "REPLACE", "TRANSLATE", "CHR",
                                          "INITCAP", "CONCAT", "SUBSTRB", "TO_CLOB", "TO_NCHAR"};
const std::set<std::string> kNumberFns = {
    "TO_NUMBER", "INSTR",      "LENGTH",         "ASCII",      "MOD", "ABS", "SIGN",    "FLOOR",  "CEIL",
    "POWER",     "SQRT",       "MONTHS_BETWEEN", "COUNT",      "SUM", "AVG", "LENGTHB", "INSTRB", "BITAND",
    "REMAINDER", "ROW_NUMBER", "RANK",           "DENSE_RANK", "EXP", "LN",  "LOG"};
const std::set<std::string> kDateFns = {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"};

struct Ex {
    Ex(std::string s = {}, ColumnKind k = ColumnKind::Unknown, bool column = false, std::string column_name = {})
        : S(std::move(s)), K(k), Column(column), ColumnName(std::move(column_name)) {}
    std::string S;
    ColumnKind K = ColumnKind::Unknown;
    bool Column = false;                   // a plain column reference
    std::string ColumnName;                // its last part, as Oracle names it
    std::string Qualifier;                 // the table or alias it names, if any
    int Param = 0;                         // a lone bind parameter ?N
    const std::string* Literal = nullptr;  // a lone text literal
};

// A bound parameter compared with a column: its text is read in the column's type.
struct Compared {
    int Param;
    std::string Qualifier, Column;
};

struct FromItem {
    std::string Text;
    std::string Table;  // "S.T" of a table reference, empty for an inline view
    std::string Alias;  // alias, or the table's own name
    std::vector<std::string> On;
    std::set<std::string> OnRefs;
    bool Outer = false;
};

constexpr int kMaxNesting = 255;

class Parser {
public:
    Parser(const std::vector<Token>& t, size_t b, size_t e, const Catalog& cat, NameResolver* r,
           std::vector<std::string>& names, Translation& tr)
        : T(t), P(b), E(e), Cat(cat), Res(r), Names(names), Tr(tr) {}

    const std::vector<Token>& T;
    size_t P, E;
    const Catalog& Cat;
    NameResolver* Res;
    std::vector<std::string>& Names;
    Translation& Tr;
    // Per WHERE conjunct: the qualifiers of columns marked (+) and every qualifier referenced.
    std::set<std::string>* Marks = nullptr;
    std::set<std::string>* Refs = nullptr;
    Token EndTok;

    const Token& Peek(size_t k = 0) const {
        if (P + k >= E) return EndTok;
        return T[P + k];
    }
    bool AtEnd() const { return P >= E || T[P].Kind == Tok::End; }
    bool IsKw(const char* w, size_t k = 0) const {
        const Token& t = Peek(k);
        return t.Kind == Tok::Ident && t.Text == w;
    }
    bool IsOp(const char* o, size_t k = 0) const {
        const Token& t = Peek(k);
        return t.Kind == Tok::Op && t.Text == o;
    }
    bool AcceptKw(const char* w) {
        if (IsKw(w)) {
            ++P;
            return true;
        }
        return false;
    }
    bool AcceptOp(const char* o) {
        if (IsOp(o)) {
            ++P;
            return true;
        }
        return false;
    }
    std::string Near() const {
        if (AtEnd()) return "end of statement";
        const Token& t = Peek();
        if (t.Kind == Tok::String) return "'" + t.Text + "'";
        if (t.Kind == Tok::Param) return ":" + t.Text;
        return "\"" + t.Text + "\"";
    }
    [[noreturn]] void Fail(int code, const std::string& msg) const { throw Error(code, msg); }
    void ExpectKw(const char* w) {
        if (!AcceptKw(w)) {
            if (std::string(w) == "FROM") Fail(923, "FROM keyword not found where expected");
            Fail(905, std::string("missing keyword ") + w + " near " + Near());
        }
    }
    void ExpectOp(const char* o) {
        if (!AcceptOp(o)) {
            if (std::string(o) == ")") Fail(907, "missing right parenthesis");
            if (std::string(o) == "(") Fail(906, "missing left parenthesis");
            Fail(936, std::string("missing expression: expected ") + o + " near " + Near());
        }
    }
    [[noreturn]] void Unsupported(const std::string& what) const {
        Fail(3001, "unimplemented feature: " + what + " is not understood by this database");
    }

    std::string Param(const std::string& name) {
        for (size_t i = 0; i < Names.size(); ++i)
            if (Names[i] == name) return "?" + std::to_string(i + 1);
        Names.push_back(name);
        return "?" + std::to_string(Names.size());
    }

    static std::string Quote(const std::string& name) { return "\"" + name + "\""; }
    // Every text pasted into the SQLite text travels as a string literal, quotes doubled.
    static std::string SqlString(const std::string& text) {
        std::string s = "'";
        for (char c : text) s += c == '\'' ? std::string("''") : std::string(1, c);
        return s + "'";
    }
    std::string NamePart(const Token& t) const { return t.Kind == Tok::Quoted ? Quote(t.Text) : t.Text; }

    // A table reference "S.T" or "T"; session objects go to their per-session temp names.
    std::string TableRef(std::string* own_name) {
        std::vector<const Token*> parts;
        if (Peek().Kind != Tok::Ident && Peek().Kind != Tok::Quoted) Fail(903, "invalid table name near " + Near());
        parts.push_back(&T[P++]);
        while (IsOp(".") && (Peek(1).Kind == Tok::Ident || Peek(1).Kind == Tok::Quoted)) {
            ++P;
            parts.push_back(&T[P++]);
        }
        if (IsOp("@")) Unsupported("database link");
        if (parts.size() > 2) Fail(903, "invalid table name");
        std::string qualified = parts.size() == 2 ? parts[0]->Text + "." + parts[1]->Text : parts[0]->Text;
        if (own_name) *own_name = parts.back()->Text;
        if (const SessionObject* so = Cat.FindSessionObject(qualified)) {
            Tr.SessionObjects.insert(so->Name);
            return "temp." + Quote(so->TempName);
        }
        if (parts.size() == 2) return Storage(*parts[0], *parts[1]) + "." + NamePart(*parts[1]);
        return NamePart(*parts[0]);
    }
    // The file that holds SCHEMA.TABLE: the main schema's is each connection's main database, a table
    // placed in a tablespace or in a file several schemas share lives there, any other in its schema's file.
    std::string Storage(const Token& schema, const Token& table) const {
        std::string s = Cat.StorageOf(schema.Text, table.Text);
        return s == schema.Text ? NamePart(schema) : Quote(s);
    }

    // ---- names in scope (PL/SQL blocks) ----
    // The tables of the enclosing query blocks, innermost last: a name that is one of their columns, or
    // is qualified by one of their aliases, is the column and not a block variable of that name.
    struct ScopeTable {
        std::string Table;  // "S.T" or "T"
        std::string Alias;
    };
    std::vector<std::vector<ScopeTable>> Scopes;
    struct ScopeGuard {
        Parser& P;
        ScopeGuard(Parser& p, std::vector<ScopeTable> tables) : P(p) { P.Scopes.push_back(std::move(tables)); }
        ~ScopeGuard() { P.Scopes.pop_back(); }
    };
    bool InScope(const std::vector<const Token*>& parts) const {
        for (auto it = Scopes.rbegin(); it != Scopes.rend(); ++it)
            for (const ScopeTable& t : *it) {
                if (parts.size() == 1 && Res->IsColumn(t.Table, parts[0]->Text)) return true;
                if (parts.size() == 2 && t.Alias == parts[0]->Text) return true;
            }
        return false;
    }
    // The tables a query block's FROM clause names, read ahead of its select list (which comes first
    // but already sees them). Inline views contribute no names.
    std::vector<ScopeTable> FromTablesAhead() const {
        std::vector<ScopeTable> tables;
        if (!Res) return tables;
        size_t i = P;
        int depth = 0;
        for (; i < E && T[i].Kind != Tok::End; ++i) {
            const Token& t = T[i];
            if (t.Kind == Tok::Op && t.Text == "(") ++depth;
            if (t.Kind == Tok::Op && t.Text == ")" && --depth < 0) return tables;
            if (depth == 0 && t.Kind == Tok::Ident && t.Text == "FROM") break;
        }
        bool item_start = true;
        for (++i; i < E && T[i].Kind != Tok::End; ++i) {
            const Token& t = T[i];
            if (t.Kind == Tok::Op && t.Text == "(") {
                if (depth++ == 0) item_start = false;
                continue;
            }
            if (t.Kind == Tok::Op && t.Text == ")") {
                if (--depth < 0) break;
                continue;
            }
            if (depth > 0) continue;
            if (t.Kind == Tok::Op && t.Text == ";") break;
            if (t.Kind == Tok::Ident &&
                (t.Text == "WHERE" || t.Text == "GROUP" || t.Text == "ORDER" || t.Text == "HAVING" ||
                 t.Text == "CONNECT" || t.Text == "START" || t.Text == "UNION" || t.Text == "MINUS" ||
                 t.Text == "INTERSECT" || t.Text == "FOR"))
                break;
            if ((t.Kind == Tok::Op && t.Text == ",") || (t.Kind == Tok::Ident && t.Text == "JOIN")) {
                item_start = true;
                continue;
            }
            if (!item_start || (t.Kind != Tok::Ident && t.Kind != Tok::Quoted)) {
                item_start = false;
                continue;
            }
            item_start = false;
            ScopeTable st;
            st.Table = st.Alias = t.Text;
            size_t j = i + 1;
            while (j + 1 < E && T[j].Kind == Tok::Op && T[j].Text == "." &&
                   (T[j + 1].Kind == Tok::Ident || T[j + 1].Kind == Tok::Quoted)) {
                st.Table += "." + T[j + 1].Text;
                st.Alias = T[j + 1].Text;
                j += 2;
            }
            if (j < E && (T[j].Kind == Tok::Quoted || (T[j].Kind == Tok::Ident && !kReserved.count(T[j].Text))))
                st.Alias = T[j].Text;
            tables.push_back(std::move(st));
            i = j - 1;
        }
        return tables;
    }

    // Nesting is bounded, so a deep text is refused with an error instead of exhausting the stack.
    int Depth = 0;
    struct Nested {
        explicit Nested(Parser& p) : D(p.Depth) {
            if (++D > kMaxNesting) {
                --D;
                p.Fail(3001, "unimplemented feature: expressions or queries nested deeper than " +
                                 std::to_string(kMaxNesting) + " levels");
            }
        }
        ~Nested() { --D; }
        int& D;
    };

    // ---- expressions ----
    Ex Expr() {
        Nested n(*this);
        return Or();
    }

    Ex Or() {
        Ex l = And();
        while (AcceptKw("OR")) {
            if (Marks && !Marks->empty()) Fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
            Ex r = And();
            if (Marks && !Marks->empty()) Fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
            l.S = l.S + " OR " + r.S;
            l.K = ColumnKind::Number;
            l.Column = false;
        }
        return l;
    }
    Ex And() {
        Ex l = Not();
        while (AcceptKw("AND")) {
            Ex r = Not();
            l.S = l.S + " AND " + r.S;
            l.Column = false;
        }
        return l;
    }
    Ex Not() {
        if (AcceptKw("NOT")) {
            Nested n(*this);
            Ex r = Not();
            r.S = "NOT " + r.S;
            r.Column = false;
            return r;
        }
        return Comparison();
    }
    Ex Comparison() {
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
                std::string s = l.S + (neg ? " NOT LIKE " : " LIKE ") + r.S;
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
            if (neg) Fail(936, "missing expression near " + Near());
            break;
        }
        return l;
    }
    static bool IsDateKind(const Ex& e) { return e.K == ColumnKind::Date; }
    std::vector<Compared> Comparisons;
    // A text literal met by a column is read in the column's type, as the server converts it: it travels
    // as a hidden bound value, so the conversion of bound text applies. Inside PL/SQL blocks it stays
    // as written.
    std::set<std::string> Nextvals;  // sequences whose NEXTVAL the statement already took
    bool KeepLiterals = false;       // DDL: CHECK constraints and views hold no parameters
    void Hide(Ex& e) {
        if (!e.Literal || Res || KeepLiterals) return;
        std::string name = "\x01" + std::to_string(Tr.Literals.size());
        Tr.Literals.push_back(*e.Literal);
        for (size_t i = 0; i < T.size(); ++i)
            if (&T[i].Text == e.Literal) Tr.LiteralTokens.push_back(i);
        e.S = Param(name);
        e.Param = std::stoi(e.S.substr(1));
        e.Literal = nullptr;
    }
    // A number literal travels as a hidden bound value too, so texts that differ only in their numbers
    // share one prepared statement. It is bound as a number, never read in the session's decimal format;
    // positions in ORDER BY and GROUP BY stay as written, as do numbers of DDL and of PL/SQL blocks.
    bool KeepNumbers = false;
    void HideNumber(Ex& e, size_t token) {
        if (Res || KeepLiterals || KeepNumbers) return;
        Value v;
        try {
            v = NumberLiteral(T[token].Text);
        } catch (const Error&) {
            return;  // left to SQLite as written
        }
        std::string name = "\x03" + std::to_string(Tr.Numbers.size());
        Tr.Numbers.push_back(std::move(v));
        Tr.NumberTokens.push_back(token);
        e.S = Param(name);
        e.Param = std::stoi(e.S.substr(1));
    }
    // An expression written into a column: a NUMBER(p,s) column keeps s decimals of it, rounded as the
    // server rounds; the column's scale arrives as a hidden bound value.
    std::string Fit(const Ex& e, const std::string& column) {
        if (KeepLiterals || e.Param || e.Literal || e.S == "NULL") return e.S;
        if (Res) {
            // Inside a block the column is named, and its scale looked up when the statement runs.
            if (column.find('#') != std::string::npos) return e.S;
            return "ora_fit_named(" + e.S + ", " + SqlString(column) + ")";
        }
        std::string name = "\x02" + std::to_string(Names.size());
        std::string p = Param(name);
        Tr.ParamTargets.emplace_back(std::stoi(p.substr(1)), column);
        return "ora_fit(" + e.S + ", " + p + ")";
    }
    void Note(Ex& a, Ex& b) {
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
            else if (x->K == ColumnKind::Unknown && x->S.rfind("ora_", 0) == 0)
                y->S = "ora_as(" + x->S + ", " + y->S + ")";
            else
                continue;
            y->Literal = nullptr;
        }
    }
    // Comparisons noted since `from` are tied to the tables of the block that holds them.
    void ResolveComparisons(size_t from, const std::vector<FromItem>& items) {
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
    Ex Additive() {
        Ex l = Mul();
        for (;;) {
            if (AcceptOp("+")) {
                Ex r = Mul();
                ColumnKind k = IsDateKind(l) || IsDateKind(r) ? ColumnKind::Date : ColumnKind::Number;
                l = {"ora_add(" + l.S + ", " + r.S + ")", k};
            } else if (AcceptOp("-")) {
                Ex r = Mul();
                ColumnKind k = IsDateKind(l) && !IsDateKind(r) && r.K != ColumnKind::Unknown ? ColumnKind::Date
                               : IsDateKind(l) && r.K == ColumnKind::Unknown                 ? ColumnKind::Unknown
                                                                                             : ColumnKind::Number;
                l = {"ora_sub(" + l.S + ", " + r.S + ")", k};
            } else if (AcceptOp("||")) {
                std::string s = "ora_concat(" + l.S;
                do {
                    s += ", " + Mul().S;
                } while (AcceptOp("||"));
                l = {s + ")", ColumnKind::Varchar};
            } else {
                break;
            }
        }
        return l;
    }
    Ex Mul() {
        Ex l = Unary();
        for (;;) {
            if (AcceptOp("*")) {
                Ex r = Unary();
                l = {"ora_mul(" + l.S + ", " + r.S + ")", ColumnKind::Number};
            } else if (AcceptOp("/")) {
                Ex r = Unary();
                l = {"ora_div(" + l.S + ", " + r.S + ")", ColumnKind::Number};
            } else {
                break;
            }
        }
        return l;
    }
    Ex Unary() {
        if (AcceptOp("-")) {
            Nested n(*this);
            Ex r = Unary();
            return {"ora_neg(" + r.S + ")", ColumnKind::Number};
        }
        if (AcceptOp("+")) {
            Nested n(*this);
            return Unary();
        }
        if (IsKw("PRIOR")) Unsupported("CONNECT BY");
        return Primary();
    }

    std::vector<Ex> Args() {
        std::vector<Ex> args;
        ExpectOp("(");
        if (AcceptOp(")")) return args;
        do {
            args.push_back(Expr());
        } while (AcceptOp(","));
        ExpectOp(")");
        return args;
    }
    static std::string Join(const std::vector<Ex>& a, size_t from = 0) {
        std::string s;
        for (size_t i = from; i < a.size(); ++i) s += (i > from ? ", " : "") + a[i].S;
        return s;
    }

    std::string OverClause() {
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
    Ex Listagg() {
        std::vector<Ex> a = Args();
        if (a.empty() || a.size() > 2) Fail(909, "invalid number of arguments");
        ExpectKw("WITHIN");
        ExpectKw("GROUP");
        ExpectOp("(");
        ExpectKw("ORDER");
        ExpectKw("BY");
        std::string directions, keys;
        do {
            keys += ", " + Expr().S;
            const bool desc = AcceptKw("DESC");
            if (!desc) AcceptKw("ASC");
            if (IsKw("NULLS")) Unsupported("NULLS FIRST/LAST in LISTAGG");
            directions += desc ? 'D' : 'A';
        } while (AcceptOp(","));
        ExpectOp(")");
        Aggregate = true;
        return {"ora_listagg(" + a[0].S + ", " + (a.size() > 1 ? a[1].S : std::string("NULL")) + ", '" + directions +
                    "'" + keys + ")",
                ColumnKind::Varchar};
    }

    Ex Call(const std::string& name) {
        // Aggregates and the functions SQLite already has with Oracle's meaning.
        if (name == "COUNT" || name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX") {
            ExpectOp("(");
            std::string inner;
            if (AcceptOp("*")) {
                inner = "*";
            } else {
                if (AcceptKw("DISTINCT"))
                    inner = "DISTINCT ";
                else
                    AcceptKw("ALL");
                Ex a = Expr();
                inner += a.S;
                ExpectOp(")");
                Ex r{std::string(name == "SUM"   ? "ora_sum"
                                 : name == "AVG" ? "ora_avg"
                                                 : name) +
                         "(" + inner + ")",
                     name == "MIN" || name == "MAX" ? a.K : ColumnKind::Number};
                if (!IsKw("OVER")) Aggregate = true;
                if (IsKw("OVER")) {
                    ++P;
                    r.S = name + "(" + inner + ") " + OverClause();
                }
                return r;
            }
            ExpectOp(")");
            Ex r{"count(*)", ColumnKind::Number};
            if (!IsKw("OVER")) Aggregate = true;
            if (IsKw("OVER")) {
                ++P;
                r.S += " " + OverClause();
            }
            return r;
        }
        if (name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK") {
            ExpectOp("(");
            ExpectOp(")");
            ExpectKw("OVER");
            return {name + "() " + OverClause(), ColumnKind::Number};
        }
        if (name == "CAST") {
            ExpectOp("(");
            Ex a = Expr();
            ExpectKw("AS");
            std::string type = Peek().Text;
            ++P;
            if (AcceptOp("(")) {
                while (!AcceptOp(")")) {
                    if (AtEnd()) Fail(907, "missing right parenthesis");
                    ++P;
                }
            }
            ExpectOp(")");
            if (type == "NUMBER" || type == "INTEGER" || type == "INT" || type == "FLOAT" || type == "DECIMAL")
                return {"ora_to_number(" + a.S + ")", ColumnKind::Number};
            if (type == "DATE") return {"ora_cast_date(" + a.S + ")", ColumnKind::Date};
            if (type == "VARCHAR2" || type == "VARCHAR" || type == "CHAR" || type == "NVARCHAR2")
                return {"ora_to_char(" + a.S + ")", ColumnKind::Varchar};
            Unsupported("CAST to " + type);
        }
        if (name == "EXTRACT") {
            ExpectOp("(");
            static const std::set<std::string> kFields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
            std::string field = Peek().Text;
            if (Peek().Kind != Tok::Ident || !kFields.count(field))
                Fail(907, "missing right parenthesis near " + Near());
            ++P;
            ExpectKw("FROM");
            Ex a = Expr();
            ExpectOp(")");
            return {"ora_extract(" + SqlString(field) + ", " + a.S + ")", ColumnKind::Number};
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
                if (!has_mode && AcceptOp(")")) return {"ora_trim(" + first.S + ")", ColumnKind::Varchar};
                ch = first;
            }
            ExpectKw("FROM");
            Ex a = Expr();
            ExpectOp(")");
            std::string fn = mode == "LEADING" ? "ora_ltrim" : mode == "TRAILING" ? "ora_rtrim" : "ora_trim2";
            return {fn + "(" + a.S + ", " + ch.S + ")", ColumnKind::Varchar};
        }
        if (name == "LISTAGG") return Listagg();
        std::vector<Ex> a = Args();
        if (name == "NVL") {
            if (a.size() != 2) Fail(909, "invalid number of arguments");
            return {"coalesce(" + a[0].S + ", " + a[1].S + ")", a[0].K != ColumnKind::Unknown ? a[0].K : a[1].K};
        }
        if (name == "COALESCE") return {"coalesce(" + Join(a) + ")", a.empty() ? ColumnKind::Unknown : a[0].K};
        if (name == "NVL2") {
            if (a.size() != 3) Fail(909, "invalid number of arguments");
            return {"(CASE WHEN " + a[0].S + " IS NOT NULL THEN " + a[1].S + " ELSE " + a[2].S + " END)", a[1].K};
        }
        if (name == "NULLIF") {
            if (a.size() != 2) Fail(909, "invalid number of arguments");
            return {"nullif(" + a[0].S + ", " + a[1].S + ")", a[0].K};
        }
        if (name == "DECODE") {
            if (a.size() < 3) Fail(938, "not enough arguments for function");
            std::string s = "(CASE";
            size_t i = 1;
            // A text literal searched for is read in the type of the value it is compared with.
            for (; i + 1 < a.size(); i += 2) {
                std::string search = a[i].Literal && !a[0].Literal ? "ora_as(" + a[0].S + ", " + a[i].S + ")" : a[i].S;
                s += " WHEN " + a[0].S + " IS " + search + " THEN " + a[i + 1].S;
            }
            if (i < a.size()) s += " ELSE " + a[i].S;
            return {s + " END)", a[2].K};
        }
        if (name == "GREATEST" || name == "LEAST") {
            if (a.size() < 2) return {a.empty() ? "NULL" : a[0].S, a.empty() ? ColumnKind::Unknown : a[0].K};
            return {std::string(name == "GREATEST" ? "max(" : "min(") + Join(a) + ")", a[0].K};
        }
        if (name == "TO_CLOB" || name == "TO_NCHAR") {
            if (a.size() == 1) return {a[0].S, ColumnKind::Varchar};
        }
        if (kOraFunctions.count(name)) {
            ColumnKind k = kStringFns.count(name)   ? ColumnKind::Varchar
                           : kNumberFns.count(name) ? ColumnKind::Number
                           : kDateFns.count(name)   ? ColumnKind::Date
                                                    : ColumnKind::Unknown;
            if ((name == "TRUNC" || name == "ROUND") && !a.empty())
                k = a[0].K == ColumnKind::Date      ? ColumnKind::Date
                    : a[0].K == ColumnKind::Unknown ? k
                                                    : ColumnKind::Number;
            std::string lower = name;
            for (auto& c : lower) c = char(std::tolower((unsigned char)c));
            return {"ora_" + lower + "(" + Join(a) + ")", k};
        }
        if (Cat.IsRoutine(name)) return {"ora_call(" + SqlString(name) + (a.empty() ? "" : ", " + Join(a)) + ")"};
        // Anything else is left to SQLite, which names it when it does not exist.
        return {Quote(name) + "(" + Join(a) + ")"};
    }

    Ex Primary() {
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
                return e;
            }
            case Tok::Param: {
                ++P;
                Ex e{Param(t.Text)};
                e.Param = std::stoi(e.S.substr(1));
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
                if (t.Text == "*") Fail(936, "missing expression near \"*\"");
                Fail(936, "missing expression near " + Near());
            case Tok::End:
                Fail(936, "missing expression");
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
                ++P;
                return {"row_number() OVER ()", ColumnKind::Number};
            }
            if (t.Text == "LEVEL") Unsupported("CONNECT BY");
            if ((t.Text == "DATE" || t.Text == "TIMESTAMP") && Peek(1).Kind == Tok::String) {
                std::string lit = Peek(1).Text;
                P += 2;
                return {"ora_to_date(" + SqlString(lit) + ", '" +
                            (lit.size() > 10 ? "YYYY-MM-DD HH24:MI:SS" : "YYYY-MM-DD") + "')",
                        ColumnKind::Date};
            }
            if (t.Text == "SELECT") Fail(936, "missing expression near \"SELECT\"");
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
            return {std::string(next ? "ora_nextval(" : "ora_currval(") + SqlString(seq) + ")", ColumnKind::Number};
        }
        if (IsOp("(") && !(IsOp("+", 1) && IsOp(")", 2))) {
            if (parts.size() == 1 && parts[0]->Kind == Tok::Ident) return Call(qualified);
            if (Cat.IsRoutine(qualified)) {
                std::vector<Ex> a = Args();
                return {"ora_call(" + SqlString(qualified) + (a.empty() ? "" : ", " + Join(a)) + ")"};
            }
            Fail(904, "\"" + qualified + "\": invalid identifier");
        }
        if (parts.size() >= 2 && Cat.IsRoutine(qualified)) return {"ora_call(" + SqlString(qualified) + ")"};
        if (Res && !InScope(parts)) {
            if (int n = Res->Variable(qualified)) return {"?" + std::to_string(n)};
        }
        if (parts.size() == 1 && parts[0]->Kind == Tok::Ident && Cat.IsRoutine(qualified))
            return {"ora_call(" + SqlString(qualified) + ")"};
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
            Fail(904, "\"" + qualified + "\": invalid identifier");
        } else {
            for (size_t i = 0; i < parts.size(); ++i) text += (i ? "." : "") + NamePart(*parts[i]);
        }
        if (parts.size() == 1 && parts[0]->Kind == Tok::Ident && last == "ROWID") text = "rowid";
        if (parts.size() >= 2 && parts.back()->Kind == Tok::Ident && last == "ROWID")
            text = text.substr(0, text.size() - 5) + "rowid";
        std::string qualifier = parts.size() >= 2 ? parts[parts.size() - 2]->Text : "";
        if (Refs && !qualifier.empty()) Refs->insert(qualifier);
        if (IsOp("(") && IsOp("+", 1) && IsOp(")", 2)) {
            P += 3;
            if (!Marks) Fail(1705, "an outer join cannot be specified on a correlation column");
            if (qualifier.empty()) Unsupported("(+) on a column without its table alias");
            Marks->insert(qualifier);
        }
        Ex e{text, ColumnKind::Unknown, true, parts.back()->Text};
        e.Qualifier = qualifier;
        return e;
    }

    Ex Case() {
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

    // ---- queries ----
    std::string OrderBy() {
        ExpectKw("ORDER");
        AcceptKw("SIBLINGS");
        ExpectKw("BY");
        std::string s = "ORDER BY ";
        bool first = true;
        do {
            bool keep = KeepNumbers;
            KeepNumbers = true;  // "ORDER BY 2" is a position
            Ex e = Expr();
            KeepNumbers = keep;
            bool desc = false;
            if (AcceptKw("DESC"))
                desc = true;
            else
                AcceptKw("ASC");
            std::string nulls = desc ? " NULLS FIRST" : " NULLS LAST";
            if (AcceptKw("NULLS")) {
                if (AcceptKw("FIRST"))
                    nulls = " NULLS FIRST";
                else {
                    ExpectKw("LAST");
                    nulls = " NULLS LAST";
                }
            }
            // Rows numbered by ROWNUM are read in the table's order, not through an index that the sort
            // could use: "+" keeps SQLite from choosing one for the ORDER BY.
            bool position =
                !e.S.empty() && std::all_of(e.S.begin(), e.S.end(), [](char c) { return c >= '0' && c <= '9'; });
            std::string term = RownumCounted && !position ? "+" + e.S : e.S;
            s += (first ? "" : ", ") + term + (desc ? " DESC" : "") + nulls;
            first = false;
        } while (AcceptOp(","));
        return s;
    }

    bool TopLevel = true;        // the outermost select list names the result's columns
    bool RownumCounted = false;  // the block just read counts ROWNUM in its WHERE clause
    bool Aggregate = false;      // the current query block aggregates

    std::string Query() {
        Nested n(*this);
        std::string s;
        if (AcceptKw("WITH")) {
            s = "WITH ";
            do {
                std::string name = NamePart(Peek());
                ++P;
                ExpectKw("AS");
                ExpectOp("(");
                bool top = TopLevel;
                TopLevel = false;
                s += name + " AS (" + Query() + ")";
                TopLevel = top;
                ExpectOp(")");
                if (IsOp(",")) s += ", ";
            } while (AcceptOp(","));
            s += " ";
        }
        bool compound = false;
        std::string limit;
        std::string first = SelectCore(limit);
        size_t first_items = LastItems;
        std::string last_op;
        std::vector<std::pair<std::string, std::string>> more;  // operator, core
        bool top = TopLevel;
        for (;;) {
            std::string op;
            if (AcceptKw("UNION"))
                op = AcceptKw("ALL") ? "UNION ALL" : "UNION";
            else if (AcceptKw("MINUS"))
                op = "EXCEPT";
            else if (AcceptKw("INTERSECT"))
                op = "INTERSECT";
            else
                break;
            compound = true;
            last_op = op;
            TopLevel = false;
            std::string l;
            std::string core = SelectCore(l);
            if (!l.empty()) core = "SELECT * FROM (" + core + " LIMIT " + l + ")";
            more.emplace_back(op, core);
        }
        TopLevel = top;
        if (compound && !limit.empty()) first = "SELECT * FROM (" + first + " LIMIT " + limit + ")";
        s += first;
        for (auto& [op, core] : more) s += " " + op + " " + core;
        if (IsKw("ORDER")) {
            if (compound) RownumCounted = false;  // a compound's ORDER BY names result columns only
            s += " " + OrderBy();
            RownumCounted = false;
        } else if (compound && last_op != "UNION ALL" && first_items > 0) {
            // The server sorts the rows of UNION, MINUS and INTERSECT to remove duplicates, and they come
            // out in that order: ascending, NULLs last.
            s += " ORDER BY ";
            for (size_t i = 1; i <= first_items; ++i) s += (i > 1 ? ", " : "") + std::to_string(i) + " NULLS LAST";
        }
        if (AcceptKw("FOR")) {
            ExpectKw("UPDATE");
            if (AcceptKw("OF")) {
                do {
                    Primary();
                } while (AcceptOp(","));
            }
            if (AcceptKw("WAIT"))
                ++P;
            else if (!AcceptKw("NOWAIT") && AcceptKw("SKIP"))
                ExpectKw("LOCKED");
        }
        if (!compound && !limit.empty()) s += " LIMIT " + limit;
        return s;
    }

    // A conjunct comparing ROWNUM with a constant (either way round) or "ROWNUM <= :p" (< :p, = :p) becomes
    // the block's LIMIT. ROWNUM is given to a row only once the row passes, so the rows kept are the longest
    // run from the first for which the comparison holds at 1, 2, 3 ...: "ROWNUM > 1" keeps none,
    // "ROWNUM >= 1" every row, "ROWNUM <> 3" the first two.
    bool RownumLimit(std::string& limit) {
        auto ends_at = [&](size_t k) {
            return Peek(k).Kind == Tok::End || IsKw("AND", k) || IsOp(")", k) || IsKw("ORDER", k) || IsKw("GROUP", k) ||
                   IsKw("UNION", k) || IsKw("MINUS", k) || IsKw("INTERSECT", k) || IsKw("FOR", k) || IsOp(";", k) ||
                   P + k >= E;
        };
        auto constant = [&](size_t k, double& value, size_t& width) {
            bool negative = IsOp("-", k);
            if (negative) ++k;
            if (Peek(k).Kind != Tok::Number) return false;
            value = std::strtod(Peek(k).Text.c_str(), nullptr) * (negative ? -1 : 1);
            width = negative ? 2 : 1;
            return true;
        };
        static const std::set<std::string> kOps = {"<", "<=", "=", ">", ">=", "<>", "!=", "^="};
        std::string op;
        double n = 0;
        size_t width = 0;
        if (IsKw("ROWNUM") && Peek(1).Kind == Tok::Op && kOps.count(Peek(1).Text)) {
            op = Peek(1).Text;
            if (Peek(2).Kind == Tok::Param) {
                if (!ends_at(3)) return false;
                std::string value = Param(Peek(2).Text);
                if (op == "<=")
                    limit = value;
                else if (op == "<")
                    limit = "(" + value + " - 1)";
                else if (op == "=")
                    limit = "(CASE WHEN " + value + " = 1 THEN 1 ELSE 0 END)";
                else
                    return false;
                P += 3;
                return true;
            }
            if (!constant(2, n, width) || !ends_at(2 + width)) return false;
        } else {
            size_t w0 = 0;
            if (!constant(0, n, w0) || Peek(w0).Kind != Tok::Op || !kOps.count(Peek(w0).Text) ||
                !IsKw("ROWNUM", w0 + 1) || !ends_at(w0 + 2))
                return false;
            static const std::map<std::string, std::string> kFlip = {
                {"<", ">"}, {"<=", ">="}, {">", "<"}, {">=", "<="}};
            op = Peek(w0).Text;
            if (kFlip.count(op)) op = kFlip.at(op);
            width = w0 + 1;  // the constant and the operator; ROWNUM itself is counted below
        }
        // How many rows are kept; -1: every row.
        constexpr double kMany = 9.0e18;
        double kept = -1;
        if (op == "<")
            kept = std::ceil(n) - 1;
        else if (op == "<=")
            kept = std::floor(n);
        else if (op == "=")
            kept = n == 1 ? 1 : 0;
        else if (op == ">")
            kept = 1 > n ? -1 : 0;
        else if (op == ">=")
            kept = 1 >= n ? -1 : 0;
        else
            kept = n == std::floor(n) && n >= 1 && n < kMany ? n - 1 : -1;  // <>
        if (kept >= kMany) kept = -1;
        P += 2 + width;
        if (kept < 0) return true;
        if (kept < 0.5) kept = 0;
        std::string value = std::to_string(int64_t(kept));
        // With two such conjuncts the tighter one wins.
        bool numeric = !limit.empty() && limit.find_first_not_of("0123456789") == std::string::npos;
        if (limit.empty() || (numeric && std::stoll(limit) > int64_t(kept)))
            limit = value;
        else if (!numeric)
            limit = "MIN(" + limit + ", " + value + ")";
        return true;
    }

    size_t LastItems = 0;  // select-list items of the core just read, 0 when it has a star
    std::string SelectCore(std::string& limit) {
        if (IsOp("(")) {
            ++P;
            std::string q = Query();
            ExpectOp(")");
            LastItems = 0;
            RownumCounted = false;
            return "SELECT * FROM (" + q + ")";
        }
        ExpectKw("SELECT");
        ScopeGuard scope(*this, FromTablesAhead());
        bool top = TopLevel;
        TopLevel = false;
        bool outer_aggregate = Aggregate;
        Aggregate = false;
        std::string s = "SELECT ";
        bool distinct = false;
        if (AcceptKw("DISTINCT") || AcceptKw("UNIQUE")) {
            s += "DISTINCT ";
            distinct = true;
        } else
            AcceptKw("ALL");
        // select list
        std::vector<std::string> items;
        std::vector<std::pair<std::string, std::string>> plain_columns;  // name, translated text
        do {
            size_t start = P;
            if (IsOp("*")) {
                ++P;
                items.push_back("*");
                if (top) {
                    Tr.ItemNames.push_back("");
                    Tr.ItemKinds.push_back(ColumnKind::Unknown);
                }
                continue;
            }
            // t.* and s.t.*
            size_t k = 0;
            while ((Peek(k).Kind == Tok::Ident || Peek(k).Kind == Tok::Quoted) && IsOp(".", k + 1)) k += 2;
            if (k > 0 && IsOp("*", k)) {
                std::string qual = Peek(k - 2).Text;
                std::string text = NamePart(Peek(k - 2));
                if (k == 4) {
                    std::string table = Peek(0).Text + "." + Peek(2).Text;
                    if (const SessionObject* so = Cat.FindSessionObject(table)) {
                        Tr.SessionObjects.insert(so->Name);
                        text = Quote(so->TempName);
                    }
                }
                P += k + 1;
                items.push_back(text + ".*");
                if (top) {
                    Tr.ItemNames.push_back("");
                    Tr.ItemKinds.push_back(ColumnKind::Unknown);
                }
                continue;
            }
            Ex e = Expr();
            if (e.Column) plain_columns.emplace_back(e.ColumnName, e.S);
            size_t stop = P;
            std::string name;
            if (AcceptKw("AS")) {
                if (Peek().Kind != Tok::Ident && Peek().Kind != Tok::Quoted)
                    Fail(923, "FROM keyword not found where expected");
                name = Peek().Text;
                ++P;
            } else if (Peek().Kind == Tok::Quoted || (Peek().Kind == Tok::Ident && !kReserved.count(Peek().Text))) {
                name = Peek().Text;
                ++P;
            } else if (e.Column) {
                name = e.ColumnName;
            } else {
                // Oracle names an expression column by its text, in capitals, without blanks.
                for (size_t i = start; i < stop; ++i) {
                    const Token& t = T[i];
                    if (t.Kind == Tok::String || t.Kind == Tok::Number) Tr.NamedByValue = true;
                    if (t.Kind == Tok::String)
                        name += "'" + t.Text + "'";
                    else if (t.Kind == Tok::Param)
                        name += ":" + t.Text;
                    else
                        name += t.Text;
                }
                if (name.size() > 30) name.resize(30);
            }
            std::string esc;
            for (char c : name) esc += c == '"' ? std::string("\"\"") : std::string(1, c);
            items.push_back(e.S + " AS \"" + esc + "\"");
            if (top) {
                Tr.ItemNames.push_back(name);
                Tr.ItemKinds.push_back(e.K);
            }
        } while (AcceptOp(","));
        for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
        if (AcceptKw("INTO")) {
            if (!Res) Fail(905, "missing keyword: INTO is only allowed in a PL/SQL block");
            do {
                const Token& v = Peek();
                std::string name = v.Kind == Tok::Param ? ":" + v.Text : v.Text;
                ++P;
                while (IsOp(".")) {
                    ++P;
                    name += "." + Peek().Text;
                    ++P;
                }
                Tr.IntoTargets.push_back(name);
            } while (AcceptOp(","));
        }
        ExpectKw("FROM");
        size_t compared_from = Comparisons.size();
        std::vector<FromItem> from = FromList();
        std::vector<std::string> where;
        if (AcceptKw("WHERE")) {
            std::vector<std::pair<std::string, std::pair<std::set<std::string>, std::set<std::string>>>> conj;
            for (;;) {
                if (RownumLimit(limit)) {
                } else {
                    std::set<std::string> marks, refs;
                    auto* om = Marks;
                    auto* orf = Refs;
                    Marks = &marks;
                    Refs = &refs;
                    Ex c = Not();
                    if (AcceptKw("OR")) {
                        // "a AND b OR c": everything so far joins the disjunction.
                        std::string all;
                        for (auto& [text, m] : conj) {
                            if (!m.first.empty())
                                Fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
                            all += text + " AND ";
                        }
                        conj.clear();
                        Ex rest = Or();
                        if (!marks.empty()) Fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
                        c.S = all + c.S + " OR " + rest.S.substr(0);
                        c.S = "(" + c.S + ")";
                    }
                    Marks = om;
                    Refs = orf;
                    conj.push_back({c.S, {marks, refs}});
                }
                if (!AcceptKw("AND")) break;
            }
            for (auto& [text, m] : conj) {
                const auto& marks = m.first;
                if (marks.empty()) {
                    where.push_back(text);
                    continue;
                }
                if (marks.size() > 1) Fail(1468, "a predicate may reference only one outer-joined table");
                auto it = std::find_if(from.begin(), from.end(),
                                       [&](const FromItem& f) { return f.Alias == *marks.begin(); });
                if (it == from.end()) Fail(904, "\"" + *marks.begin() + "\": invalid identifier");
                it->Outer = true;
                it->On.push_back(text);
                for (auto& r : m.second) it->OnRefs.insert(r);
            }
        }
        std::string from_text = AssembleFrom(from, where);
        std::string tail;
        bool grouped = false;
        if (AcceptKw("CONNECT") || AcceptKw("START")) Unsupported("CONNECT BY");
        if (AcceptKw("GROUP")) {
            ExpectKw("BY");
            grouped = true;
            std::set<std::string> keys;  // column names and texts of the grouping expressions
            do {
                bool keep = KeepNumbers;
                KeepNumbers = true;
                Ex g = Expr();
                KeepNumbers = keep;
                tail += (keys.empty() ? " GROUP BY " : ", ") + g.S;
                keys.insert(g.S);
                if (g.Column) keys.insert(g.ColumnName);
            } while (AcceptOp(","));
            // The server refuses a plain column that is neither grouped nor aggregated (SQLite would
            // return a value of some row).
            for (auto& [column, text] : plain_columns)
                if (!keys.count(column) && !keys.count(text)) Fail(979, "not a GROUP BY expression");
        }
        if (AcceptKw("HAVING")) tail += " HAVING " + Expr().S;
        if (!grouped && Aggregate && !plain_columns.empty()) Fail(937, "not a single-group group function");
        bool counted = false;
        if (!limit.empty() && (Aggregate || grouped || distinct || IsKw("ORDER"))) {
            // ROWNUM counts rows before they are grouped or sorted: the count runs inside the WHERE clause.
            where.push_back("ora_rownum(0, " + limit + ")");
            limit.clear();
            counted = true;
        }
        Aggregate = outer_aggregate;
        ResolveComparisons(compared_from, from);
        s += " FROM " + from_text;
        if (!where.empty()) {
            s += " WHERE ";
            for (size_t i = 0; i < where.size(); ++i) s += (i ? " AND " : "") + where[i];
        }
        RownumCounted = counted;
        LastItems = std::find(items.begin(), items.end(), "*") != items.end() ? 0 : items.size();
        for (auto& it : items)
            if (it.size() >= 2 && it.compare(it.size() - 2, 2, ".*") == 0) LastItems = 0;
        return s + tail;
    }

    std::string AssembleFrom(std::vector<FromItem>& from, std::vector<std::string>& where) {
        std::string s;
        std::set<std::string> placed;
        bool any_inner = false;
        for (auto& f : from)
            if (!f.Outer) {
                s += (s.empty() ? "" : ", ") + f.Text;
                placed.insert(f.Alias);
                any_inner = true;
            }
        if (!any_inner) {
            // Only outer-marked items: the marks have nothing to join to, so they are plain filters.
            for (auto& f : from) {
                s += (s.empty() ? "" : ", ") + f.Text;
                for (auto& c : f.On) where.push_back(c);
            }
            return s;
        }
        std::vector<FromItem*> pending;
        for (auto& f : from)
            if (f.Outer) pending.push_back(&f);
        while (!pending.empty()) {
            size_t pick = 0;
            for (size_t i = 0; i < pending.size(); ++i) {
                bool ready = true;
                for (auto& r : pending[i]->OnRefs)
                    if (r != pending[i]->Alias && !placed.count(r)) {
                        bool known = false;
                        for (auto* p : pending)
                            if (p->Alias == r) known = true;
                        if (known) ready = false;
                    }
                if (ready) {
                    pick = i;
                    break;
                }
            }
            FromItem* f = pending[pick];
            s += " LEFT JOIN " + f->Text + " ON ";
            for (size_t i = 0; i < f->On.size(); ++i) s += (i ? " AND " : "") + f->On[i];
            placed.insert(f->Alias);
            pending.erase(pending.begin() + long(pick));
        }
        return s;
    }

    std::vector<FromItem> FromList() {
        std::vector<FromItem> items;
        do {
            FromItem f = FromPrimary();
            // ANSI joins stay attached to the item they follow.
            for (;;) {
                std::string kind;
                if (AcceptKw("JOIN"))
                    kind = "JOIN";
                else if (IsKw("INNER") && IsKw("JOIN", 1)) {
                    P += 2;
                    kind = "JOIN";
                } else if (IsKw("LEFT")) {
                    ++P;
                    AcceptKw("OUTER");
                    ExpectKw("JOIN");
                    kind = "LEFT JOIN";
                } else if (IsKw("CROSS") && IsKw("JOIN", 1)) {
                    P += 2;
                    kind = "CROSS JOIN";
                } else if (IsKw("RIGHT") || IsKw("FULL") || IsKw("NATURAL")) {
                    Unsupported(Peek().Text + " JOIN");
                } else {
                    break;
                }
                FromItem g = FromPrimary();
                f.Text += " " + kind + " " + g.Text;
                if (kind != "CROSS JOIN") {
                    if (AcceptKw("USING")) Unsupported("JOIN ... USING");
                    ExpectKw("ON");
                    f.Text += " ON " + Expr().S;
                }
            }
            items.push_back(std::move(f));
        } while (AcceptOp(","));
        return items;
    }

    FromItem FromPrimary() {
        FromItem f;
        if (AcceptOp("(")) {
            if (IsKw("SELECT") || IsKw("WITH")) {
                f.Text = "(" + Query() + ")";
            } else {
                Unsupported("parenthesised join");
            }
            ExpectOp(")");
        } else {
            std::string own;
            size_t b = P;
            f.Text = TableRef(&own);
            f.Table = TableQualified(b, P);
            f.Alias = own;
        }
        if (Peek().Kind == Tok::Quoted ||
            (Peek().Kind == Tok::Ident && !kReserved.count(Peek().Text) && !IsKw("LEFT") && !IsKw("JOIN"))) {
            f.Alias = Peek().Text;
            f.Text += " " + NamePart(Peek());
            ++P;
        }
        return f;
    }

    // ---- DML ----
    std::string Insert() {
        ExpectKw("INTO");
        std::string own;
        size_t table_start = P;
        std::string table_text = TableRef(&own);
        std::string qualified = TableQualified(table_start, P);
        std::string s = "INSERT INTO " + table_text;
        if (Peek().Kind == Tok::Ident && !IsKw("VALUES") && !IsKw("SELECT") && !IsKw("WITH")) {
            s += " AS " + Peek().Text;
            ++P;
        }
        std::vector<std::string> cols;
        if (IsOp("(") && !(IsKw("SELECT", 1) || IsKw("WITH", 1))) {
            ++P;
            s += " (";
            do {
                std::string c = Peek().Text;
                if (Peek().Kind != Tok::Ident && Peek().Kind != Tok::Quoted) Fail(928, "missing SELECT keyword");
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
            ExpectOp("(");
            s += " VALUES (";
            size_t i = 0;
            do {
                bool is_param =
                    (Peek().Kind == Tok::Param || Peek().Kind == Tok::String || Peek().Kind == Tok::Number) &&
                    (IsOp(",", 1) || IsOp(")", 1));
                Ex e = Expr();
                Hide(e);
                is_param = is_param && e.Param;
                if (is_param && i < cols.size())
                    Tr.ParamTargets.emplace_back(std::stoi(e.S.substr(1)), qualified + "." + cols[i]);
                // Without a column list the values go to the table's columns in order.
                if (is_param && cols.empty())
                    Tr.ParamTargets.emplace_back(std::stoi(e.S.substr(1)), qualified + ".#" + std::to_string(i));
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

    // The table named by tokens [b, e), as "S.T" (for column types of bound values).
    std::string TableQualified(size_t b, size_t e) const {
        std::string q;
        for (size_t i = b; i < e; ++i) q += T[i].Kind == Tok::Op ? "." : T[i].Text;
        return q;
    }

    std::string Update() {
        std::string own;
        size_t table_start = P;
        std::string table_text = TableRef(&own);
        std::string qualified = TableQualified(table_start, P);
        std::string s = "UPDATE " + table_text;
        std::string alias;
        if (Peek().Kind == Tok::Ident && !IsKw("SET")) {
            alias = Peek().Text;
            s += " AS " + Peek().Text;
            ++P;
        }
        ScopeGuard scope(*this, {{qualified, alias.empty() ? own : alias}});
        ExpectKw("SET");
        s += " SET ";
        bool first = true;
        do {
            s += first ? "" : ", ";
            first = false;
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
                s += cols + ") = " + Primary().S;
                continue;
            }
            std::string c = Peek().Text;
            if (Peek().Kind != Tok::Ident && Peek().Kind != Tok::Quoted) Fail(927, "missing equal sign");
            ++P;
            while (AcceptOp(".")) {
                c = Peek().Text;
                ++P;
            }
            if (!AcceptOp("=")) Fail(927, "missing equal sign");
            bool is_param =
                (Peek().Kind == Tok::Param || Peek().Kind == Tok::String || Peek().Kind == Tok::Number) &&
                (IsOp(",", 1) || IsKw("WHERE", 1) || P + 1 >= E || Peek(1).Kind == Tok::End || IsOp(";", 1));
            Ex e = Expr();
            Hide(e);
            is_param = is_param && e.Param;
            if (is_param) Tr.ParamTargets.emplace_back(std::stoi(e.S.substr(1)), qualified + "." + c);
            s += Quote(c) + " = " + (is_param ? e.S : Fit(e, qualified + "." + c));
        } while (AcceptOp(","));
        if (AcceptKw("WHERE")) {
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

    std::string Delete() {
        AcceptKw("FROM");
        std::string own, alias;
        size_t table_start = P;
        std::string s = "DELETE FROM " + TableRef(&own);
        std::string qualified = TableQualified(table_start, P);
        if (Peek().Kind == Tok::Ident && !IsKw("WHERE")) {
            alias = Peek().Text;
            s += " AS " + Peek().Text;
            ++P;
        }
        ScopeGuard scope(*this, {{qualified, alias.empty() ? own : alias}});
        if (AcceptKw("WHERE")) {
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

    // IDENTIFIED BY's password, as written: unquoted it keeps its case, quoted it is the text inside.
    std::string Secret() {
        const Token& t = Peek();
        if (AtEnd() || (t.Kind != Tok::Ident && t.Kind != Tok::Quoted && t.Kind != Tok::Number) || t.Text.empty())
            Fail(988, "missing or invalid password(s)");
        ++P;
        return t.Kind == Tok::Ident ? t.Raw : t.Text;
    }
    void ExpectEnd() {
        AcceptOp(";");
        if (!AtEnd()) Fail(933, "SQL command not properly ended near " + Near());
    }
};

std::string TypeText(Parser& p, int& length, std::string& base) {
    // NUMBER(12,2), VARCHAR2(60 BYTE), CHAR(1 CHAR), DATE, BLOB ...
    base = p.Peek().Text;
    ++p.P;
    if (base == "DOUBLE" && p.IsKw("PRECISION")) ++p.P;
    if (base == "LONG" && p.IsKw("RAW")) {
        ++p.P;
        base = "BLOB";
    }
    std::string s = base;
    length = 0;
    if (p.AcceptOp("(")) {
        s += "(";
        bool first = true;
        while (!p.AcceptOp(")")) {
            if (p.AtEnd()) p.Fail(907, "missing right parenthesis");
            const Token& t = p.Peek();
            if (t.Kind == Tok::Number) {
                if (first) length = std::stoi(t.Text);
                s += t.Text;
                first = false;
            } else if (t.Text == ",") {
                s += ",";
            } else if (t.Text == "*") {
                s += "38";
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
                    cols += ", PRIMARY KEY (" + list + ")";
                    tr.Options["constraint:" + std::to_string(nconstraint++)] =
                        (cname.empty() ? "PK_" + table : cname) + "|" + list;
                } else if (p.AcceptKw("UNIQUE")) {
                    std::string list = constraint_cols();
                    cols += ", UNIQUE (" + list + ")";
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
                p.Fail(904, "invalid identifier near " + p.Near());
            ++p.P;
            int length = 0;
            std::string base;
            std::string type = TypeText(p, length, base);
            std::string def = "\"" + col + "\" " + type;
            // CHAR values compare without their trailing blanks, as Oracle compares blank-padded text.
            if (base == "CHAR" || base == "NCHAR") def += " COLLATE RTRIM";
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
                size_t comma = type.find(',');
                int scale = comma == std::string::npos ? 0 : std::atoi(type.c_str() + comma + 1);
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
                if (p.Peek().Kind != Tok::Ident && p.Peek().Kind != Tok::Quoted)
                    p.Fail(2216, "tablespace name expected");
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
        auto number = [&]() {
            bool neg = p.AcceptOp("-");
            std::string v = p.Peek().Text;
            if (p.Peek().Kind != Tok::Number) p.Fail(1722, "invalid number");
            ++p.P;
            return (neg ? "-" : "") + v;
        };
        while (!p.AtEnd() && !p.IsOp(";")) {
            if (p.AcceptKw("START")) {
                p.ExpectKw("WITH");
                tr.Options["start"] = number();
            } else if (p.AcceptKw("INCREMENT")) {
                p.ExpectKw("BY");
                tr.Options["increment"] = number();
            } else if (p.AcceptKw("MINVALUE")) {
                tr.Options["min"] = number();
            } else if (p.AcceptKw("MAXVALUE")) {
                tr.Options["max"] = number();
            } else if (p.AcceptKw("CACHE")) {
                number();
            } else if (p.AcceptKw("CYCLE")) {
                tr.Options["cycle"] = "1";
            } else if (p.AcceptKw("NOCACHE") || p.AcceptKw("NOCYCLE") || p.AcceptKw("ORDER") || p.AcceptKw("NOORDER") ||
                       p.AcceptKw("NOMAXVALUE") || p.AcceptKw("NOMINVALUE")) {
            } else {
                p.Fail(933, "SQL command not properly ended near " + p.Near());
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
        if (!sch.empty()) sch = "\"" + p.Cat.StorageOf(sch, table) + "\"";
        tr.Sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + (sch.empty() ? "" : sch + ".") + "\"" +
                 name + "\" ON \"" + table + "\" (" + cols + ")";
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
    p.Fail(901, "invalid CREATE command");
}

}  // namespace

Translation DialectRewriter::TranslateIn(const std::vector<Token>& tokens, size_t begin, size_t end,
                                         NameResolver* resolver, std::vector<std::string>& names) const {
    Translation tr;
    Parser p(tokens, begin, end, FCatalog, resolver, names, tr);
    p.EndTok.Kind = Tok::End;
    if (p.IsKw("SELECT") || p.IsKw("WITH") || (p.IsOp("(") && (p.IsKw("SELECT", 1) || p.IsKw("WITH", 1)))) {
        tr.Kind = StmtKind::Query;
        tr.Sql = p.Query();
    } else if (p.AcceptKw("INSERT")) {
        tr.Kind = StmtKind::Dml;
        tr.Sql = p.Insert();
    } else if (p.AcceptKw("UPDATE")) {
        tr.Kind = StmtKind::Dml;
        tr.Sql = p.Update();
    } else if (p.AcceptKw("DELETE")) {
        tr.Kind = StmtKind::Dml;
        tr.Sql = p.Delete();
    } else if (p.AcceptKw("MERGE")) {
        p.Unsupported("MERGE");
    } else if (p.AcceptKw("LOCK")) {
        p.ExpectKw("TABLE");
        tr.Kind = StmtKind::Lock;
        do {
            std::string own;
            std::string t = p.TableRef(&own);
            tr.Sql += (tr.Sql.empty() ? "" : ";") + std::string("DELETE FROM ") + t + " WHERE 0";
        } while (p.AcceptOp(","));
        p.ExpectKw("IN");
        while (!p.AtEnd() && !p.IsKw("MODE")) ++p.P;
        p.ExpectKw("MODE");
        p.AcceptKw("NOWAIT");
    } else if (p.AcceptKw("COMMIT")) {
        tr.Kind = StmtKind::Commit;
        p.AcceptKw("WORK");
    } else if (p.AcceptKw("ROLLBACK")) {
        tr.Kind = StmtKind::Rollback;
        p.AcceptKw("WORK");
        if (p.IsKw("TO")) p.Unsupported("ROLLBACK TO SAVEPOINT");
    } else if (p.AcceptKw("SET")) {
        if (p.AcceptKw("TRANSACTION")) {
            tr.Kind = StmtKind::Noop;
            while (!p.AtEnd() && !p.IsOp(";")) ++p.P;
        } else {
            p.ExpectKw("ROLE");
            tr.Kind = StmtKind::SetRole;
            tr.Target = p.Peek().Text;
            ++p.P;
            if (p.AcceptKw("IDENTIFIED")) {
                p.ExpectKw("BY");
                tr.Secret = p.Secret();
            }
        }
    } else if (p.AcceptKw("ALTER")) {
        if (p.AcceptKw("SESSION")) {
            p.ExpectKw("SET");
            tr.Kind = StmtKind::Session;
            while (!p.AtEnd() && !p.IsOp(";")) {
                std::string name = p.Peek().Text;
                ++p.P;
                p.ExpectOp("=");
                tr.Options[name] = p.Peek().Text;
                ++p.P;
            }
        } else if (p.AcceptKw("USER")) {
            tr.Kind = StmtKind::Ddl;
            tr.Options["op"] = "alter_user";
            tr.Target = p.Peek().Text;
            ++p.P;
            p.ExpectKw("IDENTIFIED");
            p.ExpectKw("BY");
            tr.Secret = p.Secret();
        } else {
            p.Unsupported("ALTER " + p.Peek().Text);
        }
    } else if (p.AcceptKw("GRANT")) {
        tr.Kind = StmtKind::Ddl;
        tr.Options["op"] = "grant";
        tr.Options["role"] = p.Peek().Text;
        ++p.P;
        if (!p.AcceptKw("TO")) p.Unsupported("GRANT of object privileges");
        tr.Target = p.Peek().Text;
        ++p.P;
    } else if (p.AcceptKw("DROP")) {
        tr.Kind = StmtKind::Ddl;
        std::string what = p.Peek().Text;
        ++p.P;
        tr.Options["op"] = "drop";
        tr.Options["what"] = what;
        std::string name = p.Peek().Text;
        ++p.P;
        while (p.AcceptOp(".")) {
            name += "." + p.Peek().Text;
            ++p.P;
        }
        tr.Target = name;
        while (!p.AtEnd() && !p.IsOp(";")) ++p.P;
    } else if (p.IsKw("CREATE")) {
        tr = TranslateDdl(p, "");
        return tr;
    } else if (p.AcceptKw("COMMENT") || p.AcceptKw("ANALYZE")) {
        tr.Kind = StmtKind::Noop;
        while (!p.AtEnd()) ++p.P;
    } else if (p.AtEnd()) {
        p.Fail(900, "invalid SQL statement");
    } else {
        p.Fail(900, "invalid SQL statement near " + p.Near());
    }
    if (tr.Kind == StmtKind::Query || tr.Kind == StmtKind::Dml || tr.Kind == StmtKind::Lock ||
        tr.Kind == StmtKind::SetRole || tr.Kind == StmtKind::Commit || tr.Kind == StmtKind::Rollback ||
        tr.Kind == StmtKind::Ddl)
        p.ExpectEnd();
    return tr;
}

std::string DialectRewriter::TranslateExpr(const std::vector<Token>& tokens, size_t begin, size_t end,
                                           NameResolver* resolver, std::vector<std::string>& names,
                                           std::set<std::string>& objects) const {
    Translation tr;
    Parser p(tokens, begin, end, FCatalog, resolver, names, tr);
    p.EndTok.Kind = Tok::End;
    Ex e = p.Expr();
    if (!p.AtEnd()) p.Fail(933, "SQL command not properly ended near " + p.Near());
    objects.insert(tr.SessionObjects.begin(), tr.SessionObjects.end());
    return "SELECT " + e.S;
}

Translation DialectRewriter::Translate(const std::string& sql) const {
    return Translate(Tokenize(sql));
}

Translation DialectRewriter::Translate(const std::vector<Token>& tokens) const {
    size_t end = tokens.size() - 1;  // the End token
    if (end > 0 && tokens[0].Kind == Tok::Ident && (tokens[0].Text == "BEGIN" || tokens[0].Text == "DECLARE")) {
        Translation tr;
        tr.Kind = StmtKind::Block;
        return tr;
    }
    std::vector<std::string> names;
    Translation tr = TranslateIn(tokens, 0, end, nullptr, names);
    tr.ParamNames = names;
    return tr;
}

}  // namespace dbengine
