// One block of a socket's send buffer: bytes written into it and how many of
// them went out.
#pragma once

#include <cstdint>
#include <vector>

class TBuffer {
public:
    static constexpr int32_t kDefaultSize = 1514; // one Ethernet frame

    // A size of 0 or less means kDefaultSize.
    explicit TBuffer(int32_t Size);

    int32_t BufSize() const { return int32_t(buf_.size()); }
    // Keeps the bytes written (as many as the new size holds).
    void SetBufSize(int32_t Size);
    // Copies as much as fits; returns the count (0 when full).
    int32_t Write(const char* Data, int32_t Len);
    // The unsent bytes and their count (0 when none).
    const char* Peek(int32_t& Len) const;
    // Count bytes went out (at most what is unsent); once everything written
    // has gone, the block is empty again.
    void Remove(int32_t Len);

private:
    std::vector<char> buf_;
    int32_t wrCount_ = 0;
    int32_t rdCount_ = 0;
};
