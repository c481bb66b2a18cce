// Queries: WITH, set operators, select lists, FROM items and joins, the (+) outer join, ORDER BY.
#include <algorithm>
#include <optional>

#include "platform/dbengine/rewrite_parser.h"

namespace dbengine::rewrite {

std::string Parser::OrderBy() {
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

std::string Parser::Query() {
    Nested n(*this);
    std::string s;
    const size_t ctes_before = Ctes.size();
    struct CtesGuard {
        std::vector<std::string>& Names;
        size_t Size;
        ~CtesGuard() { Names.resize(Size); }
    } ctes_guard{Ctes, ctes_before};
    if (AcceptKw("WITH")) {
        s = "WITH ";
        do {
            Ctes.push_back(Peek().Text);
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
    std::unique_ptr<Hierarchy> first_hier = std::move(Finished);
    std::string first_with = std::move(HierWith);
    HierWith.clear();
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
        if (Finished) {
            core = WrapHierarchy(HierWith, core);
            Finished.reset();
            HierWith.clear();
        }
        if (!l.empty()) core = W.LimitedSubquery(core, l);
        more.emplace_back(op, core);
    }
    TopLevel = top;
    if (compound && first_hier) first = WrapHierarchy(first_with, first);
    if (compound && !limit.empty()) first = W.LimitedSubquery(first, limit);
    if (!compound && first_hier) {
        // The block's recursive clauses join the WITH clause of its query.
        s = "WITH RECURSIVE " + (s.empty() ? "" : s.substr(5, s.size() - 6) + ", ") + first_with + " ";
    }
    s += first;
    for (auto& [op, core] : more) s += " " + op + " " + core;
    if (!compound && first_hier) {
        // Rows come in the hierarchy's depth-first order, which also breaks the ties of an ORDER BY.
        std::string order = " ORDER BY ";
        if (IsKw("ORDER")) {
            if (IsKw("SIBLINGS", 1)) Unsupported("ORDER SIBLINGS BY");
            BlockGuard block(*this, BlockScope{first_hier->Aliases, first_hier.get()});
            WhereGuard order_by(InOrderBy, true);
            order = " " + Substitute(OrderBy(), *first_hier, HierContext::Row) + ", ";
        }
        s += order + HierOrder();
        RownumCounted = false;
    } else if (IsKw("ORDER")) {
        if (compound) RownumCounted = false;  // a compound's ORDER BY names result columns only
        s += " " + OrderBy();
        RownumCounted = false;
    } else if (compound && last_op != "UNION ALL" && first_items > 0) {
        // The server sorts the rows of UNION, MINUS and INTERSECT to remove duplicates, and they come
        // out in that order: ascending, NULLs last.
        s += " ORDER BY ";
        for (size_t i = 1; i <= first_items; ++i) s += (i > 1 ? ", " : "") + std::to_string(i) + " NULLS LAST";
    }
    int wait = -1;  // the session's lock wait
    bool for_update = false;
    if (AcceptKw("FOR")) {
        ExpectKw("UPDATE");
        for_update = true;
        if (AcceptKw("OF")) {
            do {
                Primary();
            } while (AcceptOp(","));
        }
        if (AcceptKw("WAIT")) {
            const std::string& n = Peek().Text;
            if (Peek().Kind != Tok::Number || n.empty() || n.size() > 6 ||
                n.find_first_not_of("0123456789") != std::string::npos)
                throw OraError(ora::kInvalidWaitInterval);
            wait = std::stoi(n);
            ++P;
        } else if (AcceptKw("NOWAIT")) {
            wait = 0;
        } else if (AcceptKw("SKIP")) {
            ExpectKw("LOCKED");
        }
    }
    if (!compound && !limit.empty()) s = W.Limit(s, limit);
    if (for_update) s = W.ForUpdate(s, wait);
    return s;
}

// The select list: each item's text and name (Oracle's, for an expression its text), and the plain columns among
// them, which GROUP BY must name.
void Parser::SelectItems(Hierarchy* hier, bool top, std::vector<std::string>& items,
                         std::vector<std::pair<std::string, std::string>>& plain_columns) {
    do {
        size_t start = P;
        if (IsOp("*")) {
            if (hier) Unsupported("* in a hierarchical query");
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
            if (hier) Unsupported("* in a hierarchical query");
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
            if (Peek().Kind != Tok::Ident && Peek().Kind != Tok::Quoted) Fail(ora::kFromKeywordNotFound);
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
        if (hier) hier->ItemNames.insert(name);
        if (top) {
            Tr.ItemNames.push_back(name);
            Tr.ItemKinds.push_back(e.K);
        }
    } while (AcceptOp(","));
}

// SELECT ... INTO inside a block: the variables the row goes into.
void Parser::IntoList() {
    if (!AcceptKw("INTO")) return;
    if (!Res) Fail(ora::kIntoOnlyInBlocks);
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

// WHERE: ROWNUM limits taken out, conditions marked (+) moved to the ON clause of their outer-joined item, and
// for a hierarchy whether each condition joins two of the block's FROM items.
void Parser::WhereClause(std::string& limit, Hierarchy* hier, std::vector<FromItem>& from,
                         std::vector<std::string>& where, std::vector<bool>& joins) {
    if (!AcceptKw("WHERE")) return;
    WhereGuard where_clause(InWhere, true);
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
                    if (!m.first.empty()) Fail(ora::kOuterJoinInOrOrIn);
                    all += text + " AND ";
                }
                conj.clear();
                Ex rest = Or();
                if (!marks.empty()) Fail(ora::kOuterJoinInOrOrIn);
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
            // A condition naming two of the block's FROM items joins them: it applies before the
            // hierarchy is built, the others to its rows.
            size_t named = 0;
            if (hier)
                for (auto& r : m.second) named += std::count(hier->Aliases.begin(), hier->Aliases.end(), r) > 0 ? 1 : 0;
            joins.push_back(named >= 2);
            continue;
        }
        if (marks.size() > 1) Fail(ora::kOneOuterJoinedTablePerPredicate);
        auto it = std::find_if(from.begin(), from.end(), [&](const FromItem& f) { return f.Alias == *marks.begin(); });
        if (it == from.end()) Fail(ora::kInvalidIdentifierName, {*marks.begin()});
        it->Outer = true;
        it->On.push_back(text);
        for (auto& r : m.second) it->OnRefs.insert(r);
    }
}

// GROUP BY and HAVING, as the text after the WHERE clause; a plain column of the select list must be grouped.
std::string Parser::GroupBy(const std::vector<std::pair<std::string, std::string>>& plain_columns, bool& grouped) {
    std::string tail;
    if (AcceptKw("GROUP")) {
        ExpectKw("BY");
        grouped = true;
        std::set<std::string> keys;  // column names and texts of the grouping expressions
        do {
            bool keep = KeepNumbers;
            KeepNumbers = true;
            WhereGuard counted(RowsCounted, true);
            Ex g = Expr();
            KeepNumbers = keep;
            tail += (keys.empty() ? " GROUP BY " : ", ") + g.S;
            keys.insert(g.S);
            if (g.Column) keys.insert(g.ColumnName);
        } while (AcceptOp(","));
        // The server refuses a plain column that is neither grouped nor aggregated (SQLite would
        // return a value of some row).
        for (auto& [column, text] : plain_columns)
            if (!keys.count(column) && !keys.count(text)) Fail(ora::kNotAGROUPBYExpression);
    }
    if (AcceptKw("HAVING")) {
        WhereGuard having_clause(InWhere, true);
        tail += " HAVING " + Expr().S;
    }
    return tail;
}

std::string Parser::SelectCore(std::string& limit) {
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
    std::unique_ptr<Hierarchy> hier = HierarchicalAhead() ? BeginHierarchy() : nullptr;
    std::optional<BlockGuard> block;
    if (hier)
        block.emplace(*this, BlockScope{hier->Aliases, hier.get()});
    else if (!Blocks.empty())
        block.emplace(*this, BlockScope{[&] {
            std::vector<std::string> a;
            for (auto& st : TablesAhead()) a.push_back(st.Alias);
            return a;
        }()});
    WhereGuard select_list(InWhere, false);
    WhereGuard windows_allowed(RowsCounted, false);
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
    SelectItems(hier.get(), top, items, plain_columns);
    for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
    IntoList();
    ExpectKw("FROM");
    size_t compared_from = Comparisons.size();
    std::vector<FromItem> from = FromList();
    std::vector<std::string> where;
    std::vector<bool> joins;
    WhereClause(limit, hier.get(), from, where, joins);
    std::string from_text = AssembleFrom(from, where);
    joins.resize(where.size(), true);  // the conditions of (+) items that join nothing
    bool grouped = false;
    if (hier) ReadConnect(*hier);
    std::string tail = GroupBy(plain_columns, grouped);
    if (!grouped && Aggregate && !plain_columns.empty()) Fail(ora::kNotASingleGroupGroupFunction);
    bool counted = false;
    if (!limit.empty() && (Aggregate || grouped || distinct || IsKw("ORDER"))) {
        // ROWNUM counts rows before they are grouped or sorted: the count runs inside the WHERE clause.
        where.push_back(W.RowCountWithin(limit));
        joins.push_back(false);
        limit.clear();
        counted = true;
    }
    Aggregate = outer_aggregate;
    ResolveComparisons(compared_from, from);
    if (hier) {
        s = HierClauses(*hier, s + " ", from_text, where, joins, tail);
        Finished = std::move(hier);
        RownumCounted = counted;
        LastItems = items.size();
        return s;
    }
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

// The FROM clause of a block with (+) joins, as one join tree: the inner items first, each joined to those
// before it (their conditions stay in the WHERE clause), then each outer-joined item, once every item its
// conditions read is placed, with its marked conditions as the ON. A comma would start a tree of its own,
// whose ON conditions could not name the items left of the comma.
std::string Parser::AssembleFrom(std::vector<FromItem>& from, std::vector<std::string>& where) {
    std::vector<FromItem*> inner, pending;
    for (auto& f : from) (f.Outer ? pending : inner).push_back(&f);
    std::string s;
    if (inner.empty()) {
        // Only outer-marked items: the marks have nothing to join to, so they are plain filters.
        for (auto& f : from) {
            s += (s.empty() ? "" : ", ") + f.Text;
            for (auto& c : f.On) where.push_back(c);
        }
        return s;
    }
    std::set<std::string> placed;
    for (auto* f : inner) {
        if (s.empty())
            s = f->Text;
        else if (pending.empty())
            s += ", " + f->Text;
        else
            s += " JOIN " + f->Text.substr(0, f->Head) + " ON 1 = 1" + f->Text.substr(f->Head);
        placed.insert(f->Alias);
    }
    while (!pending.empty()) {
        // The first item whose conditions read no outer-joined item still to come.
        auto ready = std::find_if(pending.begin(), pending.end(), [&](const FromItem* f) {
            return std::none_of(f->OnRefs.begin(), f->OnRefs.end(), [&](const std::string& r) {
                return r != f->Alias && !placed.count(r) &&
                       std::any_of(pending.begin(), pending.end(), [&](const FromItem* p) { return p->Alias == r; });
            });
        });
        if (ready == pending.end()) Fail(ora::kTwoTablesCannotBeOuterJoined);
        FromItem* f = *ready;
        s += " LEFT JOIN " + f->Text + " ON ";
        for (size_t i = 0; i < f->On.size(); ++i) s += (i ? " AND " : "") + f->On[i];
        placed.insert(f->Alias);
        pending.erase(ready);
    }
    return s;
}

std::vector<FromItem> Parser::FromList() {
    std::vector<FromItem> items;
    do {
        FromItem f = FromPrimary();
        f.Head = f.Text.size();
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
                WhereGuard on_clause(InWhere, true);
                f.Text += " ON " + Expr().S;
            }
        }
        items.push_back(std::move(f));
    } while (AcceptOp(","));
    return items;
}

FromItem Parser::FromPrimary() {
    FromItem f;
    bool dual = false;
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
        dual = IsDual();
        f.Text = TableRef(&own);
        f.Table = TableQualified(b, P);
        f.Alias = own;
    }
    std::string alias = "DUAL";
    if (Peek().Kind == Tok::Quoted ||
        (Peek().Kind == Tok::Ident && !kReserved.count(Peek().Text) && !IsKw("LEFT") && !IsKw("JOIN"))) {
        f.Alias = Peek().Text;
        alias = NamePart(Peek());
        f.Text += " " + alias;
        ++P;
    }
    // A subquery of the FROM clause gets a name where it has none, as a server requires one.
    if (f.Alias.empty() && !dual && f.Text[0] == '(') f.Text += " ora_from" + std::to_string(P);
    // DUAL's one row is made by the statement itself, so reading it touches no file.
    if (dual) f.Text = "(SELECT 'X' AS DUMMY) " + alias;
    return f;
}

// The engine's DUAL, unqualified: neither a name of a WITH clause in scope nor a session's object.
bool Parser::IsDual() const {
    const Token& t = Peek();
    if (t.Kind != Tok::Ident || t.Text != "DUAL" || (Peek(1).Kind == Tok::Op && Peek(1).Text == ".")) return false;
    return std::find(Ctes.begin(), Ctes.end(), t.Text) == Ctes.end() && !Cat.FindSessionObject(t.Text);
}

}  // namespace dbengine::rewrite
