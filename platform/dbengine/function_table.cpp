// The one table of functions: each Oracle function with the argument counts Oracle accepts, how it is
// translated and its null rule, then the engine's operators and helpers. The call parser reads the Oracle
// rows, and a plain call of a Rewrite row becomes what the row's Plain writes; the registration registers
// every row with a body, for exactly its argument counts, so SQLite itself refuses any other count (ORA-00909)
// before a body could read an argument that is not there. Adding a function is one row here and its body.
#include <unordered_map>

#include "platform/dbengine/rewrite_parser.h"
#include "platform/dbengine/sql_functions.h"

namespace dbengine {

namespace {

using enum NullRule;
constexpr ColumnKind kText = ColumnKind::Varchar, kNumber = ColumnKind::Number, kDate = ColumnKind::Date,
                     kFollows = ColumnKind::Unknown;
using rewrite::Ex;

// The plain calls that become other SQL.

// The bind parameters a call's value may be, its arguments at `at`: written into a column, they are read in
// its type.
Ex WithResults(Ex e, const std::vector<Ex>& a, const std::vector<size_t>& at) {
    for (size_t i : at) {
        if (a[i].Param) e.Results.push_back(a[i].Param);
        e.Results.insert(e.Results.end(), a[i].Results.begin(), a[i].Results.end());
    }
    return e;
}

Ex Nvl(const SqlFunction&, const std::vector<Ex>& a, const SqlWriter&) {
    return WithResults({"coalesce(" + a[0].S + ", " + a[1].S + ")", a[0].K != ColumnKind::Unknown ? a[0].K : a[1].K}, a,
                       {0, 1});
}

Ex Nvl2(const SqlFunction&, const std::vector<Ex>& a, const SqlWriter&) {
    return {"(CASE WHEN " + a[0].S + " IS NOT NULL THEN " + a[1].S + " ELSE " + a[2].S + " END)", a[1].K};
}

Ex Decode(const SqlFunction&, const std::vector<Ex>& a, const SqlWriter& w) {
    std::string s = "(CASE";
    size_t i = 1;
    // A text literal searched for is read in the type of the value it is compared with.
    for (; i + 1 < a.size(); i += 2) {
        std::string search = a[i].Literal && !a[0].Literal ? w.Call("ora_as", {a[0].S, a[i].S}) : a[i].S;
        s += " WHEN " + w.SameValue(a[0].S, search) + " THEN " + a[i + 1].S;
    }
    std::vector<size_t> at;  // each search's result, and the default
    for (size_t r = 2; r < a.size(); r += 2) at.push_back(r);
    if (i < a.size()) {
        s += " ELSE " + a[i].S;
        at.push_back(i);
    }
    return WithResults({s + " END)", a[2].K}, a, at);
}

// GREATEST and LEAST: SQLite's scalar max and min; of one argument, that argument.
Ex GreatestLeast(const SqlFunction& f, const std::vector<Ex>& a, const SqlWriter& w) {
    if (a.size() < 2) return {a[0].S, a[0].K};
    return {w.Call(f.Sqlite, rewrite::Parser::Texts(a)), a[0].K};
}

Ex ToClob(const SqlFunction&, const std::vector<Ex>& a, const SqlWriter&) {
    return {a[0].S, ColumnKind::Clob};
}

Ex ToNchar(const SqlFunction&, const std::vector<Ex>& a, const SqlWriter&) {
    return {a[0].S, ColumnKind::Varchar};
}

// A row of the table, each field set by name: Fn("NAME") for an Oracle function, Helper() for one of the
// engine's operators and helpers, which only the rewriter writes. The methods change the temporary row the
// table's initialiser copies.
class Row {
public:
    explicit Row(const char* oracle) { F.Oracle = oracle; }
    Row& Args(int min, int max) {
        F.MinArgs = min;
        F.MaxArgs = max;
        return *this;
    }
    Row& Own(const char* sqlite, SqlFn body) {
        F.Body = body;
        return As(FnTranslation::Own, sqlite);
    }
    Row& Builtin(const char* sqlite) { return As(FnTranslation::Builtin, sqlite); }
    Row& Aggregate(const char* sqlite) { return As(FnTranslation::Aggregate, sqlite); }
    Row& Analytic(const char* sqlite) { return As(FnTranslation::Analytic, sqlite); }
    // A Rewrite row: its plain call written by the hook (with the SQLite function it may name) ...
    Row& Plain(PlainCall hook, const char* sqlite = "") {
        F.Plain = hook;
        return As(FnTranslation::Rewrite, sqlite);
    }
    // ... or a syntax of its own, which the call parser reads.
    Row& Syntax() { return As(FnTranslation::Rewrite, ""); }
    Row& Gives(ColumnKind result) {
        F.Result = result;
        return *this;
    }
    Row& Nulls(NullRule rule) {
        F.Nulls = rule;
        return *this;
    }
    Row& Deterministic() {
        F.Deterministic = true;
        return *this;
    }
    operator SqlFunction() const { return F; }

private:
    Row& As(FnTranslation how, const char* sqlite) {
        F.How = how;
        F.Sqlite = sqlite;
        return *this;
    }
    SqlFunction F;
};

Row Fn(const char* oracle) {
    return Row(oracle);
}

Row Helper() {
    return Row("");
}

const std::vector<SqlFunction> kFunctions = {
    // conversions
    Fn("TO_CHAR").Args(1, 3).Own("ora_to_char", fn::OraToChar).Gives(kText).Nulls(FirstArgument),
    Fn("TO_DATE").Args(1, 3).Own("ora_to_date", fn::OraToDate).Gives(kDate),
    Fn("TO_NUMBER").Args(1, 3).Own("ora_to_number", fn::OraToNumber).Gives(kNumber).Nulls(FirstArgument),
    Fn("TO_CLOB").Args(1, 1).Plain(ToClob).Gives(kText).Deterministic(),
    Fn("TO_NCHAR").Args(1, 1).Plain(ToNchar).Gives(kText).Deterministic(),
    Fn("CAST").Args(1, 1).Syntax().Gives(kFollows).Deterministic(),
    // numbers
    Fn("TRUNC").Args(1, 2).Own("ora_trunc", fn::OraTrunc).Gives(kFollows).Nulls(FirstArgument).Deterministic(),
    Fn("ROUND").Args(1, 2).Own("ora_round", fn::OraRound).Gives(kFollows).Nulls(FirstArgument).Deterministic(),
    Fn("MOD").Args(2, 2).Own("ora_mod", fn::OraMod).Gives(kNumber).Deterministic(),
    Fn("REMAINDER").Args(2, 2).Own("ora_remainder", fn::OraRemainder).Gives(kNumber).Deterministic(),
    Fn("ABS").Args(1, 1).Own("ora_abs", fn::OraAbs).Gives(kNumber).Deterministic(),
    Fn("SIGN").Args(1, 1).Own("ora_sign", fn::OraSign).Gives(kNumber).Deterministic(),
    Fn("FLOOR").Args(1, 1).Own("ora_floor", fn::OraFloor).Gives(kNumber).Deterministic(),
    Fn("CEIL").Args(1, 1).Own("ora_ceil", fn::OraCeil).Gives(kNumber).Deterministic(),
    Fn("SQRT").Args(1, 1).Own("ora_sqrt", fn::OraSqrt).Gives(kNumber).Deterministic(),
    Fn("EXP").Args(1, 1).Own("ora_exp", fn::OraExp).Gives(kNumber).Deterministic(),
    Fn("LN").Args(1, 1).Own("ora_ln", fn::OraLn).Gives(kNumber).Deterministic(),
    Fn("LOG").Args(2, 2).Own("ora_log", fn::OraLog).Gives(kNumber).Deterministic(),
    Fn("POWER").Args(2, 2).Own("ora_power", fn::OraPower).Gives(kNumber).Deterministic(),
    Fn("BITAND").Args(2, 2).Own("ora_bitand", fn::OraBitand).Gives(kNumber).Deterministic(),
    // text
    Fn("SUBSTR").Args(2, 3).Own("ora_substr", fn::OraSubstr).Gives(kText),
    Fn("SUBSTRB").Args(2, 3).Own("ora_substrb", fn::OraSubstr).Gives(kText),
    Fn("INSTR").Args(2, 4).Own("ora_instr", fn::OraInstr).Gives(kNumber),
    Fn("INSTRB").Args(2, 4).Own("ora_instrb", fn::OraInstr).Gives(kNumber),
    Fn("LPAD").Args(2, 3).Own("ora_lpad", fn::OraLpad).Gives(kText),
    Fn("RPAD").Args(2, 3).Own("ora_rpad", fn::OraRpad).Gives(kText),
    Fn("UPPER").Args(1, 1).Own("ora_upper", fn::OraUpper).Gives(kText),
    Fn("LOWER").Args(1, 1).Own("ora_lower", fn::OraLower).Gives(kText),
    Fn("INITCAP").Args(1, 1).Own("ora_initcap", fn::OraInitcap).Gives(kText),
    Fn("TRIM").Args(1, 1).Syntax().Gives(kText),
    Fn("LTRIM").Args(1, 2).Own("ora_ltrim", fn::OraLtrim).Gives(kText),
    Fn("RTRIM").Args(1, 2).Own("ora_rtrim", fn::OraRtrim).Gives(kText),
    Fn("LENGTH").Args(1, 1).Own("ora_length", fn::OraLength).Gives(kNumber),
    Fn("LENGTHB").Args(1, 1).Own("ora_lengthb", fn::OraLengthb).Gives(kNumber),
    Fn("REPLACE").Args(2, 3).Own("ora_replace", fn::OraReplace).Gives(kText).Nulls(FirstArgument),
    Fn("TRANSLATE").Args(3, 3).Own("ora_translate", fn::OraTranslate).Gives(kText),
    Fn("ASCII").Args(1, 1).Own("ora_ascii", fn::OraAscii).Gives(kNumber),
    Fn("CHR").Args(1, 1).Own("ora_chr", fn::OraChr).Gives(kText).Deterministic(),
    Fn("CONCAT").Args(2, 2).Own("ora_concat", fn::OraConcat).Gives(kText).Nulls(Decides).Deterministic(),
    Fn("LISTAGG").Args(1, 2).Syntax().Gives(kText).Nulls(Decides),
    // dates
    Fn("ADD_MONTHS").Args(2, 2).Own("ora_add_months", fn::OraAddMonths).Gives(kDate),
    Fn("LAST_DAY").Args(1, 1).Own("ora_last_day", fn::OraLastDay).Gives(kDate),
    Fn("MONTHS_BETWEEN").Args(2, 2).Own("ora_months_between", fn::OraMonthsBetween).Gives(kNumber),
    Fn("NEXT_DAY").Args(2, 2).Own("ora_next_day", fn::OraNextDay).Gives(kDate),
    Fn("EXTRACT").Args(1, 1).Syntax().Gives(kNumber),
    // NULL handling and choices
    Fn("NVL").Args(2, 2).Plain(Nvl).Gives(kFollows).Nulls(Decides).Deterministic(),
    Fn("NVL2").Args(3, 3).Plain(Nvl2).Gives(kFollows).Nulls(Decides).Deterministic(),
    Fn("NULLIF").Args(2, 2).Builtin("nullif").Gives(kFollows).Nulls(Decides).Deterministic(),
    Fn("COALESCE").Args(1, -1).Builtin("coalesce").Gives(kFollows).Nulls(Decides).Deterministic(),
    Fn("DECODE").Args(3, -1).Plain(Decode).Gives(kFollows).Nulls(Decides).Deterministic(),
    Fn("GREATEST").Args(1, -1).Plain(GreatestLeast, "max").Gives(kFollows).Deterministic(),
    Fn("LEAST").Args(1, -1).Plain(GreatestLeast, "min").Gives(kFollows).Deterministic(),
    // aggregates and analytic functions
    Fn("COUNT").Args(1, 1).Aggregate("count").Gives(kNumber).Nulls(Decides),
    Fn("SUM").Args(1, 1).Aggregate("ora_sum").Gives(kNumber).Nulls(Decides),
    Fn("AVG").Args(1, 1).Aggregate("ora_avg").Gives(kNumber).Nulls(Decides),
    Fn("MIN").Args(1, 1).Aggregate("min").Gives(kFollows).Nulls(Decides),
    Fn("MAX").Args(1, 1).Aggregate("max").Gives(kFollows).Nulls(Decides),
    Fn("ROW_NUMBER").Args(0, 0).Analytic("row_number").Gives(kNumber).Nulls(Decides),
    Fn("RANK").Args(0, 0).Analytic("rank").Gives(kNumber).Nulls(Decides),
    Fn("DENSE_RANK").Args(0, 0).Analytic("dense_rank").Gives(kNumber).Nulls(Decides),

    // the engine's operators and helpers, which the rewriter writes
    Helper().Args(2, 2).Own("ora_add", fn::OraAdd).Gives(kFollows).Deterministic(),
    Helper().Args(2, 2).Own("ora_sub", fn::OraSub).Gives(kFollows).Deterministic(),
    Helper().Args(2, 2).Own("ora_mul", fn::OraMul).Gives(kNumber).Deterministic(),
    Helper().Args(2, 2).Own("ora_div", fn::OraDiv).Gives(kNumber).Deterministic(),
    Helper().Args(1, 1).Own("ora_neg", fn::OraNeg).Gives(kNumber).Deterministic(),
    Helper().Args(0, -1).Own("ora_concat", fn::OraConcat).Gives(kText).Nulls(Decides).Deterministic(),
    Helper().Args(0, -1).Own("ora_concat_lob", fn::OraConcatLob).Gives(ColumnKind::Clob).Nulls(Decides).Deterministic(),
    Helper().Args(2, 3).Own("ora_replace_lob", fn::OraReplaceLob).Gives(ColumnKind::Clob).Nulls(FirstArgument),
    Helper().Args(0, 0).Own("ora_sysdate", fn::OraSysdate).Gives(kDate).Nulls(Decides),
    Helper().Args(0, 0).Own("ora_user", fn::OraUser).Gives(kText).Nulls(Decides),
    Helper().Args(1, 1).Own("ora_nextval", fn::OraNextval).Gives(kNumber).Nulls(Decides),
    Helper().Args(1, 1).Own("ora_currval", fn::OraCurrval).Gives(kNumber).Nulls(Decides),
    Helper().Args(1, -1).Own("ora_call", fn::OraCall).Gives(kFollows).Nulls(Decides),
    Helper().Args(1, 1).Own("ora_cast_date", fn::OraCastDate).Gives(kDate),
    Helper().Args(1, 1).Own("ora_like_text", fn::OraLikeText).Gives(kText),
    Helper().Args(2, 2).Own("ora_as", fn::OraAs).Gives(kFollows).Nulls(Decides),
    Helper().Args(2, 2).Own("ora_fit", fn::OraFit).Gives(kNumber).Nulls(Decides).Deterministic(),
    Helper().Args(2, 2).Own("ora_fit_named", fn::OraFitNamed).Gives(kNumber).Nulls(Decides),
    Helper().Args(1, 1).Own("ora_trim", fn::OraTrim).Gives(kText),
    Helper().Args(2, 2).Own("ora_trim2", fn::OraTrim2).Gives(kText),
    Helper().Args(2, 2).Own("ora_extract", fn::OraExtract).Gives(kNumber).Nulls(Decides),
    Helper().Args(2, 2).Own("ora_rownum", fn::OraRownum).Gives(kNumber).Nulls(Decides),
    Helper().Args(1, 1).Own("ora_row", fn::OraRow).Gives(kNumber).Nulls(Decides),
    Helper().Args(3, 3).Own("ora_connect", fn::OraConnect).Gives(kNumber).Nulls(Decides),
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
