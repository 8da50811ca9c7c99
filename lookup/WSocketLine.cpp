/*
 * Appends received bytes to the pending line until an LF or the length limit ends it.
 */
#include "lookup/WSocketLine.h"

size_t TSocketLine::Take(std::string_view Bytes)
{
    size_t Taken = 0;
    while (!complete_ && Taken < Bytes.size()) {
        char C = Bytes[Taken++];
        if (C == '\n') {
            complete_ = sawEnd_ = true;
        } else if (C != '\r') {
            text_ += C;
            // Ending at the limit leaves sawEnd_ false, so TooLong holds.
            complete_ = text_.size() >= kMaxLine;
        }
    }
    return Taken;
}

void TSocketLine::Clear()
{
    text_.clear();
    complete_ = sawEnd_ = false;
}
