#include "platform/rtl/Collation.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <array>
#include <utility>

namespace detail {
namespace {

// A byte's sort weights: up to two base weights (ligatures such as Æ and ß
// expand to two letters; 0 means none, so a byte with none is ignored at the
// first level) and an accent weight.
struct Weights {
    uint16_t base[2] = {0, 0};
    uint8_t accent = 0;
};

enum Accent : uint8_t { kPlain, kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kCaron, kOther };

constexpr uint16_t kControlBase = 0x10;
constexpr uint16_t kSymbolBase = 0x100;
constexpr uint16_t kHighSymbolBase = 0x180;
constexpr uint16_t kDigitBase = 0x300;
constexpr uint16_t kLetterBase = 0x400;

constexpr uint16_t Letter(char upper)
{
    return kLetterBase + static_cast<uint16_t>(upper - 'A');
}

// Punctuation and symbols of the ASCII range in the locale's order.
constexpr std::string_view kAsciiSymbolOrder = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

struct AccentedLetter {
    uint8_t upper; // the lower-case byte is found through AnsiLowerChar
    char base;
    Accent accent;
};

constexpr AccentedLetter kAccentedLetters[] = {
    {0x8A, 'S', kCaron},      {0x8E, 'Z', kCaron},      {0x9F, 'Y', kDiaeresis},  {0xC0, 'A', kGrave},
    {0xC1, 'A', kAcute},      {0xC2, 'A', kCircumflex}, {0xC3, 'A', kTilde},      {0xC4, 'A', kDiaeresis},
    {0xC5, 'A', kRing},       {0xC7, 'C', kCedilla},    {0xC8, 'E', kGrave},      {0xC9, 'E', kAcute},
    {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis},  {0xCC, 'I', kGrave},      {0xCD, 'I', kAcute},
    {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis},  {0xD0, 'D', kOther},      {0xD1, 'N', kTilde},
    {0xD2, 'O', kGrave},      {0xD3, 'O', kAcute},      {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},
    {0xD6, 'O', kDiaeresis},  {0xD8, 'O', kOther},      {0xD9, 'U', kGrave},      {0xDA, 'U', kAcute},
    {0xDB, 'U', kCircumflex}, {0xDC, 'U', kDiaeresis},  {0xDD, 'Y', kAcute},
};

class WeightTable {
public:
    WeightTable()
    {
        for (int b = 0; b < 256; ++b)
            table_[b].base[0] = b < 0x80 ? kControlBase + (b & 0x1F) : kHighSymbolBase + (b - 0x80);
        table_[0x7F].base[0] = kControlBase + 0x20;
        for (std::size_t i = 0; i < kAsciiSymbolOrder.size(); ++i)
            Set(static_cast<uint8_t>(kAsciiSymbolOrder[i]), {{static_cast<uint16_t>(kSymbolBase + i)}});
        Set(0xA0, {{kSymbolBase}, kOther}); // no-break space
        for (char d = '0'; d <= '9'; ++d)
            Set(static_cast<uint8_t>(d), {{static_cast<uint16_t>(kDigitBase + (d - '0'))}});
        Set(0xB9, {{kDigitBase + 1}, kOther});
        Set(0xB2, {{kDigitBase + 2}, kOther});
        Set(0xB3, {{kDigitBase + 3}, kOther});
        for (char c = 'A'; c <= 'Z'; ++c)
            SetLetter(static_cast<uint8_t>(c), {{Letter(c)}});
        for (const AccentedLetter& l : kAccentedLetters)
            SetLetter(l.upper, {{Letter(l.base)}, l.accent});
        SetLetter(0x8C, {{Letter('O'), Letter('E')}, kOther}); // Œ
        SetLetter(0xC6, {{Letter('A'), Letter('E')}, kOther}); // Æ
        SetLetter(0xDE, {{Letter('Z') + 2}});                  // Þ after z
        Set(0xDF, {{Letter('S'), Letter('S')}, kOther});       // ß
        Set(0x83, {{Letter('F')}, kOther});                    // ƒ
        Set(0xAA, {{Letter('A')}, kOther});                    // ª
        Set(0xBA, {{Letter('O')}, kOther});                    // º
        Set(0xB5, {{Letter('Z') + 1}});                        // µ
        for (uint8_t ignored : {0x27, 0x2D, 0xAD})             // ' - and soft hyphen
            Set(ignored, {});
    }

    const Weights& operator[](char c) const { return table_[static_cast<uint8_t>(c)]; }

private:
    void Set(uint8_t b, Weights w) { table_[b] = w; }
    void SetLetter(uint8_t upper, Weights w)
    {
        Set(upper, w);
        Set(static_cast<uint8_t>(AnsiLowerChar(static_cast<char>(upper))), w);
    }

    std::array<Weights, 256> table_;
};

const WeightTable& Table()
{
    static const WeightTable table;
    return table;
}

// The base weights of a text one after another; 0 once it is exhausted.
class BaseWeights {
public:
    explicit BaseWeights(std::string_view s) : s_(s) {}
    uint16_t Next()
    {
        if (pending_) {
            return std::exchange(pending_, 0);
        }
        while (pos_ < s_.size()) {
            const Weights& w = Table()[s_[pos_++]];
            if (w.base[0]) {
                pending_ = w.base[1];
                return w.base[0];
            }
        }
        return 0;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
    uint16_t pending_ = 0;
};

// The accent weights of the characters that have a base weight, each plus one;
// 0 once the text is exhausted.
class AccentWeights {
public:
    explicit AccentWeights(std::string_view s) : s_(s) {}
    uint16_t Next()
    {
        while (pos_ < s_.size()) {
            const Weights& w = Table()[s_[pos_++]];
            if (w.base[0])
                return static_cast<uint16_t>(w.accent + 1);
        }
        return 0;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

bool Ignorable(char c)
{
    return Table()[c].base[0] == 0;
}

// Case-folded bytes, each plus one; 0 once the text is exhausted. Without
// ignorables it skips the characters that have no base weight.
template <bool WithIgnorables>
class FoldedBytes {
public:
    explicit FoldedBytes(std::string_view s) : s_(s) {}
    uint16_t Next()
    {
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (WithIgnorables || !Ignorable(c))
                return static_cast<uint16_t>(static_cast<uint8_t>(AnsiLowerChar(c)) + 1);
        }
        return 0;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

// Texts equal up to here: the one with fewer ignorable characters ("coop"
// before "co-op", "were" before "we're") comes first.
int32_t CompareIgnorableCount(std::string_view s1, std::string_view s2)
{
    const auto a = std::count_if(s1.begin(), s1.end(), Ignorable);
    const auto b = std::count_if(s2.begin(), s2.end(), Ignorable);
    return a == b ? 0 : (a < b ? -1 : 1);
}

template <class Sequence>
int32_t CompareLevel(std::string_view s1, std::string_view s2)
{
    Sequence a(s1);
    Sequence b(s2);
    for (;;) {
        const uint16_t x = a.Next();
        const uint16_t y = b.Next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

} // namespace

int32_t CollateIgnoringCase(std::string_view S1, std::string_view S2)
{
    if (int32_t r = CompareLevel<BaseWeights>(S1, S2))
        return r;
    if (int32_t r = CompareLevel<AccentWeights>(S1, S2))
        return r;
    if (int32_t r = CompareLevel<FoldedBytes<false>>(S1, S2))
        return r;
    if (int32_t r = CompareIgnorableCount(S1, S2))
        return r;
    return CompareLevel<FoldedBytes<true>>(S1, S2);
}

} // namespace detail
