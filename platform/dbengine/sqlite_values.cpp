// Values between the engine and SQLite: binding, reading.
#include <cmath>

#include "platform/dbengine/internal.h"

namespace dbengine {

void BindValue(sqlite3_stmt* st, int index, const Value& v) {
    switch (v.Type()) {
        case ValueType::Null:
            sqlite3_bind_null(st, index);
            break;
        case ValueType::Integer:
            sqlite3_bind_int64(st, index, v.AsInteger());
            break;
        case ValueType::Number: {
            // A whole number travels as an integer, so a text column it is written into holds "4001", as
            // the server writes it, not "4001.0".
            const double d = v.AsNumber();
            if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
                sqlite3_bind_int64(st, index, static_cast<sqlite3_int64>(d));
            else
                sqlite3_bind_double(st, index, d);
            break;
        }
        case ValueType::Date: {
            std::string s = FormatDate(v.AsDate());
            sqlite3_bind_text(st, index, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Text: {
            const std::string* s = v.TextPtr();
            sqlite3_bind_text(st, index, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Blob:
            sqlite3_bind_blob(st, index, v.AsBlob().data(), int(v.AsBlob().size()), SQLITE_TRANSIENT);
            break;
    }
}

Value ReadValue(sqlite3_stmt* st, int i, ColumnKind kind) {
    return ReadValue(sqlite3_column_value(st, i), kind);
}

Value ReadValue(sqlite3_value* v, ColumnKind kind) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return Value();
        case SQLITE_INTEGER:
            return Value::Integer(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return Value::Number(Round15(sqlite3_value_double(v)));
        case SQLITE_BLOB: {
            const uint8_t* b = static_cast<const uint8_t*>(sqlite3_value_blob(v));
            int n = sqlite3_value_bytes(v);
            if (kind == ColumnKind::Clob || kind == ColumnKind::Varchar)
                return Value::Text(std::string(reinterpret_cast<const char*>(b), size_t(n)));
            return Value::Blob(std::vector<uint8_t>(b, b + n));
        }
        default: {
            const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            std::string s(t, size_t(sqlite3_value_bytes(v)));
            if (kind == ColumnKind::Date || kind == ColumnKind::Unknown || kind == ColumnKind::Number) {
                double d;
                if (IsoToDate(s, d)) return Value::Date(d);
            }
            if (kind == ColumnKind::Blob) return Value::Blob(std::vector<uint8_t>(s.begin(), s.end()));
            return Value::Text(s);
        }
    }
}

}  // namespace dbengine
