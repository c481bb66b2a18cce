// Oracle's functions and operators as SQLite functions. They decide from the value at run time: a
// date is text "YYYY-MM-DD HH:MM:SS", a number is an integer or a real, anything else is text.
#include <cmath>
#include <cstring>

#include "platform/dbengine/internal.h"

namespace dbengine {
namespace {

// The session handed over as user data when the functions are registered; each body reaches the
// clock, formats and sequences through it.
SessionImpl* Sess(sqlite3_context* ctx) {
    return static_cast<SessionImpl*>(sqlite3_user_data(ctx));
}

// Keeps the Oracle code and text in the session, because SQLite's own error carries a message and
// not the ORA number. While PendingCode is set a later failure does not replace it, so the first
// error of a statement is the one reported.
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
// The byte count is taken after sqlite3_value_text, since that call may convert the value and
// change its size. Passing the length keeps text with an embedded NUL whole, and a null pointer
// gives empty text.
std::string Text(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v))) : std::string();
}
// "YYYY-MM-DD HH:MM:SS" is 19 bytes, so the type and length tests turn most values away before the
// parse. Text of that shape counts as a date for every caller, and d means something only when the
// result is true.
bool AsDate(sqlite3_value* v, double& d) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    if (sqlite3_value_bytes(v) != 19) return false;
    return IsoToDate(Text(v), d);
}
// Throws for text that is no number, so it has to be called between GUARD_BEGIN and GUARD_END or
// inside another try. An integer becomes a double, exact only up to 2^53, which is why the
// arithmetic bodies try int64 before they come here.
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
                // Under a session whose decimal character is a comma, text it refuses is read once
                // more with a point. If that fails too, the second error goes to the caller.
                if (dec != '.') return CharToNumber(t, '.');
                throw;
            }
        }
    }
}
bool IsInt(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_INTEGER;
}

// The common exit for computed numbers. Infinity and NaN become ORA-01426, and a whole result goes
// back as an integer, so 6.0 is returned as 6 and later integer arithmetic on it stays exact.
void ResultNumber(sqlite3_context* ctx, double v) {
    if (!std::isfinite(v)) {
        Fail(ctx, Error(1426, "numeric overflow"));
        return;
    }
    v = Round15(v);
    // 9e15 lies just under 2^53 (about 9.007e15), so the doubles that pass are exact whole numbers
    // and the cast to int64 cannot overflow. Anything larger stays a real.
    if (v == std::trunc(v) && std::fabs(v) < 9e15)
        sqlite3_result_int64(ctx, int64_t(v));
    else
        sqlite3_result_double(ctx, v);
}
void ResultDate(sqlite3_context* ctx, double d) {
    std::string s = FormatDate(d);
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}
// Every body that can produce empty text should leave through here, because this is where Oracle's
// rule that empty text equals NULL is applied.
void ResultText(sqlite3_context* ctx, const std::string& s) {
    if (s.empty())
        sqlite3_result_null(ctx);  // empty text is NULL
    else
        sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

// UTF-8 characters.
std::vector<std::string> Chars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three;
        // 0xF0 >> 3 is 30, so four. A stray byte counts as one character, so the loop always
        // advances, and substr cuts a character that is incomplete at the end.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
// Both ends are clamped to the vector, so callers may ask for more characters than there are and
// get what is left.
std::string JoinChars(const std::vector<std::string>& v, size_t from, size_t count) {
    std::string s;
    for (size_t i = from; i < v.size() && i < from + count; ++i) s += v[i];
    return s;
}

// Oracle's canonical text of a number: no exponent, ".5" without the leading zero.
std::string NumberText(double v, char dec) {
    // "0.5" becomes ".5" and "-0.5" becomes "-.5". The zero is removed before the decimal
    // character is swapped, because the tests look for a point.
    std::string s = FormatNumber(v);
    if (s.rfind("0.", 0) == 0)
        s = s.substr(1);
    else if (s.rfind("-0.", 0) == 0)
        s = "-" + s.substr(2);
    for (auto& c : s)
        if (c == '.') c = dec;
    return s;
}
// The text a value has for the text functions: a date is shown in the session's date format and
// language rather than in its stored form, and a NULL gives empty text. LENGTH or SUBSTR of a date
// therefore work on what the session would display.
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
    // U+00C0 to U+00FF are stored in UTF-8 as 0xC3 and one more byte. For é (C3 A9) cp is 0xE9,
    // less 0x20 is 0xC9, written back as C3 89, É. The byte length never changes.
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) {
            out += char(upper ? std::toupper(c) : std::tolower(c));
        } else if (c == 0xC3 && i + 1 < s.size()) {
            unsigned char d = (unsigned char)s[i + 1];
            unsigned cp = 0xC0 + (d & 0x3F);
            // 0xF7 and 0xD7 are the division and multiplication signs, which sit among the letters
            // but have no case. ÿ (0xFF) is left alone because its capital lies outside this
            // block, and so is ß (0xDF).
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

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

#define ORA_FN(name) void name(sqlite3_context* ctx, int argc, sqlite3_value** argv)
// Opens the try block that GUARD_END closes, so the two must come in pairs in one body. SQLite
// calls the bodies from C code, which an exception must not cross; an Error is turned into an
// SQLite error by Fail instead.
#define GUARD_BEGIN try {
#define GUARD_END            \
    }                        \
    catch (const Error& e) { \
        Fail(ctx, e);        \
    }
// Returns from the enclosing body as soon as one argument is NULL. Bodies for which a NULL
// argument has a meaning, such as concatenation or REPLACE, test their arguments themselves and do
// not use it.
#define ANY_NULL_RETURNS              \
    for (int i_ = 0; i_ < argc; ++i_) \
        if (IsNull(argv[i_])) {       \
            sqlite3_result_null(ctx); \
            return;                   \
        }

ORA_FN(OraAdd) {
    ANY_NULL_RETURNS GUARD_BEGIN double d;
    // A date is a count of days as a double, so adding 1 is the next day and adding 0.5 is twelve
    // hours. The date may stand on either side of the plus.
    if (AsDate(argv[0], d)) return ResultDate(ctx, d + Num(ctx, argv[1]));
    if (AsDate(argv[1], d)) return ResultDate(ctx, d + Num(ctx, argv[0]));
    if (IsInt(argv[0]) && IsInt(argv[1])) {
        int64_t r;
        // Two integers are added exactly in int64, where doubles would lose digits above 2^53. On
        // overflow the code falls through and the sum is made again as a real.
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
            return sqlite3_result_int64(ctx, r);
    }
    ResultNumber(ctx, Num(ctx, argv[0]) + Num(ctx, argv[1]));
    GUARD_END
}
// The result type follows the operands: date minus date is a number of days with a fraction for
// the time, date minus number is a date, and number minus date is refused with ORA-00932.
ORA_FN(OraSub) {
    ANY_NULL_RETURNS GUARD_BEGIN double a, b;
    if (AsDate(argv[0], a)) {
        if (AsDate(argv[1], b)) return ResultNumber(ctx, a - b);
        return ResultDate(ctx, a - Num(ctx, argv[1]));
    }
    if (AsDate(argv[1], b)) throw Error(932, "inconsistent datatypes: expected NUMBER got DATE");
    if (IsInt(argv[0]) && IsInt(argv[1])) {
        int64_t r;
        if (!__builtin_sub_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
            return sqlite3_result_int64(ctx, r);
    }
    ResultNumber(ctx, Num(ctx, argv[0]) - Num(ctx, argv[1]));
    GUARD_END
}
ORA_FN(OraMul) {
    ANY_NULL_RETURNS GUARD_BEGIN if (IsInt(argv[0]) && IsInt(argv[1])) {
        int64_t r;
        // Same scheme as the addition: exact in int64 while the product fits, otherwise multiplied
        // as reals.
        if (!__builtin_mul_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
            return sqlite3_result_int64(ctx, r);
    }
    ResultNumber(ctx, Num(ctx, argv[0]) * Num(ctx, argv[1]));
    GUARD_END
}
ORA_FN(OraDiv) {
    ANY_NULL_RETURNS GUARD_BEGIN double b = Num(ctx, argv[1]);
    if (b == 0) throw Error(1476, "divisor is equal to zero");
    // A quotient keeps every binary digit, so 10/3*3 comes back as 10; results are rounded when read.
    double q = Num(ctx, argv[0]) / b;
    // 10/2 goes back as the integer 5. The range test also keeps infinity away from the cast,
    // since an infinite q equals its own trunc; it then fails the isfinite test below.
    if (q == std::trunc(q) && std::fabs(q) < 9e15) return sqlite3_result_int64(ctx, int64_t(q));
    if (!std::isfinite(q)) throw Error(1426, "numeric overflow");
    sqlite3_result_double(ctx, q);
    GUARD_END
}
ORA_FN(OraNeg) {
    // INT64_MIN has no positive counterpart in int64, so negating it would overflow; that one
    // value is negated as a real.
    ANY_NULL_RETURNS GUARD_BEGIN if (IsInt(argv[0]) &&
                                     sqlite3_value_int64(argv[0]) !=
                                         INT64_MIN) return sqlite3_result_int64(ctx, -sqlite3_value_int64(argv[0]));
    ResultNumber(ctx, -Num(ctx, argv[0]));
    GUARD_END
}
// "||" ignores NULL; the result of nothing but NULLs is NULL.
ORA_FN(OraConcat) {
    // ValueText turns a NULL into empty text, so 'a' || NULL || 'b' is 'ab'. If nothing but NULLs
    // or no arguments came in, s stays empty and ResultText makes it NULL.
    GUARD_BEGIN std::string s;
    for (int i = 0; i < argc; ++i) s += ValueText(ctx, argv[i]);
    ResultText(ctx, s);
    GUARD_END
}
ORA_FN(OraSysdate) {
    (void)argc;
    (void)argv;
    // SYSDATE is read once per statement and then holds for all of it.
    SessionImpl* s = Sess(ctx);
    // Zero stands for "not read yet", so StatementNow has to be back at zero before the next
    // statement for that one to see a new time.
    if (s->StatementNow == 0) s->StatementNow = s->Now();
    ResultDate(ctx, s->StatementNow);
}
ORA_FN(OraUser) {
    (void)argc;
    (void)argv;
    ResultText(ctx, Sess(ctx)->User);
}
// The name is resolved first and the resolved name is the key in CurrVal, so a later CURRVAL finds
// the value however the sequence was written. The value is recorded only once NextVal has
// returned.
ORA_FN(OraNextval) {
    (void)argc;
    GUARD_BEGIN SessionImpl* s = Sess(ctx);
    std::string name = s->Db->Impl().ResolveSequence(Text(argv[0]));
    int64_t v = s->Db->Impl().NextVal(name);
    s->CurrVal[name] = v;
    sqlite3_result_int64(ctx, v);
    GUARD_END
}
// Answers from the session's own record and does not ask the sequence, so another session's
// NEXTVAL has no effect here. Before this session's first NEXTVAL the answer is ORA-08002.
ORA_FN(OraCurrval) {
    (void)argc;
    GUARD_BEGIN SessionImpl* s = Sess(ctx);
    std::string name = s->Db->Impl().ResolveSequence(Text(argv[0]));
    auto it = s->CurrVal.find(name);
    if (it == s->CurrVal.end()) throw Error(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
    sqlite3_result_int64(ctx, it->second);
    GUARD_END
}

// Turns an argument into the engine's Value for a routine. Types are read from the content as
// everywhere here, so text in the stored date form arrives as a Date and other text as Text.
Value FromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Value::Integer(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return Value::Number(Round15(sqlite3_value_double(v)));
        case SQLITE_NULL:
            return Value();
        case SQLITE_BLOB: {
            const uint8_t* b = static_cast<const uint8_t*>(sqlite3_value_blob(v));
            // The bytes are copied, because the pointer belongs to SQLite and does not outlive the
            // call.
            return Value::Blob(std::vector<uint8_t>(b, b + sqlite3_value_bytes(v)));
        }
        default: {
            double d;
            if (AsDate(v, d)) return Value::Date(d);
            return Value::Text(Text(v));
        }
    }
}

// The way back from a routine's result: numbers pass through the rounding and overflow check of
// ResultNumber, and empty text becomes NULL in ResultText. The blob is passed as SQLITE_TRANSIENT
// so that SQLite makes its own copy before v goes away.
void ResultValue(sqlite3_context* ctx, const Value& v) {
    switch (v.Type()) {
        case ValueType::Null:
            sqlite3_result_null(ctx);
            break;
        case ValueType::Integer:
            sqlite3_result_int64(ctx, v.AsInteger());
            break;
        case ValueType::Number:
            ResultNumber(ctx, v.AsNumber());
            break;
        case ValueType::Date:
            ResultDate(ctx, v.AsDate());
            break;
        case ValueType::Text:
            ResultText(ctx, v.AsText());
            break;
        case ValueType::Blob:
            sqlite3_result_blob(ctx, v.AsBlob().data(), int(v.AsBlob().size()), SQLITE_TRANSIENT);
            break;
    }
}

// Calls a stored function from SQL: argument 0 is its name and the rest are its parameters, so
// ora_call('PKG.F', 1, 2) runs PKG.F with two values.
ORA_FN(OraCall) {
    GUARD_BEGIN SessionImpl* s = Sess(ctx);
    // SQLite accepts any count for this function, so the body has to make sure the name is there
    // before reading it.
    if (argc < 1) throw Error(909, "invalid number of arguments");
    std::string name = Text(argv[0]);
    const Routine* r = s->Db->FindRoutine(name);
    if (!r) throw Error(904, "\"" + name + "\": invalid identifier");
    // A procedure cannot be used in an expression, and it gets the same error as a name that does
    // not exist.
    if (!r->IsFunction) throw Error(904, "\"" + name + "\": invalid identifier");
    std::vector<Value> args;
    for (int i = 1; i < argc; ++i) args.push_back(FromSqlite(argv[i]));
    // The count is checked only when the routine has a list of modes. The message names the part
    // after the last dot, F for PKG.F; with no dot, rfind gives npos, and npos + 1 is 0, so the
    // whole name is shown.
    if (!r->Modes.empty() && r->Modes.size() != args.size())
        throw Error(
            6553, "PLS-306: wrong number or types of arguments in call to '" + name.substr(name.rfind('.') + 1) + "'");
    ResultValue(ctx, r->Body(*s->Self, args));
    GUARD_END
}

std::string SessionDateFormat(sqlite3_context* ctx) {
    return Sess(ctx)->DateFormat();
}

// Chooses by the value: a date is formatted with a date format, a number or text with a model is
// formatted as a number, and without a model a number gets its canonical text and text is returned
// as it is.
ORA_FN(OraToChar) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    GUARD_BEGIN SessionImpl* s = Sess(ctx);
    double d;
    if (AsDate(argv[0], d)) {
        std::string fmt = argc > 1 && !IsNull(argv[1]) ? Text(argv[1]) : SessionDateFormat(ctx);
        int language = s ? s->DateLanguage() : 0;
        if (argc > 2 && !IsNull(argv[2])) {
            // 'NLS_DATE_LANGUAGE = name' for this call only
            std::string nls = UpperAscii(Text(argv[2]));
            language = nls.find("PORTUGUESE") != std::string::npos ? 1 : 0;
        }
        return ResultText(ctx, DateToChar(d, fmt, language));
    }
    int t = sqlite3_value_type(argv[0]);
    if (argc > 1 && !IsNull(argv[1])) {
        if (t == SQLITE_TEXT) {
            double v = Num(ctx, argv[0]);
            return ResultText(ctx, NumberToChar(v, Text(argv[1]), s->DecimalChar(), s->GroupChar()));
        }
        return ResultText(ctx, NumberToChar(Num(ctx, argv[0]), Text(argv[1]), s->DecimalChar(), s->GroupChar()));
    }
    // Reached only when a second argument was given and is NULL: a number with a NULL model gives
    // NULL.
    if (argc > 1) return sqlite3_result_null(ctx);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
        return ResultText(ctx, NumberText(Num(ctx, argv[0]), s->DecimalChar()));
    ResultText(ctx, Text(argv[0]));
    GUARD_END
}
// A value that is already a date comes back unchanged whatever the format says. A number is
// accepted only with a format, through its digits: TO_DATE(20240131, 'YYYYMMDD') reads the text
// "20240131".
ORA_FN(OraToDate) {
    ANY_NULL_RETURNS GUARD_BEGIN double d;
    if (AsDate(argv[0], d)) return ResultDate(ctx, d);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && argc == 1)
        throw Error(932, "inconsistent datatypes: expected DATE got NUMBER");
    std::string fmt = argc > 1 ? Text(argv[1]) : SessionDateFormat(ctx);
    ResultDate(ctx, CharToDate(ValueText(ctx, argv[0]), fmt));
    GUARD_END
}
// A text literal compared with an expression whose type shows only at run time: read in the value's type.
ORA_FN(OraAs) {
    (void)argc;
    // Argument 0 is the value that sets the type and argument 1 the literal to convert. A NULL
    // literal has nothing to convert.
    if (IsNull(argv[1])) return sqlite3_result_null(ctx);
    GUARD_BEGIN double d;
    int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return ResultNumber(ctx, Num(ctx, argv[1]));
    if (AsDate(argv[0], d)) {
        if (AsDate(argv[1], d)) return ResultDate(ctx, d);
        std::string t = Text(argv[1]), fmt = SessionDateFormat(ctx);
        // The literal is first read in the session's date format. Code 1830 means text was left
        // over after the format ended, so it is read once more with a time part appended; any
        // other error is the literal's own and is passed on.
        try {
            d = CharToDate(t, fmt);
        } catch (const Error& e) {
            if (e.Code() != 1830) throw;
            d = CharToDate(t, fmt + " HH24:MI:SS");
        }
        return ResultDate(ctx, d);
    }
    // The value is text, a blob or NULL here, so there is no type to convert to and the literal is
    // returned untouched.
    sqlite3_result_value(ctx, argv[1]);
    GUARD_END
}
// A number written into a NUMBER(p,s) column keeps s decimals, rounded half away from zero.
ORA_FN(OraFit) {
    (void)argc;
    int type = sqlite3_value_type(argv[0]);
    // Only a real is rounded; the other types go back as they came, and a NULL scale means there
    // is no scale to apply.
    if (IsNull(argv[1]) || type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_TEXT || type == SQLITE_BLOB)
        return sqlite3_result_value(ctx, argv[0]);
    double v = sqlite3_value_double(argv[0]), scale = std::pow(10.0, double(sqlite3_value_int64(argv[1])));
    double scaled = Round15(v * scale);
    ResultNumber(ctx, std::round(scaled) / scale);
}
// The same inside PL/SQL blocks, with the column named "SCHEMA.TABLE.COLUMN" (its scale found once per run).
ORA_FN(OraFitNamed) {
    (void)argc;
    // The scale is kept as auxiliary data of argument 1, which SQLite holds between rows while
    // that argument is a constant, so the catalog is searched on the first row only. A kept -1
    // means no scale was found and values pass unchanged.
    auto* scale = static_cast<int*>(sqlite3_get_auxdata(ctx, 1));
    if (!scale) {
        int found = -1;
        SessionImpl* s = Sess(ctx);
        std::string target = Text(argv[1]);
        size_t a = target.find('.'), b = target.rfind('.');
        // Both dots are needed: in "HR.EMP.SAL" a is 2 and b is 6, giving HR, EMP and SAL. With a
        // single dot a equals b, nothing is looked up and found stays -1.
        if (s && s->Db && a != std::string::npos && b > a) {
            std::string schema = target.substr(0, a), table = target.substr(a + 1, b - a - 1),
                        col = target.substr(b + 1);
            DatabaseImpl& d = s->Db->Impl();
            std::string db = d.StorageOf(schema, table);
            // A session object takes precedence over the stored table: its data lies in SQLite's
            // temp database under TempName, so both the database and the table name are replaced
            // before the column is looked up.
            if (const SessionObject* o = d.FindSessionObject(schema + "." + table)) {
                db = "temp";
                table = o->TempName;
            }
            const char* decl = nullptr;
            if (sqlite3_table_column_metadata(s->Conn, db.c_str(), table.c_str(), col.c_str(), &decl, nullptr, nullptr,
                                              nullptr, nullptr) == SQLITE_OK &&
                decl) {
                ColumnInfo c = ParseDeclaredType(col, decl);
                if (c.Kind == ColumnKind::Number) found = c.Scale;
            }
        }
        // SQLite owns the int from here and may free it at once instead of keeping it. For that
        // reason the pointer is fetched again, and if it is gone the scale is used from a
        // thread-local copy.
        sqlite3_set_auxdata(ctx, 1, new int(found), [](void* p) { delete static_cast<int*>(p); });
        scale = static_cast<int*>(sqlite3_get_auxdata(ctx, 1));
        if (!scale) {
            static thread_local int kept;
            kept = found;
            scale = &kept;
        }
    }
    if (*scale < 0 || sqlite3_value_type(argv[0]) != SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
    double f = std::pow(10.0, double(*scale));
    ResultNumber(ctx, std::round(Round15(sqlite3_value_double(argv[0]) * f)) / f);
}
ORA_FN(OraCastDate) {
    ANY_NULL_RETURNS GUARD_BEGIN double d;
    if (AsDate(argv[0], d)) return ResultDate(ctx, d);
    ResultDate(ctx, CharToDate(Text(argv[0]), SessionDateFormat(ctx)));
    GUARD_END
}
ORA_FN(OraToNumber) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    GUARD_BEGIN double d;
    // Without this test a date would go on to the number parser as plain text; a date is refused
    // outright with ORA-01722.
    if (AsDate(argv[0], d)) throw Error(1722, "invalid number");
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    std::string t = Text(argv[0]);
    if (argc > 1 && !IsNull(argv[1])) {
        // With a model, group separators of the model are dropped and D is the session's decimal char.
        std::string model = UpperAscii(Text(argv[1]));
        // The model only decides which characters are separators. With 999G999D99 in a session
        // using ',' for decimals and '.' for groups, "1.234,50" is cleaned to "1234,50" and read
        // as 1234.5. Without D the decimal character is a point, and without G the comma is
        // dropped.
        char dec = model.find('D') != std::string::npos ? Sess(ctx)->DecimalChar() : '.';
        char grp = model.find('G') != std::string::npos ? Sess(ctx)->GroupChar() : ',';
        std::string clean;
        for (char c : t)
            if (c != grp && c != '$') clean += c;
        return ResultNumber(ctx, CharToNumber(clean, dec));
    }
    ResultNumber(ctx, Num(ctx, argv[0]));
    GUARD_END
}

// Takes the date apart and rebuilds it from the parts the format keeps, so the smaller ones fall
// back to their start. A format not listed raises ORA-01898, so callers need a guard around it.
double TruncDate(double d, const std::string& fmt_in) {
    std::string fmt = UpperAscii(fmt_in);
    int y, m, day, hh, mi, ss;
    DecodeDate(d, y, m, day, hh, mi, ss);
    if (fmt == "" || fmt == "DD" || fmt == "DDD" || fmt == "J") return EncodeDate(y, m, day);
    if (fmt == "MM" || fmt == "MON" || fmt == "MONTH" || fmt == "RM") return EncodeDate(y, m, 1);
    if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY" || fmt == "Y" || fmt == "YYY" || fmt == "SYYYY" ||
        fmt == "RRRR" || fmt == "RR")
        return EncodeDate(y, 1, 1);
    // Integer division finds the quarter: for August (7 / 3) * 3 + 1 is 7, so the date becomes 1
    // July.
    if (fmt == "Q") return EncodeDate(y, (m - 1) / 3 * 3 + 1, 1);
    if (fmt == "HH" || fmt == "HH24" || fmt == "HH12") return EncodeDate(y, m, day, hh);
    if (fmt == "MI") return EncodeDate(y, m, day, hh, mi);
    if (fmt == "D" || fmt == "DY" || fmt == "DAY") {
        double base = EncodeDate(y, m, day);
        // Weekday with Sunday as 0. A day number that leaves 1 when divided by 7 is a Sunday: (1 +
        // 7 + 6) % 7 is 0. The extra 7 keeps the sum positive for day numbers below zero, where %
        // gives a negative remainder.
        int wd = int(((int64_t(std::floor(base)) % 7) + 7 + 6) % 7);
        return base - wd;
    }
    throw Error(1898, "too many precision specifiers");
}

// Decimal rounding, half away from zero, on the value's decimal digits rather than its binary form.
double RoundPlaces(double v, int places) {
    // 1.005 * 100 is 100.49999999999999 in binary, and rounding that would give 1.00; Round15
    // takes it to 100.5 first, so the result is 1.01. Negative places work on the left of the
    // point: 1250 at -2 becomes 12.5, then 13, then 1300.
    double scale = std::pow(10.0, places);
    double scaled = Round15(v * scale);
    return Round15(std::round(scaled) / scale);
}
double TruncPlaces(double v, int places) {
    double scale = std::pow(10.0, places);
    // Needed even more for cutting than for rounding: 0.29 * 100 is 28.999999999999996, which
    // trunc alone would turn into 0.28.
    double scaled = Round15(v * scale);
    return Round15(std::trunc(scaled) / scale);
}

ORA_FN(OraTrunc) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    GUARD_BEGIN double d;
    if (AsDate(argv[0], d)) return ResultDate(ctx, TruncDate(d, argc > 1 ? Text(argv[1]) : ""));
    if (argc > 1 && IsNull(argv[1])) return sqlite3_result_null(ctx);
    int places = argc > 1 ? int(Num(ctx, argv[1])) : 0;
    // An integer has nothing to cut at zero or more places and is returned without passing through
    // a double. Negative places do change it, so TRUNC(1234, -2) goes on to give 1200.
    if (IsInt(argv[0]) && places >= 0) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    ResultNumber(ctx, TruncPlaces(Num(ctx, argv[0]), places));
    GUARD_END
}
ORA_FN(OraRound) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    GUARD_BEGIN double d;
    if (AsDate(argv[0], d)) {
        std::string fmt = argc > 1 ? UpperAscii(Text(argv[1])) : "DD";
        // Noon or later moves to the next day: a time of 12:00 is 0.5, and adding 0.5 reaches the
        // next whole number.
        if (fmt == "DD" || fmt == "") return ResultDate(ctx, std::floor(d + 0.5));
        if (fmt == "MM" || fmt == "MON" || fmt == "MONTH") {
            int y, m, day, hh, mi, ss;
            DecodeDate(d, y, m, day, hh, mi, ss);
            // From the 16th on the month rounds up, and December rolls over into January of the
            // next year.
            if (day >= 16) m == 12 ? (y++, m = 1) : m++;
            return ResultDate(ctx, EncodeDate(y, m, 1));
        }
        if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY") {
            int y, m, day, hh, mi, ss;
            DecodeDate(d, y, m, day, hh, mi, ss);
            // July to December round up to the next 1 January.
            return ResultDate(ctx, EncodeDate(m >= 7 ? y + 1 : y, 1, 1));
        }
        return ResultDate(ctx, TruncDate(d, fmt));
    }
    if (argc > 1 && IsNull(argv[1])) return sqlite3_result_null(ctx);
    int places = argc > 1 ? int(Num(ctx, argv[1])) : 0;
    if (IsInt(argv[0]) && places >= 0) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    ResultNumber(ctx, RoundPlaces(Num(ctx, argv[0]), places));
    GUARD_END
}

// Positions count characters, not bytes, and start at 1. Position 0 is read as 1.
ORA_FN(OraSubstr) {
    ANY_NULL_RETURNS GUARD_BEGIN auto c = Chars(ValueText(ctx, argv[0]));
    int64_t n = int64_t(c.size());
    int64_t pos = int64_t(std::trunc(Num(ctx, argv[1])));
    if (pos == 0) pos = 1;
    // A negative position counts from the end: for 'abcdef' and -2, 6 - 2 + 1 is 5, giving 'ef'.
    // One that reaches before the first character ends up below 1 and gives NULL.
    if (pos < 0) pos = n + pos + 1;
    if (pos < 1 || pos > n) return sqlite3_result_null(ctx);
    // Without a length, n is at least as long as the rest of the text, and JoinChars stops at the
    // end.
    int64_t len = argc > 2 ? int64_t(std::trunc(Num(ctx, argv[2]))) : n;
    if (len < 1) return sqlite3_result_null(ctx);
    ResultText(ctx, JoinChars(c, size_t(pos - 1), size_t(len)));
    GUARD_END
}
ORA_FN(OraInstr) {
    ANY_NULL_RETURNS GUARD_BEGIN auto s = Chars(ValueText(ctx, argv[0]));
    auto sub = Chars(ValueText(ctx, argv[1]));
    int64_t pos = argc > 2 ? int64_t(Num(ctx, argv[2])) : 1;
    int64_t occ = argc > 3 ? int64_t(Num(ctx, argv[3])) : 1;
    if (pos == 0 || occ <= 0) return sqlite3_result_int64(ctx, 0);
    int64_t n = int64_t(s.size()), m = int64_t(sub.size());
    // Compares without checking bounds, so callers must make sure that at + m does not exceed n.
    auto match = [&](int64_t at) {
        for (int64_t k = 0; k < m; ++k)
            if (s[size_t(at + k)] != sub[size_t(k)]) return false;
        return true;
    };
    if (pos > 0) {
        // The start moves by one character, so occurrences may overlap: the second 'aa' in 'aaaa'
        // is at 2. occ goes down only on a match, because && evaluates it last.
        for (int64_t i = pos - 1; i + m <= n; ++i)
            if (match(i) && --occ == 0) return sqlite3_result_int64(ctx, i + 1);
    } else {
        for (int64_t i = n + pos + 1 - m; i >= 0; --i)
            if (i + m <= n && match(i) && --occ == 0) return sqlite3_result_int64(ctx, i + 1);
    }
    sqlite3_result_int64(ctx, 0);
    GUARD_END
}
// Shared by LPAD and RPAD, with the width counted in characters. Text longer than n is cut to its
// first n characters on either side, and a width below 1 gives NULL.
void Pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    ANY_NULL_RETURNS GUARD_BEGIN auto s = Chars(ValueText(ctx, argv[0]));
    int64_t n = int64_t(std::trunc(Num(ctx, argv[1])));
    if (n <= 0) return sqlite3_result_null(ctx);
    auto pad = Chars(argc > 2 ? ValueText(ctx, argv[2]) : " ");
    if (pad.empty()) return sqlite3_result_null(ctx);
    if (int64_t(s.size()) >= n) return ResultText(ctx, JoinChars(s, 0, size_t(n)));
    std::vector<std::string> fill;
    // The pad text is repeated and cut to fit: LPAD('7', 4, 'ab') needs three characters, takes a,
    // b, a and gives 'aba7'. The modulo needs a pad that is not empty, which the test above
    // ensures.
    for (int64_t i = 0; int64_t(fill.size()) < n - int64_t(s.size()); ++i) fill.push_back(pad[size_t(i) % pad.size()]);
    std::string f = JoinChars(fill, 0, fill.size()), t = JoinChars(s, 0, s.size());
    ResultText(ctx, left ? f + t : t + f);
    GUARD_END
}
ORA_FN(OraLpad) {
    Pad(ctx, argc, argv, true);
}
ORA_FN(OraRpad) {
    Pad(ctx, argc, argv, false);
}
ORA_FN(OraUpper) {
    ANY_NULL_RETURNS ResultText(ctx, CaseMap(ValueText(ctx, argv[0]), true));
}
ORA_FN(OraLower) {
    ANY_NULL_RETURNS ResultText(ctx, CaseMap(ValueText(ctx, argv[0]), false));
}
ORA_FN(OraInitcap) {
    // Everything is put in lower case first, then the first character of each word is raised. A
    // word ends at an ASCII character that is neither letter nor digit, so o'neil becomes O'Neil;
    // characters of more than one byte count as part of a word.
    ANY_NULL_RETURNS std::string s = CaseMap(ValueText(ctx, argv[0]), false);
    bool start = true;
    std::string out;
    for (auto& ch : Chars(s)) {
        bool alnum = ch.size() > 1 || std::isalnum((unsigned char)ch[0]);
        out += start && alnum ? CaseMap(ch, true) : ch;
        start = !alnum;
    }
    ResultText(ctx, out);
}
// The set is a collection of characters, not a string to match: trimming 'xy' from 'yxabx' on both
// sides leaves 'ab'. Both loops stop where b meets e, so e - b cannot go below zero, and text made
// only of such characters becomes empty.
std::string TrimSet(const std::string& s, const std::string& set, bool left, bool right) {
    auto c = Chars(s);
    auto st = Chars(set);
    auto in = [&](const std::string& ch) {
        for (auto& x : st)
            if (x == ch) return true;
        return false;
    };
    size_t b = 0, e = c.size();
    if (left)
        while (b < e && in(c[b])) ++b;
    if (right)
        while (e > b && in(c[e - 1])) --e;
    return JoinChars(c, b, e - b);
}
ORA_FN(OraTrim) {
    ANY_NULL_RETURNS(void) argc;
    ResultText(ctx, TrimSet(ValueText(ctx, argv[0]), " ", true, true));
}
ORA_FN(OraTrim2) {
    ANY_NULL_RETURNS(void) argc;
    ResultText(ctx, TrimSet(ValueText(ctx, argv[0]), ValueText(ctx, argv[1]), true, true));
}
ORA_FN(OraLtrim) {
    ANY_NULL_RETURNS ResultText(
        ctx, TrimSet(ValueText(ctx, argv[0]), argc > 1 ? ValueText(ctx, argv[1]) : " ", true, false));
}
ORA_FN(OraRtrim) {
    ANY_NULL_RETURNS ResultText(
        ctx, TrimSet(ValueText(ctx, argv[0]), argc > 1 ? ValueText(ctx, argv[1]) : " ", false, true));
}
ORA_FN(OraLength) {
    ANY_NULL_RETURNS(void) argc;
    // Characters here, bytes in LENGTHB: 'é' has length 1 and 2.
    sqlite3_result_int64(ctx, int64_t(Chars(ValueText(ctx, argv[0])).size()));
}
ORA_FN(OraLengthb) {
    ANY_NULL_RETURNS(void) argc;
    sqlite3_result_int64(ctx, int64_t(ValueText(ctx, argv[0]).size()));
}
ORA_FN(OraReplace) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::string s = ValueText(ctx, argv[0]);
    std::string from = IsNull(argv[1]) ? "" : ValueText(ctx, argv[1]);
    std::string to = argc > 2 && !IsNull(argv[2]) ? ValueText(ctx, argv[2]) : "";
    // Besides returning the text unchanged for a NULL search, this keeps the loop below finite:
    // find with empty text succeeds at i every time and i would never move.
    if (from.empty()) return ResultText(ctx, s);
    std::string out;
    size_t i = 0;
    for (;;) {
        size_t j = s.find(from, i);
        if (j == std::string::npos) break;
        out += s.substr(i, j - i) + to;
        // The search goes on behind the match in the source text, so a replacement that contains
        // the search text is not replaced again.
        i = j + from.size();
    }
    out += s.substr(i);
    ResultText(ctx, out);
}
ORA_FN(OraTranslate) {
    ANY_NULL_RETURNS(void) argc;
    auto s = Chars(ValueText(ctx, argv[0]));
    auto from = Chars(ValueText(ctx, argv[1]));
    auto to = Chars(ValueText(ctx, argv[2]));
    std::string out;
    for (auto& ch : s) {
        // The first occurrence in from decides when a character is listed twice. One whose place
        // lies beyond the end of to is dropped: 'a-b' with from 'ab-' and to 'xy' gives 'xy'.
        size_t k = 0;
        while (k < from.size() && from[k] != ch) ++k;
        if (k == from.size())
            out += ch;
        else if (k < to.size())
            out += to[k];
    }
    ResultText(ctx, out);
}
ORA_FN(OraAscii) {
    ANY_NULL_RETURNS(void) argc;
    std::string s = ValueText(ctx, argv[0]);
    auto c = Chars(s);
    if (c.empty()) return sqlite3_result_null(ctx);
    const std::string& f = c[0];
    // The lead byte's marker bits are masked off and six bits are added from each following byte:
    // for € (E2 82 AC) this gives 0x20AC, 8364.
    unsigned cp = (unsigned char)f[0];
    if (f.size() == 2)
        cp = ((cp & 0x1F) << 6) | ((unsigned char)f[1] & 0x3F);
    else if (f.size() == 3)
        cp = ((cp & 0x0F) << 12) | (((unsigned char)f[1] & 0x3F) << 6) | ((unsigned char)f[2] & 0x3F);
    sqlite3_result_int64(ctx, cp);
}
ORA_FN(OraChr) {
    ANY_NULL_RETURNS(void) argc;
    // Writes the code as UTF-8, the reverse of ASCII: CHR(233) is 0xC3 followed by 0xA9, é.
    GUARD_BEGIN unsigned cp = unsigned(Num(ctx, argv[0]));
    std::string s;
    if (cp < 0x80)
        s += char(cp);
    else if (cp < 0x800)
        s += char(0xC0 | (cp >> 6)), s += char(0x80 | (cp & 0x3F));
    else
        s += char(0xE0 | (cp >> 12)), s += char(0x80 | ((cp >> 6) & 0x3F)), s += char(0x80 | (cp & 0x3F));
    if (cp == 0) s = std::string(1, '\0');
    // The length is passed and ResultText is not used, so CHR(0) comes back as one NUL byte.
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
    GUARD_END
}
ORA_FN(OraMod) {
    ANY_NULL_RETURNS(void) argc;
    GUARD_BEGIN if (IsInt(argv[0]) && IsInt(argv[1])) {
        int64_t b = sqlite3_value_int64(argv[1]);
        // MOD by zero returns the first argument, as Oracle does. -1 is answered apart because
        // INT64_MIN % -1 overflows, while the remainder is 0 for any dividend.
        if (b == 0 || b == -1) return sqlite3_result_int64(ctx, b == 0 ? sqlite3_value_int64(argv[0]) : 0);
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) % b);
    }
    double a = Num(ctx, argv[0]), b = Num(ctx, argv[1]);
    if (b == 0) return ResultNumber(ctx, a);
    // The quotient is cut toward zero, so the result has the sign of a: for 7.5 and 2 it is 3,
    // leaving 1.5, and -7.5 gives -1.5.
    ResultNumber(ctx, a - b * std::trunc(Round15(a / b)));
    GUARD_END
}
ORA_FN(OraRemainder) {
    ANY_NULL_RETURNS(void) argc;
    GUARD_BEGIN double a = Num(ctx, argv[0]), b = Num(ctx, argv[1]);
    if (b == 0) throw Error(1476, "divisor is equal to zero");
    // Unlike MOD the quotient goes to the nearest whole number, and a tie to the even one: 7 / 2
    // is 3.5, taken as 4, so REMAINDER(7, 2) is -1 where MOD gives 1. A zero divisor is an error
    // here.
    ResultNumber(ctx, a - b * std::nearbyint(Round15(a / b)));
    GUARD_END
}
// Makes a whole body for a function of one number: a NULL argument returns NULL, the expression
// sees the argument as x, and ResultNumber rounds and checks what comes out.
#define NUM1(fname, expr)                         \
    ORA_FN(fname) {                               \
        ANY_NULL_RETURNS(void) argc;              \
        GUARD_BEGIN double x = Num(ctx, argv[0]); \
        ResultNumber(ctx, (expr));                \
        GUARD_END                                 \
    }
// SQRT and LN test x before computing, so a bad argument is reported as ORA-01428; the NaN or
// infinity it would produce would otherwise surface in ResultNumber as an overflow.
NUM1(OraAbs, std::fabs(x))
NUM1(OraSign, double(x > 0) - double(x < 0))
NUM1(OraFloor, std::floor(Round15(x)))
NUM1(OraCeil, std::ceil(Round15(x)))
NUM1(OraSqrt, x < 0 ? throw Error(1428, "argument '" + FormatNumber(x) + "' is out of range") : std::sqrt(x))
NUM1(OraExp, std::exp(x))
NUM1(OraLn, x <= 0 ? throw Error(1428, "argument '" + FormatNumber(x) + "' is out of range") : std::log(x))
ORA_FN(OraPower) {
    ANY_NULL_RETURNS(void) argc;
    // A power too large for a double becomes infinity, which ResultNumber reports as ORA-01426.
    GUARD_BEGIN ResultNumber(ctx, std::pow(Num(ctx, argv[0]), Num(ctx, argv[1])));
    GUARD_END
}
ORA_FN(OraLog) {
    ANY_NULL_RETURNS(void) argc;
    // The base comes first: LOG(10, 1000). Dividing the two logarithms yields 2.9999999999999996,
    // and the rounding in ResultNumber makes it 3.
    GUARD_BEGIN ResultNumber(ctx, std::log(Num(ctx, argv[1])) / std::log(Num(ctx, argv[0])));
    GUARD_END
}
ORA_FN(OraBitand) {
    ANY_NULL_RETURNS(void) argc;
    GUARD_BEGIN sqlite3_result_int64(ctx, int64_t(Num(ctx, argv[0])) & int64_t(Num(ctx, argv[1])));
    GUARD_END
}

// Reads a date argument for the date functions: a stored date as it is, other text in the
// session's date format, and anything else is ORA-00932. It throws, so call it inside a guard.
double NeedDate(sqlite3_context* ctx, sqlite3_value* v) {
    double d;
    if (AsDate(v, d)) return d;
    if (sqlite3_value_type(v) == SQLITE_TEXT) return CharToDate(Text(v), SessionDateFormat(ctx));
    throw Error(932, "inconsistent datatypes: expected DATE got NUMBER");
}
// m must be 1 to 12, as it indexes the table. The century rule applies to February: 29 days in
// 2000, 28 in 1900.
int DaysIn(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 29 : k[m - 1];
}
ORA_FN(OraAddMonths) {
    ANY_NULL_RETURNS(void) argc;
    GUARD_BEGIN double d = NeedDate(ctx, argv[0]);
    int n = int(std::trunc(Num(ctx, argv[1])));
    int y, m, day, hh, mi, ss;
    DecodeDate(d, y, m, day, hh, mi, ss);
    // The last day of a month stays the last day, so 28 February 2023 plus one month is 31 March.
    // Any other day is only lowered to fit: 30 January 2023 plus one month is 28 February.
    bool last = day == DaysIn(y, m);
    // Months are counted from year 0 so that years carry over by division: November 2023 plus 3 is
    // 2023 * 12 + 10 + 3 = 24289, which is year 2024, remainder 1, February.
    int total = y * 12 + (m - 1) + n;
    int ny = total / 12, nm = total % 12 + 1;
    int nd = last ? DaysIn(ny, nm) : std::min(day, DaysIn(ny, nm));
    ResultDate(ctx, EncodeDate(ny, nm, nd, hh, mi, ss));
    GUARD_END
}
ORA_FN(OraLastDay) {
    ANY_NULL_RETURNS(void) argc;
    GUARD_BEGIN double d = NeedDate(ctx, argv[0]);
    int y, m, day, hh, mi, ss;
    DecodeDate(d, y, m, day, hh, mi, ss);
    // Only the day changes; the time of day is kept.
    ResultDate(ctx, EncodeDate(y, m, DaysIn(y, m), hh, mi, ss));
    GUARD_END
}
ORA_FN(OraMonthsBetween) {
    ANY_NULL_RETURNS(void) argc;
    GUARD_BEGIN double a = NeedDate(ctx, argv[0]), b = NeedDate(ctx, argv[1]);
    int y1, m1, d1, h1, i1, s1, y2, m2, d2, h2, i2, s2;
    DecodeDate(a, y1, m1, d1, h1, i1, s1);
    DecodeDate(b, y2, m2, d2, h2, i2, s2);
    double months = (y1 - y2) * 12 + (m1 - m2);
    bool both_last = d1 == DaysIn(y1, m1) && d2 == DaysIn(y2, m2);
    // On the same day of the month, or when both are the last day, the answer is a whole number
    // and the times are ignored. Otherwise the difference in days, times included, counts as parts
    // of a 31-day month: 1 February to 15 March is 1 + 14/31.
    if (d1 != d2 && !both_last) {
        double t1 = d1 + (h1 * 3600 + i1 * 60 + s1) / 86400.0, t2 = d2 + (h2 * 3600 + i2 * 60 + s2) / 86400.0;
        months += (t1 - t2) / 31.0;
    }
    ResultNumber(ctx, months);
    GUARD_END
}
ORA_FN(OraNextDay) {
    ANY_NULL_RETURNS(void) argc;
    GUARD_BEGIN double d = NeedDate(ctx, argv[0]);
    std::string day = UpperAscii(Text(argv[1]));
    static const char* const k[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    int target = -1;
    for (int i = 0; i < 7; ++i)
        if (day.rfind(k[i], 0) == 0) target = i;
    if (target < 0) throw Error(1846, "not a valid day of the week");
    int wd = int(((int64_t(std::floor(d)) % 7) + 7 + 6) % 7);
    int add = (target - wd + 7) % 7;
    // The result is strictly later, so asking for the weekday d already has moves a full week.
    // From a Wednesday (3) to Monday (1), (1 - 3 + 7) % 7 is 5 days. The time of day is kept.
    ResultDate(ctx, d + (add == 0 ? 7 : add));
    GUARD_END
}
ORA_FN(OraExtract) {
    (void)argc;
    // Argument 0 is the field name, which must be in upper case to match below, and argument 1 the
    // date.
    if (IsNull(argv[1])) return sqlite3_result_null(ctx);
    GUARD_BEGIN double d = NeedDate(ctx, argv[1]);
    int y, m, day, hh, mi, ss;
    DecodeDate(d, y, m, day, hh, mi, ss);
    std::string f = Text(argv[0]);
    // -1 marks an unknown field name, which becomes ORA-00907.
    int64_t r = f == "YEAR"     ? y
                : f == "MONTH"  ? m
                : f == "DAY"    ? day
                : f == "HOUR"   ? hh
                : f == "MINUTE" ? mi
                : f == "SECOND" ? ss
                                : -1;
    if (r < 0) throw Error(907, "missing right parenthesis");
    sqlite3_result_int64(ctx, r);
    GUARD_END
}

// ROWNUM <= n where a LIMIT cannot say it: counts the rows that reach it during one execution.
ORA_FN(OraRownum) {
    (void)argc;
    // The counter hangs on argument 0 as auxiliary data, so that argument must be a constant for
    // the count to last from row to row. SQLite frees it through the given function, and the
    // pointer is fetched again after storing because SQLite may already have let it go.
    auto* count = static_cast<int64_t*>(sqlite3_get_auxdata(ctx, 0));
    if (!count) {
        count = new int64_t(0);
        sqlite3_set_auxdata(ctx, 0, count, [](void* p) { delete static_cast<int64_t*>(p); });
        count = static_cast<int64_t*>(sqlite3_get_auxdata(ctx, 0));
        if (!count) return sqlite3_result_int(ctx, 1);
    }
    // The row is counted before the comparison, so with a limit of 3 the first three calls answer
    // 1 and the later ones 0.
    ++*count;
    sqlite3_result_int(ctx, *count <= sqlite3_value_int64(argv[1]) ? 1 : 0);
}

// SUM and AVG that keep integers whole and round reals to Oracle's decimal result.
struct SumState {
    bool Any = false;
    bool AllInt = true;
    int64_t I = 0;
    double D = 0;
    int64_t Count = 0;
};
void SumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A NULL is skipped before the state is touched, so it adds nothing to the sum and does not
    // count in the average either.
    if (IsNull(argv[0])) return;
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    // SQLite returns no state when it is out of memory.
    if (!st) return;
    try {
        st->Any = true;
        st->Count++;
        if (st->AllInt && IsInt(argv[0])) {
            int64_t r;
            if (!__builtin_add_overflow(st->I, sqlite3_value_int64(argv[0]), &r)) {
                st->I = r;
                return;
            }
        }
        if (st->AllInt) {
            st->AllInt = false;
            st->D = double(st->I);
        }
        // Rounding after each addition stops binary errors from piling up: 0.1 added ten times
        // comes to 1, not 0.9999999999999999.
        st->D = Round15(st->D + Round15(Num(ctx, argv[0])));
    } catch (const Error& e) {
        Fail(ctx, e);
    }
}
void SumFinal(sqlite3_context* ctx) {
    // Size 0 asks for the existing state without creating one, so a group with no rows or only
    // NULLs has none and its sum is NULL.
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->Any) return sqlite3_result_null(ctx);
    if (st->AllInt) return sqlite3_result_int64(ctx, st->I);
    ResultNumber(ctx, double(st->D));
}
void AvgFinal(sqlite3_context* ctx) {
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->Any) return sqlite3_result_null(ctx);
    double total = st->AllInt ? double(st->I) : st->D;
    // Any implies that Count is at least 1, so the division is defined. The mean is rounded once
    // more on the way out: 1 and 2 give 1.5.
    ResultNumber(ctx, double(total / st->Count));
}

// Each function is registered for the argument counts Oracle accepts, so SQLite itself refuses any
// other count (ORA-00909) before a body could read an argument that is not there.
struct FnDef {
    // The name the rewritten SQL calls, which is not always Oracle's own.
    const char* Name;
    int MinArgs, MaxArgs;  // MaxArgs -1: any number from MinArgs on
    Fn Func;
    bool Deterministic;
};

// Bodies that read argv without looking at argc rely on the counts given here, so lowering a
// minimum needs a matching check in the body. One body may serve several names, as OraConcat does.
const FnDef kFunctions[] = {
    {"ora_add", 2, 2, OraAdd, true},
    {"ora_sub", 2, 2, OraSub, true},
    {"ora_mul", 2, 2, OraMul, true},
    {"ora_div", 2, 2, OraDiv, true},
    {"ora_neg", 1, 1, OraNeg, true},
    {"ora_concat", 0, -1, OraConcat, true},
    {"ora_sysdate", 0, 0, OraSysdate, false},
    {"ora_user", 0, 0, OraUser, false},
    {"ora_nextval", 1, 1, OraNextval, false},
    {"ora_currval", 1, 1, OraCurrval, false},
    {"ora_call", 1, -1, OraCall, false},
    {"ora_to_char", 1, 3, OraToChar, false},
    {"ora_to_date", 1, 3, OraToDate, false},
    {"ora_cast_date", 1, 1, OraCastDate, false},
    {"ora_as", 2, 2, OraAs, false},
    {"ora_fit", 2, 2, OraFit, true},
    {"ora_fit_named", 2, 2, OraFitNamed, false},
    {"ora_to_number", 1, 3, OraToNumber, false},
    {"ora_trunc", 1, 2, OraTrunc, true},
    {"ora_round", 1, 2, OraRound, true},
    {"ora_substr", 2, 3, OraSubstr, false},
    {"ora_substrb", 2, 3, OraSubstr, false},
    {"ora_instr", 2, 4, OraInstr, false},
    {"ora_instrb", 2, 4, OraInstr, false},
    {"ora_lpad", 2, 3, OraLpad, false},
    {"ora_rpad", 2, 3, OraRpad, false},
    {"ora_upper", 1, 1, OraUpper, false},
    {"ora_lower", 1, 1, OraLower, false},
    {"ora_initcap", 1, 1, OraInitcap, false},
    {"ora_trim", 1, 1, OraTrim, false},
    {"ora_trim2", 2, 2, OraTrim2, false},
    {"ora_ltrim", 1, 2, OraLtrim, false},
    {"ora_rtrim", 1, 2, OraRtrim, false},
    {"ora_length", 1, 1, OraLength, false},
    {"ora_lengthb", 1, 1, OraLengthb, false},
    {"ora_replace", 2, 3, OraReplace, false},
    {"ora_translate", 3, 3, OraTranslate, false},
    {"ora_ascii", 1, 1, OraAscii, false},
    {"ora_chr", 1, 1, OraChr, true},
    {"ora_mod", 2, 2, OraMod, true},
    {"ora_remainder", 2, 2, OraRemainder, true},
    {"ora_abs", 1, 1, OraAbs, true},
    {"ora_sign", 1, 1, OraSign, true},
    {"ora_floor", 1, 1, OraFloor, true},
    {"ora_ceil", 1, 1, OraCeil, true},
    {"ora_sqrt", 1, 1, OraSqrt, true},
    {"ora_exp", 1, 1, OraExp, true},
    {"ora_ln", 1, 1, OraLn, true},
    {"ora_log", 2, 2, OraLog, true},
    {"ora_power", 2, 2, OraPower, true},
    {"ora_bitand", 2, 2, OraBitand, true},
    {"ora_add_months", 2, 2, OraAddMonths, false},
    {"ora_last_day", 1, 1, OraLastDay, false},
    {"ora_months_between", 2, 2, OraMonthsBetween, false},
    {"ora_next_day", 2, 2, OraNextDay, false},
    {"ora_extract", 2, 2, OraExtract, false},
    {"ora_rownum", 2, 2, OraRownum, false},
    {"ora_concat2", 0, -1, OraConcat, true},
};

}  // namespace

// Binds the functions to one connection, with the session as the user data that Sess reads back.
// No destructor is passed, so the session stays the caller's and must outlive the functions' use
// on that connection.
void RegisterFunctions(sqlite3* db, SessionImpl* session) {
    for (const auto& f : kFunctions) {
        int flags = SQLITE_UTF8 | (f.Deterministic ? SQLITE_DETERMINISTIC : 0);
        // SQLite cannot declare "at least n": such a body is registered for any count and refuses fewer.
        if (f.MaxArgs < 0) {
            sqlite3_create_function_v2(db, f.Name, -1, flags, session, f.Func, nullptr, nullptr, nullptr);
            continue;
        }
        for (int n = f.MinArgs; n <= f.MaxArgs; ++n)
            sqlite3_create_function_v2(db, f.Name, n, flags, session, f.Func, nullptr, nullptr, nullptr);
    }
    // The two aggregates share the step and its state and differ only in how the final call turns
    // the state into a result.
    sqlite3_create_function_v2(db, "ora_sum", 1, SQLITE_UTF8, session, nullptr, SumStep, SumFinal, nullptr);
    sqlite3_create_function_v2(db, "ora_avg", 1, SQLITE_UTF8, session, nullptr, SumStep, AvgFinal, nullptr);
    RegisterListagg(db, session);
}

}  // namespace dbengine
