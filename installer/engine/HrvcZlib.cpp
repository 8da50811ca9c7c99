/*
 * Wraps zlib's deflate and inflate behind callbacks. TDeflater feeds each Write into deflate and
 * hands every filled 64 KB buffer to Output; Finish ends the stream and passes on the partial
 * rest. TInflater pulls compressed input through its source 64 KB at a time and fills the caller's
 * blocks until the stream ends. Any zlib failure raises Exception "error".
 */
#include "installer/engine/HrvcZlib.h"

#include "platform/rtl/Exceptions.h"

namespace {

// The interface version the archive was made for; zlib checks only its
// first digit.
constexpr char kZlibVersion[] = "1.0.4";

[[noreturn]] void ZlibError()
{
    throw Exception("error");
}

} // namespace

TDeflater::TDeflater(int Level, TDeflateOutput Output) : buffer_(kDeflateBufferSize), output_(std::move(Output))
{
    // Passing the version and the struct size lets zlib refuse a mismatched z_stream layout.
    if (deflateInit_(&stream_, Level, kZlibVersion, sizeof stream_) != Z_OK)
        ZlibError();
    // Run and Finish reset this whenever they hand the buffer out, so avail_out always counts the
    // free room left in buffer_.
    stream_.next_out = buffer_.data();
    stream_.avail_out = kDeflateBufferSize;
}

TDeflater::~TDeflater()
{
    deflateEnd(&stream_);
}

void TDeflater::Write(const uint8_t* Data, int32_t Count)
{
    stream_.next_in = const_cast<uint8_t*>(Data);
    stream_.avail_in = static_cast<uInt>(Count);
    Run(Z_NO_FLUSH);
}

void TDeflater::Finish()
{
    stream_.avail_in = 0;
    Run(Z_FINISH);
    // Rest is what deflate wrote since the last full buffer: with avail_out at 65000, 536 bytes
    // are passed on.
    const int32_t Rest = kDeflateBufferSize - static_cast<int32_t>(stream_.avail_out);
    if (Rest > 0)
        output_(buffer_.data(), Rest);
    // Leaves the buffer empty and ready again.
    stream_.next_out = buffer_.data();
    stream_.avail_out = kDeflateBufferSize;
}

void TDeflater::Run(int Flush)
{
    for (;;) {
        const int Result = deflate(&stream_, Flush);
        if (Result == Z_STREAM_END)
            return;
        // Z_BUF_ERROR only says that no progress was possible: more input or room is needed.
        if (Result != Z_OK && Result != Z_BUF_ERROR)
            ZlibError();
        // A full buffer is handed out and reused, and the loop goes on because deflate may hold
        // more output.
        if (stream_.avail_out == 0) {
            output_(buffer_.data(), kDeflateBufferSize);
            stream_.next_out = buffer_.data();
            stream_.avail_out = kDeflateBufferSize;
        } else if (stream_.avail_in == 0 && Flush == Z_NO_FLUSH) {
            return;
        }
    }
}

TInflater::TInflater(TInflateInput Input) : input_(kInflateInputSize), source_(std::move(Input))
{
    if (inflateInit_(&stream_, kZlibVersion, sizeof stream_) != Z_OK)
        ZlibError();
}

TInflater::~TInflater()
{
    inflateEnd(&stream_);
}

int32_t TInflater::NextBlock(uint8_t* Block, int32_t Size)
{
    stream_.next_out = Block;
    stream_.avail_out = static_cast<uInt>(Size);
    // After the end, avail_out stays at Size, so the result is 0.
    while (!ended_ && stream_.avail_out > 0) {
        if (stream_.avail_in == 0) {
            const int32_t Count = source_(input_.data(), kInflateInputSize);
            if (Count <= 0)
                ZlibError(); // the data end before the stream does
            stream_.next_in = input_.data();
            stream_.avail_in = static_cast<uInt>(Count);
        }
        const int Result = inflate(&stream_, Z_NO_FLUSH);
        if (Result == Z_STREAM_END)
            ended_ = true;
        else if (Result != Z_OK && !(Result == Z_BUF_ERROR && stream_.avail_in == 0))
            ZlibError();
    }
    return Size - static_cast<int32_t>(stream_.avail_out);
}
