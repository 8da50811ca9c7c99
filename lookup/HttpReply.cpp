/*
 * Cuts received reply bytes into lines and parses the status line, header fields and content
 * length, each giving a value or nullopt. THttpLineSplitter keeps unread bytes in pending_ from
 * start_ on: Append compacts and appends, NextLine moves start_ past each LF, and TakeRest hands
 * over what is left. THttpHeaderBudget counts lines apart from how the bytes were cut.
 */
#include "lookup/HttpReply.h"

#include "platform/rtl/StrUtils.h"

#include <cctype>

namespace {

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string WithoutBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

bool THttpLineSplitter::Append(std::string_view Bytes)
{
    // Compacting here rather than in NextLine means a run of NextLine calls only moves an index.
    // The limit applies only to the bytes after the last LF. With kMaxLine 8192, an 8191-byte tail
    // passes and an 8192-byte tail fails, however many complete lines come before it.
    if (start_ > 0) {
        pending_.erase(0, start_);
        start_ = 0;
    }
    pending_.append(Bytes);
    size_t lastEnd = pending_.rfind('\n');
    size_t unfinished = lastEnd == std::string::npos ? pending_.size() : pending_.size() - lastEnd - 1;
    return unfinished < kMaxLine;
}

std::optional<std::string> THttpLineSplitter::NextLine()
{
    size_t end = pending_.find('\n', start_);
    if (end == std::string::npos)
        return std::nullopt;
    size_t length = end - start_;
    // A CR is dropped only directly before the LF; a CR anywhere else stays in the line.
    if (length > 0 && pending_[end - 1] == '\r')
        --length;
    std::string line = pending_.substr(start_, length);
    start_ = end + 1;
    return line;
}

std::string THttpLineSplitter::TakeRest()
{
    std::string rest = pending_.substr(start_);
    pending_.clear();
    start_ = 0;
    return rest;
}

bool THttpHeaderBudget::Take(size_t LineLength)
{
    // The +1 counts the line end, so 1000 empty lines use 1000 bytes and meet the line bound
    // first.
    bytes_ += LineLength + 1;
    ++lines_;
    return bytes_ <= kMaxBytes && lines_ <= kMaxLines;
}

std::optional<THttpStatusLine> ParseStatusLine(const std::string& Line)
{
    // Exactly 12 characters ("HTTP/1.1 200") is accepted with no reason; a 13th character must be
    // a blank.
    if (Line.size() < 12 || (Line.compare(0, 8, "HTTP/1.0") != 0 && Line.compare(0, 8, "HTTP/1.1") != 0) ||
        Line[8] != ' ' || !IsDigit(Line[9]) || !IsDigit(Line[10]) || !IsDigit(Line[11]) ||
        (Line.size() > 12 && Line[12] != ' '))
        return std::nullopt;
    THttpStatusLine status;
    status.StatusCode = (Line[9] - '0') * 100 + (Line[10] - '0') * 10 + (Line[11] - '0');
    status.ReasonPhrase = Line.size() > 13 ? Line.substr(13) : std::string();
    return status;
}

std::optional<THttpHeaderField> ParseHeaderField(const std::string& Line)
{
    size_t colon = Line.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return THttpHeaderField{LowerCase(WithoutBlanks(std::string_view(Line).substr(0, colon))),
                            WithoutBlanks(std::string_view(Line).substr(colon + 1))};
}

std::optional<int64_t> ParseContentLength(const std::string& Value)
{
    // At most 18 digits keeps the number below 10^18, so number * 10 cannot overflow. A sign or a
    // blank refuses the value.
    if (Value.empty() || Value.size() > 18)
        return std::nullopt;
    int64_t number = 0;
    for (char c : Value) {
        if (!IsDigit(c))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}
