// Number functions: TRUNC, ROUND, MOD, REMAINDER, ABS ... BITAND.
#include <algorithm>
#include <cmath>

#include "platform/dbengine/sql_functions.h"

namespace dbengine::fn {

// Computes the numeric functions, with TRUNC and ROUND also taking dates. Those two test for a
// date first and go to TruncDate or their own calendar rules; otherwise they limit the places and
// scale the number, cut or round it, and scale it back. Quotients and scaled values pass through
// Round15 before a digit is dropped, so that binary noise does not decide the result.
double TruncDate(double d, const std::string& fmt_in) {
    std::string fmt = UpperAscii(fmt_in);
    int y, m, day, hh, mi, ss;
    DecodeDate(d, y, m, day, hh, mi, ss);
    if (fmt == "" || fmt == "DD" || fmt == "DDD" || fmt == "J") return EncodeDate(y, m, day);
    if (fmt == "MM" || fmt == "MON" || fmt == "MONTH" || fmt == "RM") return EncodeDate(y, m, 1);
    if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY" || fmt == "Y" || fmt == "YYY" || fmt == "SYYYY" ||
        fmt == "RRRR" || fmt == "RR")
        return EncodeDate(y, 1, 1);
    // Integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7, July.
    if (fmt == "Q") return EncodeDate(y, (m - 1) / 3 * 3 + 1, 1);
    if (fmt == "HH" || fmt == "HH24" || fmt == "HH12") return EncodeDate(y, m, day, hh);
    if (fmt == "MI") return EncodeDate(y, m, day, hh, mi);
    if (fmt == "D" || fmt == "DY" || fmt == "DAY") {
        double base = EncodeDate(y, m, day);
        // Sunday is 0, so subtracting wd goes back to the Sunday that starts the week.
        int wd = int(((int64_t(std::floor(base)) % 7) + 7 + 6) % 7);
        return base - wd;
    }
    throw OraError(ora::kTooManyPrecisionSpecifiers);
}

// The places of TRUNC and ROUND. An Oracle number has no digits beyond 10^126 or below 10^-130, so places past
// those bounds act as the bound does (and 10 to their power stays finite).
int Places(double v) {
    return int(std::clamp<int64_t>(WholeNumber(v), -130, 130));
}

// Decimal rounding, half away from zero, on the value's decimal digits rather than its binary form.
double RoundPlaces(double v, int places) {
    double scale = std::pow(10.0, places);
    // 1.005 * 100 comes out just under 100.5 in binary; without this step it would round to 1
    // instead of 1.01. Negative places work too: 1250 at -2 becomes 12.5, then 13, then 1300.
    double scaled = Round15(v * scale);
    return Round15(std::round(scaled) / scale);
}
double TruncPlaces(double v, int places) {
    double scale = std::pow(10.0, places);
    double scaled = Round15(v * scale);
    return Round15(std::trunc(scaled) / scale);
}

ORA_FN(OraTrunc) {
    double d;
    if (AsDate(argv[0], d)) return ResultDate(ctx, TruncDate(d, argc > 1 ? Text(argv[1]) : ""));
    if (argc > 1 && IsNull(argv[1])) return sqlite3_result_null(ctx);
    int places = argc > 1 ? Places(Num(ctx, argv[1])) : 0;
    // An integer has no decimals to cut, and returning it directly keeps digits that a double
    // would lose above 2^53.
    if (IsInt(argv[0]) && places >= 0) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    ResultNumber(ctx, TruncPlaces(Num(ctx, argv[0]), places));
}
ORA_FN(OraRound) {
    double d;
    if (AsDate(argv[0], d)) {
        std::string fmt = argc > 1 ? UpperAscii(Text(argv[1])) : "DD";
        // Noon or later goes to the next day.
        if (fmt == "DD" || fmt == "") return ResultDate(ctx, std::floor(d + 0.5));
        if (fmt == "MM" || fmt == "MON" || fmt == "MONTH") {
            int y, m, day, hh, mi, ss;
            DecodeDate(d, y, m, day, hh, mi, ss);
            // The 16th is where a month rounds up, whatever its length; December carries into
            // January of the next year.
            if (day >= 16) m == 12 ? (y++, m = 1) : m++;
            return ResultDate(ctx, EncodeDate(y, m, 1));
        }
        if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY") {
            int y, m, day, hh, mi, ss;
            DecodeDate(d, y, m, day, hh, mi, ss);
            return ResultDate(ctx, EncodeDate(m >= 7 ? y + 1 : y, 1, 1));
        }
        return ResultDate(ctx, TruncDate(d, fmt));
    }
    if (argc > 1 && IsNull(argv[1])) return sqlite3_result_null(ctx);
    int places = argc > 1 ? Places(Num(ctx, argv[1])) : 0;
    if (IsInt(argv[0]) && places >= 0) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    ResultNumber(ctx, RoundPlaces(Num(ctx, argv[0]), places));
}

ORA_FN(OraMod) {
    if (IsInt(argv[0]) && IsInt(argv[1])) {
        int64_t b = sqlite3_value_int64(argv[1]);
        // The smallest 64-bit integer % -1 overflows, so -1 is answered without dividing. A zero
        // divisor returns the dividend.
        if (b == 0 || b == -1) return sqlite3_result_int64(ctx, b == 0 ? sqlite3_value_int64(argv[0]) : 0);
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) % b);
    }
    double a = Num(ctx, argv[0]), b = Num(ctx, argv[1]);
    if (b == 0) return ResultNumber(ctx, a);
    // Truncating the quotient gives the result the dividend's sign: -7.5 and 2 give -7.5 - 2 * -3
    // = -1.5.
    ResultNumber(ctx, a - b * std::trunc(Round15(a / b)));
}
ORA_FN(OraRemainder) {
    double a = Num(ctx, argv[0]), b = Num(ctx, argv[1]);
    if (b == 0) throw OraError(ora::kDivisorIsEqualToZero);
    // The nearest whole quotient is used, so the result can be negative: 11 and 4 give 11 - 4 * 3
    // = -1. Under the default rounding mode ties go to even, so 10 and 4 give 2.
    ResultNumber(ctx, a - b * std::nearbyint(Round15(a / b)));
}
// The expression reads the argument as x and may throw in place of giving a value, as the range
// checks below do.
#define NUM1(fname, expr)             \
    ORA_FN(fname) {                   \
        double x = Num(ctx, argv[0]); \
        ResultNumber(ctx, (expr));    \
    }
NUM1(OraAbs, std::fabs(x))
NUM1(OraSign, double(x > 0) - double(x < 0))
NUM1(OraFloor, std::floor(Round15(x)))
NUM1(OraCeil, std::ceil(Round15(x)))
NUM1(OraSqrt, x < 0 ? throw OraError(ora::kArgumentIsOutOfRange, {FormatNumber(x)}) : std::sqrt(x))
NUM1(OraExp, std::exp(x))
NUM1(OraLn, x <= 0 ? throw OraError(ora::kArgumentIsOutOfRange, {FormatNumber(x)}) : std::log(x))
ORA_FN(OraPower) {
    ResultNumber(ctx, std::pow(Num(ctx, argv[0]), Num(ctx, argv[1])));
}
ORA_FN(OraLog) {
    // The base is the first argument: 10 and 100 give 2.
    ResultNumber(ctx, std::log(Num(ctx, argv[1])) / std::log(Num(ctx, argv[0])));
}
ORA_FN(OraBitand) {
    sqlite3_result_int64(ctx, WholeNumber(Num(ctx, argv[0])) & WholeNumber(Num(ctx, argv[1])));
}

}  // namespace dbengine::fn
