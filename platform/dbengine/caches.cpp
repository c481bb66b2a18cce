// Statements and caches: translations by text and by shape, prepared statements, described columns and the columns
// bound values are written into.
#include "platform/dbengine/internal.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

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

std::shared_ptr<const Translation> DatabaseImpl::Translate(const std::string& sql) {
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
        tr = Rewriter->Translate(tokens);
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

sqlite3_stmt* SessionImpl::Acquire(const std::string& sql) {
    auto* idle = Idle.Find(sql);
    if (idle && !idle->empty()) {
        sqlite3_stmt* st = idle->back();
        idle->pop_back();
        return st;
    }
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(Conn, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        ThrowSqlite(*this, rc, sql);
    }
    RefuseTail(*this, tail, st);
    return st;
}

void SessionImpl::Release(const std::string& sql, sqlite3_stmt* st) {
    if (!st) return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    auto* list = Idle.Find(sql);
    if (!list)
        list = &Idle.Put(sql, {}, Db ? Db->Impl().CacheSize : 1, [](std::vector<sqlite3_stmt*>& dropped) {
            for (sqlite3_stmt* old : dropped) sqlite3_finalize(old);
        });
    if (list->size() < 4)
        list->push_back(st);
    else
        sqlite3_finalize(st);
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
        const char* decl = nullptr;
        std::string db = s.Db->Impl().StorageOf(schema, table);
        if (const SessionObject* o = s.Db->Impl().FindSessionObject(schema + "." + table)) {
            db = "temp";
            table = o->TempName;
        }
        if (!col.empty() && col[0] == '#') {
            sqlite3_stmt* info = nullptr;
            sqlite3_prepare_v2(s.Conn, "SELECT name FROM pragma_table_info(?1, ?2) LIMIT 1 OFFSET ?3", -1, &info,
                               nullptr);
            sqlite3_bind_text(info, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(info, 2, db.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(info, 3, std::atoi(col.c_str() + 1));
            col = sqlite3_step(info) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(info, 0)) : "";
            sqlite3_finalize(info);
            if (col.empty()) continue;
        }
        if (sqlite3_table_column_metadata(s.Conn, db.c_str(), table.c_str(), col.c_str(), &decl, nullptr, nullptr,
                                          nullptr, nullptr) == SQLITE_OK &&
            decl && index < int(conv.size()) && conv[size_t(index)].Kind == ColumnKind::Unknown) {
            conv[size_t(index)] = ParseDeclaredType(col, decl);
            if (compared)
                conv[size_t(index)].Scale = -1;  // a compared value is never rounded nor padded
            else if (conv[size_t(index)].Kind == ColumnKind::Char)
                conv[size_t(index)].Scale = 0;
        }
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
    int n = sqlite3_column_count(m.St);
    bool stars = false;
    for (auto& name : m.Tr->ItemNames)
        if (name.empty()) stars = true;
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(m.St, i);
        ColumnInfo c = ParseDeclaredType(name ? name : "", sqlite3_column_decltype(m.St, i));
        if (c.DeclaredType.empty() && !stars && size_t(i) < m.Tr->ItemKinds.size()) c.Kind = m.Tr->ItemKinds[size_t(i)];
        const char* db = sqlite3_column_database_name(m.St, i);
        const char* table = sqlite3_column_table_name(m.St, i);
        const char* origin = sqlite3_column_origin_name(m.St, i);
        if (db && table && origin) {
            int notnull = 0, pk = 0;
            if (sqlite3_table_column_metadata(s.Conn, db, table, origin, nullptr, nullptr, &notnull, &pk, nullptr) ==
                SQLITE_OK)
                c.Nullable = !notnull && !pk;
        }
        m.Cols.push_back(c);
    }
    m.ColsKnown = true;
    s.Columns.Put(m.Tr->Sql, m.Cols, s.Db->Impl().CacheSize);
}

}  // namespace dbengine
