// The job windows with the real programs: velrip on the demo disc in D: and
// Debian's lame.
#include "tests/player/recording/JobWindowFixture.h"

#include "tests/support/RequiredTool.h"
#include "tools/velmachine/DemoDisc.h"

namespace {

// The string is cut to the count actually read, so a short or unreadable file yields fewer than
// Bytes characters, possibly none.
std::string Head(const std::filesystem::path& File, size_t Bytes)
{
    std::ifstream in(File, std::ios::binary);
    std::string head(Bytes, '\0');
    in.read(head.data(), std::streamsize(Bytes));
    head.resize(size_t(in.gcount()));
    return head;
}

class RealConverters : public JobWindowTest {
protected:
    RealConverters()
    {
        // velrip reads from D:, so the demo disc must be in that drive before the extractor runs;
        // exit code 0 counts as success.
        InsertDemoDisc();
        Extractor().FAppPath = WindowsPathOf(VELMORIN_VELRIP);
        Extractor().FTrkParam = "-t ";
        Extractor().FFileNameParam = "-o ";
        Extractor().FMiscParams = "-d D:";
        Extractor().FSuccessExitCode = "0";
        // Both lame file parameters are "-", and the encoder job fills in the actual paths after
        // them.
        Encoder().FAppPath = "Z:\\usr\\bin\\lame";
        Encoder().FSrcFileParam = "-";
        Encoder().FDestFileParam = "-";
        Encoder().FMiscParams = "--quiet";
    }
};

TEST_F(RealConverters, TracksOfTheVirtualDiscBecomeWavFilesAndThenMp3Files)
{
    // Skips the test when lame is not installed on the host.
    REQUIRE_TOOL(std::filesystem::exists("/usr/bin/lame"), "lame");
    AddJobs({"Tone", "Tone"});
    ASSERT_TRUE(Extractor().StartBatch());
    FinishAll(Extractor());
    ASSERT_FALSE(Extractor().FHadErrors) << Extractor().StatusMemo->Lines()->Text();
    ASSERT_EQ(wavs.Count(), 2);
    // List entries are quoted Windows paths; Unquoted and Host turn the second one into a host
    // path. Both tracks are titled "Tone", so the second file gets the " (2)" suffix.
    const std::filesystem::path second = Host(Unquoted(wavs.Strings(1)));
    EXPECT_EQ(second.filename(), "Band- Tone (2).wav");
    EXPECT_EQ(Head(second, 4), "RIFF");
    // A WAV has a 44-byte header followed by audio in 2352-byte CD frames. For example, one second
    // is 75 frames = 176400 bytes, so the file is 176444 bytes and (176444 − 44) % 2352 is 0.
    EXPECT_EQ((std::filesystem::file_size(second) - 44) % 2352, 0u) << "whole CD frames";

    Encoder().FDelWavs = true;
    ASSERT_TRUE(Encoder().StartBatch());
    FinishAll(Encoder());
    ASSERT_FALSE(Encoder().FHadErrors) << Encoder().StatusMemo->Lines()->Text();
    ASSERT_EQ(mp3s.Count(), 2);
    const std::filesystem::path mp3 = Host(Unquoted(mp3s.Strings(1)));
    EXPECT_EQ(mp3.filename(), "Band- Tone (2).MP3");
    const std::string frame = Head(mp3, 2);
    ASSERT_EQ(frame.size(), 2u);
    // Accepts either an ID3v2 header, which starts with "ID", or a bare MPEG frame sync: byte 0xFF
    // followed by a byte with its top three bits set.
    EXPECT_TRUE(frame == "ID" || (uint8_t(frame[0]) == 0xFF && (uint8_t(frame[1]) & 0xE0) == 0xE0)) << "an MP3 stream";
    EXPECT_FALSE(std::filesystem::exists(second)) << "the WAV was deleted after encoding";
}

TEST_F(RealConverters, AMissingTrackIsAFailedJob)
{
    // A job item is number, tab, title, tab, hex field; the disc has no track 42, so velrip fails
    // on it.
    Extractor().ToConvertLBox->Items()->Add("42\tNowhere\t$00000001");
    ASSERT_TRUE(Extractor().StartBatch());
    FinishAll(Extractor());
    EXPECT_TRUE(Extractor().FHadErrors);
    EXPECT_EQ(wavs.Count(), 0);
    // A failed extraction must not leave a partly written WAV behind.
    EXPECT_FALSE(std::filesystem::exists(Host("C:\\Music\\Band- Nowhere.wav"))) << "no partial file stays";
}

} // namespace
