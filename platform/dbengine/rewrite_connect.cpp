// Hierarchical queries: START WITH, CONNECT BY [NOCYCLE], PRIOR and LEVEL, as recursive WITH clauses.
//
// A hierarchical block becomes three steps: the source (its FROM items with their join conditions, each row
// numbered in the order SQLite reads it, carrying every column the block names), the tree (the START WITH
// rows, then each row's children joined by the CONNECT BY condition, with its level and the path of row
// numbers from its root) and the block itself read over the tree, filtered by the rest of its WHERE clause.
// The server's depth-first order is the order of the paths (zero-padded numbers, so a parent sorts before
// its children and siblings in the source's order). A child already on its parent's path is a loop:
// ORA-01436, or with NOCYCLE the row is left out.
#include <algorithm>

#include "platform/dbengine/rewrite_parser.h"

namespace dbengine::rewrite {

namespace {

// Placeholders in a hierarchical block's text until the block is read: a column, the parent's column
// (PRIOR) and LEVEL, each with the block's number, so an inner block leaves an outer one's alone.
constexpr char kColumnMark = '\x01', kPriorMark = '\x03', kLevelMark = '\x04', kEndMark = '\x02';

std::string Mark(char kind, int id, size_t n = 0) {
    std::string s(1, kind);
    s += std::to_string(id);
    if (kind != kLevelMark) s += ":" + std::to_string(n);
    return s + kEndMark;
}

std::string SourceName(size_t n) {
    return "\"c" + std::to_string(n) + "\"";
}

}  // namespace

// Whether the block whose SELECT was just read has START WITH or CONNECT BY at its own depth.
bool Parser::HierarchicalAhead() const {
    int depth = 0;
    for (size_t i = P; i < E && T[i].Kind != Tok::End; ++i) {
        const Token& t = T[i];
        if (t.Kind == Tok::Op && t.Text == "(") ++depth;
        if (t.Kind == Tok::Op && t.Text == ")" && --depth < 0) return false;
        if (depth > 0 || t.Kind != Tok::Ident) continue;
        if (t.Text == "UNION" || t.Text == "MINUS" || t.Text == "INTERSECT" || t.Text == "ORDER") return false;
        if (t.Text == "CONNECT" ||
            (t.Text == "START" && i + 1 < E && T[i + 1].Kind == Tok::Ident && T[i + 1].Text == "WITH"))
            return true;
    }
    return false;
}

std::unique_ptr<Hierarchy> Parser::BeginHierarchy() {
    // The placeholders must be the rewriter's own: a text carrying their bytes is refused.
    for (size_t i = 0; i < T.size(); ++i)
        for (char c : T[i].Text)
            if (c == kColumnMark || c == kPriorMark || c == kLevelMark || c == kEndMark) Fail(ora::kInvalidCharacter);
    auto h = std::make_unique<Hierarchy>();
    h->Id = ++HierCount;
    for (auto& st : TablesAhead()) h->Aliases.push_back(st.Alias);
    return h;
}

std::string Parser::HierColumn(const std::string& text, const std::string& qualifier, const std::string& name,
                               bool plain) {
    if (Blocks.empty()) return text;
    size_t owner = Blocks.size() - 1;
    if (!qualifier.empty()) {
        for (size_t i = Blocks.size(); i-- > 0;) {
            const auto& a = Blocks[i].Aliases;
            if (std::find(a.begin(), a.end(), qualifier) != a.end()) {
                owner = i;
                break;
            }
        }
    }
    Hierarchy* h = Blocks[owner].H;
    if (!h) return text;
    // ORDER BY names the select list's items as the result names them.
    if (InOrderBy && plain && owner == Blocks.size() - 1 && h->ItemNames.count(name)) return text;
    auto [it, added] = h->Index.emplace(text, h->Sources.size());
    if (added) h->Sources.push_back(text);
    bool prior = InPrior && owner == Blocks.size() - 1;
    if (prior) h->UsesPrior = true;
    return Mark(prior ? kPriorMark : kColumnMark, h->Id, it->second);
}

Ex Parser::HierLevel() {
    ++P;
    if (Blocks.empty() || !Blocks.back().H) Fail(ora::kConnectByRequired);
    return {Mark(kLevelMark, Blocks.back().H->Id), ColumnKind::Number};
}

Ex Parser::Prior() {
    ++P;  // PRIOR
    if (!InConnect) Unsupported("PRIOR outside CONNECT BY");
    if (InPrior) Unsupported("PRIOR PRIOR");
    InPrior = true;
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{InPrior};
    return Unary();
}

std::string Parser::Substitute(const std::string& s, const Hierarchy& h, HierContext ctx) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c != kColumnMark && c != kPriorMark && c != kLevelMark) {
            out += c;
            continue;
        }
        size_t end = s.find(kEndMark, i);
        std::string body = s.substr(i + 1, end - i - 1);
        size_t colon = body.find(':');
        int id = std::stoi(body.substr(0, colon));
        if (id != h.Id) {
            out += s.substr(i, end - i + 1);
            i = end;
            continue;
        }
        size_t n = colon == std::string::npos ? 0 : std::stoul(body.substr(colon + 1));
        i = end;
        if (c == kLevelMark) {
            if (ctx == HierContext::Source) throw OraError(ora::kUnimplementedFeature, {"LEVEL in a join condition"});
            out += ctx == HierContext::Connect ? "(ora_p.ora_level + 1)"
                   : ctx == HierContext::Start ? "1"
                                               : "ora_h.ora_level";
        } else if (ctx == HierContext::Source) {
            out += h.Sources[n];
        } else {
            out += (c == kPriorMark ? "ora_p." : "ora_h.") + SourceName(n);
        }
    }
    return out;
}

// START WITH and CONNECT BY, in either order.
void Parser::ReadConnect(Hierarchy& h) {
    bool have_connect = false, have_start = false;
    for (int clause = 0; clause < 2; ++clause) {
        if (!have_start && IsKw("START") && IsKw("WITH", 1)) {
            P += 2;
            h.Start = Substitute(Expr().S, h, HierContext::Start);
            have_start = true;
        } else if (!have_connect && AcceptKw("CONNECT")) {
            ExpectKw("BY");
            h.NoCycle = AcceptKw("NOCYCLE");
            InConnect = true;
            struct Reset {
                bool& Flag;
                ~Reset() { Flag = false; }
            } reset{InConnect};
            h.Connect = Substitute(Expr().S, h, HierContext::Connect);
            have_connect = true;
        }
    }
    if (!have_connect) Fail(ora::kMissingKeywordNear, {"CONNECT", Near()});
}

// The WITH clauses of a hierarchical block (into HierWith) and the block read over its tree. `select` is
// the block's "SELECT ... " up to FROM; `joins` tells the WHERE conjuncts that join FROM items (applied
// before the hierarchy, as the server does) from the filters (applied to its rows).
std::string Parser::HierClauses(Hierarchy& h, const std::string& select, const std::string& from,
                                const std::vector<std::string>& where, const std::vector<bool>& joins,
                                const std::string& tail) {
    const std::string n = std::to_string(h.Id);
    const std::string src = "ora_hsrc" + n, tree = "ora_htree" + n;
    std::string source = "SELECT ";
    for (size_t i = 0; i < h.Sources.size(); ++i)
        source += Substitute(h.Sources[i], h, HierContext::Source) + " AS " + SourceName(i) + ", ";
    source += "row_number() OVER () AS ora_rn FROM " + Substitute(from, h, HierContext::Source);
    std::string filter;
    bool first_join = true;
    for (size_t i = 0; i < where.size(); ++i) {
        if (i < joins.size() && !joins[i]) {
            filter += (filter.empty() ? " WHERE " : " AND ") + Substitute(where[i], h, HierContext::Row);
        } else {
            source += (first_join ? " WHERE " : " AND ") + Substitute(where[i], h, HierContext::Source);
            first_join = false;
        }
    }
    std::string loop = h.UsesPrior ? W.HierarchyLooped("ora_p.ora_path", "ora_h.ora_rn") : "0";
    HierWith = src + " AS MATERIALIZED (" + source + "), " + tree + " AS (SELECT ora_h.*, 1 AS ora_level, " +
               W.HierarchyStep("ora_h.ora_rn", true) + " AS ora_path FROM " + src + " ora_h" +
               (h.Start.empty() ? "" : " WHERE " + h.Start) +
               " UNION ALL SELECT ora_h.*, ora_p.ora_level + 1, ora_p.ora_path || " +
               W.HierarchyStep("ora_h.ora_rn", false) + " FROM " + tree + " ora_p JOIN " + src + " ora_h ON (" +
               h.Connect + ") WHERE " + W.Call("ora_connect", {loop, "ora_p.ora_level", h.NoCycle ? "1" : "0"}) + ")";
    return Substitute(select, h, HierContext::Row) + "FROM " + tree + " ora_h" + filter +
           Substitute(tail, h, HierContext::Row);
}

// A hierarchical block where WITH cannot stand (a member of a compound query): its own subquery, rows
// in the hierarchy's order.
std::string Parser::WrapHierarchy(const std::string& with, const std::string& core) {
    return "SELECT * FROM (WITH RECURSIVE " + with + " " + core + " ORDER BY " + HierOrder() + ")";
}

}  // namespace dbengine::rewrite
