/*
 * Implements the runtime's Format by parsing the format string left to right in one Formatter. Run
 * copies literal text, turns "%%" into "%", and for each specifier reads a Directive, converts the
 * next argument by its type and pads the result to the field width. pos_ is the read position in
 * the format and argIndex_ the next argument. ReadNumber and Convert advance argIndex_ through
 * NextArgument, and an index specifier resets it. Any malformed specifier or unsuitable argument
 * ends the call through Fail, so no partial text is returned.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace {

constexpr int32_t kMaxFieldWidth = 4096;
constexpr int32_t kMaxIntegerPrecision = 32;
constexpr int32_t kPointerDigits = 8;

struct Directive {
    bool leftJustify = false;
    int32_t width = 0;
    int32_t precision = -1; // none
    char type = 0;          // upper case
};

// Zeros before digits to make at least count digits.
std::string ZeroPadded(const std::string& digits, int32_t count)
{
    return StringOfChar('0', count - static_cast<int32_t>(digits.size())) + digits;
}

// Sixteen characters hold any 64-bit value in hexadecimal. to_chars writes lower case, which is
// raised afterwards.
std::string Hex(uint64_t value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    std::string text(digits, end);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class Formatter {
public:
    // Keeps references to the format and the argument array, so both must outlive the Formatter;
    // Format uses it within a single expression.
    Formatter(const std::string& format, std::initializer_list<TVarRec> args) : format_(format), args_(args) {}

    std::string Run();

private:
    [[noreturn]] void Fail() const
    {
        throw EConvertError("Format '" + format_ + "' invalid or incompatible with argument");
    }
    bool Take(char c);
    bool StartsNumber() const;
    int32_t ReadNumber();
    Directive ReadDirective();
    const TVarRec::Value& NextArgument();
    std::string Convert(const Directive& directive);
    std::string IntegerText(const Directive& directive, const TVarRec::Value& arg) const;
    std::string RealText(const Directive& directive, const TVarRec::Value& arg) const;
    std::string StringText(const Directive& directive, const TVarRec::Value& arg) const;
    std::string PointerText(const TVarRec::Value& arg) const;

    const std::string& format_;
    std::initializer_list<TVarRec> args_;
    size_t pos_ = 0;
    size_t argIndex_ = 0;
};

std::string Formatter::Run()
{
    std::string out;
    while (pos_ < format_.size()) {
        // A npos from find is capped to the end, so the rest of the format is copied in one step
        // and the loop ends.
        const size_t percent = std::min(format_.find('%', pos_), format_.size());
        out.append(format_, pos_, percent - pos_);
        pos_ = percent;
        // This fails only at the end of the format, after its tail has been copied.
        if (!Take('%'))
            break;
        if (Take('%')) {
            out += '%';
            continue;
        }
        const Directive directive = ReadDirective();
        const std::string text = Convert(directive);
        // Widths beyond 4096 are capped, and the text itself is never shortened to fit.
        const std::string blanks = StringOfChar(
            ' ', std::min(directive.width, kMaxFieldWidth) - static_cast<int32_t>(text.size()));
        out += directive.leftJustify ? text + blanks : blanks + text;
    }
    return out;
}

bool Formatter::Take(char c)
{
    if (pos_ >= format_.size() || format_[pos_] != c)
        return false;
    ++pos_;
    return true;
}

bool Formatter::StartsNumber() const
{
    return pos_ < format_.size() && (format_[pos_] == '*' || std::isdigit(static_cast<unsigned char>(format_[pos_])));
}

// Digits (saturating at the largest Integer) or "*" for the next argument.
int32_t Formatter::ReadNumber()
{
    // A "*" argument must be an integer, and an Int64 is clamped into Integer range.
    if (Take('*')) {
        const auto& arg = NextArgument();
        if (const auto* value = std::get_if<int32_t>(&arg))
            return *value;
        if (const auto* value = std::get_if<int64_t>(&arg))
            return static_cast<int32_t>(
                std::clamp<int64_t>(*value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        Fail();
    }
    int64_t number = 0;
    // StartsNumber also accepts "*", which ends a digit run here. Example: "99999999999" saturates
    // to 2147483647.
    while (StartsNumber() && format_[pos_] != '*') {
        number = std::min<int64_t>(number * 10 + (format_[pos_] - '0'), std::numeric_limits<int32_t>::max());
        ++pos_;
    }
    return static_cast<int32_t>(number);
}

Directive Formatter::ReadDirective()
{
    Directive directive;
    bool haveWidth = false;
    // A leading number is an index when ":" follows; otherwise it is the width. After a width no
    // "-" is looked for, so "%5-d" fails with "-" as its type.
    if (StartsNumber()) {
        const int32_t number = ReadNumber();
        if (Take(':')) {
            if (number < 0)
                Fail();
            // Later specifiers continue from this argument, so "%1:s %s" uses arguments 1 and 2.
            argIndex_ = static_cast<size_t>(number);
        } else {
            directive.width = number;
            haveWidth = true;
        }
    }
    if (!haveWidth) {
        directive.leftJustify = Take('-');
        if (StartsNumber())
            directive.width = ReadNumber();
    }
    if (Take('.'))
        directive.precision = StartsNumber() ? std::max(ReadNumber(), -1) : 0;
    if (pos_ >= format_.size())
        Fail();
    directive.type = static_cast<char>(std::toupper(static_cast<unsigned char>(format_[pos_++])));
    return directive;
}

const TVarRec::Value& Formatter::NextArgument()
{
    if (argIndex_ >= args_.size())
        Fail();
    // The post-increment leaves argIndex_ at the next argument in order.
    return args_.begin()[argIndex_++].Get();
}

std::string Formatter::Convert(const Directive& directive)
{
    switch (directive.type) {
    case 'D':
    case 'U':
    case 'X': return IntegerText(directive, NextArgument());
    case 'E':
    case 'F':
    case 'G':
    case 'N':
    case 'M': return RealText(directive, NextArgument());
    case 'S': return StringText(directive, NextArgument());
    case 'P': return PointerText(NextArgument());
    // Fail never returns, so no value is needed after the switch.
    default: Fail();
    }
}

std::string Formatter::IntegerText(const Directive& directive, const TVarRec::Value& arg) const
{
    int64_t value;
    uint64_t bits; // the value's pattern at its own width
    if (const auto* integer = std::get_if<int32_t>(&arg)) {
        value = *integer;
        // An Integer's bits stay 32 wide, so -1 prints as "4294967295" with u and "FFFFFFFF" with
        // x, while an Int64 -1 gives sixteen F digits.
        bits = static_cast<uint32_t>(*integer);
    } else if (const auto* int64 = std::get_if<int64_t>(&arg)) {
        value = *int64;
        bits = static_cast<uint64_t>(*int64);
    } else {
        Fail();
    }
    const bool minus = directive.type == 'D' && value < 0;
    std::string digits;
    if (directive.type == 'X')
        digits = Hex(bits);
    else
        digits = std::to_string(minus ? uint64_t(0) - static_cast<uint64_t>(value) : bits);
    // A precision above 32 leaves the digits unpadded. Zeros go on before the minus is added, so
    // "%.4d" of -5 gives "-0005".
    if (directive.precision <= kMaxIntegerPrecision)
        digits = ZeroPadded(digits, directive.precision);
    return minus ? "-" + digits : digits;
}

std::string Formatter::RealText(const Directive& directive, const TVarRec::Value& arg) const
{
    // Only a real is accepted: floats and doubles are widened by TVarRec, and integers fail.
    const auto* value = std::get_if<long double>(&arg);
    if (!value)
        Fail();
    const bool given = directive.precision >= 0;
    switch (directive.type) {
    // The e type always asks for at least three exponent digits. The f, n and m types use 18
    // significant digits, so only the decimals limit them.
    case 'E': return FloatToStrF(*value, ffExponent, given ? directive.precision : 15, 3);
    case 'G': return FloatToStrF(*value, ffGeneral, given ? directive.precision : 15, 0);
    case 'F': return FloatToStrF(*value, ffFixed, 18, given ? directive.precision : 2);
    case 'N': return FloatToStrF(*value, ffNumber, 18, given ? directive.precision : 2);
    // Convert sends only E, F, G, N and M here, so the default case is m.
    default: return FloatToStrF(*value, ffCurrency, 18, given ? directive.precision : 2);
    }
}

std::string Formatter::StringText(const Directive& directive, const TVarRec::Value& arg) const
{
    std::string_view text;
    if (const auto* string = std::get_if<std::string_view>(&arg))
        text = *string;
    else if (const auto* character = std::get_if<char>(&arg))
        text = std::string_view(character, 1);
    else
        Fail();
    if (directive.precision >= 0)
        text = text.substr(0, static_cast<size_t>(directive.precision));
    return std::string(text);
}

std::string Formatter::PointerText(const TVarRec::Value& arg) const
{
    const auto* pointer = std::get_if<const void*>(&arg);
    if (!pointer)
        Fail();
    // The pointer is padded to at least eight digits; a 64-bit pointer may give up to sixteen.
    return ZeroPadded(Hex(reinterpret_cast<uintptr_t>(*pointer)), kPointerDigits);
}

} // namespace

std::string Format(const std::string& format, std::initializer_list<TVarRec> args)
{
    return Formatter(format, args).Run();
}
