#pragma once
// The dialect rewriter's reader: Oracle tokens in, SQLite text out, in one pass. A recursive-descent reader
// over a light model of query blocks (select list, FROM items, WHERE conjuncts, ORDER BY, set operators);
// each reading method returns the SQLite text of what it read. Shared by the rewrite_*.cpp files only.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbengine/internal.h"

namespace dbengine {
struct SqlFunction;
}

namespace dbengine::rewrite {

// Words that end an expression or a name: never read as an alias.
extern const std::set<std::string> kReserved;

struct Ex {
    Ex(std::string s = {}, ColumnKind k = ColumnKind::Unknown, bool column = false, std::string column_name = {})
        : S(std::move(s)), K(k), Column(column), ColumnName(std::move(column_name)) {}
    std::string S;
    ColumnKind K = ColumnKind::Unknown;
    bool Column = false;                   // a plain column reference
    std::string ColumnName;                // its last part, as Oracle names it
    std::string Qualifier;                 // the table or alias it names, if any
    int Param = 0;                         // a lone bind parameter ?N
    std::vector<int> Results;              // bind parameters a DECODE's or NVL's value may be, nested ones too
    const std::string* Literal = nullptr;  // a lone text literal
    size_t LiteralToken = 0;               // ... and its token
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
    size_t Head = 0;    // the end of its first table in Text, before the ANSI joins that follow it
    std::vector<std::string> On;
    std::set<std::string> OnRefs;
    bool Outer = false;
};

constexpr int kMaxNesting = 255;

// A query block with START WITH / CONNECT BY (rewrite_connect.cpp). Its column references are read as
// placeholders and become, once the block is read, columns of the joined rows (the source), of the row
// in the hierarchy, or of its parent (PRIOR).
struct Hierarchy {
    int Id = 0;
    std::vector<std::string> Sources;  // each column text, as the FROM clause names it
    std::map<std::string, size_t> Index;
    std::vector<std::string> Aliases;
    std::set<std::string> ItemNames;  // the select list's names, which ORDER BY may name
    bool UsesPrior = false;
    std::string Start, Connect;  // the conditions, read
    bool NoCycle = false;
};
enum class HierContext { Source, Start, Row, Connect };

class Parser {
public:
    Parser(const std::vector<Token>& t, size_t b, size_t e, const Catalog& cat, const SqlWriter& w, NameResolver* r,
           std::vector<std::string>& names, Translation& tr)
        : T(t), P(b), E(e), Cat(cat), W(w), Res(r), Names(names), Tr(tr) {}

    const std::vector<Token>& T;
    size_t P, E;
    const Catalog& Cat;
    const SqlWriter& W;  // spells the translated text
    NameResolver* Res;
    std::vector<std::string>& Names;
    Translation& Tr;
    // Per WHERE conjunct: the qualifiers of columns marked (+) and every qualifier referenced.
    std::set<std::string>* Marks = nullptr;
    std::set<std::string>* Refs = nullptr;
    Token EndTok;
    std::vector<std::string> Ctes;  // the names of the WITH clauses in scope
    bool InWhere = false;           // reading a condition (WHERE, ON, HAVING) of the current query block or DML
    // Reading where a window function may not stand (an aggregate's argument, GROUP BY, INSERT's VALUES,
    // UPDATE's SET): ROWNUM is a count of the rows as they are read there.
    bool RowsCounted = false;
    struct WhereGuard {
        bool& Flag;
        bool Saved;
        WhereGuard(bool& flag, bool on) : Flag(flag), Saved(flag) { Flag = on; }
        ~WhereGuard() { Flag = Saved; }
    };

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
    [[noreturn]] void Fail(const OraErrorRow& row, std::initializer_list<std::string> args = {}) const {
        throw OraError(row, args);
    }
    void ExpectKw(const char* w) {
        if (!AcceptKw(w)) {
            if (std::string(w) == "FROM") Fail(ora::kFromKeywordNotFound);
            Fail(ora::kMissingKeywordNear, {w, Near()});
        }
    }
    void ExpectOp(const char* o) {
        if (!AcceptOp(o)) {
            if (std::string(o) == ")") Fail(ora::kMissingRightParenthesis);
            if (std::string(o) == "(") Fail(ora::kMissingLeftParenthesis);
            Fail(ora::kMissingExpressionExpectedNear, {o, Near()});
        }
    }
    [[noreturn]] void Unsupported(const std::string& what) const { Fail(ora::kUnimplementedFeature, {what}); }

    // The SQLite parameter number of a bind name, the first one's for a name met again. Names may have been
    // numbered before this reader started (the statements of a block continue their block's numbering).
    int ParamIndex(const std::string& name) {
        for (; Indexed < Names.size(); ++Indexed) NameIndex.emplace(Names[Indexed], Indexed);
        auto [it, added] = NameIndex.emplace(name, Names.size());
        if (added) {
            if (Names.size() >= size_t(INT32_MAX)) Fail(ora::kIllegalVariableNameNumber);
            Names.push_back(name);
            ++Indexed;
        }
        return int(it->second + 1);
    }
    std::string Param(const std::string& name) { return W.Param(ParamIndex(name)); }
    std::unordered_map<std::string, size_t> NameIndex;
    size_t Indexed = 0;

    static std::string Quote(const std::string& name) { return "\"" + name + "\""; }
    // Every text pasted into the SQLite text travels as a string literal, quotes doubled.
    static std::string SqlString(const std::string& text) {
        std::string s = "'";
        for (char c : text) s += c == '\'' ? std::string("''") : std::string(1, c);
        return s + "'";
    }
    std::string NamePart(const Token& t) const { return W.Name(t.Text, t.Kind == Tok::Quoted); }

    std::string TableRef(std::string* own_name);
    // The table a DML statement's reference from token b names, its SQLite text being table_text.
    DmlTarget Written(size_t b, const std::string& table_text) const;
    std::string Storage(const Token& schema, const Token& table) const;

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
    bool InScope(const std::vector<const Token*>& parts) const;
    // Which columns are CLOBs matters only where a text is bounded, a concatenation or REPLACE: then a
    // column the tables in scope declare CLOB gets that kind (looked up in a block by the resolver, else
    // by Kinds).
    const ColumnKindLookup* Kinds = nullptr;
    bool LobsMatter = false;
    static bool Concatenates(const std::vector<Token>& tokens, size_t begin, size_t end);
    bool KindsLooked() const { return LobsMatter && (Res || Kinds); }
    bool IsLobColumn(const Ex& e) const;
    std::vector<ScopeTable> FromTablesAhead() const;
    std::vector<ScopeTable> TablesAhead() const;

    // ---- hierarchical queries (rewrite_connect.cpp) ----
    // The query blocks being read while one of them is hierarchical, innermost last: a column belongs to
    // the innermost block naming its qualifier.
    struct BlockScope {
        std::vector<std::string> Aliases;
        Hierarchy* H = nullptr;
    };
    std::vector<BlockScope> Blocks;
    struct BlockGuard {
        Parser& P;
        BlockGuard(Parser& p, BlockScope b) : P(p) { P.Blocks.push_back(std::move(b)); }
        ~BlockGuard() { P.Blocks.pop_back(); }
    };
    int HierCount = 0;
    bool InConnect = false;  // reading the innermost block's CONNECT BY condition
    bool InPrior = false;    // ... and the operand of PRIOR
    bool InOrderBy = false;  // reading a hierarchical block's ORDER BY, which may name select-list items
    // The finished hierarchical block the last SelectCore read: its WITH clauses and its depth-first
    // order, for Query to place, and the block itself for its ORDER BY.
    std::unique_ptr<Hierarchy> Finished;
    std::string HierWith;
    bool HierarchicalAhead() const;
    std::unique_ptr<Hierarchy> BeginHierarchy();
    std::string HierColumn(const std::string& text, const std::string& qualifier, const std::string& name, bool plain);
    Ex HierLevel();
    Ex Prior();
    void ReadConnect(Hierarchy& h);
    std::string HierClauses(Hierarchy& h, const std::string& select, const std::string& from,
                            const std::vector<std::string>& where, const std::vector<bool>& joins,
                            const std::string& tail);
    static std::string Substitute(const std::string& s, const Hierarchy& h, HierContext ctx);
    static std::string HierOrder() { return "ora_h.ora_path"; }
    static std::string WrapHierarchy(const std::string& with, const std::string& core);

    // Nesting is bounded, so a deep text is refused with an error instead of exhausting the stack.
    int Depth = 0;
    struct Nested {
        explicit Nested(Parser& p) : D(p.Depth) {
            if (++D > kMaxNesting) {
                --D;
                p.Fail(ora::kNestedDeeperThan, {std::to_string(kMaxNesting)});
            }
        }
        ~Nested() { --D; }
        int& D;
    };

    // ---- expressions ----
    Ex Expr();

    Ex Or();
    Ex And();
    Ex Not();
    Ex Comparison();
    static bool IsDateKind(const Ex& e) { return e.K == ColumnKind::Date; }
    std::vector<Compared> Comparisons;
    // A text literal met by a column is read in the column's type, as the server converts it: it travels
    // as a hidden bound value, so the conversion of bound text applies. Inside PL/SQL blocks it stays
    // as written.
    std::set<std::string> Nextvals;  // sequences whose NEXTVAL the statement already took
    bool KeepLiterals = false;       // DDL: CHECK constraints and views hold no parameters
    void Hide(Ex& e);
    // A number literal travels as a hidden bound value too, so texts that differ only in their numbers
    // share one prepared statement. It is bound as a number, never read in the session's decimal format;
    // positions in ORDER BY and GROUP BY stay as written, as do numbers of DDL and of PL/SQL blocks.
    bool KeepNumbers = false;
    void HideNumber(Ex& e, size_t token);
    std::string Fit(const Ex& e, const std::string& column);
    void Note(Ex& a, Ex& b);
    void ResolveComparisons(size_t from, const std::vector<FromItem>& items);
    Ex Additive();
    Ex Mul();
    Ex Unary();

    std::vector<Ex> Args();
    static std::string Join(const std::vector<Ex>& a, size_t from = 0);
    static std::vector<std::string> Texts(const std::vector<Ex>& a);                   // each one's translated text
    std::string RoutineCall(const std::string& name, const std::vector<Ex>& a) const;  // a stored routine
    void TypeResults(const Ex& e, const std::string& column);

    std::string OverClause();

    Ex Listagg();
    Ex AggregateCall(const SqlFunction& f);

    Ex Call(const std::string& name);

    Ex Primary();

    Ex Case();

    // ---- queries ----
    std::string OrderBy();

    bool TopLevel = true;        // the outermost select list names the result's columns
    bool RownumCounted = false;  // the block just read counts ROWNUM in its WHERE clause
    bool Aggregate = false;      // the current query block aggregates

    std::string Query();

    bool RownumLimit(std::string& limit);

    size_t LastItems = 0;  // select-list items of the core just read, 0 when it has a star
    std::string SelectCore(std::string& limit);
    void SelectItems(Hierarchy* hier, bool top, std::vector<std::string>& items,
                     std::vector<std::pair<std::string, std::string>>& plain_columns);
    void IntoList();
    void WhereClause(std::string& limit, Hierarchy* hier, std::vector<FromItem>& from, std::vector<std::string>& where,
                     std::vector<bool>& joins);
    std::string GroupBy(const std::vector<std::pair<std::string, std::string>>& plain_columns, bool& grouped);

    std::string AssembleFrom(std::vector<FromItem>& from, std::vector<std::string>& where);

    std::vector<FromItem> FromList();

    FromItem FromPrimary();
    bool IsDual() const;

    // ---- DML ----
    std::string Insert();

    std::string TableQualified(size_t b, size_t e) const;

    std::string Update();

    std::string Delete();

    std::string Secret();
    void ExpectEnd();
};

std::string TypeText(Parser& p, int& length, int& scale, std::string& base);
Translation TranslateDdl(Parser& p, const std::string& sql);

}  // namespace dbengine::rewrite
