// Decoding a chunked reply body as it arrives: a hexadecimal size line
// (extensions after ';' ignored), that many bytes and their line end, again
// and again until a size of zero, then trailer lines up to an empty one.
// Parses outside data: bad framing is refused with a clear error, every line
// and chunk is bounded, and nothing is kept but the line being read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class THttpChunkDecoder {
public:
    static constexpr size_t kMaxLine = 1024;
    static constexpr uint64_t kMaxChunk = uint64_t(1) << 30;
    static constexpr int32_t kMaxTrailerLines = 100;

    // Decodes the next received bytes, appending the document's bytes to
    // Document. False once the framing is bad (Error says how); bytes after
    // the end are ignored.
    bool Decode(std::string_view Bytes, std::string& Document);
    // Whether the last chunk and the trailer have been read.
    bool Finished() const { return state_ == TState::Done; }
    const std::string& Error() const { return error_; }

private:
    enum class TState { SizeLine, Data, DataEnd, Trailer, Done, Bad };

    std::optional<std::string> TakeLine(std::string_view& Bytes);
    void LineRead(const std::string& Line);
    void SizeLineRead(const std::string& Line);
    void Refuse(const std::string& Why);

    TState state_ = TState::SizeLine;
    std::string line_;
    uint64_t left_ = 0;
    int32_t trailerLines_ = 0;
    std::string error_;
};
