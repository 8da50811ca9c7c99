/*
 * Tests the date type as a day count: serial 0 is 30 December 1899, the whole part counts days,
 * and the fraction is the time of day. It covers encoding and decoding with their ranges and
 * rounding, day of week (1 is Sunday, 7 is Saturday), leap years and packed DOS file dates. It
 * also covers Unix time read in the process's local zone and Now. Values outside 1 January 1 to 31
 * December 9999 decode to zeros, while a date or time that doesn't exist raises EConvertError when
 * encoded. TimeZoneTest changes TZ for a single test and puts it back afterwards.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

// A calendar date with its serial and the day of week expected from it.
struct TDateCase {
    uint16_t year, month, day;
    TDateTime serial;
    uint16_t dayOfWeek;
};

// The bounds are 1 January 1 at -693593 and 31 December 9999 at 2958465. Serial 2 is 1 January
// 1900, so 1 March is 2 + 31 + 28 = 61.
const TDateCase kDates[] = {
    {1899, 12, 30, 0, 7},     {1899, 12, 29, -1, 6},   {1900, 1, 1, 2, 2},
    {1900, 3, 1, 61, 5}, // 1900 was no leap year
    {1970, 1, 1, 25569, 5},   {1995, 8, 24, 34935, 5}, {2000, 2, 29, 36585, 3},
    {2026, 12, 12, 46368, 7}, {1, 1, 1, -693593, 2},   {9999, 12, 31, 2958465, 6},
};

TEST(DateTime, EncodesAndDecodesDates)
{
    for (const TDateCase& c : kDates) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial);
        uint16_t year, month, day;
        // The 0.75 moves away from zero so that the whole part stays the same day. For a negative
        // serial the fraction counts forward from midnight, so -1.75 still decodes as 29 December.
        DecodeDate(c.serial < 0 ? c.serial - 0.75 : c.serial + 0.75, year, month, day);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek);
    }
}

TEST(DateTime, NegativeValuesCountTheTimeForwardFromMidnight)
{
    uint16_t year, month, day, hour, min, sec, msec;
    // -1.25 decodes as 29 December 1899 at 06:00.
    DecodeDate(-1.25, year, month, day);
    DecodeTime(-1.25, hour, min, sec, msec);
    EXPECT_EQ((std::array<uint16_t, 7>{year, month, day, hour, min, sec, msec}),
              (std::array<uint16_t, 7>{1899, 12, 29, 6, 0, 0, 0}));
}

// Times round to the nearest millisecond: 0.4 ms before noon gives 12:00:00.000, and 0.6 ms gives
// 1 ms.
TEST(DateTime, DecodesTimesToTheNearestMillisecond)
{
    const struct {
        TDateTime value;
        uint16_t hour, min, sec, msec;
    } cases[] = {
        {EncodeTime(13, 5, 9, 7), 13, 5, 9, 7},
        {EncodeTime(23, 59, 59, 999), 23, 59, 59, 999},
        {0.5 - 0.4 / 86400000, 12, 0, 0, 0},
        {1.0 / 86400000 * 0.6, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        uint16_t hour, min, sec, msec;
        DecodeTime(c.value, hour, min, sec, msec);
        EXPECT_EQ(hour, c.hour);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(sec, c.sec);
        EXPECT_EQ(msec, c.msec);
    }
    uint16_t year, month, day;
    // Serial 1 is 31 December 1899, so day 31 shows that rounding carried into the date.
    DecodeDate(1.0 - 0.1 / 86400000, year, month, day);
    EXPECT_EQ(day, 31) << "the last tenth of a millisecond rounds into the next day";
}

TEST(DateTime, ValuesOutsideTheCalendarDecodeAsZeros)
{
    // -693594 and 2958466 are one day past each end of the calendar.
    for (TDateTime value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -693594.0, 2958466.0, 1e300}) {
        // Every output starts at 1, so a zero sum shows that each field was written as 0.
        uint16_t year = 1, month = 1, day = 1, hour = 1, min = 1, sec = 1, msec = 1;
        DecodeDate(value, year, month, day);
        DecodeTime(value, hour, min, sec, msec);
        EXPECT_EQ(year + month + day + hour + min + sec + msec, 0) << value;
        EXPECT_EQ(DayOfWeek(value), 0);
        EXPECT_EQ(DateTimeToFileDate(value), 0);
        EXPECT_EQ(DateTimeToUnixTime(value), -1);
    }
}

TEST(DateTime, EncodingANonexistentDateOrTimeRaises)
{
    // Each bad date has one field out of range: a year outside 1..9999, month 0 or 13, day 0 or
    // 32, 31 April, or 29 February in a year that isn't a leap year, as 1900 shows.
    const uint16_t badDates[][3] = {{0, 1, 1},     {10000, 1, 1}, {2026, 0, 1},  {2026, 13, 1}, {2026, 1, 0},
                                    {2026, 1, 32}, {2026, 4, 31}, {1900, 2, 29}, {2023, 2, 29}};
    for (const auto& d : badDates)
        EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError) << d[0] << "-" << d[1] << "-" << d[2];
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));

    // Each bad time puts one field exactly one past its largest value.
    const uint16_t badTimes[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
    for (const auto& t : badTimes)
        EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError);
    try {
        EncodeDate(2026, 2, 30);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
}

TEST(DateTime, LeapYears)
{
    const struct {
        uint16_t year;
        bool leap;
    } cases[] = {{1900, false}, {1996, true}, {2000, true}, {2023, false}, {2100, false}, {2400, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

// The high word packs (year - 1980) << 9, month << 5 and day; the low word packs hour << 11,
// minute << 5 and seconds / 2. For 1995-08-24 13:45:58 that gives 0x1F18 and 0x6800 + 0x5A0 + 29 =
// 0x6DBD. Odd seconds and milliseconds are dropped, so 59.999 s comes back as 58.
TEST(DateTime, DosDatesKeepEvenSecondsAndGoDownFromOddOnes)
{
    const struct {
        TDateTime value;
        int32_t fileDate;
        TDateTime back;
    } cases[] = {
        {EncodeDate(1980, 1, 1), 0x00210000, EncodeDate(1980, 1, 1)},
        {EncodeDate(1995, 8, 24) + EncodeTime(13, 45, 58, 0), 0x1F186DBD,
         EncodeDate(1995, 8, 24) + EncodeTime(13, 45, 58, 0)},
        {EncodeDate(1995, 8, 24) + EncodeTime(13, 45, 59, 999), 0x1F186DBD,
         EncodeDate(1995, 8, 24) + EncodeTime(13, 45, 58, 0)},
        {EncodeDate(2107, 12, 31) + EncodeTime(23, 59, 59, 0), static_cast<int32_t>(0xFF9FBF7D),
         EncodeDate(2107, 12, 31) + EncodeTime(23, 59, 58, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeToFileDate(c.value), c.fileDate) << std::hex << c.fileDate;
        EXPECT_DOUBLE_EQ(FileDateToDateTime(c.fileDate), c.back) << std::hex << c.fileDate;
    }
    // Dates before 1980 or after 2107 have no DOS form and give 0.
    EXPECT_EQ(DateTimeToFileDate(EncodeDate(1979, 12, 31) + 0.99), 0);
    EXPECT_EQ(DateTimeToFileDate(EncodeDate(2108, 1, 1)), 0);
}

// An input of -1 sets every bit, which puts 15 in the month field.
TEST(DateTime, DosDatesThatMakeNoDateRaise)
{
    // No month, day 0, hour 24, 62 seconds.
    for (int32_t fileDate : {0, -1, 0x00200000, 0x00210000 | (24 << 11), 0x0021001F})
        EXPECT_THROW(FileDateToDateTime(fileDate), EConvertError) << std::hex << fileDate;
}

// Sets the process's time zone for one test.
class TimeZoneTest : public ::testing::Test {
protected:
    // The TZ value present before the test is saved so TearDown can restore it, or unset TZ if it
    // was absent.
    void SetUp() override
    {
        const char* saved = std::getenv("TZ");
        hadZone_ = saved != nullptr;
        savedZone_ = hadZone_ ? saved : "";
    }
    void TearDown() override
    {
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        // tzset makes the C library read TZ again; without it, later tests would keep this test's
        // zone.
        tzset();
    }
    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string savedZone_;
};

// The value -2209161600 is serial 0 in UTC. August in EST5EDT is on daylight time, four hours
// behind UTC (14:00 becomes 10:00), while December is five hours behind.
TEST_F(TimeZoneTest, UnixTimeIsReadInLocalTime)
{
    const struct {
        const char* zone;
        int64_t unixTime;
        TDateTime local;
    } cases[] = {
        {"UTC0", 0, EncodeDate(1970, 1, 1)},
        {"UTC0", 809272800, EncodeDate(1995, 8, 24) + EncodeTime(14, 0, 0, 0)},
        {"UTC0", -2209161600, 0},
        {"EST5EDT,M3.2.0,M11.1.0", 0, EncodeDate(1969, 12, 31) + EncodeTime(19, 0, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", 809272800, EncodeDate(1995, 8, 24) + EncodeTime(10, 0, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", 1797000000, EncodeDate(2026, 12, 11) + EncodeTime(9, 40, 0, 0)},
    };
    for (const auto& c : cases) {
        UseZone(c.zone);
        EXPECT_DOUBLE_EQ(UnixTimeToDateTime(c.unixTime), c.local) << c.zone << " " << c.unixTime;
        EXPECT_EQ(DateTimeToUnixTime(c.local), c.unixTime) << c.zone << " " << c.unixTime;
    }
    // 300000000000 seconds is past 9999, and the 2^60 values are beyond the calendar both ways.
    for (int64_t beyond : {int64_t{300000000000}, int64_t{1} << 60, -(int64_t{1} << 60)})
        EXPECT_THROW(UnixTimeToDateTime(beyond), EConvertError) << beyond;
}

// A Unix time is read in local time and then clamped into the DOS range. 315532800 is midnight UTC
// on 1 January 1980, which is still 1979 in EST and so clamps up. 315550800 is midnight EST, and 2
// s later the seconds field holds 1. farPast is 400 days before 1 January 1, and farFuture clamps
// to 2107-12-31 23:59:58.
TEST_F(TimeZoneTest, HostFileTimesAlwaysHaveADosDate)
{
    const int64_t farPast = -62135596800 - 86400 * 400;
    const int64_t farFuture = int64_t{1} << 60;
    const struct {
        const char* zone;
        int64_t unixTime;
        int32_t fileDate;
    } cases[] = {
        {"UTC0", 809272801, 0x1F187000}, // 1995-08-24 14:00:01 goes down to :00
        {"UTC0", 0, 0x00210000},         // 1970 becomes 1980-01-01
        {"UTC0", farPast, 0x00210000},
        {"UTC0", farFuture, static_cast<int32_t>(0xFF9FBF7D)},
        {"EST5EDT,M3.2.0,M11.1.0", 315532800, 0x00210000}, // still 1979 here
        {"EST5EDT,M3.2.0,M11.1.0", 315550800, 0x00210000},
        {"EST5EDT,M3.2.0,M11.1.0", 315550802, 0x00210001},
    };
    for (const auto& c : cases) {
        UseZone(c.zone);
        EXPECT_EQ(UnixTimeToFileDate(c.unixTime), c.fileDate) << c.zone << " " << c.unixTime;
    }
}

TEST(DateTime, NowIsTheHostsLocalTime)
{
    // std::time truncates to whole seconds, so the window runs from that second to one second
    // later.
    const TDateTime before = UnixTimeToDateTime(std::time(nullptr));
    const TDateTime now = Now();
    const TDateTime after = UnixTimeToDateTime(std::time(nullptr) + 1);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(Date(), std::trunc(Now())) << "unless run across midnight";
    EXPECT_GE(Time(), 0.0);
    EXPECT_LT(Time(), 1.0);
}

} // namespace
