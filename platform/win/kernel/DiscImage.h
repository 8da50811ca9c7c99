// Audio-CD images: a CUE sheet with its BIN file of raw 2352-byte sectors. The
// disc laid out from them starts with the 2-second lead-in; each track starts
// at its INDEX 01, moved on by the PREGAP silence of every track up to it; the
// lead-out follows the last frame of the file.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/win/kernel/DiscToc.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Why an image can't be used: its files are missing, or they are no disc.
class EDiscImageError : public Exception {
public:
    enum class TKind { Missing, Invalid };
    EDiscImageError(TKind kind, const std::string& message) : Exception(message), kind_(kind) {}
    TKind Kind() const { return kind_; }

private:
    TKind kind_;
};

// Where the sound of a stretch of the disc comes from: frames of the BIN file,
// or silence (a PREGAP, which the file does not hold).
struct TAudioSpan {
    uint32_t discStart = 0; // its first disc frame
    uint32_t frames = 0;
    std::optional<uint32_t> fileStart; // its first frame in the BIN file; nothing for silence
};

struct TDiscImage {
    std::filesystem::path cueSheet;
    std::filesystem::path binFile;
    TDiscToc toc;
    std::vector<TAudioSpan> audio; // from the lead-in's end to the lead-out, in order
};

// The longest disc an image may describe: 99:59:74.
constexpr uint32_t kMaxDiscFrames = (99 * 60 + 59) * 75 + 74;

// Reads the sheet and checks it against its BIN file (a partial last sector is
// left out). Throws EDiscImageError with a message naming the file and the fault.
TDiscImage LoadDiscImage(const std::filesystem::path& cueSheet);
