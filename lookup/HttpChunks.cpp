/*
 * Decode runs a state machine over one received block at a time. In the Data state it copies up to
 * left_ bytes straight into the document. In every other state it collects a whole line in line_
 * and passes it to LineRead, which moves through size line, chunk end, trailer and done. A line
 * may be split over several blocks. Refuse records the first error and stops all further decoding.
 */
#include "lookup/HttpChunks.h"

#include <algorithm>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view WithoutBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool THttpChunkDecoder::Decode(std::string_view Bytes, std::string& Document)
{
    while (!Bytes.empty() && state_ != TState::Done && state_ != TState::Bad) {
        if (state_ == TState::Data) {
            size_t take = size_t(std::min<uint64_t>(left_, Bytes.size()));
            Document.append(Bytes.substr(0, take));
            Bytes.remove_prefix(take);
            left_ -= take;
            if (left_ == 0)
                state_ = TState::DataEnd;
        } else if (std::optional<std::string> line = TakeLine(Bytes)) {
            LineRead(*line);
        }
    }
    return state_ != TState::Bad;
}

std::optional<std::string> THttpChunkDecoder::TakeLine(std::string_view& Bytes)
{
    size_t end = Bytes.find('\n');
    size_t take = end == std::string_view::npos ? Bytes.size() : end + 1;
    // The limit includes the line's CR and LF: a line of kMaxLine characters plus CRLF (1026
    // bytes) passes, and one more byte is refused even before its LF arrives.
    if (line_.size() + take > kMaxLine + 2) {
        Refuse("Chunk line too long");
        return std::nullopt;
    }
    line_.append(Bytes.substr(0, take));
    Bytes.remove_prefix(take);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string line = std::move(line_);
    line_.clear();
    // Drops the LF; the CR before it is optional, so a bare LF also ends a line.
    line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

void THttpChunkDecoder::LineRead(const std::string& Line)
{
    if (state_ == TState::SizeLine) {
        SizeLineRead(Line);
    } else if (state_ == TState::DataEnd) {
        // Only an empty line may follow a chunk's bytes; anything else means the chunk held more
        // data than its size said.
        if (!Line.empty())
            Refuse("Chunk longer than its size");
        else
            state_ = TState::SizeLine;
    } else if (Line.empty()) {
        state_ = TState::Done;
    } else if (++trailerLines_ > kMaxTrailerLines) {
        Refuse("Too many trailer lines");
    }
}

void THttpChunkDecoder::SizeLineRead(const std::string& Line)
{
    // Extensions after ';' are cut off and blanks trimmed, so " 1A ;x=y" gives "1A", a chunk of 26
    // bytes.
    std::string_view digits = WithoutBlanks(std::string_view(Line).substr(0, Line.find(';')));
    if (digits.empty()) {
        Refuse("Chunk size missing");
        return;
    }
    uint64_t size = 0;
    for (char c : digits) {
        int digit = HexDigit(c);
        if (digit < 0) {
            Refuse("Invalid chunk size");
            return;
        }
        size = size * 16 + uint64_t(digit);
        // Checked after every digit, so the value never grows past kMaxChunk * 16 and cannot
        // overflow 64 bits however many digits come.
        if (size > kMaxChunk) {
            Refuse("Chunk too large");
            return;
        }
    }
    left_ = size;
    state_ = size == 0 ? TState::Trailer : TState::Data;
}

void THttpChunkDecoder::Refuse(const std::string& Why)
{
    state_ = TState::Bad;
    error_ = Why;
    line_.clear();
}
