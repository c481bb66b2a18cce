#include "platform/rtl/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/rtl/exceptions.h"

namespace {

constexpr std::int64_t kMSecsPerDay = 86'400'000;

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// 1899-12-30 counted from 1970-01-01.
const std::int64_t kEpochShift = DaysFromCivil(1899, 12, 30);

// Splits a moment into its day number and the milliseconds of the day, rounding to the millisecond; a
// time that rounds up to midnight moves to the next day rather than reading 24:00.
void Split(TDateTime dt, std::int64_t& day, std::int64_t& msec) {
    const double v = dt.Val;
    day = static_cast<std::int64_t>(std::trunc(v));
    msec = std::llround(std::fabs(v - std::trunc(v)) * kMSecsPerDay);
    if (msec >= kMSecsPerDay) {
        msec -= kMSecsPerDay;
        day += v < 0 ? -1 : 1;
    }
}

std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}
rtl::ClockFn& ClockSlot() {
    static rtl::ClockFn clock;
    return clock;
}

TDateTime SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                          static_cast<int>(ms));
}

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
    out = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - kEpochShift));
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
    const std::int64_t total = ((hour * 60LL + min) * 60 + sec) * 1000 + msec;
    out = TDateTime(static_cast<double>(total) / kMSecsPerDay);
    return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& out) {
    TDateTime d, t;
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t)) return false;
    // Before the epoch the time of day still counts away from the day number, as the class library keeps it.
    out = d.Val < 0 ? TDateTime(d.Val - t.Val) : TDateTime(d.Val + t.Val);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r)) throw EConvertError("Invalid argument to time encode");
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    TDateTime r;
    if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, r))
        throw EConvertError("Invalid argument to date encode");
    return r;
}

void DecodeDateTime(TDateTime dt, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec, Word& msec) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    int y, m, dd;
    CivilFromDays(d + kEpochShift, y, m, dd);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(dd);
    hour = static_cast<Word>(ms / 3'600'000);
    min = static_cast<Word>(ms / 60'000 % 60);
    sec = static_cast<Word>(ms / 1000 % 60);
    msec = static_cast<Word>(ms % 1000);
}

void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day) {
    Word h, n, s, z;
    DecodeDateTime(dt, year, month, day, h, n, s, z);
}

namespace {
struct Parts {
    Word y, m, d, h, n, s, z;
};
Parts Decode(TDateTime dt) {
    Parts p{};
    DecodeDateTime(dt, p.y, p.m, p.d, p.h, p.n, p.s, p.z);
    return p;
}
}  // namespace

Word YearOf(TDateTime dt) {
    return Decode(dt).y;
}
Word DayOf(TDateTime dt) {
    return Decode(dt).d;
}
Word HourOf(TDateTime dt) {
    return Decode(dt).h;
}

int DayOfWeek(TDateTime dt) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    // 30/12/1899 was a Saturday.
    const std::int64_t w = ((d + 6) % 7 + 7) % 7;  // 0 = Sunday
    return static_cast<int>(w) + 1;
}

int DayOfTheWeek(TDateTime dt) {
    const int w = DayOfWeek(dt);
    return w == 1 ? 7 : w - 1;
}

TDateTime DateOf(TDateTime dt) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    return TDateTime(static_cast<double>(d));
}

TDateTime TimeOf(TDateTime dt) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    return TDateTime(static_cast<double>(ms) / kMSecsPerDay);
}

TDateTime IncMonth(TDateTime dt, int months) {
    const Parts p = Decode(dt);
    std::int64_t total = static_cast<std::int64_t>(p.y) * 12 + (p.m - 1) + months;
    const int y = static_cast<int>(total / 12);
    const int m = static_cast<int>(total % 12) + 1;
    const int d = std::min<int>(p.d, DaysInAMonth(y, m));
    return EncodeDateTime(y, m, d, p.h, p.n, p.s, p.z);
}

TDateTime EndOfTheMonth(TDateTime dt) {
    const Parts p = Decode(dt);
    return EncodeDateTime(p.y, p.m, DaysInAMonth(p.y, p.m), 23, 59, 59, 999);
}

int DaysBetween(TDateTime a, TDateTime b) {
    return static_cast<int>(std::trunc(std::fabs(a.Val - b.Val) + 0.5 / kMSecsPerDay));
}

int DaysInMonth(TDateTime dt) {
    const Parts p = Decode(dt);
    return DaysInAMonth(p.y, p.m);
}

TDateTime Now() {
    rtl::ClockFn clock;
    {
        std::lock_guard<std::mutex> lock(ClockMutex());
        clock = ClockSlot();
    }
    return clock ? clock() : SystemNow();
}

TDateTime Date() {
    return DateOf(Now());
}
TDateTime Time() {
    return TimeOf(Now());
}

namespace rtl {

ScopedClock::ScopedClock(TDateTime fixed) : ScopedClock(ClockFn([fixed] { return fixed; })) {}

ScopedClock::ScopedClock(ClockFn clock) {
    std::lock_guard<std::mutex> lock(ClockMutex());
    FPrevious = std::move(ClockSlot());
    ClockSlot() = std::move(clock);
}

ScopedClock::~ScopedClock() {
    std::lock_guard<std::mutex> lock(ClockMutex());
    ClockSlot() = std::move(FPrevious);
}

}  // namespace rtl
