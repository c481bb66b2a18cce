// LISTAGG(expr, sep) WITHIN GROUP (ORDER BY ...): the rewriter turns it into ora_listagg(expr, sep, dirs,
// key1, key2 ...), dirs holding 'A' or 'D' for each key. SQLite's group_concat takes no order, so the rows
// are kept and sorted at the end as the server sorts: numbers by value, text by its bytes, numbers before
// text, NULL keys last when ascending and first when descending. NULL values are left out; no value left
// gives NULL; more than 4000 bytes is ORA-01489, as on the server.
#include <algorithm>
#include <memory>

#include "platform/dbengine/sql_functions.h"

namespace dbengine {
namespace {

struct Key {
    int Type = SQLITE_NULL;
    double Number = 0;
    std::string Text;
};

struct Row {
    std::vector<Key> Keys;
    std::string Value;
};

struct State {
    std::vector<Row> Rows;
    std::string Separator;
    std::string Directions;
};

Key KeyOf(sqlite3_value* v) {
    Key k;
    k.Type = sqlite3_value_type(v);
    if (k.Type == SQLITE_INTEGER || k.Type == SQLITE_FLOAT)
        k.Number = sqlite3_value_double(v);
    else if (k.Type != SQLITE_NULL)
        k.Text.assign(reinterpret_cast<const char*>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v)));
    return k;
}

// Ascending order of two non-null keys: numbers before text.
int Compare(const Key& a, const Key& b) {
    const bool an = a.Type == SQLITE_INTEGER || a.Type == SQLITE_FLOAT;
    const bool bn = b.Type == SQLITE_INTEGER || b.Type == SQLITE_FLOAT;
    if (an != bn) return an ? -1 : 1;
    if (an) return a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
    return a.Text.compare(b.Text);
}

State*& Slot(sqlite3_context* ctx, bool create) {
    static State* none = nullptr;
    auto** p = static_cast<State**>(sqlite3_aggregate_context(ctx, create ? int(sizeof(State*)) : 0));
    return p ? *p : none;
}

void ListaggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    State*& st = Slot(ctx, true);
    if (!st) {
        st = new State;
        if (sqlite3_value_type(argv[1]) != SQLITE_NULL)
            st->Separator.assign(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                                 size_t(sqlite3_value_bytes(argv[1])));
        st->Directions.assign(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])),
                              size_t(sqlite3_value_bytes(argv[2])));
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    Row r;
    r.Value.assign(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), size_t(sqlite3_value_bytes(argv[0])));
    for (int i = 3; i < argc; ++i) r.Keys.push_back(KeyOf(argv[i]));
    st->Rows.push_back(std::move(r));
}

void ListaggFinal(sqlite3_context* ctx) {
    State*& slot = Slot(ctx, false);
    std::unique_ptr<State> st(slot);
    slot = nullptr;
    if (!st || st->Rows.empty()) return sqlite3_result_null(ctx);
    const std::string& dirs = st->Directions;
    std::stable_sort(st->Rows.begin(), st->Rows.end(), [&](const Row& a, const Row& b) {
        for (size_t i = 0; i < a.Keys.size(); ++i) {
            const bool desc = i < dirs.size() && dirs[i] == 'D';
            const bool a_null = a.Keys[i].Type == SQLITE_NULL, b_null = b.Keys[i].Type == SQLITE_NULL;
            if (a_null != b_null) return desc ? a_null : b_null;
            if (a_null) continue;
            const int c = Compare(a.Keys[i], b.Keys[i]);
            if (c) return desc ? c > 0 : c < 0;
        }
        return false;
    });
    std::string out;
    for (size_t i = 0; i < st->Rows.size(); ++i) out += (i ? st->Separator : "") + st->Rows[i].Value;
    if (out.size() > 4000) return fn::Fail(ctx, OraError(ora::kStringConcatenationTooLong));
    sqlite3_result_text(ctx, out.c_str(), int(out.size()), SQLITE_TRANSIENT);
}

}  // namespace

void RegisterListagg(sqlite3* db, SessionImpl* session) {
    RegisterBody(db, "ora_listagg", -1, SQLITE_UTF8, session, ListaggStep, ListaggFinal);
}

}  // namespace dbengine
