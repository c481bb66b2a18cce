// The functions' shared reading of SQLite values and writing of results.
#include <cmath>

#include "platform/dbengine/sql_functions.h"

namespace dbengine::fn {

namespace {

// What SQLite keeps for one registered function.
struct Registration {
    SessionImpl* Session;
    SqlFn Body;
    void (*Final)(sqlite3_context*);
    NullRule Nulls;
};

template <class F>
void Guarded(sqlite3_context* ctx, F&& call) {
    try {
        call();
    } catch (const Error& e) {
        Fail(ctx, e);
    } catch (const std::bad_alloc&) {
        Fail(ctx, OraError(ora::kOutOfProcessMemory));
    } catch (const std::exception& e) {
        Fail(ctx, OraError(ora::kInternalError, {e.what()}));
    }
}

void CallBody(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* r = static_cast<Registration*>(sqlite3_user_data(ctx));
    const int decided_by = r->Nulls == NullRule::AnyArgument ? argc : r->Nulls == NullRule::FirstArgument ? 1 : 0;
    for (int i = 0; i < decided_by && i < argc; ++i)
        if (IsNull(argv[i])) return sqlite3_result_null(ctx);
    Guarded(ctx, [&] { r->Body(ctx, argc, argv); });
}

void CallFinal(sqlite3_context* ctx) {
    auto* r = static_cast<Registration*>(sqlite3_user_data(ctx));
    Guarded(ctx, [&] { r->Final(ctx); });
}

}  // namespace

SessionImpl* Sess(sqlite3_context* ctx) {
    return static_cast<Registration*>(sqlite3_user_data(ctx))->Session;
}

void Fail(sqlite3_context* ctx, const Error& e) {
    SessionImpl* s = Sess(ctx);
    if (s && !s->PendingCode) {
        s->PendingCode = e.Code();
        s->PendingText = e.Message();
    }
    sqlite3_result_error(ctx, e.what(), -1);
}

bool IsNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}
std::string Text(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v))) : std::string();
}
bool AsDate(sqlite3_value* v, double& d) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const int bytes = sqlite3_value_bytes(v);  // 20 with a year before 1
    if (bytes != 19 && bytes != 20) return false;
    return IsoToDate(Text(v), d);
}
double Num(sqlite3_context* ctx, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return double(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        default: {
            std::string t = Text(v);
            SessionImpl* s = Sess(ctx);
            char dec = s ? s->DecimalChar() : '.';
            try {
                return CharToNumber(t, dec);
            } catch (const Error&) {
                if (dec != '.') return CharToNumber(t, '.');
                throw;
            }
        }
    }
}
bool IsInt(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_INTEGER;
}

void ResultNumber(sqlite3_context* ctx, double v) {
    if (!std::isfinite(v)) {
        Fail(ctx, OraError(ora::kNumericOverflow));
        return;
    }
    v = Round15(v);
    if (!(std::fabs(v) < kNumberBound)) return Fail(ctx, OraError(ora::kNumericOverflow));
    if (v == std::trunc(v) && std::fabs(v) < 9e15)
        sqlite3_result_int64(ctx, int64_t(v));
    else
        sqlite3_result_double(ctx, v);
}
int64_t WholeNumber(double v) {
    double t = std::trunc(v);
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) throw OraError(ora::kNumericOverflow);
    return int64_t(t);
}

void ResultDate(sqlite3_context* ctx, double d) {
    // Oracle's dates run from 4712 BC to 9999 AD; date arithmetic beyond them is an error, not a wrapped day.
    static const double kFirstDay = EncodeDate(kFirstYear, 1, 1), kLastDay = EncodeDate(kLastYear, 12, 31);
    double day = std::trunc(d);
    if (!(day >= kFirstDay && day <= kLastDay)) return Fail(ctx, OraError(ora::kFullYearOutOfRange));
    std::string s = FormatDate(d);
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}
size_t TextLimit(sqlite3_context* ctx) {
    return Sess(ctx)->PlsqlExpression ? 32767 : 4000;
}
void ResultText(sqlite3_context* ctx, const std::string& s) {
    if (s.empty())
        sqlite3_result_null(ctx);  // empty text is NULL
    else
        sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

size_t CharBytes(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

// UTF-8 characters.
std::vector<std::string> Chars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = CharBytes(static_cast<unsigned char>(s[i]));
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
std::string JoinChars(const std::vector<std::string>& v, size_t from, size_t count) {
    std::string s;
    for (size_t i = from; i < v.size() && i < from + count; ++i) s += v[i];
    return s;
}

// Oracle's canonical text of a number: no exponent, ".5" without the leading zero.
std::string NumberText(double v, char dec) {
    std::string s = FormatNumber(v);
    if (s.rfind("0.", 0) == 0)
        s = s.substr(1);
    else if (s.rfind("-0.", 0) == 0)
        s = "-" + s.substr(2);
    for (auto& c : s)
        if (c == '.') c = dec;
    return s;
}
std::string ValueText(sqlite3_context* ctx, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return NumberText(sqlite3_value_double(v), Sess(ctx) ? Sess(ctx)->DecimalChar() : '.');
        case SQLITE_NULL:
            return "";
        default: {
            double d;
            if (AsDate(v, d) && Sess(ctx)) return DateToChar(d, Sess(ctx)->DateFormat(), Sess(ctx)->DateLanguage());
            return Text(v);
        }
    }
}

// Upper and lower case of ASCII and the accented Latin letters.
std::string CaseMap(const std::string& s, bool upper) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) {
            out += char(upper ? std::toupper(c) : std::tolower(c));
        } else if (c == 0xC3 && i + 1 < s.size()) {
            unsigned char d = (unsigned char)s[i + 1];
            unsigned cp = 0xC0 + (d & 0x3F);
            if (upper && cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
                cp -= 0x20;
            else if (!upper && cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
                cp += 0x20;
            out += char(0xC3);
            out += char(0x80 | (cp & 0x3F));
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace dbengine::fn

namespace dbengine {

void RegisterBody(sqlite3* db, const char* name, int args, int flags, SessionImpl* session, SqlFn body,
                  void (*final)(sqlite3_context*), NullRule nulls) {
    // SQLite owns the registration from here: it frees it when the function is replaced, the connection
    // closes or the registration fails.
    auto* r = new fn::Registration{session, body, final, nulls};
    sqlite3_create_function_v2(db, name, args, flags, r, final ? nullptr : fn::CallBody, final ? fn::CallBody : nullptr,
                               final ? fn::CallFinal : nullptr,
                               [](void* p) { delete static_cast<fn::Registration*>(p); });
}

}  // namespace dbengine
