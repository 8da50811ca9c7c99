// Reading a reply header: lines cut across reads, status lines and fields.
#include "lookup/HttpReply.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HttpLineSplitterTest, LinesAcrossReadsWithEitherLineEnd)
{
    THttpLineSplitter lines;
    std::vector<std::string> got;
    // The pieces cut "Content-Length" across the first two reads and end their lines with CRLF, LF
    // and CRLF. "abc" has no line end, so NextLine never returns it, and it stays behind for
    // TakeRest.
    for (const char* piece : {"HTTP/1.0 200 OK\r\nConte", "nt-Length: 3\n", "\r\nabc"}) {
        ASSERT_TRUE(lines.Append(piece));
        // Lines are drained after every Append, because one piece can complete several lines or
        // none.
        while (std::optional<std::string> line = lines.NextLine())
            got.push_back(*line);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"HTTP/1.0 200 OK", "Content-Length: 3", ""}));
    EXPECT_EQ(lines.TakeRest(), "abc");
}

TEST(HttpLineSplitterTest, RefusesALineThatNeverEnds)
{
    THttpLineSplitter lines;
    // kMaxLine - 1 bytes without a line end are still accepted; the one further byte that reaches
    // kMaxLine makes Append return false.
    EXPECT_TRUE(lines.Append(std::string(THttpLineSplitter::kMaxLine - 1, 'x')));
    EXPECT_FALSE(lines.Append("y"));
}

TEST(HttpReplyTest, StatusLines)
{
    struct Case {
        const char* line;
        std::optional<int32_t> status;
        const char* reason;
    } cases[] = {
        {"HTTP/1.0 404 Not Found", 404, "Not Found"}, {"HTTP/1.1 200", 200, ""},
        {"HTTP/1.1 20x OK", std::nullopt, ""},        {"HTTP/2.0 200 OK", std::nullopt, ""},
        {"HTTP/1.0 2000 OK", std::nullopt, ""},       {"", std::nullopt, ""},
    };
    // Rejected here are a code with a non-digit, version HTTP/2.0, a four-digit code and an empty
    // line. A status line with no reason phrase gives an empty phrase.
    for (const Case& c : cases) {
        std::optional<THttpStatusLine> status = ParseStatusLine(c.line);
        ASSERT_EQ(status.has_value(), c.status.has_value()) << c.line;
        if (status) {
            EXPECT_EQ(status->StatusCode, *c.status) << c.line;
            EXPECT_EQ(status->ReasonPhrase, c.reason) << c.line;
        }
    }
}

TEST(HttpReplyTest, FieldsAndLengths)
{
    // Names come back lower-cased and values trimmed of surrounding spaces; no space is needed
    // after the colon.
    std::optional<THttpHeaderField> field = ParseHeaderField("Content-Length:42");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Name, "content-length");
    EXPECT_EQ(field->Value, "42");
    field = ParseHeaderField("Location:   http://h/x  ");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Value, "http://h/x");
    EXPECT_FALSE(ParseHeaderField("no colon here"));

    EXPECT_EQ(ParseContentLength("0"), 0);
    EXPECT_EQ(ParseContentLength("2147483647"), 2147483647);
    // Values past 32 bits still parse: 3221225472 is 3 << 30. Eighteen nines is the largest value
    // shown to parse, and a letter or an empty text fails.
    EXPECT_EQ(ParseContentLength("3221225472"), int64_t(3) << 30) << "a 3 GiB document";
    EXPECT_EQ(ParseContentLength("999999999999999999"), 999999999999999999);
    EXPECT_FALSE(ParseContentLength("1000000000000000000")) << "19 digits could pass 2^63";
    EXPECT_FALSE(ParseContentLength("12a"));
    EXPECT_FALSE(ParseContentLength(""));
}

} // namespace
