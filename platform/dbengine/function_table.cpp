// The one table of functions: each Oracle function with the argument counts Oracle accepts, how it is
// translated and its null rule, then the engine's operators and helpers. The call parser reads the Oracle
// rows; the registration registers every row with a body, for exactly its argument counts, so SQLite itself
// refuses any other count (ORA-00909) before a body could read an argument that is not there. Adding a
// function is one row here and its body.
#include <unordered_map>

#include "platform/dbengine/sql_functions.h"

namespace dbengine {

namespace {

using enum FnTranslation;
using enum NullRule;
constexpr ColumnKind kText = ColumnKind::Varchar, kNumber = ColumnKind::Number, kDate = ColumnKind::Date,
                     kFollows = ColumnKind::Unknown;

const std::vector<SqlFunction> kFunctions = {
    // conversions
    {"TO_CHAR", 1, 3, Own, "ora_to_char", kText, FirstArgument, fn::OraToChar, false},
    {"TO_DATE", 1, 3, Own, "ora_to_date", kDate, AnyArgument, fn::OraToDate, false},
    {"TO_NUMBER", 1, 3, Own, "ora_to_number", kNumber, FirstArgument, fn::OraToNumber, false},
    {"TO_CLOB", 1, 1, Rewrite, "", kText, AnyArgument, nullptr, true},
    {"TO_NCHAR", 1, 1, Rewrite, "", kText, AnyArgument, nullptr, true},
    {"CAST", 1, 1, Rewrite, "", kFollows, AnyArgument, nullptr, true},
    // numbers
    {"TRUNC", 1, 2, Own, "ora_trunc", kFollows, FirstArgument, fn::OraTrunc, true},
    {"ROUND", 1, 2, Own, "ora_round", kFollows, FirstArgument, fn::OraRound, true},
    {"MOD", 2, 2, Own, "ora_mod", kNumber, AnyArgument, fn::OraMod, true},
    {"REMAINDER", 2, 2, Own, "ora_remainder", kNumber, AnyArgument, fn::OraRemainder, true},
    {"ABS", 1, 1, Own, "ora_abs", kNumber, AnyArgument, fn::OraAbs, true},
    {"SIGN", 1, 1, Own, "ora_sign", kNumber, AnyArgument, fn::OraSign, true},
    {"FLOOR", 1, 1, Own, "ora_floor", kNumber, AnyArgument, fn::OraFloor, true},
    {"CEIL", 1, 1, Own, "ora_ceil", kNumber, AnyArgument, fn::OraCeil, true},
    {"SQRT", 1, 1, Own, "ora_sqrt", kNumber, AnyArgument, fn::OraSqrt, true},
    {"EXP", 1, 1, Own, "ora_exp", kNumber, AnyArgument, fn::OraExp, true},
    {"LN", 1, 1, Own, "ora_ln", kNumber, AnyArgument, fn::OraLn, true},
    {"LOG", 2, 2, Own, "ora_log", kNumber, AnyArgument, fn::OraLog, true},
    {"POWER", 2, 2, Own, "ora_power", kNumber, AnyArgument, fn::OraPower, true},
    {"BITAND", 2, 2, Own, "ora_bitand", kNumber, AnyArgument, fn::OraBitand, true},
    // text
    {"SUBSTR", 2, 3, Own, "ora_substr", kText, AnyArgument, fn::OraSubstr, false},
    {"SUBSTRB", 2, 3, Own, "ora_substrb", kText, AnyArgument, fn::OraSubstr, false},
    {"INSTR", 2, 4, Own, "ora_instr", kNumber, AnyArgument, fn::OraInstr, false},
    {"INSTRB", 2, 4, Own, "ora_instrb", kNumber, AnyArgument, fn::OraInstr, false},
    {"LPAD", 2, 3, Own, "ora_lpad", kText, AnyArgument, fn::OraLpad, false},
    {"RPAD", 2, 3, Own, "ora_rpad", kText, AnyArgument, fn::OraRpad, false},
    {"UPPER", 1, 1, Own, "ora_upper", kText, AnyArgument, fn::OraUpper, false},
    {"LOWER", 1, 1, Own, "ora_lower", kText, AnyArgument, fn::OraLower, false},
    {"INITCAP", 1, 1, Own, "ora_initcap", kText, AnyArgument, fn::OraInitcap, false},
    {"TRIM", 1, 1, Rewrite, "", kText, AnyArgument, nullptr, false},
    {"LTRIM", 1, 2, Own, "ora_ltrim", kText, AnyArgument, fn::OraLtrim, false},
    {"RTRIM", 1, 2, Own, "ora_rtrim", kText, AnyArgument, fn::OraRtrim, false},
    {"LENGTH", 1, 1, Own, "ora_length", kNumber, AnyArgument, fn::OraLength, false},
    {"LENGTHB", 1, 1, Own, "ora_lengthb", kNumber, AnyArgument, fn::OraLengthb, false},
    {"REPLACE", 2, 3, Own, "ora_replace", kText, FirstArgument, fn::OraReplace, false},
    {"TRANSLATE", 3, 3, Own, "ora_translate", kText, AnyArgument, fn::OraTranslate, false},
    {"ASCII", 1, 1, Own, "ora_ascii", kNumber, AnyArgument, fn::OraAscii, false},
    {"CHR", 1, 1, Own, "ora_chr", kText, AnyArgument, fn::OraChr, true},
    {"CONCAT", 2, 2, Own, "ora_concat", kText, Decides, fn::OraConcat, true},
    {"LISTAGG", 1, 2, Rewrite, "", kText, Decides, nullptr, false},
    // dates
    {"ADD_MONTHS", 2, 2, Own, "ora_add_months", kDate, AnyArgument, fn::OraAddMonths, false},
    {"LAST_DAY", 1, 1, Own, "ora_last_day", kDate, AnyArgument, fn::OraLastDay, false},
    {"MONTHS_BETWEEN", 2, 2, Own, "ora_months_between", kNumber, AnyArgument, fn::OraMonthsBetween, false},
    {"NEXT_DAY", 2, 2, Own, "ora_next_day", kDate, AnyArgument, fn::OraNextDay, false},
    {"EXTRACT", 1, 1, Rewrite, "", kNumber, AnyArgument, nullptr, false},
    // NULL handling and choices
    {"NVL", 2, 2, Rewrite, "", kFollows, Decides, nullptr, true},
    {"NVL2", 3, 3, Rewrite, "", kFollows, Decides, nullptr, true},
    {"NULLIF", 2, 2, Builtin, "nullif", kFollows, Decides, nullptr, true},
    {"COALESCE", 1, -1, Builtin, "coalesce", kFollows, Decides, nullptr, true},
    {"DECODE", 3, -1, Rewrite, "", kFollows, Decides, nullptr, true},
    {"GREATEST", 1, -1, Rewrite, "max", kFollows, AnyArgument, nullptr, true},
    {"LEAST", 1, -1, Rewrite, "min", kFollows, AnyArgument, nullptr, true},
    // aggregates and analytic functions
    {"COUNT", 1, 1, Aggregate, "count", kNumber, Decides, nullptr, false},
    {"SUM", 1, 1, Aggregate, "ora_sum", kNumber, Decides, nullptr, false},
    {"AVG", 1, 1, Aggregate, "ora_avg", kNumber, Decides, nullptr, false},
    {"MIN", 1, 1, Aggregate, "min", kFollows, Decides, nullptr, false},
    {"MAX", 1, 1, Aggregate, "max", kFollows, Decides, nullptr, false},
    {"ROW_NUMBER", 0, 0, Analytic, "row_number", kNumber, Decides, nullptr, false},
    {"RANK", 0, 0, Analytic, "rank", kNumber, Decides, nullptr, false},
    {"DENSE_RANK", 0, 0, Analytic, "dense_rank", kNumber, Decides, nullptr, false},

    // the engine's operators and helpers, which the rewriter writes
    {"", 2, 2, Own, "ora_add", kFollows, AnyArgument, fn::OraAdd, true},
    {"", 2, 2, Own, "ora_sub", kFollows, AnyArgument, fn::OraSub, true},
    {"", 2, 2, Own, "ora_mul", kNumber, AnyArgument, fn::OraMul, true},
    {"", 2, 2, Own, "ora_div", kNumber, AnyArgument, fn::OraDiv, true},
    {"", 1, 1, Own, "ora_neg", kNumber, AnyArgument, fn::OraNeg, true},
    {"", 0, -1, Own, "ora_concat", kText, Decides, fn::OraConcat, true},
    {"", 0, -1, Own, "ora_concat_lob", ColumnKind::Clob, Decides, fn::OraConcatLob, true},
    {"", 2, 3, Own, "ora_replace_lob", ColumnKind::Clob, FirstArgument, fn::OraReplaceLob, false},
    {"", 0, 0, Own, "ora_sysdate", kDate, Decides, fn::OraSysdate, false},
    {"", 0, 0, Own, "ora_user", kText, Decides, fn::OraUser, false},
    {"", 1, 1, Own, "ora_nextval", kNumber, Decides, fn::OraNextval, false},
    {"", 1, 1, Own, "ora_currval", kNumber, Decides, fn::OraCurrval, false},
    {"", 1, -1, Own, "ora_call", kFollows, Decides, fn::OraCall, false},
    {"", 1, 1, Own, "ora_cast_date", kDate, AnyArgument, fn::OraCastDate, false},
    {"", 1, 1, Own, "ora_like_text", kText, AnyArgument, fn::OraLikeText, false},
    {"", 2, 2, Own, "ora_as", kFollows, Decides, fn::OraAs, false},
    {"", 2, 2, Own, "ora_fit", kNumber, Decides, fn::OraFit, true},
    {"", 2, 2, Own, "ora_fit_named", kNumber, Decides, fn::OraFitNamed, false},
    {"", 1, 1, Own, "ora_trim", kText, AnyArgument, fn::OraTrim, false},
    {"", 2, 2, Own, "ora_trim2", kText, AnyArgument, fn::OraTrim2, false},
    {"", 2, 2, Own, "ora_extract", kNumber, Decides, fn::OraExtract, false},
    {"", 2, 2, Own, "ora_rownum", kNumber, Decides, fn::OraRownum, false},
    {"", 1, 1, Own, "ora_row", kNumber, Decides, fn::OraRow, false},
    {"", 3, 3, Own, "ora_connect", kNumber, Decides, fn::OraConnect, false},
};

}  // namespace

const SqlFunction* FindOracleFunction(const std::string& name) {
    static const std::unordered_map<std::string, const SqlFunction*> by_name = [] {
        std::unordered_map<std::string, const SqlFunction*> m;
        for (const SqlFunction& f : kFunctions)
            if (*f.Oracle) m.emplace(f.Oracle, &f);
        return m;
    }();
    auto it = by_name.find(name);
    return it == by_name.end() ? nullptr : it->second;
}

bool OwnFunctionTakes(const std::string& backend_name, int count) {
    for (const SqlFunction& f : kFunctions)
        if (backend_name == f.Sqlite && count >= f.MinArgs && (f.MaxArgs < 0 || count <= f.MaxArgs)) return true;
    return false;
}

void RegisterFunctions(sqlite3* db, SessionImpl* session) {
    // An Oracle name and a helper may share one SQLite name (CONCAT and ||): each registers its own counts.
    for (const SqlFunction& f : kFunctions) {
        if (!f.Body) continue;
        int flags = SQLITE_UTF8 | (f.Deterministic ? SQLITE_DETERMINISTIC : 0);
        // SQLite cannot declare "at least n": such a body is registered for any count and refuses fewer.
        if (f.MaxArgs < 0) {
            RegisterBody(db, f.Sqlite, -1, flags, session, f.Body, nullptr, f.Nulls);
            continue;
        }
        for (int n = f.MinArgs; n <= f.MaxArgs; ++n)
            RegisterBody(db, f.Sqlite, n, flags, session, f.Body, nullptr, f.Nulls);
    }
    RegisterBody(db, "ora_sum", 1, SQLITE_UTF8, session, fn::SumStep, fn::SumFinal);
    RegisterBody(db, "ora_avg", 1, SQLITE_UTF8, session, fn::SumStep, fn::AvgFinal);
    RegisterListagg(db, session);
}

}  // namespace dbengine
