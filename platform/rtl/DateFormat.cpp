/*
 * Formats a TDateTime by a format string made of letter runs, with fixed US English names and
 * formats. TDateFormatter decodes the date and time parts once, then walks the format token by
 * token: a run of one letter is a token whose length picks the form, quoted text is copied, and c,
 * t, ddddd and dddddd expand into built-in formats through a nested Append. The public functions
 * all go through FormatDateTime, where an empty format acts as "c".
 */
#include "platform/rtl/DateFormat.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kShortDateFormat = "m/d/yy";
constexpr std::string_view kLongDateFormat = "dddd, mmmm dd, yyyy";
constexpr std::string_view kShortTimeFormat = "h:mm AMPM";
constexpr std::string_view kLongTimeFormat = "h:mm:ss AMPM";
constexpr char kDateSeparator = '/';
constexpr char kTimeSeparator = ':';
constexpr std::string_view kTimeAMString = "AM";
constexpr std::string_view kTimePMString = "PM";

constexpr std::string_view kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kLongMonthNames[12] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
constexpr std::string_view kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};

// Names are 1-based; a value that did not decode (0) has none.
template <size_t N>
std::string_view NameOf(const std::string_view (&names)[N], uint16_t number)
{
    // A month or weekday of 0 gives empty text.
    return number >= 1 && number <= N ? names[number - 1] : std::string_view();
}

bool StartsWithText(std::string_view text, size_t at, std::string_view prefix)
{
    // Compares case-insensitively through SameText.
    return SameText(text.substr(at, prefix.size()), prefix);
}

class TDateFormatter {
public:
    explicit TDateFormatter(TDateTime dateTime)
    {
        DecodeDate(dateTime, year_, month_, day_);
        DecodeTime(dateTime, hour_, min_, sec_, msec_);
        dayOfWeek_ = DayOfWeek(dateTime);
    }

    std::string Format(std::string_view format)
    {
        Append(format.empty() ? std::string_view("c") : format);
        return out_;
    }

private:
    void Append(std::string_view format)
    {
        // lastToken is local, so a nested expansion starts afresh.
        char lastToken = ' ';
        size_t at = 0;
        while (at < format.size())
            at = AppendToken(format, at, lastToken);
    }

    // Appends the token at `at` and gives the position after it.
    size_t AppendToken(std::string_view format, size_t at, char& lastToken)
    {
        const char starter = format[at];
        // The length of the run of the same byte, case-sensitively: "yyyy" gives 4, while "Mm"
        // gives two runs of 1; at the end npos is clipped to the format size.
        const size_t count = std::min(format.find_first_not_of(starter, at), format.size()) - at;
        char token = AnsiUpperChar(starter);
        if (token >= 'A' && token <= 'Z') {
            // "h:mm" gives minutes: ':' is not a letter, so lastToken is still H when mm arrives.
            if (token == 'M' && lastToken == 'H')
                token = 'N';
            lastToken = token;
        }
        switch (token) {
        // y and yy give two digits, so a year ending in 05 gives "05"; three or more give four.
        case 'Y': AppendNumber(count <= 2 ? year_ % 100 : year_, count <= 2 ? 2 : 4); return at + count;
        case 'M': AppendMonth(count); return at + count;
        case 'D': AppendDay(count); return at + count;
        // The hour depends on what follows the run, so the lookahead starts after it.
        case 'H': AppendNumber(HourFor(format, at + count), count > 1 ? 2 : 1); return at + count;
        case 'N': AppendNumber(min_, count > 1 ? 2 : 1); return at + count;
        case 'S': AppendNumber(sec_, count > 1 ? 2 : 1); return at + count;
        // z gives no padding, zzz and longer three digits.
        case 'Z': AppendNumber(msec_, count > 3 ? 3 : count); return at + count;
        case 'T': Append(count == 1 ? kShortTimeFormat : kLongTimeFormat); return at + count;
        case 'C': AppendShortDateTime(); return at + count;
        // The am/pm forms have their own lengths, so the run count is not used.
        case 'A': return AppendAmPm(format, at);
        case '/': out_ += kDateSeparator; return at + 1;
        case ':': out_ += kTimeSeparator; return at + 1;
        case '\'':
        case '"': return AppendQuoted(format, at);
        // Anything else is copied as it stands, one byte at a time.
        default: out_ += starter; return at + 1;
        }
    }

    // Pads but never truncates: 7 with 2 digits gives "07", 123 gives "123".
    void AppendNumber(int32_t value, size_t digits)
    {
        const std::string text = std::to_string(value);
        if (text.size() < digits)
            out_ += StringOfChar('0', static_cast<int32_t>(digits - text.size()));
        out_ += text;
    }

    void AppendMonth(size_t count)
    {
        // m and mm give numbers, mmm the short name, four or more the long name.
        if (count <= 2)
            AppendNumber(month_, count);
        else
            out_ += NameOf(count == 3 ? kShortMonthNames : kLongMonthNames, month_);
    }

    void AppendDay(size_t count)
    {
        switch (count) {
        case 1:
        case 2: AppendNumber(day_, count); break;
        // The weekday names are indexed with Sunday as 1.
        case 3: out_ += NameOf(kShortDayNames, dayOfWeek_); break;
        case 4: out_ += NameOf(kLongDayNames, dayOfWeek_); break;
        case 5: Append(kShortDateFormat); break;
        default: Append(kLongDateFormat); break;
        }
    }

    void AppendShortDateTime()
    {
        Append(kShortDateFormat);
        // Milliseconds are ignored: 00:00:00.500 prints the date alone.
        if (hour_ != 0 || min_ != 0 || sec_ != 0) {
            out_ += ' ';
            Append(kLongTimeFormat);
        }
    }

    // The hour on a 12-hour clock when an am/pm specifier follows before the
    // next hour (text in quotes aside; the first "a" ends the search).
    uint16_t HourFor(std::string_view format, size_t from) const
    {
        bool quoted = false;
        for (size_t at = from; at < format.size(); ++at) {
            const char c = format[at];
            if (c == '\'' || c == '"') {
                quoted = !quoted;
            } else if (c == 'h' || c == 'H') {
                // The next hour token ends the search, leaving the 24-hour value.
                break;
            } else if ((c == 'a' || c == 'A') && !quoted) {
                if (StartsWithText(format, at, "am/pm") || StartsWithText(format, at, "a/p") ||
                    StartsWithText(format, at, "ampm"))
                    return hour_ == 0 ? 12 : hour_ > 12 ? hour_ - 12 : hour_;
                // An 'a' that starts none of the three forms also keeps the 24-hour hour.
                break;
            }
        }
        return hour_;
    }

    size_t AppendAmPm(std::string_view format, size_t at)
    {
        const bool pm = hour_ >= 12;
        if (StartsWithText(format, at, "am/pm")) {
            // Copies the format's own letters, so "AM/pm" gives "pm" at hour 15.
            out_ += format.substr(pm ? at + 3 : at, 2);
            return at + 5;
        }
        if (StartsWithText(format, at, "a/p")) {
            out_ += format[pm ? at + 2 : at];
            return at + 3;
        }
        if (StartsWithText(format, at, "ampm")) {
            out_ += pm ? kTimePMString : kTimeAMString;
            return at + 4;
        }
        // A lone 'a' is literal text.
        out_ += format[at];
        return at + 1;
    }

    // Text up to the same quote again, or to the end when it is never closed.
    size_t AppendQuoted(std::string_view format, size_t at)
    {
        // "'at' h" copies "at" and goes on after the closing quote.
        const size_t close = format.find(format[at], at + 1);
        const size_t end = close == std::string_view::npos ? format.size() : close;
        out_ += format.substr(at + 1, end - at - 1);
        return close == std::string_view::npos ? end : close + 1;
    }

    uint16_t year_, month_, day_, hour_, min_, sec_, msec_, dayOfWeek_;
    std::string out_;
};

} // namespace

std::string FormatDateTime(const std::string& Format, TDateTime DateTime)
{
    return TDateFormatter(DateTime).Format(Format);
}

std::string DateTimeToStr(TDateTime DateTime)
{
    // Short date plus long time, or the date alone at exact midnight.
    return FormatDateTime("c", DateTime);
}

std::string DateToStr(TDateTime DateTime)
{
    return FormatDateTime(std::string(kShortDateFormat), DateTime);
}

std::string TimeToStr(TDateTime DateTime)
{
    return FormatDateTime(std::string(kLongTimeFormat), DateTime);
}
