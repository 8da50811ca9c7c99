// The main window's picture steps at its start: a disc wallpaper left by a
// killed player is taken off the desktop.
#include "pictures/DiscPictureShow.h"

#include "pictures/Imager.h"
#include "pictures/wallpaper.h"
#include "platform/classes/core/Registry.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/kernel/Machine.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The path where a killed player's disc bitmap is left behind. The first test plants a file here
// and expects each start to delete it.
constexpr char kLeft[] = "C:\\WINDOWS\\TEMP\\VLN1A2B.BMP";

class DiscPictureShowTest : public ::testing::Test {
protected:
    // The headless display records every wallpaper set during a test. The one it replaces is put
    // back by the destructor, so tests do not leak it.
    DiscPictureShowTest() : previous_(CurrentDisplay()) { InstallDisplay(&Display); }
    ~DiscPictureShowTest() override { InstallDisplay(previous_); }

    // The wallpaper as the desktop registry key holds it. This is what the user sees at the next
    // logon, and it is empty when the value is absent.
    static std::string Wallpaper() { return TRegIniFile("Control Panel\\Desktop").ReadString("", "Wallpaper", ""); }

    TTemporaryMachine machine;
    THeadlessDisplay Display;

private:
    TDisplay* previous_;
};

TEST_F(DiscPictureShowTest, AWallpaperLeftByAKilledPlayerIsTakenOffAtTheNextStart)
{
    // Left plants the leftover file. Registry is the wallpaper value before the start, Shown lists
    // the wallpapers the start sets on the display, and Kept is the registry value the start
    // leaves.
    const struct {
        const char* Row;
        bool Left;
        std::string Registry;
        std::vector<std::string> Shown;
        std::string Kept;
    } Rows[] = {
        {"killed while showing the disc",
         true,
         "C:\\WINDOWS\\Clouds.bmp",
         {"C:\\WINDOWS\\Clouds.bmp"},
         "C:\\WINDOWS\\Clouds.bmp"},
        {"killed before the registry got the user's back", true, kLeft, {""}, ""},
        {"nothing left", false, "C:\\WINDOWS\\Clouds.bmp", {}, "C:\\WINDOWS\\Clouds.bmp"},
    };
    for (const auto& Row : Rows) {
        // The display keeps its wallpapers across rows, so only the entries added after this count
        // belong to the current row.
        const size_t Before = Display.Wallpapers().size();
        WriteWallpaperValues(TWallpaperInfo{Row.Registry, "1", 0, 0, 0});
        // Two bytes are enough for the leftover to exist as a file.
        if (Row.Left)
            std::ofstream(Machine()->HostPath(kLeft)) << "BM";
        {
            // The start steps run within this object's life, and the scope ends it before the
            // display is inspected.
            TDiscPictureShow Starting;
        }
        std::vector<std::string> Shown;
        for (size_t Index = Before; Index < Display.Wallpapers().size(); ++Index)
            Shown.push_back(Display.Wallpapers()[Index].FileName);
        EXPECT_EQ(Shown, Row.Shown) << Row.Row;
        EXPECT_EQ(Wallpaper(), Row.Kept) << Row.Row;
        // Whatever the row, the leftover file is gone after the start.
        EXPECT_FALSE(FileExists(kLeft)) << Row.Row;
    }
}

// Another player starting while this one shows its disc's picture on the
// desktop leaves the picture's file and the desktop alone.
TEST_F(DiscPictureShowTest, TheDiscPictureARunningPlayerShowsOutlivesAnotherStart)
{
    // The user's own wallpaper, which the running player's backdrop covers.
    WriteWallpaperValues(TWallpaperInfo{"C:\\WINDOWS\\Clouds.bmp", "1", 0, 0, 0});
    TDiscPictureShow Running;
    TSmartImage Image(nullptr);
    Image.Picture()->Bitmap()->SetSize(4, 3);
    // A 4 x 3 bitmap is enough to make the player write a file and set it as the desktop
    // wallpaper. The last recorded wallpaper is that file.
    Running.ShowPictureAsBackdrop(Image);
    ASSERT_FALSE(Display.Wallpapers().empty());
    const std::string Shown = Display.Wallpapers().back().FileName;
    const size_t Before = Display.Wallpapers().size();
    {
        // A second player is created and destroyed while the first still shows its picture.
        TDiscPictureShow Starting;
    }
    EXPECT_TRUE(FileExists(Shown));
    EXPECT_EQ(Display.Wallpapers().size(), Before) << "the desktop keeps the running player's picture";
}

} // namespace
