/*
 * A fixed-size block with a write count and a read count. Write appends at wrCount_, Peek and
 * Remove consume from rdCount_, and both counts return to 0 once everything written has been
 * removed.
 */
#include "lookup/WSockbuf.h"

#include <algorithm>
#include <cstring>

TBuffer::TBuffer(int32_t Size) : buf_(size_t(Size > 0 ? Size : kDefaultSize))
{
}

void TBuffer::SetBufSize(int32_t Size)
{
    size_t size = size_t(Size > 0 ? Size : kDefaultSize);
    buf_.resize(size);
    // Shrinking below the written bytes drops the excess, and the read count follows so it never
    // passes the write count.
    wrCount_ = std::min(wrCount_, int32_t(size));
    rdCount_ = std::min(rdCount_, wrCount_);
}

int32_t TBuffer::Write(const char* Data, int32_t Len)
{
    int32_t count = std::clamp(BufSize() - wrCount_, 0, std::max(Len, 0));
    if (count > 0)
        std::memcpy(buf_.data() + wrCount_, Data, size_t(count));
    wrCount_ += count;
    return count;
}

const char* TBuffer::Peek(int32_t& Len) const
{
    Len = wrCount_ - rdCount_;
    return buf_.data() + rdCount_;
}

void TBuffer::Remove(int32_t Len)
{
    rdCount_ += std::clamp(Len, 0, wrCount_ - rdCount_);
    if (rdCount_ == wrCount_)
        rdCount_ = wrCount_ = 0;
}
