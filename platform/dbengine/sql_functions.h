#pragma once
// The SQL functions the engine registers in SQLite, and the one table of functions that both the call
// parser and the registration read. Shared by the function sources and the rewriter only.
#include <string>
#include <vector>

#include "platform/dbengine/internal.h"

namespace dbengine {

// A hierarchy (CONNECT BY) deeper than this ends its expansion with an error instead of growing on.
constexpr int kMaxHierarchyDepth = 1000;

using SqlFn = void (*)(sqlite3_context*, int, sqlite3_value**);

enum class FnTranslation {
    Own,      // a registered function of the engine's own (Sqlite names it), deciding from the values at run time
    Builtin,  // SQLite's own function of the same meaning (Sqlite names it)
    Rewrite,  // read by the call parser: special syntax or a rewrite into other SQL
    // An aggregate (Sqlite names it) taking ALL, DISTINCT or "*" (COUNT); with OVER, SQLite's window function
    // of the Oracle name.
    Aggregate,
    Analytic,  // only with OVER: SQLite's window function of the Oracle name
};

enum class NullRule {
    AnyArgument,    // a NULL argument gives NULL
    FirstArgument,  // a NULL first argument gives NULL, the others have meanings of their own
    Decides,        // the function gives a value for NULLs too (NVL, DECODE, CONCAT ...)
};

struct SqlFunction;
namespace rewrite {
struct Ex;
}
// A Rewrite row's plain call, its arguments read and counted: the text and kind the call becomes.
using PlainCall = rewrite::Ex (*)(const SqlFunction& f, const std::vector<rewrite::Ex>& args, const SqlWriter& w);

struct SqlFunction {
    const char* Oracle = "";       // the name SQL calls it by; "" for the engine's operators and helpers
    int MinArgs = 0, MaxArgs = 0;  // the argument counts Oracle accepts; MaxArgs -1: any number from MinArgs on
    FnTranslation How = FnTranslation::Own;
    const char* Sqlite = "";                  // what it becomes (Own and Builtin)
    ColumnKind Result = ColumnKind::Unknown;  // the result's kind; Unknown follows a date or number first argument
    NullRule Nulls = NullRule::AnyArgument;
    SqlFn Body = nullptr;  // Own: the implementation
    bool Deterministic = false;
    PlainCall Plain = nullptr;  // Rewrite: the call written plainly (NVL, DECODE ...); none: special syntax
};

// Registers a body (or an aggregate's step and final) for the session. SQLite calls it through a guard: any
// exception the body throws becomes the statement's ORA error and never crosses SQLite's callback. The guard
// keeps the null rule, so a body never sees the NULL arguments its rule answers with NULL.
void RegisterBody(sqlite3* db, const char* name, int args, int flags, SessionImpl* session, SqlFn body,
                  void (*final)(sqlite3_context*) = nullptr, NullRule nulls = NullRule::Decides);

// The row of an Oracle function by its upper-case name; null when Oracle has no such function here.
const SqlFunction* FindOracleFunction(const std::string& name);
// Whether the engine has a function of that backend name (ora_instr, coalesce ...) for that many arguments.
bool OwnFunctionTakes(const std::string& backend_name, int count);

namespace fn {

SessionImpl* Sess(sqlite3_context* ctx);
void Fail(sqlite3_context* ctx, const Error& e);  // the Oracle error, kept for the statement to raise
bool IsNull(sqlite3_value* v);
std::string Text(sqlite3_value* v);
bool AsDate(sqlite3_value* v, double& d);            // a date's text
double Num(sqlite3_context* ctx, sqlite3_value* v);  // text read in the session's decimal format
bool IsInt(sqlite3_value* v);
// A number used as a count, a position or a code, truncated; ORA-01426 beyond 64 bits.
int64_t WholeNumber(double v);
void ResultNumber(sqlite3_context* ctx, double v);            // rounded to 15 digits, whole numbers as integers
void ResultDate(sqlite3_context* ctx, double d);              // ORA-01841 outside the years a date may have
void ResultText(sqlite3_context* ctx, const std::string& s);  // empty text is NULL
// Oracle's largest text: 4,000 bytes in SQL, 32,767 in a block's own expression.
size_t TextLimit(sqlite3_context* ctx);
std::vector<std::string> Chars(const std::string& s);  // UTF-8 characters
size_t CharBytes(unsigned char lead);                  // the bytes of the UTF-8 character it leads
std::string JoinChars(const std::vector<std::string>& v, size_t from, size_t count);
std::string NumberText(double v, char dec);                     // Oracle's canonical text of a number
std::string ValueText(sqlite3_context* ctx, sqlite3_value* v);  // as TO_CHAR shows it
std::string CaseMap(const std::string& s, bool upper);
std::string SessionDateFormat(sqlite3_context* ctx);
Value FromSqlite(sqlite3_value* v);
void ResultValue(sqlite3_context* ctx, const Value& v);
double TruncDate(double d, const std::string& fmt);
double NeedDate(sqlite3_context* ctx, sqlite3_value* v);  // a date, or text in the session's date format
int DaysIn(int y, int m);

#define ORA_FN(name) void name(sqlite3_context* ctx, [[maybe_unused]] int argc, sqlite3_value** argv)

ORA_FN(OraAdd);
ORA_FN(OraConnect);
ORA_FN(OraSub);
ORA_FN(OraMul);
ORA_FN(OraDiv);
ORA_FN(OraNeg);
ORA_FN(OraConcat);
ORA_FN(OraRow);
ORA_FN(OraConcatLob);
ORA_FN(OraSysdate);
ORA_FN(OraUser);
ORA_FN(OraNextval);
ORA_FN(OraCurrval);
ORA_FN(OraCall);
ORA_FN(OraToChar);
ORA_FN(OraLikeText);
ORA_FN(OraToDate);
ORA_FN(OraAs);
ORA_FN(OraFit);
ORA_FN(OraFitNamed);
ORA_FN(OraCastDate);
ORA_FN(OraToNumber);
ORA_FN(OraTrunc);
ORA_FN(OraRound);
ORA_FN(OraSubstr);
ORA_FN(OraInstr);
ORA_FN(OraLpad);
ORA_FN(OraRpad);
ORA_FN(OraUpper);
ORA_FN(OraLower);
ORA_FN(OraInitcap);
ORA_FN(OraTrim);
ORA_FN(OraTrim2);
ORA_FN(OraLtrim);
ORA_FN(OraRtrim);
ORA_FN(OraLength);
ORA_FN(OraLengthb);
ORA_FN(OraReplace);
ORA_FN(OraReplaceLob);
ORA_FN(OraTranslate);
ORA_FN(OraAscii);
ORA_FN(OraChr);
ORA_FN(OraMod);
ORA_FN(OraRemainder);
ORA_FN(OraPower);
ORA_FN(OraLog);
ORA_FN(OraBitand);
ORA_FN(OraAddMonths);
ORA_FN(OraLastDay);
ORA_FN(OraMonthsBetween);
ORA_FN(OraNextDay);
ORA_FN(OraExtract);
ORA_FN(OraRownum);
ORA_FN(OraAbs);
ORA_FN(OraSign);
ORA_FN(OraFloor);
ORA_FN(OraCeil);
ORA_FN(OraSqrt);
ORA_FN(OraExp);
ORA_FN(OraLn);
void SumStep(sqlite3_context* ctx, int, sqlite3_value** argv);
void SumFinal(sqlite3_context* ctx);
void AvgFinal(sqlite3_context* ctx);

}  // namespace fn
}  // namespace dbengine
