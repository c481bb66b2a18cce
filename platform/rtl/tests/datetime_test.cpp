#include "platform/rtl/datetime.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
    const char* name;
    int y, m, d;
    double serial;
};

const EncodeCase kEncodeCases[] = {
    {"epoch", 1899, 12, 30, 0},       {"day after the epoch", 1899, 12, 31, 1}, {"before the epoch", 1899, 12, 29, -1},
    {"first of 1900", 1900, 1, 1, 2}, {"leap day", 2024, 2, 29, 45351},         {"millennium", 2000, 1, 1, 36526},
    {"first year", 1, 1, 1, -693593},
};

TEST(EncodeDate, SerialNumbersAndRoundTrip) {
    for (const auto& c : kEncodeCases) {
        SCOPED_TRACE(c.name);
        const TDateTime dt = EncodeDate(c.y, c.m, c.d);
        EXPECT_EQ(dt.Val, c.serial);
        Word y, m, d;
        DecodeDate(dt, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(EncodeDate, InvalidArgumentsRaise) {
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 1, 0), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    try {
        EncodeDate(2023, 2, 29);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Invalid argument to date encode");
    }
    TDateTime out;
    EXPECT_FALSE(TryEncodeTime(10, 60, 0, 0, out));
}

TEST(DecodeDateTime, TimeParts) {
    const TDateTime dt = EncodeDateTime(2024, 3, 15, 23, 59, 58, 999);
    Word y, mo, d, h, n, s, z;
    DecodeDateTime(dt, y, mo, d, h, n, s, z);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(d, 15);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(n, 59);
    EXPECT_EQ(s, 58);
    EXPECT_EQ(z, 999);
    // Half a millisecond before midnight rounds into the next day, never to 24:00.
    const TDateTime almost = EncodeDate(2024, 3, 15) + (86'400'000 - 0.4) / 86'400'000.0;
    EXPECT_EQ(DayOf(almost), 16);
    EXPECT_EQ(HourOf(almost), 0);
    // Before the epoch the fraction still counts as the time of day.
    EXPECT_EQ(HourOf(TDateTime(-1.25)), 6);
    EXPECT_EQ(DayOf(TDateTime(-1.25)), 29);
}

TEST(DateRoutines, Calendar) {
    const TDateTime d = EncodeDateTime(2024, 1, 31, 10, 30, 0, 0);
    EXPECT_EQ(IncMonth(d).Val, EncodeDateTime(2024, 2, 29, 10, 30, 0, 0).Val);
    EXPECT_EQ(IncMonth(d, -2).Val, EncodeDateTime(2023, 11, 30, 10, 30, 0, 0).Val);
    EXPECT_EQ(IncMonth(d, 12).Val, EncodeDateTime(2025, 1, 31, 10, 30, 0, 0).Val);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 17)), 1);  // a Sunday
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 17)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 1)), 28);
    EXPECT_EQ(DateOf(d).Val, EncodeDate(2024, 1, 31).Val);
    EXPECT_DOUBLE_EQ(TimeOf(d).Val, 0.4375);
    EXPECT_EQ(DaysBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1)), 60);
    EXPECT_EQ(EndOfTheMonth(d).Val, EncodeDateTime(2024, 1, 31, 23, 59, 59, 999).Val);
}

TEST(TDateTimeType, ArithmeticAsTheSystemWritesIt) {
    const TDateTime a = EncodeDateTime(2024, 1, 1, 12, 0, 0, 0);
    const TDateTime b = EncodeDateTime(2024, 1, 1, 8, 0, 0, 0);
    EXPECT_TRUE(a - b > 0.125);
    const TDateTime next = a + 1;
    EXPECT_EQ(DayOf(next), 2);
    TDateTime c = b;
    c += 0.5;
    EXPECT_EQ(HourOf(c), 20);
    EXPECT_TRUE(b < a);
    const double serial = a;
    EXPECT_DOUBLE_EQ(serial, a.Val);
}

TEST(Clock, ReplaceableForTests) {
    const TDateTime fixed = EncodeDateTime(2025, 7, 4, 9, 15, 0, 0);
    {
        rtl::ScopedClock clock(fixed);
        EXPECT_EQ(Now().Val, fixed.Val);
        EXPECT_EQ(Date().Val, EncodeDate(2025, 7, 4).Val);
        EXPECT_DOUBLE_EQ(Time().Val, EncodeTime(9, 15, 0, 0).Val);
    }
    EXPECT_GT(YearOf(Now()), 2020);
}

}  // namespace
