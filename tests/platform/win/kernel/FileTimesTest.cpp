/*
 * Converts between Unix times, FILETIMEs and packed DOS dates and times. It checks exact round
 * trips, the 2-second DOS step, the 1980 to 2107 range at both ends, rejected fields, and local
 * time as the host's present offset from UTC.
 */
#include "platform/win/kernel/FileTimes.h"
#include "platform/win/kernel/LastError.h"

#include <gtest/gtest.h>

TEST(FileTimes, DosDatesAndTimes)
{
    // The first row is the earliest DOS date, and the last row is the latest even second a DOS
    // date in 2107 holds.
    const struct {
        int64_t unixSeconds;
        WORD date;
        WORD time;
    } cases[] = {
        {315532800, (0 << 9) | (1 << 5) | 1, 0},                                // 1980-01-01 00:00:00
        {981173106, (21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3},        // 2001-02-03 04:05:06
        {951782399, (20 << 9) | (2 << 5) | 28, (23 << 11) | (59 << 5) | 29},    // 2000-02-28 23:59:58
        {4354819198, (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}, // 2107-12-31 23:59:58
    };
    for (const auto& c : cases) {
        const FILETIME time = FileTimeOf({static_cast<time_t>(c.unixSeconds), 0});
        WORD date = 0, clock = 0;
        ASSERT_TRUE(FileTimeToDosDateTime(&time, &date, &clock)) << c.unixSeconds;
        EXPECT_EQ(date, c.date) << c.unixSeconds;
        EXPECT_EQ(clock, c.time) << c.unixSeconds;
        FILETIME back{};
        ASSERT_TRUE(DosDateTimeToFileTime(date, clock, &back));
        // DOS times store halved seconds, so an odd second is lost: 951782399 comes back as
        // 951782398, while even seconds return exactly.
        EXPECT_EQ(TimespecOf(back).tv_sec, c.unixSeconds / 2 * 2) << c.unixSeconds;
    }
}

TEST(FileTimes, OutOfRangeIsRefused)
{
    WORD date = 0, clock = 0;
    // One second before the DOS epoch and the first second of 2108 both fall outside the DOS range
    // and are refused; the first sets ERROR_INVALID_PARAMETER.
    const FILETIME before1980 = FileTimeOf({315532799, 0});
    EXPECT_FALSE(FileTimeToDosDateTime(&before1980, &date, &clock));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    const FILETIME after2107 = FileTimeOf({4354819200, 0});
    EXPECT_FALSE(FileTimeToDosDateTime(&after2107, &date, &clock));
    FILETIME time{};
    // Bad fields in turn: day 0, month 13, hour 24, minute 60, and a seconds field of 30, which
    // would mean 60 seconds.
    for (const auto& [badDate, badTime] : {std::pair<WORD, WORD>{(1 << 5) | 0, 0},
                                           {(13 << 5) | 1, 0},
                                           {(1 << 5) | 1, 24 << 11},
                                           {(1 << 5) | 1, 60 << 5},
                                           {(1 << 5) | 1, 30}})
        EXPECT_FALSE(DosDateTimeToFileTime(badDate, badTime, &time)) << badDate << " " << badTime;
}

TEST(FileTimes, LocalTimeIsTheHostsPresentOffset)
{
    const FILETIME utc = FileTimeOf({981173106, 0});
    FILETIME local{}, back{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(back.dwLowDateTime, utc.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, utc.dwHighDateTime);
    // The offset compared is the host's present one, taken from now, not the one in force on the
    // 2001 date; local time minus UTC must equal it in seconds.
    const time_t now = time(nullptr);
    struct tm parts {};
    localtime_r(&now, &parts);
    EXPECT_EQ(TimespecOf(local).tv_sec - TimespecOf(utc).tv_sec, parts.tm_gmtoff);
}
