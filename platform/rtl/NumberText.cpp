/*
 * Parses and prints the runtime's integers and reals. A TextScanner walks the text once, and
 * ValInteger and ValReal use it to check syntax and range. They report a 1-based error position in
 * code and leave value 0 on failure. The StrTo and TryStrTo wrappers turn that code into an
 * exception or a boolean, and only the real wrappers allow trailing blanks.
 */
#include "platform/rtl/NumberText.h"

#include "platform/rtl/Exceptions.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace {

// Reads the text from left to right; positions it reports are 1-based.
class TextScanner {
public:
    explicit TextScanner(const std::string& text) : text_(text) {}

    bool AtEnd() const { return index_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[index_]; }
    void Advance() { ++index_; }
    bool Take(char c)
    {
        if (AtEnd() || text_[index_] != c)
            return false;
        ++index_;
        return true;
    }
    void SkipBlanks()
    {
        while (Take(' ')) {}
    }
    // Takes an optional "+" or "-"; true when it was "-".
    bool TakeSign()
    {
        if (Take('-'))
            return true;
        Take('+');
        return false;
    }
    bool TakeDigits()
    {
        const size_t start = index_;
        while (!AtEnd() && text_[index_] >= '0' && text_[index_] <= '9')
            ++index_;
        return index_ > start;
    }
    size_t Index() const { return index_; }
    // One past the current index, so at the end it is one past the last character.
    int32_t Position() const { return static_cast<int32_t>(index_ + 1); }

private:
    const std::string& text_;
    size_t index_ = 0;
};

int DigitValue(char c, unsigned radix)
{
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    // Letters A-F count only in base 16; anything else gives -1.
    return digit >= 0 && static_cast<unsigned>(digit) < radix ? digit : -1;
}

// The runtime's integer parser. A decimal number must lie in T's range and
// reports the digit at which it leaves it; a hexadecimal number is a bit
// pattern of T's width.
template <class T>
void ValInteger(const std::string& text, T& value, int32_t& code)
{
    using Unsigned = std::make_unsigned_t<T>;
    TextScanner scanner(text);
    value = 0;
    scanner.SkipBlanks();
    const bool negative = scanner.TakeSign();
    const bool hex = scanner.Take('$');
    const unsigned radix = hex ? 16 : 10;
    // A negative decimal may reach one more than T's maximum, so "-2147483648" fits int32_t. Hex
    // may use every bit of the unsigned type.
    const Unsigned limit = hex ? std::numeric_limits<Unsigned>::max()
                               : Unsigned(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    // Nothing is left after blanks, sign and "$", so "", "-" and "$" report one past the end.
    if (scanner.AtEnd()) {
        code = scanner.Position();
        return;
    }
    Unsigned magnitude = 0;
    for (; !scanner.AtEnd(); scanner.Advance()) {
        const int digit = DigitValue(scanner.Peek(), radix);
        // Checks overflow before multiplying. For int32_t "2147483648", at the final 8 the
        // magnitude is 214748364 and (2147483647 - 8) / 10 is 214748363, so code is 10. With a
        // leading "-" the limit is 2147483648 and the quotient is 214748364, so the digit is
        // taken.
        if (digit < 0 || magnitude > (limit - Unsigned(digit)) / radix) {
            code = scanner.Position();
            return;
        }
        magnitude = magnitude * radix + Unsigned(digit);
    }
    // Negation is done in the unsigned type, where it wraps, and the cast gives the
    // two's-complement value: "$FFFFFFFF" and "-$1" are both -1.
    value = static_cast<T>(negative ? Unsigned(0) - magnitude : magnitude);
    code = 0;
}

// The C locale, so that the conversion never depends on the host's decimal point.
locale_t CLocale()
{
    // Built once and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// The runtime's real parser; trailingBlanks lets blanks follow the number.
void ValReal(const std::string& text, bool trailingBlanks, long double& value, int32_t& code)
{
    TextScanner scanner(text);
    value = 0;
    scanner.SkipBlanks();
    // start lies before the sign, so strtold_l reads the sign too.
    const size_t start = scanner.Index();
    scanner.TakeSign();
    bool digits = scanner.TakeDigits();
    if (scanner.Take('.'))
        digits = scanner.TakeDigits() || digits;
    // An exponent is read only after some digits. An E without digits after it clears digits, so
    // the parse fails.
    if (digits && (scanner.Take('E') || scanner.Take('e'))) {
        scanner.TakeSign();
        digits = scanner.TakeDigits();
    }
    const size_t end = scanner.Index();
    if (trailingBlanks)
        scanner.SkipBlanks();
    // Failure reports the first character not consumed, or one past the end.
    if (!digits || !scanner.AtEnd()) {
        code = scanner.Position();
        return;
    }
    // The syntax is checked, so the C library reads exactly these characters.
    const long double parsed = strtold_l(text.substr(start, end - start).c_str(), nullptr, CLocale());
    if (std::isinf(parsed)) {
        // end, as a 0-based index, is the 1-based position of the number's last character: 7 for
        // "1e99999".
        code = static_cast<int32_t>(end);
        return;
    }
    value = parsed;
    code = 0;
}

[[noreturn]] void RaiseInvalid(const std::string& text, const char* what)
{
    throw EConvertError("'" + text + "' is not a valid " + what);
}

template <class T>
T StrToInteger(const std::string& text)
{
    T value;
    int32_t code;
    // The Val overload is picked by T; code alone decides success.
    Val(text, value, code);
    if (code != 0)
        RaiseInvalid(text, "integer value");
    return value;
}

} // namespace

std::string IntToStr(int64_t value)
{
    return std::to_string(value);
}

void Val(const std::string& text, int32_t& value, int32_t& code)
{
    ValInteger(text, value, code);
}

void Val(const std::string& text, int64_t& value, int32_t& code)
{
    ValInteger(text, value, code);
}

int32_t StrToInt(const std::string& text)
{
    return StrToInteger<int32_t>(text);
}

int64_t StrToInt64(const std::string& text)
{
    return StrToInteger<int64_t>(text);
}

int32_t StrToIntDef(const std::string& text, int32_t defaultValue)
{
    int32_t value;
    return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToInt(const std::string& text, int32_t& value)
{
    int32_t code;
    Val(text, value, code);
    return code == 0;
}

void Val(const std::string& text, long double& value, int32_t& code)
{
    ValReal(text, false, value, code);
}

long double StrToFloat(const std::string& text)
{
    long double value;
    if (!TryStrToFloat(text, value))
        RaiseInvalid(text, "floating point value");
    return value;
}

bool TryStrToFloat(const std::string& text, long double& value)
{
    int32_t code;
    ValReal(text, true, value, code);
    return code == 0;
}
