/*
 * Converts between TDateTime values, calendar fields, the host clock, DOS file dates and Unix
 * times. Split rounds a value to the nearest millisecond and separates the day number from the
 * milliseconds into that day. DayNumber and CivilDate map day numbers to and from Gregorian dates
 * through a year that starts on 1 March. The Encode routines check their fields and throw
 * EConvertError, while the decoders give zeros for a value Split rejects. Unix times pass through
 * localtime_r and mktime, so both directions use the host's local time zone.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr int64_t kMSecsPerDay = 86400000;
constexpr int32_t kFirstDay = -693593; // 1 January 1
constexpr int32_t kLastDay = 2958465;  // 31 December 9999

// A day number and the milliseconds into that day.
struct TDayAndTime {
    int32_t day = 0;
    int32_t msec = 0;
    // False marks a value that is not finite or lies outside the years 1 to 9999; day and msec are
    // then 0.
    bool valid = false;
};

TDayAndTime Split(TDateTime dateTime)
{
    if (!std::isfinite(dateTime) || dateTime <= kFirstDay - 1 || dateTime >= kLastDay + 1)
        return {};
    const auto total = static_cast<int64_t>(std::nearbyint(dateTime * kMSecsPerDay));
    // Division truncates toward zero and the remainder is made positive, so -1.25 gives total
    // -108000000, day -1 and msec 21600000 (6:00), a fraction that counts forward.
    const auto day = static_cast<int32_t>(total / kMSecsPerDay);
    const auto msec = static_cast<int32_t>(std::abs(total % kMSecsPerDay));
    // Rounding can carry a value just below a bound onto the next day, so the day is checked
    // again.
    if (day < kFirstDay || day > kLastDay)
        return {};
    return {day, msec, true};
}

// A date's day number joined with a time of day, negative days included.
TDateTime Compose(TDateTime date, TDateTime time)
{
    // Subtracting for a negative date keeps the fraction counting forward: date -1 and time 0.25
    // give -1.25, which is 29 December 1899 at 6:00.
    return date < 0 ? date - time : date + time;
}

// Days from 1 March of year 0 of the proleptic Gregorian calendar, shifted
// so that 30 December 1899 is day 0.
constexpr int64_t kDaysToDay0 = 693899;

int32_t DayNumber(int32_t year, int32_t month, int32_t day)
{
    // January and February count as the last months of the previous year, so a leap day ends the
    // shifted year. For 30 December 1899 the steps give y 1899, era 4, yearOfEra 299, dayOfYear
    // 304 and dayOfEra 109511, and 584388 + 109511 - 693899 = 0.
    const int32_t y = month <= 2 ? year - 1 : year;
    const int32_t era = y / 400;
    const int32_t yearOfEra = y - era * 400;
    const int32_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<int32_t>(era * 146097 + dayOfEra - kDaysToDay0);
}

struct TCivilDate {
    uint16_t year, month, day;
};

TCivilDate CivilDate(int32_t dayNumber)
{
    const int64_t z = dayNumber + kDaysToDay0; // years 1..9999 keep z positive
    const int64_t era = z / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Reverses DayNumber: for kFirstDay, z is 306, which gives yearOfEra 0, dayOfYear 306 and
    // shiftedMonth 10, hence month 1, year 0 + 1 = 1 and day 1.
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<uint16_t>(year), static_cast<uint16_t>(month),
            static_cast<uint16_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1)};
}

uint16_t DaysInMonth(uint16_t year, uint16_t month)
{
    static constexpr uint16_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12; EncodeDate checks it before this call.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

TDateTime LocalDateTime(const std::tm& local, int32_t msec)
{
    return Compose(EncodeDate(static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                              static_cast<uint16_t>(local.tm_mday)),
                   EncodeTime(static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                              static_cast<uint16_t>(local.tm_sec), static_cast<uint16_t>(msec)));
}

TDateTime FromUnixTime(std::time_t seconds, int32_t msec)
{
    std::tm local{};
    if (!localtime_r(&seconds, &local) || local.tm_year + 1900 < 1 || local.tm_year + 1900 > 9999)
        throw EConvertError("Invalid argument to date encode");
    // A leap second shows as the last second of its minute.
    local.tm_sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    return LocalDateTime(local, msec);
}

} // namespace

TDateTime Now()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto msec = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    return FromUnixTime(seconds, static_cast<int32_t>(msec - seconds * 1000));
}

TDateTime Date()
{
    return std::trunc(Now());
}

TDateTime Time()
{
    const TDateTime now = Now();
    return now - std::trunc(now);
}

TDateTime EncodeDate(uint16_t Year, uint16_t Month, uint16_t Day)
{
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month))
        throw EConvertError("Invalid argument to date encode");
    return DayNumber(Year, Month, Day);
}

TDateTime EncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec)
{
    if (Hour > 23 || Min > 59 || Sec > 59 || MSec > 999)
        throw EConvertError("Invalid argument to time encode");
    // For 6:00 this is 21600000 / 86400000 = 0.25.
    return static_cast<TDateTime>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / kMSecsPerDay;
}

void DecodeDate(TDateTime DateTime, uint16_t& Year, uint16_t& Month, uint16_t& Day)
{
    const TDayAndTime split = Split(DateTime);
    const TCivilDate date = split.valid ? CivilDate(split.day) : TCivilDate{0, 0, 0};
    Year = date.year;
    Month = date.month;
    Day = date.day;
}

void DecodeTime(TDateTime DateTime, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec)
{
    // A value that Split rejects has msec 0 and so decodes as midnight.
    const int32_t msec = Split(DateTime).msec;
    Hour = static_cast<uint16_t>(msec / 3600000);
    Min = static_cast<uint16_t>(msec / 60000 % 60);
    Sec = static_cast<uint16_t>(msec / 1000 % 60);
    MSec = static_cast<uint16_t>(msec % 1000);
}

uint16_t DayOfWeek(TDateTime DateTime)
{
    // The C++ remainder of a negative day lies in -6..6, and adding 13 keeps the sum positive: day
    // 0 gives 7 (Saturday) and day -1 gives 6.
    const TDayAndTime split = Split(DateTime);
    if (!split.valid)
        return 0;
    // Day 0 was a Saturday.
    return static_cast<uint16_t>(((split.day % 7) + 13) % 7 + 1);
}

bool IsLeapYear(uint16_t Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int32_t DateTimeToFileDate(TDateTime DateTime)
{
    uint16_t year, month, day, hour, min, sec, msec;
    DecodeDate(DateTime, year, month, day);
    // Seven bits of year hold 0 to 127 above 1980; a value that does not decode has year 0 and
    // also returns 0 here.
    if (year < 1980 || year > 2107)
        return 0;
    DecodeTime(DateTime, hour, min, sec, msec);
    // Month takes bits 5-8 and day bits 0-4; the time puts the hour in bits 11-15, the minute in
    // 5-10 and half the seconds in 0-4. For example, 1 January 1980 at 0:00:00 gives 0x00210000.
    const uint32_t datePart = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
    const uint32_t timePart = static_cast<uint32_t>(hour << 11 | min << 5 | sec >> 1);
    return static_cast<int32_t>(datePart << 16 | timePart);
}

TDateTime FileDateToDateTime(int32_t FileDate)
{
    const auto bits = static_cast<uint32_t>(FileDate);
    const auto datePart = static_cast<uint16_t>(bits >> 16);
    const auto timePart = static_cast<uint16_t>(bits & 0xFFFF);
    // A month or day field of 0, or a month of 13 to 15, makes EncodeDate throw; 0 and -1 have
    // month fields 0 and 15.
    return Compose(EncodeDate(static_cast<uint16_t>((datePart >> 9) + 1980), (datePart >> 5) & 15, datePart & 31),
                   EncodeTime(timePart >> 11, (timePart >> 5) & 63, (timePart & 31) * 2, 0));
}

int32_t UnixTimeToFileDate(int64_t UnixTime)
{
    // Two days either side of the range in UTC keep any local time near it.
    constexpr int64_t kTwoDays = 2 * 86400;
    constexpr int64_t kFirstUtc = 315532800; // 1 January 1980
    constexpr int64_t kEndUtc = 4354819200;  // 1 January 2108
    const TDateTime local = UnixTimeToDateTime(std::clamp(UnixTime, kFirstUtc - kTwoDays, kEndUtc + kTwoDays));
    const TDateTime first = EncodeDate(1980, 1, 1);
    // This is the last even second, because the low word keeps seconds in 2-second steps.
    const TDateTime last = EncodeDate(2107, 12, 31) + EncodeTime(23, 59, 58, 0);
    return DateTimeToFileDate(std::clamp(local, first, last));
}

TDateTime UnixTimeToDateTime(int64_t UnixTime)
{
    return FromUnixTime(static_cast<std::time_t>(UnixTime), 0);
}

int64_t DateTimeToUnixTime(TDateTime DateTime)
{
    const TDayAndTime split = Split(DateTime);
    if (!split.valid)
        return -1;
    const TCivilDate date = CivilDate(split.day);
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = split.msec / 3600000;
    local.tm_min = split.msec / 60000 % 60;
    local.tm_sec = split.msec / 1000 % 60;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies; milliseconds are
    // dropped, and mktime's -1 on failure is passed through.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}
