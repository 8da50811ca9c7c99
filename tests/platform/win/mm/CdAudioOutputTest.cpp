// The sound of a virtual drive: the PCM that reaches the sound device while
// the drive plays, pauses, resumes, seeks and stops, on the manual clock; and
// the choice of the device.
#include "platform/win/kernel/Clock.h"
#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/kernel/CueSheet.h"
#include "platform/win/kernel/DiscImageWriter.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/mm/SoundDevice.h"
#include "platform/win/mm/VirtualCdDrive.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What reached the device: the PCM, and how much of it had come at each reset.
struct TRecording {
    std::string pcm;
    std::vector<size_t> resets;
};

class TRecordingSink final : public TSoundSink {
public:
    explicit TRecordingSink(TRecording& recording) : recording_(recording) {}
    void Write(const char* pcm, size_t bytes) override { recording_.pcm.append(pcm, bytes); }
    void Reset() override { recording_.resets.push_back(recording_.pcm.size()); }

private:
    TRecording& recording_;
};

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A disc of two tracks of two seconds each, the second after a PREGAP of one
// second: disc frames 150-299 are the file's 0-149, 300-374 silence, 375-524
// the file's 150-299. Every sample tells its track and place.
class CdAudioOutputTest : public ::testing::Test {
protected:
    CdAudioOutputTest()
    {
        fs::path cue = machine.Folder() / "tones.cue";
        WriteDiscImage(cue, {150, 150}, [](int track, uint32_t sample) {
            return TStereoSample{int16_t(track), int16_t(sample)};
        });
        std::string sheet = ReadFile(cue);
        sheet.insert(sheet.find("    INDEX 01", sheet.find("TRACK 02")), "    PREGAP 00:01:00\r\n");
        std::ofstream(cue, std::ios::binary) << sheet;
        std::string bin = ReadFile(machine.Folder() / "tones.bin");
        disc = bin.substr(0, 150 * kBytesPerFrame) + std::string(75 * kBytesPerFrame, '\0') +
            bin.substr(150 * kBytesPerFrame);
        detail::SetSoundDeviceOpener([this](const TPcmFormat& format) {
            EXPECT_EQ(format.samplesPerSec, 44100u);
            EXPECT_EQ(format.BytesPerSample(), 4u);
            return std::make_unique<TRecordingSink>(recording);
        });
        InsertDisc('D', cue.string());
    }
    ~CdAudioOutputTest() override { detail::SetSoundDeviceOpener(nullptr); }

    // The disc's PCM of the frames [from, to).
    std::string Frames(uint32_t from, uint32_t to) const
    {
        return disc.substr(size_t(from - kLeadInFrames) * kBytesPerFrame, size_t(to - from) * kBytesPerFrame);
    }

    // Lets the clock run, with the device events due on the way.
    void Run(uint64_t milliseconds)
    {
        for (uint64_t step = 0; step < milliseconds; step += 10) {
            clock.Advance(10);
            detail::RunDueClockEvents(clock.Now());
        }
        drive->Position();
    }

    // The PCM since the last reset.
    std::string SinceReset() const
    {
        return recording.pcm.substr(recording.resets.empty() ? 0 : recording.resets.back());
    }

    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    TRecording recording;
    std::string disc;
    std::shared_ptr<TVirtualCdDrive> drive = std::make_shared<TVirtualCdDrive>('D');
};

TEST_F(CdAudioOutputTest, APlayToTheEndSendsItsRangeWithThePregapSilent)
{
    drive->Play(150, 525);
    EXPECT_EQ(recording.pcm.size(), size_t(TCdAudioOutput::kLeadFrames) * kBytesPerFrame)
        << "the device gets a little ahead at once";
    Run(5000);
    EXPECT_EQ(drive->State(), TCdDriveState::Stopped);
    EXPECT_EQ(recording.pcm.size(), disc.size());
    EXPECT_TRUE(recording.pcm == disc) << "the image's sound, frame for frame";
    EXPECT_TRUE(recording.resets.empty()) << "the end of a play lets the device play out";
}

TEST_F(CdAudioOutputTest, StaysALittleAheadOfThePosition)
{
    drive->Play(200, 525);
    for (int second = 0; second < 4; ++second) {
        Run(1000);
        const uint32_t written = uint32_t(recording.pcm.size() / kBytesPerFrame);
        const uint32_t played = drive->Position() - 200;
        EXPECT_GE(written, std::min<uint32_t>(played + TCdAudioOutput::kLeadFrames / 2, 325)) << second;
        EXPECT_LE(written, played + TCdAudioOutput::kLeadFrames + 20) << second;
    }
}

TEST_F(CdAudioOutputTest, PauseResumeSeekAndStopFollowTheDrive)
{
    drive->Play(150, 525);
    Run(1000);
    drive->Pause();
    const uint32_t paused = drive->Position();
    ASSERT_EQ(recording.resets.size(), 1u) << "a pause drops what was queued";
    EXPECT_TRUE(recording.pcm == Frames(150, 150 + uint32_t(recording.pcm.size() / kBytesPerFrame)));
    Run(3000);
    EXPECT_TRUE(SinceReset().empty()) << "nothing while paused";

    drive->Resume();
    Run(500);
    EXPECT_TRUE(SinceReset().starts_with(Frames(paused, paused + 30))) << "the sound goes on where it paused";

    drive->Seek(400);
    EXPECT_EQ(recording.resets.size(), 2u);
    drive->Play(400, 450);
    Run(1000);
    EXPECT_TRUE(SinceReset() == Frames(400, 450));

    drive->Play(150, 525);
    drive->Stop();
    EXPECT_EQ(recording.resets.size(), 3u) << "a stop drops the queue";
}

TEST(SoundDeviceTest, ASilentMachineOrAMissingDeviceGivesNoDevice)
{
    const char* previous = std::getenv("VELMORIN_SOUND");
    const std::string saved = previous ? previous : "";
    for (const char* choice : {"none", "velmorin-no-such-device"}) {
        setenv("VELMORIN_SOUND", choice, 1);
        EXPECT_EQ(OpenSoundDevice(TPcmFormat{}), nullptr) << choice;
    }
    if (previous)
        setenv("VELMORIN_SOUND", saved.c_str(), 1);
    else
        unsetenv("VELMORIN_SOUND");
}

} // namespace
