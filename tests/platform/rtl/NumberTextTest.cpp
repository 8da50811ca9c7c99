/*
 * Checks conversion between text and numbers. Val returns code 0 on success, or otherwise the
 * 1-based position of the first character it could not use, and then sets the value to 0. StrToInt
 * and StrToFloat raise EConvertError with a fixed message. The Def and Try forms return a default
 * or false instead. Each table runs through one helper, so every case checks both the value and
 * the code.
 */
#include "platform/rtl/NumberText.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One Val case: the input text, the expected value and the expected code.
template <class T>
struct ValCase {
    std::string text;
    T value;
    int32_t code;
};

template <class T>
void ExpectVal(const ValCase<T>& c)
{
    SCOPED_TRACE("text \"" + c.text + "\"");
    // The start values 1 and -1 are not expected outcomes, so a Val that leaves either untouched
    // fails the comparison.
    T value = 1;
    int32_t code = -1;
    Val(c.text, value, code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(value, c.value);
}

// Each text must make parse raise EConvertError "'<text>' is not a valid <what>".
template <class Parse>
void ExpectConvertErrors(Parse parse, std::initializer_list<std::string> texts, const std::string& what)
{
    for (const std::string& text : texts) {
        try {
            parse(text);
            ADD_FAILURE() << "no exception for \"" << text << "\"";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + text + "' is not a valid " + what);
        }
    }
}

} // namespace

TEST(NumberText, IntToStrCoversBothWidths)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

TEST(NumberText, ValIntegerReportsTheFirstUnusableCharacter)
{
    // Leading blanks, a sign and a $ hex prefix are accepted. Hex may fill all 32 bits, so
    // $FFFFFFFF reads as -1 and $80000000 as the minimum, while decimal must stay in range. A tab
    // or a trailing blank is not skipped: "\t5" fails at 1 and "12 " at 3.
    const ValCase<int32_t> cases[] = {
        {"12", 12, 0},
        {"   -5", -5, 0},
        {"+7", 7, 0},
        {"007", 7, 0},
        {"-0", 0, 0},
        {"$1A", 26, 0},
        {"$ff", 255, 0},
        {"-$10", -16, 0},
        {"$FFFFFFFF", -1, 0},
        {"$80000000", std::numeric_limits<int32_t>::min(), 0},
        {"2147483647", 2147483647, 0},
        {"-2147483648", std::numeric_limits<int32_t>::min(), 0},
        // Failures: the value is 0 and the code the offending position.
        {"1a2", 0, 2},
        {"12 ", 0, 3},
        {"Track 12", 0, 1},
        {" 12 minutes", 0, 4},
        {"--5", 0, 2},
        {"+-5", 0, 2},
        {"1.5", 0, 2},
        {"0x10", 0, 2},
        {"$1G", 0, 3},
        {"\t5", 0, 1},
        {std::string("1\0"
                     "2",
                     3),
         0, 2},
        // Text that ends too early reports the position past its end.
        {"", 0, 1},
        {"   ", 0, 4},
        {"-", 0, 2},
        {"+", 0, 2},
        {"$", 0, 2},
        {" -$", 0, 4},
        // Overflow reports the digit at which the value leaves the range, so a
        // caller that deletes that character makes progress.
        {"2147483648", 0, 10},
        {"-2147483649", 0, 11},
        {"99999999999", 0, 10},
        {"$100000000", 0, 10},
    };
    for (const auto& c : cases)
        ExpectVal(c);
}

TEST(NumberText, ValInt64UsesTheWholeRange)
{
    // Decimal 2^63 overflows at its 19th digit. For $10000000000000000, position 18 is the
    // seventeenth hex digit counted after the $.
    const ValCase<int64_t> cases[] = {
        {"9223372036854775807", std::numeric_limits<int64_t>::max(), 0},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min(), 0},
        {"4294967296", 4294967296LL, 0},
        {"$FFFFFFFFFFFFFFFF", -1, 0},
        {"9223372036854775808", 0, 19},
        {"$10000000000000000", 0, 18},
        {"12x", 0, 3},
    };
    for (const auto& c : cases)
        ExpectVal(c);
}

TEST(NumberText, StrToIntRaisesTheRuntimeMessage)
{
    // Leading blanks and hex are accepted here as in Val: " $7F" gives 127.
    EXPECT_EQ(StrToInt(" $7F"), 127);
    EXPECT_EQ(StrToInt64("-9000000000"), -9000000000LL);
    // The message quotes the text as given, empty text included.
    ExpectConvertErrors(StrToInt, {"", "12 ", "abc", "2147483648"}, "integer value");
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(NumberText, StrToIntDefAndTryStrToIntNeverRaise)
{
    EXPECT_EQ(StrToIntDef("42", -1), 42);
    // An inner blank makes the text invalid, so the default is returned.
    EXPECT_EQ(StrToIntDef("4 2", -1), -1);
    EXPECT_EQ(StrToIntDef("", 9), 9);

    int32_t value = 5;
    EXPECT_TRUE(TryStrToInt("-12", value));
    EXPECT_EQ(value, -12);
    // Only the false result is checked after a failed parse, not what happens to value.
    EXPECT_FALSE(TryStrToInt("x", value));
}

TEST(NumberText, ValRealReportsTheFirstUnusableCharacter)
{
    // A trailing dot and a missing integer part are accepted, but hex and commas are not. An
    // underflow such as 1e-6000 succeeds with 0, while an overflow such as 1E5000 fails at its
    // last character, position 6.
    const ValCase<long double> cases[] = {
        {"30.0", 30.0L, 0},
        {"  -0.25", -0.25L, 0},
        {"+.5", 0.5L, 0},
        {"5.", 5.0L, 0},
        {"1E3", 1000.0L, 0},
        {"2.5e-1", 0.25L, 0},
        {" 2.5E-0001", 0.25L, 0},
        {"1.5E+0002", 150.0L, 0},
        {"0.1", 0.1L, 0},
        {"1e-4940", 1e-4940L, 0},
        {"1e-6000", 0.0L, 0},
        {"0.25x", 0, 5},
        {"1.5.2", 0, 4},
        {"1,5", 0, 2},
        {"1 ", 0, 2},
        {"E5", 0, 1},
        {"$10", 0, 1},
        {"1ex", 0, 3},
        {"1e+x", 0, 4},
        // Text that ends too early reports the position past its end.
        {"", 0, 1},
        {"-", 0, 2},
        {".", 0, 2},
        {"1E", 0, 3},
        {"1e-", 0, 4},
        // Beyond the range of Extended: the last character.
        {"1E5000", 0, 6},
        {"-9e99999", 0, 8},
    };
    for (const auto& c : cases)
        ExpectVal(c);
}

TEST(NumberText, StrToFloatAllowsBlanksAroundTheNumber)
{
    // Unlike Val, which fails on "1 " at position 2, StrToFloat accepts blanks after the number as
    // well as before it.
    EXPECT_EQ(StrToFloat(" 1.5 "), 1.5L);
    EXPECT_EQ(StrToFloat("-3e2"), -300.0L);
    ExpectConvertErrors(StrToFloat, {"", " ", "1.5x", "1,5", "1e", "INF", "$1"}, "floating point value");
    long double value = 7;
    EXPECT_TRUE(TryStrToFloat("0.125", value));
    EXPECT_EQ(value, 0.125L);
    // A value beyond the floating range makes TryStrToFloat return false instead of raising.
    EXPECT_FALSE(TryStrToFloat("1e99999", value));
}
