#include "pictures/Cdimgfrm.h"

#include "tests/pictures/DiscPictureFixture.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/DiscImageMaker.h"

#include <fstream>
#include <iterator>

class CDImageFrmTest : public DiscPictureFixture {
protected:
    CDImageFrmTest() { Frm.Disc = ReadDiscIdentity(*Player); }

    std::string ReadIniFile()
    {
        std::ifstream In(nviewlib_test::HostPath("C:\\WINDOWS\\Velmorin.ini"));
        return {std::istreambuf_iterator<char>(In), {}};
    }

    TCDImageFrm Frm{nullptr};
};

TEST_F(CDImageFrmTest, MovesAndResizesWriteThePlacementFractionsOfTheDisc)
{
    Frm.Show();
    Frm.SetBounds(256, 192, 512, 384);
    const std::string Written = ReadIniFile();
    for (const char* Line :
         {"CDPicLeft= 2.5E-0001", "CDPicTop= 2.5E-0001", "CDPicWidth= 5.0E-0001", "CDPicHeight= 5.0E-0001"})
        EXPECT_NE(Written.find(Line), std::string::npos) << Line << " in\n" << Written;

    // A move alone, by the window manager as by the user.
    SetWindowPos(Frm.Handle(), 0, 512, 384, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(IniValue("CDPicLeft"), "5.0E-0001");
    EXPECT_EQ(IniValue("CDPicTop"), "5.0E-0001");
    EXPECT_EQ(IniValue("CDPicWidth"), "5.0E-0001");
}

TEST_F(CDImageFrmTest, WithoutAUsableDiscNothingIsWritten)
{
    Frm.Disc = {};
    Frm.Show();
    Frm.SetBounds(256, 192, 512, 384);
    Frm.DetachGraphicClick(nullptr);
    EXPECT_EQ(IniValue("CDPicLeft"), "<none>");
    EXPECT_EQ(IniValue("CDPic"), "<none>");
    EXPECT_TRUE(Frm.Visible());
}

// Another disc in the drive that the main window has not loaded yet: the
// window still belongs to the disc whose picture it shows.
TEST_F(CDImageFrmTest, AnotherDiscInTheDriveTakesNothingFromTheShownOne)
{
    WriteIniValue("CDPic", "C:\\cover.jpg");
    InsertDisc('D', MakeDiscImage(Machine.Folder() / "discs", {300, 600, 900}, "other").string());
    Player->Close();
    Player->Open();
    const std::string Other = ReadDiscIdentity(*Player).Section();
    ASSERT_NE(Other, Section);
    Frm.Show();
    Frm.SetBounds(256, 192, 512, 384);
    Frm.DetachGraphicClick(nullptr);
    EXPECT_EQ(IniValue("CDPicLeft"), "2.5E-0001");
    EXPECT_EQ(IniValue("CDPic"), "");
    TIniFile Ini("Velmorin.ini");
    EXPECT_FALSE(Ini.SectionExists(Other));
}

TEST_F(CDImageFrmTest, DetachEmptiesThePictureOfTheDiscAndHides)
{
    WriteIniValue("CDPic", "C:\\cover.jpg");
    Frm.Show();
    Frm.DetachGraphicClick(nullptr);
    EXPECT_EQ(IniValue("CDPic"), "");
    EXPECT_FALSE(Frm.Visible());
}

TEST_F(CDImageFrmTest, AttachANewGraphicHidesAndAsksTheWindowInTag)
{
    Frm.SetTag(int32_t(Host.Handle()));
    Frm.Show();
    Frm.AttachNewClick(nullptr);
    EXPECT_FALSE(Frm.Visible());
    MSG Msg;
    ASSERT_TRUE(PeekMessageA(&Msg, Host.Handle(), WM_ATTACHPICTURE, WM_ATTACHPICTURE, PM_REMOVE));
    EXPECT_EQ(Msg.wParam, 0u);
    EXPECT_EQ(Msg.lParam, 0);

    Frm.SetTag(12345); // no window
    Frm.Show();
    Frm.AttachNewClick(nullptr);
    EXPECT_FALSE(Frm.Visible());
}

TEST_F(CDImageFrmTest, ThePopupMenuRunsTheCommands)
{
    ASSERT_EQ(Frm.ImageMenu->Items()->Count(), 2);
    WriteIniValue("CDPic", "C:\\cover.jpg");
    Frm.Show();
    Frm.ImageMenu->Items()->Items(0)->Click();
    EXPECT_EQ(IniValue("CDPic"), "");
    EXPECT_EQ(Frm.CDImage->PopupMenu(), Frm.ImageMenu);
}

// The window opens clear of the main window's caption and menu bar: beside
// the main window on the side where it shows largest, shrunk to the room
// when it doesn't fit whole, or just below the bar when no side leaves it
// half its size. The screen is 1024 x 768.
TEST_F(CDImageFrmTest, ItOpensClearOfTheMainWindowsCaptionAndMenuBar)
{
    auto* Menu = new TMainMenu(&Host);
    auto* File = new TMenuItem(&Host);
    File->SetCaption("&File");
    Menu->Items()->Add(File);
    Host.SetMenu(Menu);
    Host.Show();
    Frm.SetTag(int32_t(Host.Handle()));
    const struct {
        const char* Row;
        TRect Main;
        TRect Bounds;
        TRect Expected;
        bool BelowTheBar;
    } Rows[] = {
        {"room below", Rect(200, 120, 624, 340), Rect(200, 104, 635, 404), Rect(200, 340, 635, 640), false},
        {"too tall for below, shrunk into the wider room on the right", Rect(200, 120, 624, 340),
         Rect(200, 104, 635, 604), Rect(624, 104, 1024, 564), false},
        {"kept on the screen below", Rect(600, 120, 1000, 340), Rect(800, 104, 1235, 404), Rect(589, 340, 1024, 640),
         false},
        {"no side leaves half its size", Rect(0, 120, 1024, 700), Rect(200, 104, 635, 404), Rect(200, 0, 635, 300),
         true},
        {"beside the main window", Rect(200, 120, 624, 340), Rect(700, 104, 900, 304), Rect(700, 104, 900, 304), false},
    };
    for (const auto& Row : Rows) {
        Host.SetBounds(Row.Main.left, Row.Main.top, Row.Main.right - Row.Main.left, Row.Main.bottom - Row.Main.top);
        POINT ClientTop{0, 0};
        ClientToScreen(Host.Handle(), &ClientTop);
        const int32_t Shift = Row.BelowTheBar ? ClientTop.y : 0;
        Frm.Hide();
        Frm.Place(Row.Bounds.left, Row.Bounds.top, Row.Bounds.right - Row.Bounds.left,
                  Row.Bounds.bottom - Row.Bounds.top);
        Frm.ShowClearOfMainWindow();
        EXPECT_TRUE(Frm.Visible()) << Row.Row;
        EXPECT_EQ(Frm.Left(), Row.Expected.left) << Row.Row;
        EXPECT_EQ(Frm.Top(), Row.Expected.top + Shift) << Row.Row;
        EXPECT_EQ(Frm.BoundsRect().right, Row.Expected.right) << Row.Row;
        EXPECT_EQ(Frm.BoundsRect().bottom, Row.Expected.bottom + Shift) << Row.Row;
    }
}

// Placing the window from the disc's fractions, moving it clear of the main
// window, showing and hiding it and sizing it while hidden are the
// program's doing: the file keeps the place the user chose until the user
// moves the window again.
TEST_F(CDImageFrmTest, OnlyAPlaceTheUserChoseIsWritten)
{
    Host.SetBounds(200, 120, 424, 220);
    Host.Show();
    Frm.SetTag(int32_t(Host.Handle()));
    {
        TIniFile Ini("Velmorin.ini");
        WritePlacement(Ini, Section, kPicturePlacement, {256, 96, 435, 300}, 1024, 768);
    }
    const std::string Chosen = ReadIniFile();
    Frm.Place(256, 96, 435, 300);
    Frm.ShowClearOfMainWindow();
    EXPECT_NE(Frm.Top(), 96) << "moved clear of the main window's caption";
    Frm.Hide();
    Frm.SetBounds(10, 20, 300, 200);
    Frm.Show();
    EXPECT_EQ(ReadIniFile(), Chosen);

    SetWindowPos(Frm.Handle(), 0, 512, 384, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(IniValue("CDPicLeft"), "5.0E-0001");
    EXPECT_EQ(IniValue("CDPicTop"), "5.0E-0001");
}
