// The line that a socket in line mode is reading: bytes taken one after the
// other up to the line's end (LF), CR and LF left out. A line that reaches
// the limit without its end ends there, so it never grows without bound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TSocketLine {
public:
    static constexpr size_t kMaxLine = 254;

    // Takes bytes until the line is complete; returns how many it took (the
    // rest belongs to whatever follows the line).
    size_t Take(std::string_view Bytes);
    // The line ended: at LF or at the limit.
    bool Complete() const { return complete_; }
    // The line ended at the limit.
    bool TooLong() const { return complete_ && !sawEnd_; }
    const std::string& Text() const { return text_; }
    void Clear();

private:
    std::string text_;
    bool complete_ = false;
    bool sawEnd_ = false;
};
