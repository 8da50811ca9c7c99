// CUE sheets: the text that describes an audio-CD image held in one BIN file of
// raw 2352-byte sectors. Only what an audio disc needs is read: one FILE (BINARY),
// AUDIO tracks numbered on from the first, their INDEX 00 and 01 positions and
// PREGAP lengths; descriptive lines (REM, TITLE, PERFORMER, ...) are skipped.
// Anything else is refused with a message naming the line.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/win/kernel/DiscToc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ECueSheetError : public Exception {
public:
    using Exception::Exception;
};

constexpr uint32_t kBytesPerFrame = 2352;

struct TCueTrack {
    int number = 0;
    uint32_t pregap = 0;             // frames of silence before the track, not in the file
    std::optional<uint32_t> index00; // frame in the file where its pause starts
    uint32_t index01 = 0;            // frame in the file where the track starts
};

struct TCueSheet {
    std::string fileName; // as written in the sheet, relative to the sheet's folder
    std::vector<TCueTrack> tracks;
};

// The longest sheet read; a larger text is refused before parsing.
constexpr size_t kMaxCueSheetSize = 64 * 1024;

// Throws ECueSheetError naming the first line it can't accept.
TCueSheet ParseCueSheet(std::string_view text);
