// Statements and caches: translations by text and by shape, prepared statements, described columns and the columns
// bound values are written into.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "platform/dbengine/internal.h"

namespace dbengine {

// A text's tokens with the values of its literals left out (an empty text literal, which is NULL, apart).
static std::string ShapeOf(const std::vector<Token>& tokens) {
    std::string key;
    for (const Token& t : tokens) {
        key += char('A' + int(t.Kind));
        if (t.Kind == Tok::String)
            key += t.Text.empty() ? '0' : '1';
        else if (t.Kind != Tok::Number)
            key += std::to_string(t.Text.size()) + ":" + t.Text;
    }
    return key;
}

// A statement whose every literal travels as a hidden bound value translates alike for every text of
// its shape: its translation serves them all, with their own values.
static bool ServesItsShape(const Translation& t, const std::vector<Token>& tokens) {
    if ((t.Kind != StmtKind::Query && t.Kind != StmtKind::Dml) || t.NamedByValue) return false;
    std::vector<bool> hidden(tokens.size(), false);
    for (size_t i : t.LiteralTokens) hidden.at(i) = true;
    for (size_t i : t.NumberTokens) hidden.at(i) = true;
    for (size_t i = 0; i < tokens.size(); ++i)
        if ((tokens[i].Kind == Tok::String || tokens[i].Kind == Tok::Number) && !hidden[i]) return false;
    return true;
}

// The translation of a text of the shape's, with the text's own literal values.
static bool Refill(Translation& t, const std::vector<Token>& tokens) {
    for (size_t i = 0; i < t.Literals.size(); ++i) t.Literals[i] = tokens[t.LiteralTokens[i]].Text;
    try {
        for (size_t i = 0; i < t.Numbers.size(); ++i) t.Numbers[i] = NumberLiteral(tokens[t.NumberTokens[i]].Text);
    } catch (const Error&) {
        return false;  // a number the rewriter would leave as written
    }
    t.Occurrences.clear();
    t.Names.clear();
    return true;
}

std::shared_ptr<const Translation> DatabaseImpl::Translate(const std::string& sql, const ColumnKindLookup* kinds) {
    {
        std::lock_guard<std::recursive_mutex> g(Lock);
        if (auto* found = Cache.Texts.Find(sql)) return *found;
    }
    std::vector<Token> tokens = Tokenize(sql);
    std::string shape = ShapeOf(tokens);
    std::shared_ptr<const Translation> shaped;
    {
        std::lock_guard<std::recursive_mutex> g(Lock);
        if (auto* found = Cache.Shapes.Find(shape)) shaped = *found;
    }
    Translation tr;
    bool serves = false;
    if (shaped) {
        tr = *shaped;
        if (!Refill(tr, tokens)) shaped.reset();
    }
    if (!shaped) {
        tr = Rewriter->Translate(tokens, kinds);
        serves = ServesItsShape(tr, tokens);
    }
    tr.Occurrences = ScanParams(sql);
    std::unordered_set<std::string> seen(tr.Names.begin(), tr.Names.end());
    for (auto& n : tr.Occurrences)
        if (seen.insert(n).second) tr.Names.push_back(n);
    auto t = std::make_shared<const Translation>(std::move(tr));
    std::lock_guard<std::recursive_mutex> g(Lock);
    Cache.Texts.Put(sql, t, CacheSize);
    if (serves) Cache.Shapes.Put(shape, t, CacheSize);
    return t;
}

std::unique_ptr<Cursor> SessionImpl::Acquire(const std::string& sql) {
    auto* idle = Idle.Find(sql);
    if (idle && !idle->empty()) {
        std::unique_ptr<Cursor> c = std::move(idle->back());
        idle->pop_back();
        return c;
    }
    return Backend->Prepare(sql);
}

void SessionImpl::Release(const std::string& sql, std::unique_ptr<Cursor> c) {
    if (!c) return;
    c->Reset();
    c->ClearBindings();
    auto* list = Idle.Find(sql);
    if (!list) list = &Idle.Put(sql, {}, Db ? Db->Impl().CacheSize : 1);
    if (list->size() < 4) list->push_back(std::move(c));
}

void ColumnKinds(SessionImpl& s, StatementImpl& m) {
    // Text written into DATE and NUMBER columns is converted in the session's formats, as the server does.
    auto* cached = s.ParamColumns.Find(m.Tr->Sql);
    if (cached) {
        m.Conv = *cached;
        return;
    }
    std::vector<ColumnInfo> conv(m.Tr->ParamNames.size() + 1, ColumnInfo());
    for (auto& [index, target_text] : m.Tr->ParamTargets) {
        bool compared = !target_text.empty() && target_text[0] == '=';
        std::string target = compared ? target_text.substr(1) : target_text;
        std::string schema = s.Db->Impl().Main, table = target, col;
        size_t a = target.rfind('.');
        col = target.substr(a + 1);
        table = target.substr(0, a);
        if (table.find('.') != std::string::npos) {
            schema = table.substr(0, table.find('.'));
            table = table.substr(table.find('.') + 1);
        }
        std::string db = s.Db->Impl().StorageOf(schema, table);
        if (const SessionObject* o = s.Db->Impl().FindSessionObject(schema + "." + table)) {
            db = "temp";
            table = o->TempName;
        }
        if (index >= int(conv.size()) || conv[size_t(index)].Kind != ColumnKind::Unknown) continue;
        ColumnInfo declared = s.Backend->DeclaredColumn(db, table, col);
        if (declared.DeclaredType.empty()) continue;
        conv[size_t(index)] = declared;
        if (!compared) conv[size_t(index)].Name = schema + "." + table + "." + col;  // written: named in full
        if (compared)
            conv[size_t(index)].Scale = -1;  // a compared value is never rounded nor padded
        else if (conv[size_t(index)].Kind == ColumnKind::Char)
            conv[size_t(index)].Scale = 0;
    }
    m.Conv = std::make_shared<const std::vector<ColumnInfo>>(std::move(conv));
    s.ParamColumns.Put(m.Tr->Sql, m.Conv, s.Db->Impl().CacheSize);
}

void DescribeColumns(SessionImpl& s, StatementImpl& m) {
    if (m.ColsKnown) return;
    auto* cached = s.Columns.Find(m.Tr->Sql);
    if (cached) {
        m.Cols = *cached;
        m.ColsKnown = true;
        return;
    }
    bool stars = false;
    for (auto& name : m.Tr->ItemNames)
        if (name.empty()) stars = true;
    m.Cols = m.Cur->Describe(stars ? nullptr : &m.Tr->ItemKinds);
    m.ColsKnown = true;
    s.Columns.Put(m.Tr->Sql, m.Cols, s.Db->Impl().CacheSize);
}

}  // namespace dbengine
