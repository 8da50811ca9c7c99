// The AVI reader on the project's clip (checked against ffmpeg's decoding)
// and on hostile files.
#include "lookup/AviReader.h"

#include "tests/support/RequiredTool.h"
#include "tools/AviWriter/BrowseAnimation.h"

#include <cstdio>
#include <fstream>
#include <functional>

namespace {

const std::string kClipPath = VELMORIN_FIXTURES "/../../resources/velmorin32/AVI/BROWSEAVI.avi";

std::string FileBytes(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(File), {});
}

std::string FfmpegFrames(const std::string& Path)
{
    std::string Bytes;
    FILE* Pipe = popen(("ffmpeg -v error -i '" + Path + "' -f rawvideo -pix_fmt bgr24 - 2>/dev/null").c_str(), "r");
    if (!Pipe)
        return Bytes;
    char Buffer[65536];
    for (size_t Got; (Got = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
        Bytes.append(Buffer, Got);
    pclose(Pipe);
    return Bytes;
}

TEST(AviReaderTest, ProjectClipIsTheWritersAndDecodesAsFfmpegDoes)
{
    const std::string Bytes = FileBytes(kClipPath);
    EXPECT_EQ(Bytes, AviFileBytes(BrowseAnimation())) << "the committed clip is what tools/AviWriter writes";
    const TAviVideo Video = ReadAvi(Bytes);
    EXPECT_EQ(Video.Width, 48);
    EXPECT_EQ(Video.Height, 48);
    ASSERT_EQ(Video.Frames.size(), 30u);
    EXPECT_EQ(Video.FramePeriod(), 67u);

    REQUIRE_TOOL(std::system("ffmpeg -version >/dev/null 2>&1") == 0, "ffmpeg");
    const std::string Decoded = FfmpegFrames(kClipPath);
    const size_t FrameBytes = 48 * 48 * 3;
    ASSERT_EQ(Decoded.size(), FrameBytes * 30);
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(Decoded.compare(i * FrameBytes, FrameBytes,
                                  std::string(Video.FramePixels(i).begin(), Video.FramePixels(i).end())),
                  0)
            << "frame " << i;
}

// A 3 x 2 clip of two frames, and where its parts lie in the file.
std::string SmallClip()
{
    TAviClipSpec Clip;
    Clip.Width = 3;
    Clip.Height = 2;
    Clip.Frames = {std::vector<uint8_t>(18, 0x11), std::vector<uint8_t>(18, 0x22)};
    return AviFileBytes(Clip);
}

void PutU32(std::string& Bytes, size_t At, uint32_t Value)
{
    for (int i = 0; i < 4; ++i)
        Bytes[At + size_t(i)] = char(Value >> (8 * i));
}

size_t Find(const std::string& Bytes, const std::string& Tag, size_t From = 0)
{
    return Bytes.find(Tag, From);
}

// SmallClip with 16-bit stereo sound: 5 samples.
std::string SmallClipWithSound()
{
    TAviClipSpec Clip;
    Clip.Width = 3;
    Clip.Height = 2;
    Clip.Frames = {std::vector<uint8_t>(18, 0x11), std::vector<uint8_t>(18, 0x22)};
    Clip.Audio = {22050, 2, 16, std::string("abcdefghijklmnopqrst")};
    return AviFileBytes(Clip);
}

TEST(AviReaderTest, PcmSoundIsReadAndOtherSoundLeftOut)
{
    const TAviVideo Video = ReadAvi(SmallClipWithSound());
    EXPECT_EQ(Video.Audio.SamplesPerSec, 22050u);
    EXPECT_EQ(Video.Audio.Channels, 2);
    EXPECT_EQ(Video.Audio.BitsPerSample, 16);
    EXPECT_EQ(Video.Audio.Pcm, "abcdefghijklmnopqrst");
    EXPECT_EQ(Video.Audio.SampleCount(), 5u);
    EXPECT_FALSE(ReadAvi(SmallClip()).Audio.Present());

    // Each spoils the sound only: the frames are still read, silently.
    const struct {
        const char* Name;
        std::function<void(std::string&)> Spoil;
    } Cases[] = {
        {"not PCM", [](std::string& B) { B[Find(B, "strf", Find(B, "auds")) + 8] = 2; }},
        {"24-bit samples", [](std::string& B) { B[Find(B, "strf", Find(B, "auds")) + 22] = 24; }},
        {"no samples per second", [](std::string& B) { PutU32(B, Find(B, "strf", Find(B, "auds")) + 12, 0); }},
        {"index entry outside the file",
         [](std::string& B) { PutU32(B, Find(B, "01wb", Find(B, "idx1")) + 8, 1u << 30); }},
    };
    for (const auto& C : Cases) {
        std::string Bytes = SmallClipWithSound();
        C.Spoil(Bytes);
        const TAviVideo Spoilt = ReadAvi(Bytes);
        EXPECT_EQ(Spoilt.Frames.size(), 2u) << C.Name;
        EXPECT_FALSE(Spoilt.Audio.Present()) << C.Name;
    }
}

TEST(AviReaderTest, HostileFilesGiveAClearError)
{
    const std::string Clip = SmallClip();
    ASSERT_EQ(ReadAvi(Clip).Frames.size(), 2u);
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;
        const char* error;
    } Cases[] = {
        {"not RIFF", [](std::string& B) { B[0] = 'X'; }, "not an AVI file"},
        {"cut inside the frames", [](std::string& B) { B.resize(Find(B, "00db") + 20); }, "truncated"},
        {"cut inside the header", [](std::string& B) { B.resize(Find(B, "strf") + 10); }, "truncated"},
        {"frame larger than the format says", [](std::string& B) { PutU32(B, Find(B, "strf") + 8 + 4, 2); },
         "larger than its stream's format"},
        {"frame shorter than the format says", [](std::string& B) { PutU32(B, Find(B, "strf") + 8 + 8, 3); },
         "shorter than its stream's format"},
        {"index pointing outside the file", [](std::string& B) { PutU32(B, Find(B, "idx1") + 8 + 8, 0x7FFFFFF0); },
         "points outside"},
        {"frame rate 0", [](std::string& B) { PutU32(B, Find(B, "strh") + 8 + 24, 0); }, "frame rate is zero"},
        {"frame scale 0", [](std::string& B) { PutU32(B, Find(B, "strh") + 8 + 20, 0); }, "frame rate is zero"},
        {"absurd frame size", [](std::string& B) { PutU32(B, Find(B, "strf") + 8 + 4, 100000); }, "out of range"},
        {"compressed frames", [](std::string& B) { PutU32(B, Find(B, "strf") + 8 + 16, 1); }, "not uncompressed"},
        {"chunk size past the end", [](std::string& B) { PutU32(B, Find(B, "LIST") + 4, 0xFFFFFFF0); }, "runs past"},
    };
    for (const Case& c : Cases) {
        std::string Bytes = Clip;
        c.spoil(Bytes);
        try {
            ReadAvi(Bytes);
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const EAviError& E) {
            EXPECT_NE(E.Message().find(c.error), std::string::npos) << c.name << ": " << E.Message();
        }
    }
}

TEST(AviReaderTest, WithoutAnIndexTheMovieListGivesTheFrames)
{
    std::string Bytes = SmallClip();
    Bytes.resize(Find(Bytes, "idx1"));
    PutU32(Bytes, 4, uint32_t(Bytes.size() - 8));
    const TAviVideo Video = ReadAvi(Bytes);
    ASSERT_EQ(Video.Frames.size(), 2u);
    EXPECT_EQ(Video.FramePixels(1)[0], 0x22);
}

// A 1024 x 1024 clip of one frame whose index lists Entries frames; entry k
// points Step x k bytes into the frame's data, where a copy of the frame's
// tag is written, so the frames overlap.
std::string IndexBomb(size_t Entries, size_t Step)
{
    TAviClipSpec Clip;
    Clip.Width = 1024;
    Clip.Height = 1024;
    Clip.Frames = {std::vector<uint8_t>(size_t(1024) * 1024 * 3)};
    std::string Bytes = AviFileBytes(Clip);
    const size_t Index = Find(Bytes, "idx1");
    const std::string Entry = Bytes.substr(Index + 8, 16);
    const size_t Frame = Find(Bytes, "00db", Find(Bytes, "movi"));
    Bytes.resize(Index + 8);
    for (size_t k = 0; k < Entries; ++k) {
        Bytes.replace(Frame + k * Step, 8, Bytes.substr(Frame, 8));
        Bytes += Entry;
        PutU32(Bytes, Bytes.size() - 8, uint32_t(Frame + k * Step - Find(Bytes, "movi")));
    }
    PutU32(Bytes, Index + 4, uint32_t(Entries * 16));
    PutU32(Bytes, 4, uint32_t(Bytes.size() - 8));
    return Bytes;
}

TEST(AviReaderTest, AFrameListedAgainAndAgainIsDecodedOnce)
{
    const TAviVideo Video = ReadAvi(IndexBomb(kMaxAviFrames, 0));
    EXPECT_EQ(Video.Frames.size(), kMaxAviFrames);
    EXPECT_EQ(Video.Pictures.size(), 1u);
}

TEST(AviReaderTest, FramesDecodingToMoreThanTheFileHoldsAreRefused)
{
    try {
        ReadAvi(IndexBomb(40, 8));
        ADD_FAILURE() << "read without an error";
    } catch (const EAviError& E) {
        EXPECT_NE(E.Message().find("larger than its file"), std::string::npos) << E.Message();
    }
}

} // namespace
