// The chunk decoder: documents and their framing, fed whole and cut at every
// byte, and the framings it refuses.
#include "lookup/HttpChunks.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct Decoded {
    bool accepted;
    bool finished;
    std::string document;
    std::string error;
};

Decoded DecodeInTwo(const std::string& framed, size_t cut)
{
    THttpChunkDecoder decoder;
    std::string document;
    bool accepted = decoder.Decode(std::string_view(framed).substr(0, cut), document) &&
        decoder.Decode(std::string_view(framed).substr(cut), document);
    return {accepted, decoder.Finished(), document, decoder.Error()};
}

TEST(HttpChunkDecoderTest, FramingsInAnyCut)
{
    struct Case {
        const char* name;
        std::string framed;
        Decoded expected;
    } cases[] = {
        {"two chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", {true, true, "hello world", ""}},
        {"LF line ends, extensions, blanks", "3 ;a=b\nabc\n0\n\n", {true, true, "abc", ""}},
        {"upper-case hex, trailer lines",
         "A\r\n0123456789\r\n0\r\nX-One: 1\r\nX-Two: 2\r\n\r\n",
         {true, true, "0123456789", ""}},
        {"bytes after the end are ignored", "1\r\nx\r\n0\r\n\r\nHTTP/1.1 200 OK\r\n", {true, true, "x", ""}},
        {"not finished", "5\r\nhel", {true, false, "hel", ""}},
        {"size missing", "\r\nhello", {false, false, "", "Chunk size missing"}},
        {"size not hexadecimal", "5g\r\nhello", {false, false, "", "Invalid chunk size"}},
        {"negative size", "-5\r\nhello", {false, false, "", "Invalid chunk size"}},
        {"chunk past the bound", "40000001\r\n", {false, false, "", "Chunk too large"}},
        {"endless size digits", "0000000000000000000000000000000000040000001\r\n", {false, false, "", "Chunk too large"}},
        {"data past the size", "2\r\nhello\r\n", {false, false, "he", "Chunk longer than its size"}},
        {"size line without end", "5;" + std::string(2000, 'x'), {false, false, "", "Chunk line too long"}},
        {"endless trailer",
         "0\r\n" +
             [] {
                 std::string lines;
                 for (int i = 0; i <= THttpChunkDecoder::kMaxTrailerLines; ++i)
                     lines += "X: y\r\n";
                 return lines;
             }(),
         {false, false, "", "Too many trailer lines"}},
    };
    for (const Case& c : cases) {
        for (size_t cut = 0; cut <= c.framed.size(); ++cut) {
            Decoded got = DecodeInTwo(c.framed, cut);
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
            EXPECT_EQ(got.accepted, c.expected.accepted);
            EXPECT_EQ(got.finished, c.expected.finished);
            EXPECT_EQ(got.document, c.expected.document);
            EXPECT_EQ(got.error, c.expected.error);
        }
    }
}

TEST(HttpChunkDecoderTest, ChunkAtTheBoundIsStreamedNotStored)
{
    THttpChunkDecoder decoder;
    std::string document;
    char size[32];
    std::snprintf(size, sizeof size, "%llx\r\n", static_cast<unsigned long long>(THttpChunkDecoder::kMaxChunk));
    ASSERT_TRUE(decoder.Decode(size, document));
    ASSERT_TRUE(decoder.Decode("abc", document));
    EXPECT_EQ(document, "abc");
    EXPECT_FALSE(decoder.Finished());
}

} // namespace
