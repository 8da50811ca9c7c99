// The archive's zlib streams (zlib's 1.0.4 interface, standard wrapper with
// the Adler-32 trailer): a deflater that hands out its output in 64 KB
// blocks, and an inflater that fills blocks of the caller's size from 64 KB of
// input at a time.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <vector>

// Takes a block of output (or of input, for the inflater's source).
using TDeflateOutput = std::function<void(const uint8_t* Block, int32_t Count)>;
// Fills Buffer with up to Size bytes of compressed input; 0 when there is no more.
using TInflateInput = std::function<int32_t(uint8_t* Buffer, int32_t Size)>;

constexpr int32_t kDeflateBufferSize = 65536;
constexpr int32_t kInflateInputSize = 65536;
// The blocks whose progress an extraction reports, and the larger ones it
// inflates at a time (each inflate call has a cost of its own).
constexpr int32_t kInflateBlockSize = 4096;
constexpr int32_t kInflateOutputSize = 65536;

class TDeflater {
public:
    // Level 0..9, or -1 for zlib's default. Output receives every full buffer.
    TDeflater(int Level, TDeflateOutput Output);
    ~TDeflater();
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    void Write(const uint8_t* Data, int32_t Count);
    // Ends the stream and hands out the rest.
    void Finish();

private:
    // Runs deflate until it wants more input (or, finishing, until the end).
    void Run(int Flush);

    z_stream stream_{};
    std::vector<uint8_t> buffer_;
    TDeflateOutput output_;
};

class TInflater {
public:
    explicit TInflater(TInflateInput Input);
    ~TInflater();
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    // Inflates the next Size bytes (fewer at the stream's end) into Block and
    // gives their count; 0 once the stream has ended. A data, stream or memory
    // error, and input that runs out before the stream ends, raise Exception
    // "error".
    int32_t NextBlock(uint8_t* Block, int32_t Size);

private:
    z_stream stream_{};
    std::vector<uint8_t> input_;
    TInflateInput source_;
    bool ended_ = false;
};
