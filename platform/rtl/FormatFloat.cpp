/*
 * Formats a real through a picture format. SplitSections cuts the format into up to three
 * sections, and FormatFloat picks one by the value's sign. Section reads the chosen section into a
 * token list plus counts of integer and fraction placeholders, and Round turns the value into
 * decimal digits sized by those counts. DigitsOf cuts the digits into a padded integer string and
 * a trimmed fraction string. Render walks the tokens once, writing integer digits through
 * IntegerWriter and fraction digits in order. A value that rounds to zero is rendered with the
 * zero section instead.
 */
#include "platform/rtl/FormatFloat.h"

#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/FloatText.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using detail::DigitRange;
using detail::ExponentText;

// Kinds of token a section is read into; only Literal and Exponent tokens carry text.
enum class TokenKind { Literal, IntegerDigit, Point, FractionDigit, Exponent };

struct Token {
    TokenKind kind;
    std::string text;      // Literal: the text; Exponent: "E" or "e"
    bool plusSign = false; // Exponent
    // The exponent's minimum digit count, 1 to 4, taken from the zeros after its sign.
    int32_t minDigits = 1; // Exponent
};

// The text of a quoted literal that opens at index, and the index past it; an
// unclosed literal runs to the end.
std::pair<std::string, size_t> ReadQuoted(const std::string& format, size_t index)
{
    // The closing quote must be the same character as the opening one, so a ' inside "..." is
    // literal text.
    const size_t close = format.find(format[index], index + 1);
    if (close == std::string::npos)
        return {format.substr(index + 1), format.size()};
    return {format.substr(index + 1, close - index - 1), close + 1};
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// The first three ";"-separated sections; missing ones are empty.
std::vector<std::string> SplitSections(const std::string& format)
{
    std::vector<std::string> sections(1);
    // The loop stops once a fourth section opens, so text after a third ';' is dropped. A ';'
    // inside quotes is copied with its quotes and does not split.
    for (size_t i = 0; i < format.size() && sections.size() <= 3;) {
        if (format[i] == ';') {
            sections.emplace_back();
            ++i;
        } else {
            const size_t next = IsQuote(format[i]) ? ReadQuoted(format, i).second : i + 1;
            sections.back().append(format, i, next - i);
            i = next;
        }
    }
    // Pads to exactly three sections, empty where absent, and cuts off a fourth.
    sections.resize(3);
    return sections;
}

// Writes the integer digits at their placeholders, right-aligned, with the
// thousand separators. Digits beyond the placeholders go with the first one.
class IntegerWriter {
public:
    IntegerWriter(std::string digits, size_t placeholders, bool thousands)
        : digits_(std::move(digits)), placeholders_(placeholders), thousands_(thousands)
    {
    }

    // placeholder is the 0-based count of integer placeholders already written. With digits
    // "12345" and 3 placeholders, placeholder 0 writes "12" and then "3", and placeholders 1 and 2
    // write "4" and "5". With "7", only placeholder 2 writes, which right-aligns the digit.
    void WritePlaceholder(std::string& out, size_t placeholder) const
    {
        const size_t count = digits_.size();
        if (placeholder == 0 && count > placeholders_)
            WriteRange(out, 0, count - placeholders_);
        if (placeholder + count >= placeholders_)
            WriteRange(out, placeholder + count - placeholders_, placeholder + count - placeholders_ + 1);
    }

    void WriteAll(std::string& out) const { WriteRange(out, 0, digits_.size()); }

private:
    void WriteRange(std::string& out, size_t first, size_t end) const
    {
        for (size_t i = first; i < end; ++i) {
            out += digits_[i];
            // Grouping is decided against the whole digit string rather than the range, so it
            // stays right when digits are written one placeholder at a time.
            if (thousands_ && detail::SeparatorFollows(i, digits_.size()))
                out += ThousandSeparator;
        }
    }

    std::string digits_;
    size_t placeholders_;
    bool thousands_;
};

// The digits a section writes for one value.
struct SectionDigits {
    IntegerWriter integer;
    std::string fraction; // without the trailing zeros that "#" drops
    int32_t exponent;
};

// One section, read into tokens and the layout of its placeholders.
class Section {
public:
    explicit Section(const std::string& text)
    {
        for (size_t i = 0; i < text.size();)
            i = ReadToken(text, i);
    }

    bool Scientific() const { return scientific_; }

    // Scientific sections round to as many significant digits as they have placeholders. Other
    // sections keep up to kMaxFloatDigits significant digits, with as many decimals as there are
    // fraction placeholders.
    TFloatRec Round(long double value) const
    {
        if (scientific_)
            return FloatToDecimal(value, integerPlaceholders_ + fractionPlaceholders_, kNoDecimalsLimit);
        return FloatToDecimal(value, kMaxFloatDigits, fractionPlaceholders_);
    }

    std::string Render(const TFloatRec& rec, bool minus) const;

private:
    SectionDigits DigitsOf(const TFloatRec& rec) const;
    size_t ReadToken(const std::string& text, size_t i);
    void AddDigit(char placeholder);
    void AddLiteral(std::string text) { tokens_.push_back({TokenKind::Literal, std::move(text)}); }

    std::vector<Token> tokens_;
    bool seenPoint_ = false;
    bool scientific_ = false;
    bool thousands_ = false;
    int32_t integerPlaceholders_ = 0;
    int32_t integerZeros_ = 0; // integer placeholders from the first "0" on
    int32_t fractionPlaceholders_ = 0;
    int32_t fractionZeros_ = 0; // fraction placeholders up to the last "0"
};

size_t Section::ReadToken(const std::string& text, size_t i)
{
    const char c = text[i];
    if (IsQuote(c)) {
        auto [literal, next] = ReadQuoted(text, i);
        AddLiteral(std::move(literal));
        return next;
    }
    if (c == '0' || c == '#') {
        AddDigit(c);
    } else if (c == '.') {
        // Only the first '.' makes a Point token; later ones are consumed and write nothing.
        if (!seenPoint_)
            tokens_.push_back({TokenKind::Point, ""});
        seenPoint_ = true;
    } else if (c == ',') {
        // A ',' writes nothing where it stands; it only turns grouping on for the whole section.
        thousands_ = true;
    } else if ((c == 'E' || c == 'e') && !scientific_ && i + 1 < text.size() &&
               (text[i + 1] == '+' || text[i + 1] == '-')) {
        // Only the first E or e with a sign right after it counts; any other falls through to
        // literal text. Every zero after the sign is consumed, but at most 4 count: "E+000000"
        // gives minDigits 4, and "E-" gives 1.
        size_t end = i + 2;
        while (end < text.size() && text[end] == '0')
            ++end;
        const int32_t zeros = static_cast<int32_t>(std::min<size_t>(end - i - 2, 4));
        tokens_.push_back({TokenKind::Exponent, std::string(1, c), text[i + 1] == '+', std::max(zeros, 1)});
        scientific_ = true;
        return end;
    } else {
        AddLiteral(std::string(1, c));
    }
    return i + 1;
}

void Section::AddDigit(char placeholder)
{
    if (seenPoint_) {
        ++fractionPlaceholders_;
        // fractionZeros_ ends as the 1-based position of the last '0': "0#0#" gives 3, so three
        // fraction digits are always kept.
        if (placeholder == '0')
            fractionZeros_ = fractionPlaceholders_;
        tokens_.push_back({TokenKind::FractionDigit, ""});
        return;
    }
    ++integerPlaceholders_;
    // Once a '0' has been seen, every later integer placeholder counts: "#0#" gives 3 placeholders
    // and 2 zeros.
    if (placeholder == '0' || integerZeros_ > 0)
        ++integerZeros_;
    tokens_.push_back({TokenKind::IntegerDigit, ""});
}

SectionDigits Section::DigitsOf(const TFloatRec& rec) const
{
    // Digits before the point: the value's integer digits, or in scientific
    // text as many digits as there are placeholders.
    const int64_t integerCount = scientific_ ? integerPlaceholders_ : std::max(rec.Exponent, 0);
    const int64_t fractionStart = scientific_ ? integerPlaceholders_ : rec.Exponent;
    std::string integer = DigitRange(rec, 0, integerCount);
    // Left-pads so that each placeholder from the first '0' on gets a digit. For example, "#00"
    // with the value 5 gives "05".
    if (static_cast<int32_t>(integer.size()) < integerZeros_)
        integer.insert(0, integerZeros_ - integer.size(), '0');
    std::string fraction = DigitRange(rec, fractionStart, fractionPlaceholders_);
    const size_t lastKept = fraction.find_last_not_of('0');
    // Trailing zeros are dropped only past the last '0' placeholder. Fraction "500" keeps "5"
    // under "0.0##" and "50" under "0.00#".
    fraction.resize(std::max<size_t>(fractionZeros_, lastKept == std::string::npos ? 0 : lastKept + 1));
    // The exponent is the decimal exponent less the integer placeholders, or 0 for a value with no
    // digits.
    return {IntegerWriter(std::move(integer), integerPlaceholders_, thousands_), std::move(fraction),
            rec.Digits.empty() ? 0 : rec.Exponent - integerPlaceholders_};
}

std::string Section::Render(const TFloatRec& rec, bool minus) const
{
    const SectionDigits digits = DigitsOf(rec);
    const std::string& fraction = digits.fraction;
    // The sign is written ahead of any literal text in the section.
    std::string out = minus ? "-" : "";
    size_t integerIndex = 0;
    size_t fractionIndex = 0;
    for (const Token& token : tokens_) {
        switch (token.kind) {
        case TokenKind::Literal: out += token.text; break;
        case TokenKind::IntegerDigit: digits.integer.WritePlaceholder(out, integerIndex++); break;
        case TokenKind::Point:
            // Without integer placeholders the integer digits go before the point.
            if (integerPlaceholders_ == 0)
                digits.integer.WriteAll(out);
            // The point is left out when no fraction digits survive trimming: "0.##" with 3 writes
            // "3".
            if (!fraction.empty())
                out += DecimalSeparator;
            break;
        case TokenKind::FractionDigit:
            // Placeholders past the trimmed fraction write nothing but still advance the index.
            if (fractionIndex < fraction.size())
                out += fraction[fractionIndex];
            ++fractionIndex;
            break;
        case TokenKind::Exponent:
            out += token.text + ExponentText(digits.exponent, token.plusSign, token.minDigits);
            break;
        }
    }
    return out;
}

} // namespace

std::string FormatFloat(const std::string& format, long double value)
{
    const std::vector<std::string> sections = SplitSections(format);
    // Non-finite values and an empty first section are written as plain FloatToStr text.
    if (!std::isfinite(value) || sections[0].empty())
        return FloatToStr(value);
    // Picks section 2 for zero, 1 for negative and 0 for positive values; an empty pick falls back
    // to the first.
    const size_t wanted = value == 0 ? 2 : value < 0 ? 1 : 0;
    const size_t chosen = sections[wanted].empty() ? 0 : wanted;
    Section section(sections[chosen]);
    TFloatRec rec = section.Round(value);
    // Without an exponent, more than kMaxFloatDigits integer digits cannot be placed, so
    // FloatToStr writes the value.
    if (!section.Scientific() && rec.Exponent > kMaxFloatDigits)
        return FloatToStr(value);
    if (rec.Digits.empty()) {
        // A value that rounds to zero is written as zero, never negative.
        const size_t zeroSection = sections[2].empty() ? 0 : 2;
        if (chosen != zeroSection)
            section = Section(sections[zeroSection]);
    }
    // Only the first section gets an automatic '-'. A negative section writes its own sign, and a
    // value rounded to zero gets none.
    const bool minus = value < 0 && chosen == 0 && !rec.Digits.empty();
    return section.Render(rec, minus);
}
