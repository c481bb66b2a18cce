// Conversions: TO_CHAR, TO_DATE, TO_NUMBER, CAST, and the implicit ones of literals and written values.
#include <cmath>

#include "platform/dbengine/sql_functions.h"

namespace dbengine::fn {

std::string SessionDateFormat(sqlite3_context* ctx) {
    return Sess(ctx)->DateFormat();
}

ORA_FN(OraToChar) {
    SessionImpl* s = Sess(ctx);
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
    if (argc > 1) return sqlite3_result_null(ctx);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
        return ResultText(ctx, NumberText(Num(ctx, argv[0]), s->DecimalChar()));
    ResultText(ctx, Text(argv[0]));
}
// The subject of LIKE: a date or a number as text in the session's formats, text as it stands.
ORA_FN(OraLikeText) {
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        double d;
        if (!AsDate(argv[0], d)) return sqlite3_result_value(ctx, argv[0]);
    }
    ResultText(ctx, ValueText(ctx, argv[0]));
}
ORA_FN(OraToDate) {
    double d;
    if (AsDate(argv[0], d)) return ResultDate(ctx, d);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && argc == 1) throw OraError(ora::kExpectedDateGotNumber);
    std::string fmt = argc > 1 ? Text(argv[1]) : SessionDateFormat(ctx);
    ResultDate(ctx, CharToDate(ValueText(ctx, argv[0]), fmt));
}
// A text literal compared with an expression whose type shows only at run time: read in the value's type.
ORA_FN(OraAs) {
    (void)argc;
    if (IsNull(argv[1])) return sqlite3_result_null(ctx);
    double d;
    int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return ResultNumber(ctx, Num(ctx, argv[1]));
    if (AsDate(argv[0], d)) {
        if (AsDate(argv[1], d)) return ResultDate(ctx, d);
        std::string t = Text(argv[1]), fmt = SessionDateFormat(ctx);
        try {
            d = CharToDate(t, fmt);
        } catch (const Error& e) {
            if (e.Code() != 1830) throw;
            d = CharToDate(t, fmt + " HH24:MI:SS");
        }
        return ResultDate(ctx, d);
    }
    sqlite3_result_value(ctx, argv[1]);
}
// A number written into a NUMBER(p,s) column keeps s decimals, rounded half away from zero.
ORA_FN(OraFit) {
    (void)argc;
    int type = sqlite3_value_type(argv[0]);
    if (IsNull(argv[1]) || type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_TEXT || type == SQLITE_BLOB)
        return sqlite3_result_value(ctx, argv[0]);
    double v = sqlite3_value_double(argv[0]), scale = std::pow(10.0, double(sqlite3_value_int64(argv[1])));
    double scaled = Round15(v * scale);
    ResultNumber(ctx, std::round(scaled) / scale);
}
// The same inside PL/SQL blocks, with the column named "SCHEMA.TABLE.COLUMN": its scale is looked up once
// per session (DDL clears what the sessions found).
static int NamedColumnScale(SessionImpl& s, const std::string& target) {
    auto known = s.FitScales.find(target);
    if (known != s.FitScales.end()) return known->second;
    int found = -1;
    size_t a = target.find('.'), b = target.rfind('.');
    if (s.Db && a != std::string::npos && b > a) {
        std::string schema = target.substr(0, a), table = target.substr(a + 1, b - a - 1), col = target.substr(b + 1);
        DatabaseImpl& d = s.Db->Impl();
        std::string db = d.StorageOf(schema, table);
        if (const SessionObject* o = d.FindSessionObject(schema + "." + table)) {
            db = "temp";
            table = o->TempName;
        }
        const char* decl = nullptr;
        if (sqlite3_table_column_metadata(s.Conn, db.c_str(), table.c_str(), col.c_str(), &decl, nullptr, nullptr,
                                          nullptr, nullptr) == SQLITE_OK &&
            decl) {
            ColumnInfo c = ParseDeclaredType(col, decl);
            if (c.Kind == ColumnKind::Number) found = c.Scale;
        }
    }
    s.FitScales.emplace(target, found);
    return found;
}
ORA_FN(OraFitNamed) {
    (void)argc;
    // Kept with the statement for the rest of its run.
    auto* kept = static_cast<int*>(sqlite3_get_auxdata(ctx, 1));
    int scale = -1;
    if (kept) {
        scale = *kept;
    } else if (SessionImpl* s = Sess(ctx)) {
        scale = NamedColumnScale(*s, Text(argv[1]));
        sqlite3_set_auxdata(ctx, 1, new int(scale), [](void* p) { delete static_cast<int*>(p); });
    }
    if (scale < 0 || sqlite3_value_type(argv[0]) != SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
    double f = std::pow(10.0, double(scale));
    ResultNumber(ctx, std::round(Round15(sqlite3_value_double(argv[0]) * f)) / f);
}
ORA_FN(OraCastDate) {
    double d;
    if (AsDate(argv[0], d)) return ResultDate(ctx, d);
    ResultDate(ctx, CharToDate(Text(argv[0]), SessionDateFormat(ctx)));
}
ORA_FN(OraToNumber) {
    double d;
    if (AsDate(argv[0], d)) throw OraError(ora::kInvalidNumber);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    std::string t = Text(argv[0]);
    if (argc > 1 && !IsNull(argv[1])) {
        // With a model, group separators of the model are dropped and D is the session's decimal char.
        std::string model = UpperAscii(Text(argv[1]));
        char dec = model.find('D') != std::string::npos ? Sess(ctx)->DecimalChar() : '.';
        char grp = model.find('G') != std::string::npos ? Sess(ctx)->GroupChar() : ',';
        std::string clean;
        for (char c : t)
            if (c != grp && c != '$') clean += c;
        return ResultNumber(ctx, CharToNumber(clean, dec));
    }
    ResultNumber(ctx, Num(ctx, argv[0]));
}

}  // namespace dbengine::fn
