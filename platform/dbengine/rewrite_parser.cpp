// The reader's names: table references, the tables of enclosing query blocks in scope, passwords, the statement's end.
#include "platform/dbengine/rewrite_parser.h"

#include <algorithm>

namespace dbengine::rewrite {

const std::set<std::string> kReserved = {
    "FROM",      "WHERE", "GROUP",   "ORDER", "HAVING", "UNION",   "MINUS",  "INTERSECT", "CONNECT",
    "START",     "INTO",  "FOR",     "ON",    "JOIN",   "LEFT",    "RIGHT",  "INNER",     "FULL",
    "CROSS",     "OUTER", "NATURAL", "USING", "WHEN",   "THEN",    "ELSE",   "END",       "AND",
    "OR",        "NOT",   "IS",      "IN",    "LIKE",   "BETWEEN", "AS",     "SET",       "VALUES",
    "RETURNING", "LOOP",  "ESCAPE",  "ASC",   "DESC",   "NULLS",   "BY",     "SELECT",    "WITH",
    "EXCEPTION", "OVER",  "WINDOW",  "FETCH", "OFFSET", "LIMIT",   "RETURN", "DISTINCT",  "ALL",
    "CASE",      "NULL",  "PRIOR",   "MODEL", "PIVOT",  "UNPIVOT", "SAMPLE", "PARTITION"};

// A table reference "S.T" or "T"; session objects go to their per-session temp names.
std::string Parser::TableRef(std::string* own_name) {
    std::vector<const Token*> parts;
    if (Peek().Kind != Tok::Ident && Peek().Kind != Tok::Quoted) Fail(ora::kInvalidTableNameNear, {Near()});
    parts.push_back(&T[P++]);
    while (IsOp(".") && (Peek(1).Kind == Tok::Ident || Peek(1).Kind == Tok::Quoted)) {
        ++P;
        parts.push_back(&T[P++]);
    }
    if (IsOp("@")) Unsupported("database link");
    if (parts.size() > 2) Fail(ora::kInvalidTableName);
    if (own_name) *own_name = parts.back()->Text;
    // A name of a WITH clause in scope is the query's own; any other unqualified name, a view's or a temporary
    // table's as a table's, is an object of the schema of unqualified names, never a table of that name that
    // SQLite finds in another attached file.
    if (parts.size() == 1 && std::find(Ctes.begin(), Ctes.end(), parts[0]->Text) != Ctes.end())
        return NamePart(*parts[0]);
    Token schema;
    schema.Kind = Tok::Ident;
    schema.Text = Cat.MainSchema();
    const Token& owner = parts.size() == 2 ? *parts[0] : schema;
    if (const SessionObject* so = Cat.FindSessionObject(owner.Text + "." + parts.back()->Text)) {
        Tr.SessionObjects.insert(so->Name);
        return W.SessionTable(so->TempName);
    }
    return W.Table(Storage(owner, *parts.back()), NamePart(*parts.back()));
}

DmlTarget Parser::Written(size_t b, const std::string& table_text) const {
    DmlTarget t;
    if (W.IsSessionTable(table_text)) return t;  // a session's temporary table
    bool qualified = b + 2 < E && T[b + 1].Kind == Tok::Op && T[b + 1].Text == ".";
    t.Schema = qualified ? T[b].Text : Cat.MainSchema();
    t.Table = T[qualified ? b + 2 : b].Text;
    t.Storage = Cat.StorageOf(t.Schema, t.Table);
    return t;
}

// The file that holds SCHEMA.TABLE: the main schema's is each connection's main database, a table
// placed in a tablespace or in a file several schemas share lives there, any other in its schema's file.
std::string Parser::Storage(const Token& schema, const Token& table) const {
    std::string s = Cat.StorageOf(schema.Text, table.Text);
    return s == schema.Text ? NamePart(schema) : Quote(s);
}

bool Parser::InScope(const std::vector<const Token*>& parts) const {
    for (auto it = Scopes.rbegin(); it != Scopes.rend(); ++it)
        for (const ScopeTable& t : *it) {
            if (parts.size() == 1 && Res->IsColumn(t.Table, parts[0]->Text)) return true;
            if (parts.size() == 2 && t.Alias == parts[0]->Text) return true;
        }
    return false;
}

bool Parser::Concatenates(const std::vector<Token>& tokens, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        const Token& t = tokens[i];
        if ((t.Kind == Tok::Op && t.Text == "||") ||
            (t.Kind == Tok::Ident && (t.Text == "REPLACE" || t.Text == "CONCAT")))
            return true;
    }
    return false;
}

// An unqualified column belongs to the innermost block with a table that has it.
bool Parser::IsLobColumn(const Ex& e) const {
    for (auto it = Scopes.rbegin(); it != Scopes.rend(); ++it)
        for (const ScopeTable& t : *it) {
            if (!e.Qualifier.empty() && t.Alias != e.Qualifier) continue;
            ColumnKind k = Res ? Res->KindOf(t.Table, e.ColumnName) : (*Kinds)(t.Table, e.ColumnName);
            if (k != ColumnKind::Unknown) return k == ColumnKind::Clob;
        }
    return false;
}

// The tables a query block's FROM clause names, read ahead of its select list (which comes first
// but already sees them). Inline views contribute no names.
std::vector<Parser::ScopeTable> Parser::FromTablesAhead() const {
    if (!Res && !KindsLooked()) return {};
    return TablesAhead();
}

std::vector<Parser::ScopeTable> Parser::TablesAhead() const {
    std::vector<ScopeTable> tables;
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
            (t.Text == "WHERE" || t.Text == "GROUP" || t.Text == "ORDER" || t.Text == "HAVING" || t.Text == "CONNECT" ||
             t.Text == "START" || t.Text == "UNION" || t.Text == "MINUS" || t.Text == "INTERSECT" || t.Text == "FOR"))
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

// The table named by tokens [b, e), as "S.T" (for column types of bound values).
std::string Parser::TableQualified(size_t b, size_t e) const {
    std::string q;
    for (size_t i = b; i < e; ++i) q += T[i].Kind == Tok::Op ? "." : T[i].Text;
    return q;
}

// IDENTIFIED BY's password, as written: unquoted it keeps its case, quoted it is the text inside.
std::string Parser::Secret() {
    const Token& t = Peek();
    if (AtEnd() || (t.Kind != Tok::Ident && t.Kind != Tok::Quoted && t.Kind != Tok::Number) || t.Text.empty())
        Fail(ora::kMissingOrInvalidPassword);
    ++P;
    return t.Kind == Tok::Ident ? t.Raw : t.Text;
}

void Parser::ExpectEnd() {
    AcceptOp(";");
    if (!AtEnd()) Fail(ora::kSQLCommandNotProperlyEndedNear, {Near()});
}

}  // namespace dbengine::rewrite
