/*
 * Builds a whole AVI file in memory as nested RIFF chunks. Little-endian helpers append fields,
 * Chunk adds an id, a size and a pad byte, and List wraps data in a typed LIST. AviFileBytes
 * builds the movi data and the idx1 entries in one pass, because each entry's offset is the
 * chunk's position inside movi. Audio follows all the frames as a single chunk. Every frame size
 * comes from RowBytes and FrameBytes, so the headers, the format and the index agree with
 * FrameData.
 */
#include "tools/AviWriter/AviWriter.h"

namespace {

// Lowest byte first; the char conversion keeps only the low 8 bits of each shift.
void PutU32(std::string& Out, uint32_t Value)
{
    for (int i = 0; i < 4; ++i)
        Out += char(Value >> (8 * i));
}

void PutU16(std::string& Out, uint16_t Value)
{
    Out += char(Value);
    Out += char(Value >> 8);
}

// The size field counts Data only. An odd size gets one zero pad byte so the next chunk starts
// even: 3 data bytes take 4+4+3+1 = 12 bytes.
std::string Chunk(const char* Id, const std::string& Data)
{
    std::string Out(Id, 4);
    PutU32(Out, uint32_t(Data.size()));
    Out += Data;
    if (Data.size() % 2)
        Out += '\0';
    return Out;
}

// The type word is counted in the LIST's size.
std::string List(const char* Type, const std::string& Data)
{
    return Chunk("LIST", std::string(Type, 4) + Data);
}

uint32_t RowBytes(const TAviClipSpec& Clip)
{
    // Three bytes a pixel, rounded up to a multiple of 4: width 5 gives 15, and (15+3)&~3 = 16.
    return (uint32_t(Clip.Width) * 3 + 3) & ~3u;
}
uint32_t FrameBytes(const TAviClipSpec& Clip)
{
    return RowBytes(Clip) * uint32_t(Clip.Height);
}

std::string MainHeader(const TAviClipSpec& Clip)
{
    std::string H;
    // Microseconds per frame and bytes per second; 0 for a clip without a
    // rate (written for the reader's tests).
    PutU32(H, Clip.Rate ? uint32_t(1000000ull * Clip.Scale / Clip.Rate) : 0);
    // Frame bytes times frames per second: 48x48 gives 144*48 = 6912 bytes, times 15 gives 103680.
    PutU32(H, Clip.Scale ? FrameBytes(Clip) * Clip.Rate / Clip.Scale : 0);
    PutU32(H, 0);    // padding granularity
    PutU32(H, 0x10); // AVIF_HASINDEX
    PutU32(H, uint32_t(Clip.Frames.size()));
    PutU32(H, 0);                              // initial frames
    // Must match the number of strl lists that AviFileBytes writes.
    PutU32(H, Clip.Audio.Pcm.empty() ? 1 : 2); // streams
    PutU32(H, FrameBytes(Clip));
    PutU32(H, uint32_t(Clip.Width));
    PutU32(H, uint32_t(Clip.Height));
    for (int i = 0; i < 4; ++i)
        PutU32(H, 0);
    return Chunk("avih", H);
}

std::string StreamHeader(const TAviClipSpec& Clip)
{
    std::string H = "vidsDIB ";
    PutU32(H, 0); // flags
    PutU16(H, 0); // priority
    PutU16(H, 0); // language
    PutU32(H, 0); // initial frames
    PutU32(H, Clip.Scale);
    PutU32(H, Clip.Rate);
    PutU32(H, 0); // start
    PutU32(H, uint32_t(Clip.Frames.size()));
    PutU32(H, FrameBytes(Clip));
    PutU32(H, 0xFFFFFFFF); // quality
    PutU32(H, 0);          // sample size
    // The frame rectangle: left and top 0, then right and bottom as width and height.
    PutU16(H, 0);
    PutU16(H, 0);
    PutU16(H, uint16_t(Clip.Width));
    PutU16(H, uint16_t(Clip.Height));
    return Chunk("strh", H);
}

std::string StreamFormat(const TAviClipSpec& Clip)
{
    std::string F;
    // A 40-byte bitmap header; the positive height marks the rows as bottom-up, matching
    // FrameData.
    PutU32(F, 40);
    PutU32(F, uint32_t(Clip.Width));
    PutU32(F, uint32_t(Clip.Height));
    PutU16(F, 1);  // planes
    PutU16(F, 24); // bits per pixel
    PutU32(F, 0);  // BI_RGB
    PutU32(F, FrameBytes(Clip));
    for (int i = 0; i < 4; ++i)
        PutU32(F, 0);
    return Chunk("strf", F);
}

uint16_t BlockAlign(const TAviAudioSpec& Audio)
{
    // Bytes in one sample across all channels: 2 channels of 16 bits give 4.
    return uint16_t(Audio.Channels * Audio.BitsPerSample / 8);
}

std::string AudioStreamHeader(const TAviAudioSpec& Audio)
{
    std::string H = "auds";
    PutU32(H, 0); // handler
    PutU32(H, 0); // flags
    PutU16(H, 0); // priority
    PutU16(H, 0); // language
    PutU32(H, 0); // initial frames
    PutU32(H, 1); // scale: one sample
    PutU32(H, Audio.SamplesPerSec);
    PutU32(H, 0); // start
    // The length in samples, which relies on Pcm holding whole samples.
    PutU32(H, uint32_t(Audio.Pcm.size() / BlockAlign(Audio)));
    PutU32(H, uint32_t(Audio.Pcm.size()));
    PutU32(H, 0xFFFFFFFF); // quality
    PutU32(H, BlockAlign(Audio));
    for (int i = 0; i < 4; ++i)
        PutU16(H, 0);
    return Chunk("strh", H);
}

std::string AudioStreamFormat(const TAviAudioSpec& Audio)
{
    std::string F;
    PutU16(F, 1); // PCM
    PutU16(F, Audio.Channels);
    PutU32(F, Audio.SamplesPerSec);
    // Average bytes per second: with the defaults, 8000 * 1 = 8000.
    PutU32(F, Audio.SamplesPerSec * BlockAlign(Audio));
    PutU16(F, BlockAlign(Audio));
    PutU16(F, Audio.BitsPerSample);
    PutU16(F, 0);
    return Chunk("strf", F);
}

void AddIndexEntry(std::string& Index, const char* Id, uint32_t Offset, uint32_t Size)
{
    // Appends Id's characters up to its terminator, so each id must be exactly four characters;
    // every entry is marked as a key frame.
    Index += Id;
    PutU32(Index, 0x10); // AVIIF_KEYFRAME
    PutU32(Index, Offset);
    PutU32(Index, Size);
}

// The frame bottom-up with rows padded to 4 bytes.
std::string FrameData(const TAviClipSpec& Clip, const std::vector<uint8_t>& Frame)
{
    std::string Data;
    const size_t Row = size_t(Clip.Width) * 3;
    // Starts from the last source row, so the file's first row is the picture's bottom.
    for (int32_t y = Clip.Height - 1; y >= 0; --y) {
        Data.append(reinterpret_cast<const char*>(Frame.data()) + size_t(y) * Row, Row);
        // Pads each row to RowBytes; Frame must hold at least Width*Height*3 bytes.
        Data.append(RowBytes(Clip) - Row, '\0');
    }
    return Data;
}

} // namespace

std::string AviFileBytes(const TAviClipSpec& Clip)
{
    std::string Movie, Index;
    for (const std::vector<uint8_t>& Frame : Clip.Frames) {
        // The entry is added before its chunk, so the offset points at the chunk's id: 4 for the
        // "movi" word plus the bytes so far. The second frame lands at 4+8+FrameBytes, which is
        // always even.
        AddIndexEntry(Index, "00db", uint32_t(4 + Movie.size()), FrameBytes(Clip));
        Movie += Chunk("00db", FrameData(Clip, Frame));
    }
    std::string Streams = List("strl", StreamHeader(Clip) + StreamFormat(Clip));
    if (!Clip.Audio.Pcm.empty()) {
        Streams += List("strl", AudioStreamHeader(Clip.Audio) + AudioStreamFormat(Clip.Audio));
        AddIndexEntry(Index, "01wb", uint32_t(4 + Movie.size()), uint32_t(Clip.Audio.Pcm.size()));
        Movie += Chunk("01wb", Clip.Audio.Pcm);
    }
    const std::string Header = List("hdrl", MainHeader(Clip) + Streams);
    return Chunk("RIFF", "AVI " + Header + List("movi", Movie) + Chunk("idx1", Index));
}
