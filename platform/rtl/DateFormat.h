// Dates and times as text, in English (United States) as Windows 95 set it
// up: short date "m/d/yy", long date "dddd, mmmm dd, yyyy", short time
// "h:mm AMPM", long time "h:mm:ss AMPM", "/" and ":" as separators.
#pragma once

#include "platform/rtl/DateTime.h"

#include <string>

// The format's specifiers, without regard to case:
//   c            short date, then the long time unless it is midnight
//   d dd         day; ddd dddd day name; ddddd short date; dddddd long date
//   m mm         month; mmm mmmm month name; as minutes right after h or hh
//   yy yyyy      year;  h hh  hour;  n nn  minute;  s ss  second
//   z zzz        millisecond;  t  short time;  tt  long time
//   am/pm a/p    12-hour clock for the hours before it, shown in the case
//                written; ampm shows "AM" or "PM"
//   / :          the date and time separators
//   '...' "..."  text as it is
// Any other character stands for itself; an empty format means "c".
std::string FormatDateTime(const std::string& Format, TDateTime DateTime);

std::string DateTimeToStr(TDateTime DateTime);
std::string DateToStr(TDateTime DateTime);
std::string TimeToStr(TDateTime DateTime);
