// Date functions: ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, NEXT_DAY, EXTRACT.
#include <cmath>

#include "platform/dbengine/sql_functions.h"

namespace dbengine::fn {

// Does calendar arithmetic on dates held as day numbers with the time as a fraction, splitting
// them into fields where months matter. Each function passes its date argument through NeedDate,
// which takes a date as it is, reads text in the session's format and raises an error otherwise.
// DaysIn supplies the month lengths behind the end-of-month rules.
double NeedDate(sqlite3_context* ctx, sqlite3_value* v) {
    double d;
    if (AsDate(v, d)) return d;
    if (sqlite3_value_type(v) == SQLITE_TEXT) return CharToDate(Text(v), SessionDateFormat(ctx));
    throw OraError(ora::kExpectedDateGotNumber);
}
// The month must be 1 to 12, as it indexes the table directly. 1900 gives February 28 days, 2000
// gives it 29.
int DaysIn(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 29 : k[m - 1];
}
ORA_FN(OraAddMonths) {
    double d = NeedDate(ctx, argv[0]);
    int64_t n = WholeNumber(Num(ctx, argv[1]));
    int y, m, day, hh, mi, ss;
    DecodeDate(d, y, m, day, hh, mi, ss);
    bool last = day == DaysIn(y, m);
    // Months counted from year 0, floored so months before it still fall in January to December.
    int64_t total = 0;
    if (__builtin_add_overflow(int64_t(y) * 12 + (m - 1), n, &total)) throw OraError(ora::kFullYearOutOfRange);
    // Division rounds toward zero, so a negative remainder takes off one more year: total -1 gives
    // year -1, month 12.
    int64_t years = total / 12 - (total % 12 < 0 ? 1 : 0);
    if (years < kFirstYear || years > kLastYear) throw OraError(ora::kFullYearOutOfRange);
    int ny = int(years), nm = int(total - years * 12) + 1;
    // A month's last day stays a last day: 28 February 2023 plus one month is 31 March. Other days
    // are cut to fit.
    int nd = last ? DaysIn(ny, nm) : std::min(day, DaysIn(ny, nm));
    ResultDate(ctx, EncodeDate(ny, nm, nd, hh, mi, ss));
}
ORA_FN(OraLastDay) {
    double d = NeedDate(ctx, argv[0]);
    int y, m, day, hh, mi, ss;
    DecodeDate(d, y, m, day, hh, mi, ss);
    ResultDate(ctx, EncodeDate(y, m, DaysIn(y, m), hh, mi, ss));
}
ORA_FN(OraMonthsBetween) {
    double a = NeedDate(ctx, argv[0]), b = NeedDate(ctx, argv[1]);
    int y1, m1, d1, h1, i1, s1, y2, m2, d2, h2, i2, s2;
    DecodeDate(a, y1, m1, d1, h1, i1, s1);
    DecodeDate(b, y2, m2, d2, h2, i2, s2);
    double months = (y1 - y2) * 12 + (m1 - m2);
    bool both_last = d1 == DaysIn(y1, m1) && d2 == DaysIn(y2, m2);
    // Equal days or two month ends give whole months whatever the times. Otherwise 15 March
    // against 1 January, both at midnight, gives 2 + 14/31.
    if (d1 != d2 && !both_last) {
        double t1 = d1 + (h1 * 3600 + i1 * 60 + s1) / 86400.0, t2 = d2 + (h2 * 3600 + i2 * 60 + s2) / 86400.0;
        months += (t1 - t2) / 31.0;
    }
    ResultNumber(ctx, months);
}
ORA_FN(OraNextDay) {
    double d = NeedDate(ctx, argv[0]);
    std::string day = UpperAscii(Text(argv[1]));
    static const char* const k[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    int target = -1;
    for (int i = 0; i < 7; ++i)
        if (day.rfind(k[i], 0) == 0) target = i;
    if (target < 0) throw OraError(ora::kNotAValidDayOfTheWeek);
    // Sunday is 0, matching the order of the names; the added 7 keeps days before zero from giving
    // a negative index.
    int wd = int(((int64_t(std::floor(d)) % 7) + 7 + 6) % 7);
    int add = (target - wd + 7) % 7;
    // A date already on the wanted day moves a full week, and the time of day is kept.
    ResultDate(ctx, d + (add == 0 ? 7 : add));
}
ORA_FN(OraExtract) {
    (void)argc;
    if (IsNull(argv[1])) return sqlite3_result_null(ctx);
    double d = NeedDate(ctx, argv[1]);
    int y, m, day, hh, mi, ss;
    DecodeDate(d, y, m, day, hh, mi, ss);
    std::string f = Text(argv[0]);
    int64_t r = f == "YEAR"     ? y
                : f == "MONTH"  ? m
                : f == "DAY"    ? day
                : f == "HOUR"   ? hh
                : f == "MINUTE" ? mi
                : f == "SECOND" ? ss
                                : -1;
    if (r < 0) throw OraError(ora::kMissingRightParenthesis);
    sqlite3_result_int64(ctx, r);
}

// ROWNUM <= n where a LIMIT cannot say it: counts the rows that reach it during one execution.

}  // namespace dbengine::fn
