// Dates and times as the runtime kept them: a TDateTime is a count of days
// since 30 December 1899, the time of day being the fraction. Days before
// that are negative and the fraction still counts forward from midnight
// (-1.25 is 29 December 1899, 6:00). Values are read to the nearest
// millisecond; ones outside the years 1 to 9999 (and NaN) decode as zeros.
#pragma once

#include <cstdint>

using TDateTime = double;

// The host's clock in local time.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Raise EConvertError for a date or time that does not exist.
TDateTime EncodeDate(uint16_t Year, uint16_t Month, uint16_t Day);
TDateTime EncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec);
void DecodeDate(TDateTime DateTime, uint16_t& Year, uint16_t& Month, uint16_t& Day);
void DecodeTime(TDateTime DateTime, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec);

// 1 for Sunday to 7 for Saturday; 0 for a value that does not decode.
uint16_t DayOfWeek(TDateTime DateTime);
bool IsLeapYear(uint16_t Year);

// DOS date and time: the date in the high word, the time in 2-second steps in
// the low word (odd seconds go down to the even one). Dates outside 1980 to
// 2107 give 0; FileDateToDateTime raises EConvertError for fields that make
// no date or time (0 and -1 among them).
int32_t DateTimeToFileDate(TDateTime DateTime);
TDateTime FileDateToDateTime(int32_t FileDate);
// The DOS date of a host file's time; a time outside the DOS range gives the
// range's nearest end, so that every host file has a date.
int32_t UnixTimeToFileDate(int64_t UnixTime);

// Seconds since 1 January 1970 UTC, converted in the host's local time zone.
// A time beyond the years 1 to 9999 raises EConvertError; a value that does
// not decode gives -1.
TDateTime UnixTimeToDateTime(int64_t UnixTime);
int64_t DateTimeToUnixTime(TDateTime DateTime);
