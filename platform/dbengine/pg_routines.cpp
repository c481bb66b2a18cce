// The host's stored routines and row triggers on the server: the server's own functions and triggers (the host
// installs them with its schema), so a routine called on each row and a trigger run inside the statement, in
// its transaction, and see what other sessions committed. Package state stays the session's (its State, which
// outlives a rollback as Oracle's does): the executor sends it to the server as the setting dbengine.state, a
// JSON object the server's routines read and write through dbengine.state_* and dbengine.set_state, and a
// block's call brings back what its routine changed.
#include <cmath>

#include "platform/dbengine/pg_executor.h"
#include "platform/dbengine/pg_writer.h"

namespace dbengine {

namespace {

void JsonString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

// DBMS_OUTPUT's buffer is the shell's, never a routine's.
bool SentToServer(const std::string& name) {
    return name != "DBMS_OUTPUT";
}

}  // namespace

// Numbers as numbers, texts as strings, a date as {"date": "YYYY-MM-DD HH:MM:SS"}; a NULL is no entry.
std::string PgStateText(const std::map<std::string, Value>& state) {
    std::string out = "{";
    for (const auto& [name, v] : state) {
        if (!SentToServer(name) || v.IsNull() || v.Type() == ValueType::Blob) continue;
        if (v.Type() == ValueType::Number && !std::isfinite(v.AsNumber())) continue;
        if (out.size() > 1) out += ',';
        JsonString(out, name);
        out += ':';
        if (v.Type() == ValueType::Text) {
            JsonString(out, v.AsText());
        } else if (v.Type() == ValueType::Date) {
            out += "{\"date\":";
            JsonString(out, FormatDate(v.AsDate()));
            out += '}';
        } else {
            out += v.ToString();
        }
    }
    return out + "}";
}

std::string PgRoutineName(const std::string& qualified) {
    const size_t dot = qualified.find('.');
    return PgQuote(UpperAscii(qualified.substr(0, dot))) + "." + PgQuote(UpperAscii(qualified.substr(dot + 1)));
}

// The state as the server holds it after the call, taken into the session's when the routine changed it.
void PgExecutor::TakeState(const std::string& sent, const std::string& now) {
    if (now.empty() || now == sent) return;  // unchanged
    auto cursor = Prepare(
        "SELECT key, jsonb_typeof(value), CASE jsonb_typeof(value) WHEN 'object' THEN value ->> 'date' ELSE value #>> "
        "'{}' END FROM jsonb_each($1::jsonb)");
    cursor->Bind(1, Value::Text(now));
    std::map<std::string, Value> state;
    for (const auto& [name, v] : FS.State)
        if (!SentToServer(name)) state[name] = v;
    while (cursor->Step()) {
        const std::string type = cursor->Read(1, ColumnKind::Varchar).AsText();
        const Value text = cursor->Read(2, ColumnKind::Varchar);
        Value v = text;
        double day = 0;
        if (type == "number") v = NumberLiteral(text.AsText());
        if (type == "object") v = IsoToDate(text.AsText(), day) ? Value::Date(day) : Value();
        state[cursor->Read(0, ColumnKind::Varchar).AsText()] = v;
    }
    FS.State = std::move(state);
}

// A procedure's OUT and IN OUT arguments come back as the columns of its result, in their order; its IN ones
// are bound in theirs.
void PgExecutor::CallRoutine(const Routine& r, std::vector<Value>& args) {
    SyncSettings();
    // A routine may write the session's global temporary tables, which the session makes when first named.
    std::set<std::string> objects;
    for (const auto& [name, object] : FS.Db->Impl().Objects) objects.insert(name);
    FS.EnsureObjects(objects);
    auto mode = [&](size_t i) { return i < r.Modes.size() ? r.Modes[i] : ArgMode::In; };
    const std::string sent = PgStateText(FS.State);
    std::vector<Value> in;
    std::string call;
    for (size_t i = 0; i < args.size(); ++i) {
        if (mode(i) == ArgMode::Out) continue;
        in.push_back(args[i]);
        call += (in.size() > 1 ? ", $" : "$") + std::to_string(in.size());
    }
    // The state comes back only when the routine changed it.
    const std::string state = "$" + std::to_string(in.size() + 1) + "::jsonb";
    auto cursor =
        Prepare("SELECT r.*, CASE WHEN dbengine.state_all() = " + state +
                " THEN NULL ELSE dbengine.state_all()::text END FROM " + PgRoutineName(r.Name) + "(" + call + ") AS r");
    for (size_t i = 0; i < in.size(); ++i) cursor->Bind(int(i + 1), in[i]);
    cursor->Bind(int(in.size() + 1), Value::Text(sent));
    cursor->Step();
    int column = 0;
    for (size_t i = 0; i < args.size(); ++i)
        if (mode(i) != ArgMode::In) args[i] = cursor->Read(column++, ColumnKind::Unknown);
    TakeState(sent, cursor->Read(cursor->ColumnCount() - 1, ColumnKind::Varchar).AsText());
}

}  // namespace dbengine
