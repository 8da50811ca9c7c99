/*
 * Checks FormatDateTime against two fixed moments, one afternoon and one just past midnight.
 * Between them, each specifier is seen with one- and two-digit fields and with both halves of the
 * clock. The short forms DateTimeToStr, DateToStr and TimeToStr and values outside the calendar
 * are covered too.
 */
#include "platform/rtl/DateFormat.h"

#include <gtest/gtest.h>

namespace {

// Saturday 5 December 2026, 13:05:09.007, and Friday 7 August 1998, 0:07:03.450.
const TDateTime kAfternoon = EncodeDate(2026, 12, 5) + EncodeTime(13, 5, 9, 7);
// Hour 0 prints as 12 under an am/pm marker, and 450 ms fills all three z digits.
const TDateTime kNight = EncodeDate(1998, 8, 7) + EncodeTime(0, 7, 3, 450);

// A format with the text expected for each of the two moments.
struct TFormatCase {
    std::string format;
    std::string afternoon;
    std::string night;
};

// Specifier letters are read without regard to case ("Dd" gives "55"). A single y prints two
// digits like yy. Two quotes inside a quoted run close it and reopen it, so "'don''t'" gives
// "dont". An unclosed quote runs to the end of the format. An empty format prints the same as "c".
const TFormatCase kFormats[] = {
    {"d dd ddd dddd", "5 05 Sat Saturday", "7 07 Fri Friday"},
    {"ddddd", "12/5/26", "8/7/98"},
    {"dddddd", "Saturday, December 05, 2026", "Friday, August 07, 1998"},
    {"ddddddd", "Saturday, December 05, 2026", "Friday, August 07, 1998"},
    {"m mm mmm mmmm mmmmm", "12 12 Dec December December", "8 08 Aug August August"},
    {"y yy yyy yyyy", "26 26 2026 2026", "98 98 1998 1998"},
    {"h hh hhh n nn nnn s ss sss", "13 13 13 5 05 05 9 09 09", "0 00 00 7 07 07 3 03 03"},
    {"z zz zzz zzzz", "7 07 007 007", "450 450 450 450"},
    {"hh:mm", "13:05", "00:07"},   // m right after h is the minute
    {"h'h'm", "13h5", "0h7"},      // ... even across quoted text
    {"h d m", "13 5 12", "0 7 8"}, // ... but not after another specifier
    {"mm/dd/yy", "12/05/26", "08/07/98"},
    {"h:nn am/pm", "1:05 pm", "12:07 am"},
    {"h:nn AM/PM", "1:05 PM", "12:07 AM"},
    {"h:nn Am/pM", "1:05 pM", "12:07 Am"},
    {"hh a/p", "01 p", "12 a"},
    {"h ampm", "1 PM", "12 AM"},
    {"h:nn", "13:05", "0:07"}, // no am/pm: a 24-hour clock
    {"h 'am/pm' am/pm", "1 am/pm pm", "12 am/pm am"},
    {"h x am/pm", "1 x pm", "12 x am"},
    {"h a am/pm", "13 a pm", "0 a am"},  // the first "a" ends the search
    {"h h am/pm", "13 1 pm", "0 12 am"}, // only the hour just before it
    {"t", "1:05 PM", "12:07 AM"},
    {"tt", "1:05:09 PM", "12:07:03 AM"},
    {"c", "12/5/26 1:05:09 PM", "8/7/98 12:07:03 AM"},
    {"", "12/5/26 1:05:09 PM", "8/7/98 12:07:03 AM"},
    {"\"Today\" dddd", "Today Saturday", "Today Friday"},
    {"'don''t'", "dont", "dont"},
    {"'open", "open", "open"},
    {"yyyy-mm-dd", "2026-12-05", "1998-08-07"},
    {"Dd", "55", "77"},
    {"q#!\xE9", "q#!\xE9", "q#!\xE9"},
};

TEST(DateFormat, FormatsEverySpecifier)
{
    for (const TFormatCase& c : kFormats) {
        EXPECT_EQ(FormatDateTime(c.format, kAfternoon), c.afternoon) << c.format;
        EXPECT_EQ(FormatDateTime(c.format, kNight), c.night) << c.format;
    }
}

TEST(DateFormat, ShortFormsLeaveOutAMidnightTime)
{
    const TDateTime midnight = EncodeDate(1995, 8, 24);
    // A bare date prints without a time, and half a second past midnight still prints none; one
    // second past 12:00 adds the full time.
    EXPECT_EQ(DateTimeToStr(midnight), "8/24/95");
    EXPECT_EQ(DateTimeToStr(midnight + EncodeTime(0, 0, 0, 500)), "8/24/95");
    EXPECT_EQ(DateTimeToStr(midnight + EncodeTime(12, 0, 1, 0)), "8/24/95 12:00:01 PM");
    EXPECT_EQ(DateToStr(kAfternoon), "12/5/26");
    EXPECT_EQ(TimeToStr(kAfternoon), "1:05:09 PM");
    EXPECT_EQ(TimeToStr(midnight), "12:00:00 AM");
}

TEST(DateFormat, ValuesBeforeTheBaseDateAndOutsideTheCalendar)
{
    // The whole part -1 is 29 December 1899, and the fraction 0.25 counts forward from that
    // midnight to 06:00.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn ddd", -1.25), "1899-12-29 06:00 Fri");
    // Past the calendar, every numeric field prints as zeros and each name as empty text, hence
    // the two trailing spaces.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn mmm ddd", 1e300), "0000-00-00 00:00  ");
}

} // namespace
