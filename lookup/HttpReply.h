// Reading an HTTP reply's header: cutting received bytes into lines, and
// reading the status line and header fields. Parses outside data: every
// input gives a result or a clear refusal, and the memory used is bounded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Cuts bytes into lines at LF, dropping a CR before it. A line longer than
// the limit without its end is refused.
class THttpLineSplitter {
public:
    static constexpr size_t kMaxLine = 8192;

    // Adds received bytes; false when the pending line grew past kMaxLine.
    bool Append(std::string_view Bytes);
    // The next complete line, if there is one.
    std::optional<std::string> NextLine();
    // The bytes after the last complete line, handed over and cleared.
    std::string TakeRest();

private:
    std::string pending_;
    size_t start_ = 0;
};

// Bounds a whole reply header, however its lines are cut: at most kMaxLines
// lines of kMaxBytes in all.
class THttpHeaderBudget {
public:
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr size_t kMaxLines = 1000;

    // Counts one line (its end included); false once the header is past a bound.
    bool Take(size_t LineLength);

private:
    size_t bytes_ = 0;
    size_t lines_ = 0;
};

struct THttpStatusLine {
    int32_t StatusCode = 0;
    std::string ReasonPhrase;
};

// "HTTP/1.0 404 Not Found": the version 1.0 or 1.1, three digits, the reason
// after one blank. Nothing for a line that is not a status line.
std::optional<THttpStatusLine> ParseStatusLine(const std::string& Line);

struct THttpHeaderField {
    std::string Name;  // lower case
    std::string Value; // without the blanks around it
};

// "Name: value", optional blanks after the colon. Nothing without a colon.
std::optional<THttpHeaderField> ParseHeaderField(const std::string& Line);

// A decimal content length of at most 18 digits; nothing for anything else.
std::optional<int64_t> ParseContentLength(const std::string& Value);
