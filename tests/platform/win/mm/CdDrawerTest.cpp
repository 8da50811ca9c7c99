// The drawer of a virtual drive under kills: a process opening and closing it
// is killed at many moments, and after each kill the disc is still in the
// drive or in the open drawer.
#include "platform/win/mm/CdDrawer.h"

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/Machine.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Kills = 1000;

// Where the disc is: in the drive, in the open drawer, or nowhere.
struct DiscPlace {
    std::string inDrive;
    std::string inDrawer;
};

DiscPlace FindDisc(const TTemporaryMachine& machine)
{
    DiscPlace place{Machine()->Settings().Drive('D').medium, {}};
    ReadWholeFile(machine.Folder() / "media" / "D.drawer", 4096, place.inDrawer);
    return place;
}

[[noreturn]] void MoveTheDrawerForEver()
{
    for (;;) {
        if (DrawerOpen('D'))
            CloseDrawer('D');
        else
            OpenDrawer('D');
    }
}

TEST(CdDrawer, AKillWhileTheDrawerMovesNeverLosesTheDisc)
{
    const TTemporaryMachine machine;
    const std::string cue = MakeDiscImage(machine.Folder() / "discs", {300, 450}).string();
    InsertDisc('D', cue);
    for (int round = 0; round < Kills; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            MoveTheDrawerForEver();
        ::usleep(static_cast<useconds_t>(round % 23 * 97));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const DiscPlace place = FindDisc(machine);
        ASSERT_TRUE(place.inDrive == cue || (DrawerOpen('D') && place.inDrawer == cue))
            << "kill " << round << ": drive \"" << place.inDrive << "\", drawer \"" << place.inDrawer << "\"";
    }
}

} // namespace
