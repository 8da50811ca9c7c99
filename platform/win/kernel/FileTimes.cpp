/*
 * Converts FILETIME ticks (100 ns since 1601) to and from POSIX timespec, shifts them between UTC
 * and local time by the present offset, and packs and unpacks DOS date and time words. All
 * arithmetic goes through signed 64-bit tick counts, built by TicksOf and split again by
 * FileTimeOfTicks.
 */
#include "platform/win/kernel/FileTimes.h"

#include "platform/win/kernel/LastError.h"

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11'644'473'600;

int64_t TicksOf(const FILETIME& time)
{
    // The two halves form one count; a high half with its top bit set reads as negative.
    return static_cast<int64_t>((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FileTimeOfTicks(int64_t ticks)
{
    const auto value = static_cast<uint64_t>(ticks);
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// The host's present offset from UTC in seconds: like Windows, the
// conversions use today's offset (with or without summer time) for every date.
int64_t PresentLocalOffset()
{
    const time_t now = time(nullptr);
    struct tm parts {};
    localtime_r(&now, &parts);
    // tm_gmtoff is in seconds east of UTC, such as 3600 in UTC+1, and includes summer time when it
    // is in effect now.
    return parts.tm_gmtoff;
}

BOOL ShiftToOrFromLocal(const FILETIME* from, FILETIME* to, bool toLocal)
{
    if (!from || !to) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // 3600 s becomes 36,000,000,000 ticks; local time is UTC plus the offset, and UTC is local
    // time minus it.
    const int64_t offset = PresentLocalOffset() * kTicksPerSecond;
    *to = FileTimeOfTicks(TicksOf(*from) + (toLocal ? offset : -offset));
    return TRUE;
}

} // namespace

FILETIME FileTimeOf(const timespec& time)
{
    // Unix time 0 gives 11,644,473,600 × 10^7 = 116,444,736,000,000,000 ticks. Nanoseconds below
    // 100 are dropped.
    return FileTimeOfTicks((time.tv_sec + kEpochDifference) * kTicksPerSecond + time.tv_nsec / 100);
}

timespec TimespecOf(const FILETIME& time)
{
    const int64_t ticks = TicksOf(time);
    // The remainder ticks times 100 gives the nanoseconds.
    return {static_cast<time_t>(ticks / kTicksPerSecond - kEpochDifference),
            static_cast<long>(ticks % kTicksPerSecond * 100)};
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime)
{
    return ShiftToOrFromLocal(fileTime, localFileTime, true);
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime)
{
    return ShiftToOrFromLocal(localFileTime, fileTime, false);
}

BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime)
{
    const time_t seconds = TimespecOf(*fileTime).tv_sec;
    struct tm parts {};
    gmtime_r(&seconds, &parts);
    const int year = parts.tm_year + 1900;
    // Years 1980 to 2107 are what the 7-bit year field holds (0 to 127); negative tick counts are
    // refused.
    if (TicksOf(*fileTime) < 0 || year < 1980 || year > 2107) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *fatDate = static_cast<WORD>(((year - 1980) << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
    *fatTime = static_cast<WORD>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
    return TRUE;
}

BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, FILETIME* fileTime)
{
    const int month = (fatDate >> 5) & 0x0F;
    const int day = fatDate & 0x1F;
    // The seconds field counts two-second steps, so 29 is 58 seconds.
    if (month < 1 || month > 12 || day < 1 || (fatTime >> 11) > 23 || ((fatTime >> 5) & 0x3F) > 59 ||
        (fatTime & 0x1F) > 29) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct tm parts {};
    // tm_year counts from 1900, so DOS year 0 becomes 80, which is 1980. timegm reads the parts as
    // UTC.
    parts.tm_year = (fatDate >> 9) + 80;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = fatTime >> 11;
    parts.tm_min = (fatTime >> 5) & 0x3F;
    parts.tm_sec = (fatTime & 0x1F) * 2;
    *fileTime = FileTimeOf({timegm(&parts), 0});
    return TRUE;
}
