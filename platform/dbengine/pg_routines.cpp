// Host routines called inside a statement on the server (KORVA.PKG_KORVA.GET_EMPRESA ...): the server cannot
// call back into this process, so a call whose arguments are the statement's own values or literals runs
// here before the statement, and its result goes to the server as one more bound value.
#include "platform/dbengine/pg_executor.h"

namespace dbengine {

namespace {

constexpr const char* kCall = "dbengine.ora_call(";

Value FromParam(const PgParam& p) {
    if (!p.Text) return Value();
    if (p.Type == 1700) return NumberLiteral(*p.Text);
    if (p.Type == 1114) {
        double d = 0;
        if (IsoToDate(*p.Text, d)) return Value::Date(d);
    }
    return Value::Text(*p.Text);
}

// The call's arguments between its parentheses, split at the commas outside quotes and parentheses; the end
// of the call, or npos when it does not end.
size_t Arguments(const std::string& sql, size_t from, std::vector<std::string>& args) {
    int depth = 0;
    bool quoted = false;
    std::string cur;
    for (size_t i = from; i < sql.size(); ++i) {
        char c = sql[i];
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        if (!quoted && c == ')' && depth-- == 0) {
            args.push_back(cur);
            return i;
        }
        if (!quoted && c == ',' && depth == 0) {
            args.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    return std::string::npos;
}

// One argument's value: a bound value ($N) or a text literal; false for anything the row decides.
bool ArgumentValue(std::string a, const std::vector<PgParam>& params, Value& v) {
    a.erase(0, a.find_first_not_of(' '));
    a.erase(a.find_last_not_of(' ') + 1);
    if (a.size() > 1 && a[0] == '$' && a.find_first_not_of("0123456789", 1) == std::string::npos) {
        size_t n = std::stoul(a.substr(1));
        v = n >= 1 && n <= params.size() ? FromParam(params[n - 1]) : Value();
        return true;
    }
    if (a.size() >= 2 && a.front() == '\'' && a.back() == '\'' && a.find('\'', 1) == a.size() - 1) {
        v = Value::Text(a.substr(1, a.size() - 2));
        return true;
    }
    if (a == "NULL") {
        v = Value();
        return true;
    }
    return false;
}

}  // namespace

std::string InlineRoutineCalls(SessionImpl& s, const std::string& sql, std::vector<PgParam>& params) {
    if (sql.find(kCall) == std::string::npos) return sql;
    std::string out;
    size_t at = 0;
    for (size_t b = sql.find(kCall); b != std::string::npos; b = sql.find(kCall, at)) {
        std::vector<std::string> args;
        size_t e = Arguments(sql, b + std::string(kCall).size(), args);
        std::vector<Value> values;
        bool here = e != std::string::npos && !args.empty();
        for (size_t i = 0; here && i < args.size(); ++i) {
            Value v;
            here = ArgumentValue(args[i], params, v);
            values.push_back(v);
        }
        out += sql.substr(at, b - at);
        at = e == std::string::npos ? sql.size() : e + 1;
        if (!here) {
            out += sql.substr(b, at - b);
            continue;
        }
        const std::string name = values[0].AsText();
        const Routine* r = s.Db->FindRoutine(name);
        if (!r || !r->IsFunction) throw OraError(ora::kInvalidIdentifierName, {name});
        values.erase(values.begin());
        if (!r->Modes.empty() && r->Modes.size() != values.size())
            throw OraError(ora::kPlsWrongArgumentsInSqlCall, {name.substr(name.rfind('.') + 1)});
        params.push_back(ToPgParam(r->Body(*s.Self, values)));
        out += "$" + std::to_string(params.size());
    }
    return out + sql.substr(at);
}

}  // namespace dbengine
