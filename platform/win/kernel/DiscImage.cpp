/*
 * Loads an audio-CD image from its CUE sheet. ReadSheet reads and parses the sheet, BinFileOf
 * finds the BIN file beside it and FramesOf counts its whole frames. TocOf then lays out the track
 * starts and the lead-out, and AudioOf the spans of file frames and PREGAP silence. Each failure
 * becomes an EDiscImageError naming the file: Missing when a file is absent, Invalid when it
 * describes no usable disc.
 */
#include "platform/win/kernel/DiscImage.h"

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/CueSheet.h"
#include "platform/win/kernel/LastError.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(EDiscImageError::TKind kind, const fs::path& file, const std::string& why)
{
    throw EDiscImageError(kind, file.string() + ": " + why);
}

TCueSheet ReadSheet(const fs::path& cueSheet)
{
    std::string text;
    const DWORD error = ReadWholeFile(cueSheet, kMaxCueSheetSize, text);
    // Only these two codes count as missing; any other read failure makes the sheet Invalid.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        Fail(EDiscImageError::TKind::Missing, cueSheet, "no such file");
    // ERROR_NOT_ENOUGH_MEMORY from ReadWholeFile is reported as the sheet being over its size
    // limit.
    if (error == ERROR_NOT_ENOUGH_MEMORY)
        Fail(EDiscImageError::TKind::Invalid, cueSheet,
             "is no CUE sheet: longer than " + std::to_string(kMaxCueSheetSize) + " bytes");
    if (error != ERROR_SUCCESS)
        Fail(EDiscImageError::TKind::Invalid, cueSheet, "can't be read as a CUE sheet: " + ErrorReason(error));
    try {
        return ParseCueSheet(text);
    } catch (const ECueSheetError& bad) {
        // The parser's message, which names the line, is kept and prefixed with the sheet's path.
        Fail(EDiscImageError::TKind::Invalid, cueSheet, bad.Message());
    }
}

uint32_t FramesOf(const fs::path& binFile)
{
    std::error_code error;
    // The error_code overloads don't throw; a missing or non-regular path gives size 0 and is
    // refused just below.
    const uintmax_t size = fs::is_regular_file(binFile, error) ? fs::file_size(binFile, error) : 0;
    if (error || !fs::is_regular_file(binFile, error))
        Fail(EDiscImageError::TKind::Missing, binFile, "the disc's BIN file is missing");
    if (size / kBytesPerFrame > kMaxDiscFrames)
        Fail(EDiscImageError::TKind::Invalid, binFile, "longer than a disc can hold");
    // Division drops a partial last sector: a file of 23620 bytes holds 10 frames.
    return static_cast<uint32_t>(size / kBytesPerFrame);
}

TDiscToc TocOf(const TCueSheet& sheet, uint32_t fileFrames, const fs::path& cueSheet)
{
    std::vector<uint32_t> starts;
    uint32_t gaps = 0;
    for (const TCueTrack& track : sheet.tracks) {
        gaps += track.pregap;
        if (track.index01 >= fileFrames)
            Fail(EDiscImageError::TKind::Invalid, cueSheet,
                 "track " + std::to_string(track.number) + " starts beyond the end of the BIN file");
        // Example: track 1 with INDEX 01 at 0 starts at 150; track 2 with a 150-frame PREGAP and
        // INDEX 01 at 1000 starts at 150 + 150 + 1000 = 1300. The sheet's strictly increasing
        // positions and its at most 99 tracks satisfy the TDiscToc constructor's checks.
        starts.push_back(kLeadInFrames + gaps + track.index01);
    }
    // Summed in 64 bits so the limit check sees the true length.
    const uint64_t leadOut = uint64_t(kLeadInFrames) + gaps + fileFrames;
    if (leadOut > kMaxDiscFrames)
        Fail(EDiscImageError::TKind::Invalid, cueSheet, "longer than a disc can hold");
    return TDiscToc(std::move(starts), static_cast<uint32_t>(leadOut));
}

// A track's PREGAP silence comes before its INDEX 00 (or, without one, its
// INDEX 01); the file's frames run on around the silences.
std::vector<TAudioSpan> AudioOf(const TCueSheet& sheet, uint32_t fileFrames)
{
    std::vector<TAudioSpan> spans;
    uint32_t gaps = 0;
    uint32_t fileAt = 0;
    const auto addFileFrames = [&](uint32_t upTo) {
        if (upTo > fileAt)
            spans.push_back({kLeadInFrames + gaps + fileAt, upTo - fileAt, fileAt});
        fileAt = std::max(fileAt, upTo);
    };
    for (const TCueTrack& track : sheet.tracks) {
        if (track.pregap == 0)
            continue;
        // Example: a 2000-frame file whose track 2 has PREGAP 150 and INDEX 00 at 900 gives the
        // spans {150, 900, file 0}, then silence {1050, 150}, then {1200, 1100, file 900}. Tracks
        // without a PREGAP don't split the file's run.
        addFileFrames(track.index00.value_or(track.index01));
        spans.push_back({kLeadInFrames + gaps + fileAt, track.pregap, std::nullopt});
        gaps += track.pregap;
    }
    // The rest of the file, up to its last whole frame.
    addFileFrames(fileFrames);
    return spans;
}

// The BIN file lies beside the sheet: any folder the sheet names (with either
// separator) is left out.
fs::path BinFileOf(const fs::path& cueSheet, const std::string& name)
{
    const size_t separator = name.find_last_of("\\/");
    return cueSheet.parent_path() / (separator == std::string::npos ? name : name.substr(separator + 1));
}

} // namespace

TDiscImage LoadDiscImage(const fs::path& cueSheet)
{
    // The sheet is read first, so its faults are reported before a missing BIN file.
    const TCueSheet sheet = ReadSheet(cueSheet);
    const fs::path binFile = BinFileOf(cueSheet, sheet.fileName);
    const uint32_t fileFrames = FramesOf(binFile);
    return TDiscImage{cueSheet, binFile, TocOf(sheet, fileFrames, cueSheet), AudioOf(sheet, fileFrames)};
}
