// The main window's picture steps: a loaded disc's attached picture in the
// picture window and on the desktop, and the user's wallpaper put back when
// the disc goes.
#include "tests/player/MainWindowFixture.h"

#include "cdcommon/VelmorinSettings.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/NViewLib.h"
#include "pictures/wallpaper.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/core/Registry.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/kernel/Machine.h"

#include <filesystem>
#include <string>
#include <vector>

class DiscPictureTest : public MainWindowTest {
protected:
    DiscPictureTest() : previous_(CurrentDisplay())
    {
        InstallDisplay(&Display);
        Insert();
        std::filesystem::copy_file(VELMORIN_NVIEWLIB, Machine()->HostPath("C:\\WINDOWS\\SYSTEM\\NViewLib.dll"));
        TBitmap Cover;
        Cover.SetSize(64, 48);
        Cover.SaveToFile("C:\\cover.bmp");
        TWallpaperInfo Users{"C:\\WINDOWS\\Clouds.bmp", "0", 0, 4, 5};
        WriteWallpaperValues(Users);
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString(Section, "Side1Tracks", "1, 2, 3");
        Ini.WriteString(Section, "Title", "Test Title");
        Ini.WriteString(Section, "CDPic", "C:\\cover.bmp");
        Ini.WriteString(Section, "CDPicLeft", " 2.5E-0001");
        Ini.WriteString(Section, "CDPicTop", " 2.5E-0001");
        Ini.WriteString(Section, "CDPicWidth", " 5.0E-0001");
        Ini.WriteString(Section, "CDPicHeight", " 5.0E-0001");
    }
    ~DiscPictureTest() override
    {
        FreeNViewLib();
        InstallDisplay(previous_);
    }

    std::string Wallpaper() { return TRegIniFile("Control Panel\\Desktop").ReadString("", "Wallpaper", ""); }

    const std::string Section = "CD" + std::to_string(kDiscKey);
    THeadlessDisplay Display;

private:
    TDisplay* previous_;
};

TEST_F(DiscPictureTest, ALoadedDiscShowsItsPictureInItsWindowAndOnTheDesktop)
{
    Tick();
    ASSERT_NE(CDImageFrm, nullptr);
    EXPECT_TRUE(CDImageFrm->Visible());
    EXPECT_EQ(CDImageFrm->Caption(), "Test Title - cover.bmp");
    EXPECT_EQ(CDImageFrm->CDImage->Picture()->Width(), 64);
    EXPECT_EQ(CDImageFrm->Left(), 200); // a quarter of the 800 x 600 screen
    // Its place covers the main window's caption, and the room below the
    // main window is too low for it: it opens there, shrunk to the room.
    const int32_t Room = 600 - Window().BoundsRect().bottom;
    EXPECT_EQ(CDImageFrm->Top(), Window().BoundsRect().bottom);
    EXPECT_EQ(CDImageFrm->Height(), Room);
    EXPECT_EQ(CDImageFrm->Width(), 400 * Room / 300);
    EXPECT_EQ(TIniFile(kVelmorinIni).ReadString(Section, "CDPicTop", ""), "2.5E-0001") << "the user's place is kept";
    EXPECT_EQ(HWND(CDImageFrm->Tag()), Window().Handle());

    ASSERT_FALSE(Display.Wallpapers().empty());
    const TDesktopWallpaper& Shown = Display.Wallpapers().back();
    EXPECT_EQ(Shown.Layout, TWallpaperLayout::Tile);
    ASSERT_NE(Shown.Picture, nullptr);
    EXPECT_EQ(Shown.Picture->Width(), 64);
    Tick();
    EXPECT_EQ(Wallpaper(), "C:\\WINDOWS\\Clouds.bmp") << "the registry keeps the user's wallpaper";

    Window().EjectClick(nullptr);
    EXPECT_FALSE(CDImageFrm->Visible());
    EXPECT_EQ(Display.Wallpapers().back().FileName, "C:\\WINDOWS\\Clouds.bmp");
    EXPECT_EQ(Display.Wallpapers().back().Layout, TWallpaperLayout::Center);
    EXPECT_EQ(Display.Wallpapers().back().Origin.x, 4);
}

TEST_F(DiscPictureTest, NeitherSettingShowsNothing)
{
    {
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kPicInWin, false);
        WriteSetting(Ini, kPicOnBackdrop, false);
    }
    Tick();
    ASSERT_NE(CDImageFrm, nullptr);
    EXPECT_FALSE(CDImageFrm->Visible());
    EXPECT_TRUE(Display.Wallpapers().empty());
}

// Taking the disc out hides the picture window, which makes the main window
// active and so starts the no-disc wait; the other disc arrives during it.
TEST_F(DiscPictureTest, ADiscSwappedInWhileThePictureIsShownLoadsWholeAndKeepsItsOwnSection)
{
    const std::string OtherSection = "CD" + std::to_string(5000 + 9000 + 5986);
    {
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString(OtherSection, "Side1Tracks", "1, 2, 3");
        Ini.WriteString(OtherSection, "Artist", "Other Artist");
    }
    TCDMainFrm& W = Window();
    Tick();
    ASSERT_TRUE(CDImageFrm->Visible());
    TTimer Swap(nullptr);
    Swap.SetInterval(500);
    Swap.OnTimer = [&](TObject*) {
        Swap.SetEnabled(false);
        Insert('D', {375, 675, 450});
    };
    EjectDisc('D');
    // Never blocks: the clock moves a quarter of a second a round.
    for (int Round = 0; Round < 40; ++Round) {
        Application->ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 250, QS_ALLINPUT);
    }
    EXPECT_EQ(W.ArtistNameEB->Text(), "Other Artist");
    EXPECT_EQ(W.TotalT->Caption(), " [03] 00:19 ");
    EXPECT_TRUE(W.EditTrk->Enabled());
    EXPECT_TRUE(W.AttachPic->Enabled());
    EXPECT_FALSE(CDImageFrm->Visible()) << "the other disc has no picture";
    EXPECT_EQ(Setting(OtherSection, "CDPicLeft"), "(none)");
    EXPECT_EQ(Setting(Section, "CDPicLeft"), "2.5E-0001");
    EXPECT_EQ(Setting("CD0", "CDPicLeft"), "(none)");
}

// The other disc put in without an eject between: the drive tells of the
// first one's removal and then of the other's arrival, and the window ends
// as it does after an eject and the same insert, the first disc's total and
// picture gone.
TEST_F(DiscPictureTest, ADiscPutInOverTheLoadedOneShowsAsAfterAnEject)
{
    {
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString("CD" + std::to_string(5000 + 9000 + 5986), "Artist", "Other Artist");
    }
    struct TShown {
        std::string total, current, info, artist, wallpaper;
        bool pictureWindow;
        bool operator==(const TShown&) const = default;
    };
    const auto Handle = [] {
        MSG Msg;
        while (PeekMessageA(&Msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&Msg);
    };
    std::vector<TShown> After;
    for (const bool EjectFirst : {true, false}) {
        Insert();
        TCDMainFrm& W = Window();
        W.Hide();
        Tick();
        Handle();
        ASSERT_TRUE(Display.Wallpapers().back().Picture) << "the first disc's picture is the wallpaper";
        if (EjectFirst) {
            EjectDisc('D');
            Handle();
        }
        InsertDisc('D', MakeDiscImage(machine.Folder() / "discs", {375, 675, 450}, "other").string());
        Handle();
        After.push_back({W.TotalT->Caption(), W.CurTrkT->Caption(), W.TrkInfo->Caption(), W.ArtistNameEB->Text(),
                         Display.Wallpapers().back().FileName, CDImageFrm->Visible()});
        delete CDMainFrm;
        EjectDisc('D');
        Handle();
    }
    EXPECT_EQ(After[0].total, " [03] 00:19 ");
    EXPECT_EQ(After[0].artist, "Other Artist");
    EXPECT_EQ(After[0].wallpaper, "C:\\WINDOWS\\Clouds.bmp");
    EXPECT_FALSE(After[0].pictureWindow);
    EXPECT_EQ(After[1], After[0]) << "without the eject: total " << After[1].total << ", wallpaper "
                                  << After[1].wallpaper;
}
