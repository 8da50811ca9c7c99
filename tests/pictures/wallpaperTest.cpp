/*
 * Checks that setting a wallpaper writes the five desktop values in the user's registry and shows
 * the picture on the installed display. It also checks that saving and restoring the user's values
 * brings back both the values and the picture. The fixture runs on a temporary machine and
 * installs a headless display that records each wallpaper it is asked to show, putting the
 * previous display back when the test ends. The X11 tests make the same calls against a private
 * Xvfb server and inspect its root window with xprop and pixel reads.
 */
#include "pictures/wallpaper.h"

#include "platform/classes/core/Registry.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/win/user/Display.h"
#include "tests/support/OutsideImageTool.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>

namespace {

using TValues = std::map<std::string, std::string>;

// These are the five values read and written under Control Panel\Desktop; Values compares all of
// them at once.
const char* const ValueNames[] = {"Wallpaper", "TileWallpaper", "WallpaperStyle", "WallpaperOriginX",
                                  "WallpaperOriginY"};

} // namespace

// A temporary machine whose desktop is a recording headless display.
class WallpaperTest : public ::testing::Test {
protected:
    WallpaperTest() : previous_(CurrentDisplay()) { InstallDisplay(&Display); }
    ~WallpaperTest() override { InstallDisplay(previous_); }

    TValues Values()
    {
        TRegIniFile Desktop("Control Panel\\Desktop");
        TValues Result;
        for (const char* Name : ValueNames)
            Result[Name] = Desktop.ReadString("", Name, "<none>");
        return Result;
    }
    void Write(const TValues& Values)
    {
        TRegIniFile Desktop("Control Panel\\Desktop");
        for (const auto& [Name, Value] : Values)
            Desktop.WriteString("", Name, Value);
    }

    TTemporaryMachine Machine;
    THeadlessDisplay Display;

private:
    TDisplay* previous_;
};

TEST_F(WallpaperTest, SetWritesTileStyleAndOriginByModeAndShowsIt)
{
    // The mode picks the layout. Mode 0 sets TileWallpaper to 1 and mode 2 sets WallpaperStyle to
    // 2. Only mode 3 writes the origin it is given, 10 and 20, while showing the picture centred;
    // the other modes write an origin of 0.
    const struct {
        int32_t Mode;
        TValues Expected;
        TWallpaperLayout Layout;
    } Cases[] = {
        {0,
         {{"Wallpaper", "C:\\w.bmp"},
          {"TileWallpaper", "1"},
          {"WallpaperStyle", "0"},
          {"WallpaperOriginX", "0"},
          {"WallpaperOriginY", "0"}},
         TWallpaperLayout::Tile},
        {1,
         {{"Wallpaper", "C:\\w.bmp"},
          {"TileWallpaper", "0"},
          {"WallpaperStyle", "0"},
          {"WallpaperOriginX", "0"},
          {"WallpaperOriginY", "0"}},
         TWallpaperLayout::Center},
        {2,
         {{"Wallpaper", "C:\\w.bmp"},
          {"TileWallpaper", "0"},
          {"WallpaperStyle", "2"},
          {"WallpaperOriginX", "0"},
          {"WallpaperOriginY", "0"}},
         TWallpaperLayout::Stretch},
        {3,
         {{"Wallpaper", "C:\\w.bmp"},
          {"TileWallpaper", "0"},
          {"WallpaperStyle", "0"},
          {"WallpaperOriginX", "10"},
          {"WallpaperOriginY", "20"}},
         TWallpaperLayout::Center},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Mode);
        SetWallpaper("C:\\w.bmp", Case.Mode, 10, 20);
        EXPECT_EQ(Values(), Case.Expected);
        ASSERT_FALSE(Display.Wallpapers().empty());
        EXPECT_EQ(Display.Wallpapers().back().Layout, Case.Layout);
        EXPECT_EQ(Display.Wallpapers().back().FileName, "C:\\w.bmp");
    }
    // The last record is mode 3's, so the origin that reaches the display is the one passed to
    // SetWallpaper.
    EXPECT_EQ(Display.Wallpapers().back().Origin.x, 10);
    EXPECT_EQ(Display.Wallpapers().back().Origin.y, 20);
}

TEST_F(WallpaperTest, SaveOfAUserWithoutValuesGivesEmptyAndZero)
{
    // The fields start at nonzero values so the test can see that saving a user who has no desktop
    // values overwrites them with empty and zero.
    TWallpaperInfo Info{"x", "1", 9, 9, 9};
    SaveWallpaper(Info);
    EXPECT_EQ(Info.Wallpaper, "");
    EXPECT_EQ(Info.WallpaperStyle, 0);
    EXPECT_EQ(Info.WallpaperOriginX, 0);
    EXPECT_EQ(Info.WallpaperOriginY, 0);
}

// A centred wallpaper placed at an origin comes back centred at that origin,
// not tiled, and the desktop shows it again.
TEST_F(WallpaperTest, RestorePutsBackAllFiveValuesAsTheyWere)
{
    const TValues Users{{"Wallpaper", "C:\\WINDOWS\\Clouds.bmp"},
                        {"TileWallpaper", "0"},
                        {"WallpaperStyle", "0"},
                        {"WallpaperOriginX", "7"},
                        {"WallpaperOriginY", "-3"}};
    Write(Users);
    TWallpaperInfo Saved;
    SaveWallpaper(Saved);

    // Mode 0 tiles another picture over the user's before the restore.
    SetWallpaper("C:\\WINDOWS\\TEMP\\VLN1.BMP", 0, 0, 0);
    RestoreWallpaper(Saved);

    EXPECT_EQ(Values(), Users);
    // There are exactly two records, the set and the restore; the last shows the user's file
    // centred at the user's origin.
    ASSERT_EQ(Display.Wallpapers().size(), 2u);
    EXPECT_EQ(Display.Wallpapers().back().FileName, "C:\\WINDOWS\\Clouds.bmp");
    EXPECT_EQ(Display.Wallpapers().back().Layout, TWallpaperLayout::Center);
    EXPECT_EQ(Display.Wallpapers().back().Origin.x, 7);
}

// On X the wallpaper becomes the root window's background, announced in
// _XROOTPMAP_ID, and the one found before comes back with the user's.
TEST(X11WallpaperTest, SetsTheRootPixmapAndPutsThePreviousBack)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb");
    TXvfbServer Server(320, 240);
    ASSERT_FALSE(Server.Name().empty());
    TTemporaryMachine Machine;
    TBitmap Picture;
    Picture.SetSize(16, 8);
    Picture.SaveToFile("C:\\disc.bmp");
    // Reads the root window's _XROOTPMAP_ID property through xprop, giving an empty string when
    // the tool does not run.
    const auto RootPixmap = [&Server] {
        return outside_tool::Run("xprop -display " + Server.Name() + " -root _XROOTPMAP_ID").value_or("");
    };
    ASSERT_EQ(RootPixmap().find("pixmap id"), std::string::npos) << "a bare server has no wallpaper";

    TX11Display Display(Server.Name());
    TDisplay* Previous = CurrentDisplay();
    InstallDisplay(&Display);
    TWallpaperInfo Users;
    SaveWallpaper(Users);
    SetWallpaper("C:\\disc.bmp", 0, 0, 0);
    const std::string Shown = RootPixmap();
    EXPECT_NE(Shown.find("_XROOTPMAP_ID(PIXMAP): pixmap id # 0x"), std::string::npos) << Shown;
    // Switching to stretch still leaves a root pixmap announced.
    SetWallpaper("C:\\disc.bmp", 2, 0, 0);
    EXPECT_NE(RootPixmap().find("pixmap id # 0x"), std::string::npos);

    // The values saved from the bare server hold no wallpaper, so restoring them removes the
    // property.
    RestoreWallpaper(Users);
    EXPECT_EQ(RootPixmap().find("pixmap id"), std::string::npos) << "none again, as before";
    InstallDisplay(Previous);
}

// A program killed while the desktop showed its wallpaper leaves the root
// with a picture whose pixmap is gone: taking the wallpaper off gives the
// desktop colour instead of leaving it.
TEST(X11WallpaperTest, AWallpaperLeftByAKilledProgramGivesWayToTheDesktopColour)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb");
    TXvfbServer Server(320, 240);
    ASSERT_FALSE(Server.Name().empty());
    TTemporaryMachine Machine;
    {
        // The killed program: a red root announced in _XROOTPMAP_ID.
        ::Display* X = XOpenDisplay(Server.Name().c_str());
        ASSERT_NE(X, nullptr);
        const Window Root = DefaultRootWindow(X);
        // A one-pixel pixmap is filled red, made the root's background and announced in the
        // property. Closing the connection then ends this client as a killed program would end.
        Pixmap Red = XCreatePixmap(X, Root, 1, 1, unsigned(DefaultDepth(X, DefaultScreen(X))));
        GC Gc = XCreateGC(X, Red, 0, nullptr);
        XSetForeground(X, Gc, 0xFF0000);
        XFillRectangle(X, Red, Gc, 0, 0, 1, 1);
        XFreeGC(X, Gc);
        XSetWindowBackgroundPixmap(X, Root, Red);
        XChangeProperty(X, Root, XInternAtom(X, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&Red), 1);
        XClearWindow(X, Root);
        XCloseDisplay(X);
    }
    // Samples the root pixel at (5, 5) in its low 24 bits; when no image can be read, it returns a
    // value equal to neither colour the test checks.
    const auto RootColour = [&Server] {
        ::Display* X = XOpenDisplay(Server.Name().c_str());
        XImage* Image = XGetImage(X, DefaultRootWindow(X), 5, 5, 1, 1, AllPlanes, ZPixmap);
        const unsigned long Pixel = Image ? XGetPixel(Image, 0, 0) & 0xFFFFFF : 0xDEAD;
        if (Image)
            XDestroyImage(Image);
        XCloseDisplay(X);
        return Pixel;
    };
    ASSERT_EQ(RootColour(), 0xFF0000u);

    TX11Display Display(Server.Name());
    TDisplay* Previous = CurrentDisplay();
    InstallDisplay(&Display);
    RestoreWallpaper(TWallpaperInfo{});
    // Restoring empty values takes the dead picture off, and the root shows the desktop colour the
    // test expects.
    EXPECT_EQ(RootColour(), 0x008080u);
    InstallDisplay(Previous);
}
