// Values between the engine and PostgreSQL: bound as text in the type the value has (numbers as numeric,
// dates as timestamps, text left for the server to infer from where it is used), read back from the
// result's text in the kind the engine expects.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/dbengine/pg_executor.h"

namespace dbengine {

namespace {

constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kText = 25, kFloat4 = 700,
              kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184,
              kNumeric = 1700;

Value Whole(const std::string& t) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno == 0 && end && !*end) return Value::Integer(v);
    return Value::Number(Round15(std::strtod(t.c_str(), nullptr)));
}

Value Numeric(const std::string& t) {
    if (t.find_first_of(".eE") == std::string::npos) return Whole(t);
    double d = Round15(std::strtod(t.c_str(), nullptr));
    if (std::trunc(d) == d && std::fabs(d) < 9.0e15) return Value::Integer(static_cast<int64_t>(d));
    return Value::Number(d);
}

// "\x4142..." as the server writes bytea in text.
std::vector<uint8_t> FromHex(const char* t, size_t n) {
    std::vector<uint8_t> out;
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (size_t i = 2; i + 1 < n; i += 2) out.push_back(uint8_t(nibble(t[i]) * 16 + nibble(t[i + 1])));
    return out;
}

// The server counts 1 BC as the year before 1 AD; the engine's year 0 is that year.
std::string PgDateText(double day_count) {
    int y, m, d, hh, mi, ss;
    DecodeDate(day_count, y, m, d, hh, mi, ss);
    if (y > 0) return FormatDate(day_count);
    return FormatDate(EncodeDate(1 - y, m, d, hh, mi, ss)) + " BC";
}

}  // namespace

PgParam ToPgParam(const Value& v) {
    switch (v.Type()) {
        case ValueType::Null:
            return {};
        case ValueType::Integer:
            return {v.ToString(), kNumeric, 0};
        case ValueType::Number: {
            // The engine's number is its 15 significant digits, not the binary fraction's expansion.
            char text[32];
            std::snprintf(text, sizeof text, "%.15g", v.AsNumber());
            return {text, kNumeric, 0};
        }
        case ValueType::Date:
            return {PgDateText(v.AsDate()), kTimestamp, 0};
        case ValueType::Text:
            return {*v.TextPtr(), 0, 0};
        case ValueType::Blob:
            return {std::string(v.AsBlob().begin(), v.AsBlob().end()), kBytea, 1};
    }
    return {};
}

Oid PgTypeOf(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Number:
            return kNumeric;
        case ColumnKind::Date:
            return kTimestamp;
        case ColumnKind::Varchar:
        case ColumnKind::Char:
        case ColumnKind::Clob:
            return kText;
        case ColumnKind::Blob:
            return kBytea;
        case ColumnKind::Unknown:
            break;
    }
    return 0;
}

Value ReadPgValue(const PGresult* r, int row, int col, ColumnKind kind) {
    if (PQgetisnull(r, row, col)) return Value();
    const char* t = PQgetvalue(r, row, col);
    const size_t n = size_t(PQgetlength(r, row, col));
    switch (PQftype(r, col)) {
        case kBool:
            return Value::Integer(*t == 't' ? 1 : 0);
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return Whole(t);
        case kNumeric:
            return Numeric(t);
        case kFloat4:
        case kFloat8:
            return Value::Number(Round15(std::strtod(t, nullptr)));
        case kBytea: {
            std::vector<uint8_t> b = FromHex(t, n);
            if (kind == ColumnKind::Clob || kind == ColumnKind::Varchar)
                return Value::Text(std::string(b.begin(), b.end()));
            return Value::Blob(std::move(b));
        }
        case kDate:
        case kTimestamp:
        case kTimestampTz: {
            double d = 0;
            std::string s(t, std::min<size_t>(n, 19));
            if (s.size() == 10) s += " 00:00:00";
            if (IsoToDate(s, d)) {
                if (n < 3 || std::string_view(t + n - 3) != " BC") return Value::Date(d);
                int y, m, day, hh, mi, ss;
                DecodeDate(d, y, m, day, hh, mi, ss);
                return Value::Date(EncodeDate(1 - y, m, day, hh, mi, ss));
            }
            return Value::Text(std::string(t, n));
        }
        default: {
            std::string s(t, n);
            if (kind == ColumnKind::Date || kind == ColumnKind::Unknown || kind == ColumnKind::Number) {
                double d;
                if (IsoToDate(s, d)) return Value::Date(d);
            }
            if (kind == ColumnKind::Blob) return Value::Blob(std::vector<uint8_t>(s.begin(), s.end()));
            return Value::Text(std::move(s));
        }
    }
}

std::string OracleTypeOf(Oid type, int typmod) {
    switch (type) {
        case kNumeric: {
            if (typmod < 4) return "NUMBER";
            const int precision = ((typmod - 4) >> 16) & 0xffff;
            const int scale = (((typmod - 4) & 0x7ff) ^ 1024) - 1024;
            return "NUMBER(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
        }
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return "NUMBER";
        case kFloat4:
        case kFloat8:
            return "FLOAT";
        case kVarchar:
            return typmod < 4 ? "VARCHAR2" : "VARCHAR2(" + std::to_string(typmod - 4) + ")";
        case kBpchar:
            return typmod < 4 ? "CHAR" : "CHAR(" + std::to_string(typmod - 4) + ")";
        case kText:
            return "CLOB";
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            return "DATE";
        case kBytea:
            return "BLOB";
        default:
            return "";
    }
}

}  // namespace dbengine
