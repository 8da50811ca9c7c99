#include "tools/velmachine/DemoDisc.h"

#include "platform/win/kernel/DiscImageWriter.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/mm/CdDrawer.h"

#include <cmath>
#include <numbers>

namespace fs = std::filesystem;

namespace {

constexpr double kSampleRate = 44100;
constexpr double kNoteSeconds = 0.5;

// Each track walks up a scale of its own from its own base note, a soft sine
// tone per half second, fading in and out so that no note clicks.
TStereoSample DemoSound(int track, uint32_t sample)
{
    static constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11, 12};
    const double seconds = sample / kSampleRate;
    const int note = static_cast<int>(seconds / kNoteSeconds);
    const double within = std::fmod(seconds, kNoteSeconds) / kNoteSeconds;
    const int semitones = 3 * (track - 1) + kSteps[note % 8];
    const double frequency = 220.0 * std::pow(2.0, semitones / 12.0);
    const double envelope = std::sin(std::numbers::pi * within);
    const double value = 0.3 * envelope * std::sin(2 * std::numbers::pi * frequency * seconds);
    const auto level = static_cast<int16_t>(value * 32767);
    return {level, static_cast<int16_t>(level / 2)};
}

} // namespace

fs::path InsertDemoDisc()
{
    const auto machine = Machine();
    const fs::path cueSheet = machine->Folder() / "discs" / "demo.cue";
    if (!fs::exists(cueSheet)) {
        fs::create_directories(cueSheet.parent_path());
        // Four tracks of 8, 6, 10 and 7 seconds as the player shows them: the
        // CD-audio device gives the last track's length one frame short of
        // the lead-out, so that track holds one frame more.
        WriteDiscImage(cueSheet, {600, 450, 750, 525 + 1}, DemoSound);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TDriveEntry& drive = machine->Settings().Drive(letter);
        if (drive.type != DRIVE_CDROM)
            continue;
        if (drive.medium.empty() && !DrawerOpen(letter))
            InsertDisc(letter, cueSheet.string());
        break;
    }
    return cueSheet;
}
