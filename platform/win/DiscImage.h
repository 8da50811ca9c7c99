// Audio-CD images: a CUE sheet with its BIN file of raw 2352-byte sectors. The
// disc laid out from them starts with the 2-second lead-in; each track starts
// at its INDEX 01, moved on by the PREGAP silence of every track up to it; the
// lead-out follows the last frame of the file.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/win/DiscToc.h"

#include <filesystem>
#include <string>

// Why an image can't be used: its files are missing, or they are no disc.
class EDiscImageError : public Exception {
public:
    enum class TKind { Missing, Invalid };
    EDiscImageError(TKind kind, const std::string& message) : Exception(message), kind_(kind) {}
    TKind Kind() const { return kind_; }

private:
    TKind kind_;
};

struct TDiscImage {
    std::filesystem::path cueSheet;
    std::filesystem::path binFile;
    TDiscToc toc;
};

// The longest disc an image may describe: 99:59:74.
constexpr uint32_t kMaxDiscFrames = (99 * 60 + 59) * 75 + 74;

// Reads the sheet and checks it against its BIN file (a partial last sector is
// left out). Throws EDiscImageError with a message naming the file and the fault.
TDiscImage LoadDiscImage(const std::filesystem::path& cueSheet);
