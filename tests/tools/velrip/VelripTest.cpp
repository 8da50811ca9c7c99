/*
 * Tests for the velrip tool. Table-driven cases check that ParseRipOptions reads drive, track and
 * output from split options ("-d D:"), joined options ("-dE:") or bare positional words, and that
 * bad command lines throw ERipUsage with exact messages. A further test writes one track of a
 * generated disc image as a WAVE file and checks its size and header tags, and that a track the
 * image lacks throws.
 */
#include "tools/velrip/RipOptions.h"
#include "tools/velrip/TrackWave.h"

#include "platform/win/kernel/CueSheet.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One command line and the parse it must give; drive stays empty when the line has no -d.
struct TOptionsCase {
    std::vector<std::string> arguments;
    std::optional<char> drive;
    int track;
    std::string output;
};

TEST(RipOptions, TheShapesOfATypicalExtractorsCommandLine)
{
    // The cases show that the drive letter is upper-cased ("f" gives 'F') and that a missing
    // output defaults to "track" plus the two-digit track, so track 1 gives "track01.wav".
    const TOptionsCase cases[] = {
        {{"-d", "D:", "-t", "3", "-o", "C:\\x.wav"}, 'D', 3, "C:\\x.wav"},
        {{"-dE:", "-t12", "-oout.wav"}, 'E', 12, "out.wav"},
        {{"7", "song.wav"}, std::nullopt, 7, "song.wav"},
        {{"-t", "1"}, std::nullopt, 1, "track01.wav"},
        {{"-d", "f", "99"}, 'F', 99, "track99.wav"},
    };
    for (const TOptionsCase& c : cases) {
        const TRipOptions options = ParseRipOptions(c.arguments);
        // Streaming arguments[0] names the failing case; every case here has at least one
        // argument.
        EXPECT_EQ(options.drive, c.drive) << c.arguments[0];
        EXPECT_EQ(options.track, c.track) << c.arguments[0];
        EXPECT_EQ(options.output, c.output) << c.arguments[0];
    }
}

TEST(RipOptions, BadCommandLinesAreRefusedByName)
{
    // Each case's exact message; 0 and 100 sit just outside the accepted 1 to 99.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no track given"},
        {{"0"}, "not a track number from 1 to 99: \"0\""},
        {{"100"}, "not a track number from 1 to 99: \"100\""},
        {{"-t", "x"}, "not a track number from 1 to 99: \"x\""},
        {{"-d", "DD"}, "not a drive letter: \"DD\""},
        {{"-t"}, "option -t needs a value"},
        {{"-q", "1"}, "unknown option -q"},
        {{"1", "a.wav", "b.wav"}, "one output file only: \"b.wav\""},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            ParseRipOptions(arguments);
            // Reached only when the parse did not throw; an exception of another type escapes the
            // test.
            ADD_FAILURE() << message;
        } catch (const ERipUsage& error) {
            EXPECT_EQ(error.Message(), message);
        }
    }
}

TEST(TrackWave, ATrackBecomesAWaveFileOfItsFrames)
{
    TTemporaryMachine machine;
    const TDiscImage image = LoadDiscImage(MakeDiscImage(machine.Folder() / "discs", {150, 75}, "two"));
    std::ostringstream out;
    WriteTrackWave(image, 2, out);
    const std::string wave = out.str();
    // A 44-byte header plus the track's sectors times kBytesPerFrame. ASSERT stops the test here
    // so the substr calls below never run on a short string.
    ASSERT_EQ(wave.size(), 44u + image.toc.TrackSectors(2) * kBytesPerFrame);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wave.substr(36, 4), "data");
    // Bytes 40 to 43 hold the data length little-endian, so a length of 4 gives 04 00 00 00.
    EXPECT_EQ(WaveHeader(4).substr(40, 4), std::string("\x04\0\0\0", 4));
    EXPECT_THROW(WriteTrackWave(image, 3, out), Exception);
}

} // namespace
