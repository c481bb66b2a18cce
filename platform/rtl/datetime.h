#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

// TDateTime: days since 30/12/1899, the fraction being the time of day. A distinct type, so a Variant can
// tell a date from a double, that still converts to and from double and keeps the arithmetic the system's
// code writes (date + 1, a - b > 0.125, Now() - start).
struct TDateTime {
    double Val = 0.0;

    constexpr TDateTime() = default;
    constexpr TDateTime(double value) : Val(value) {}  // NOLINT: implicit, as the class library's alias is
    constexpr operator double() const { return Val; }

    TDateTime& operator+=(double days) {
        Val += days;
        return *this;
    }
    TDateTime& operator-=(double days) {
        Val -= days;
        return *this;
    }
};

template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
constexpr TDateTime operator+(TDateTime d, T days) {
    return TDateTime(d.Val + static_cast<double>(days));
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
constexpr TDateTime operator+(T days, TDateTime d) {
    return TDateTime(d.Val + static_cast<double>(days));
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
constexpr TDateTime operator-(TDateTime d, T days) {
    return TDateTime(d.Val - static_cast<double>(days));
}
// The difference of two moments is a number of days.
constexpr double operator-(TDateTime a, TDateTime b) {
    return a.Val - b.Val;
}

using Word = std::uint16_t;

// Encoding raises EConvertError on an invalid argument; the Try forms return false instead.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& out);

void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day);
void DecodeDateTime(TDateTime dt, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec, Word& msec);

Word YearOf(TDateTime dt);
Word DayOf(TDateTime dt);
Word HourOf(TDateTime dt);
int DayOfWeek(TDateTime dt);     // 1 = Sunday ... 7 = Saturday
int DayOfTheWeek(TDateTime dt);  // 1 = Monday ... 7 = Sunday

TDateTime DateOf(TDateTime dt);                    // midnight of the same day
TDateTime TimeOf(TDateTime dt);                    // the time of day alone
TDateTime IncMonth(TDateTime dt, int months = 1);  // keeps the time; the day is clamped to the month's end
TDateTime EndOfTheMonth(TDateTime dt);             // last day, 23:59:59.999
int DaysBetween(TDateTime a, TDateTime b);         // whole days, never negative
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int DaysInMonth(TDateTime dt);

// The clock. Now/Date/Time read it; tests replace it.
TDateTime Now();
TDateTime Date();
TDateTime Time();

namespace rtl {
using ClockFn = std::function<TDateTime()>;
// Sets a fixed clock for a scope and restores the previous one at its end.
class ScopedClock {
public:
    explicit ScopedClock(TDateTime fixed);
    explicit ScopedClock(ClockFn clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    ClockFn FPrevious;
};
}  // namespace rtl
