/*
 * Tests the splash form built with a fixed program version: its captions, border style and stored
 * picture. After Show, it checks the layout: the picture at 5,5, the progress bar to its right
 * along the picture's bottom edge, and the labels in the column above the bar.
 */
#include "player/splash.h"

#include "cdcommon/Globalv.h"
#include "platform/classes/controls/Application.h"
#include "platform/win/kernel/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

class SplashTest : public ::testing::Test {
protected:
    // A fixed version makes the label's text known; the destructor clears it again so no later
    // test sees it.
    SplashTest() { ProgramVersion = "3.02.117"; }
    ~SplashTest() override { ProgramVersion.clear(); }

    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    TApplicationScope scope;
};

TEST_F(SplashTest, ShowsTheProgramsNameAndVersion)
{
    TSplashFrm Splash(nullptr);
    EXPECT_EQ(Splash.VerLbl->Caption(), "V. 3.02.117");
    EXPECT_EQ(Splash.AppNameLbl->Caption(), "Velmorin32");
    EXPECT_EQ(Splash.LoadingLbl->Caption(), "Loading...");
    EXPECT_EQ(Splash.BorderStyle(), bsNone);
    EXPECT_FALSE(Splash.AppImage->Picture()->Graphic()->Empty()) << "the stored picture is read";
}

TEST_F(SplashTest, LaysItselfOutAroundThePicture)
{
    TSplashFrm Splash(nullptr);
    // The small client height shows that Show itself sets the height, which must come out as the
    // picture's bottom plus 10.
    Splash.SetClientHeight(40);
    Splash.Show();
    const RECT Picture = Splash.AppImage->BoundsRect();
    EXPECT_EQ(Picture.left, 5);
    EXPECT_EQ(Picture.top, 5);
    EXPECT_EQ(Picture.right - Picture.left, Splash.AppImage->Picture()->Width()) << "sized to the picture";
    EXPECT_EQ(Splash.ClientHeight(), Picture.bottom + 10) << "grown to fit the picture";

    const RECT Bar = Splash.ProgressBar1->BoundsRect();
    // The bar starts 5 to the right of the picture, shares its bottom edge and ends 10 inside the
    // border's client width.
    EXPECT_EQ(Bar.left, Picture.right + 5);
    EXPECT_EQ(Bar.bottom, Picture.bottom);
    EXPECT_EQ(Bar.right, Splash.Border->ClientWidth() - 10);

    struct Expected {
        const char* Name;
        TControl* Label;
        // INT32_MIN marks an edge that is not checked for that label.
        int32_t Top;    // INT32_MIN: not checked
        int32_t Bottom; // INT32_MIN: not checked
    };
    const Expected Labels[] = {
        {"AppNameLbl", Splash.AppNameLbl, Picture.top, INT32_MIN},
        {"VerLbl", Splash.VerLbl, Splash.AppNameLbl->Top() + Splash.AppNameLbl->Height() + 5, INT32_MIN},
        {"LoadingLbl", Splash.LoadingLbl, INT32_MIN, Bar.top - 2},
        {"Comments", Splash.Comments, INT32_MIN, Splash.LoadingLbl->Top() - 5},
        {"Copyright", Splash.Copyright, INT32_MIN, Splash.Comments->Top() - 5},
    };
    for (const Expected& E : Labels) {
        EXPECT_EQ(E.Label->Left(), Bar.left) << E.Name;
        EXPECT_EQ(E.Label->Width(), Bar.right - Bar.left) << E.Name;
        EXPECT_GT(E.Label->Height(), 0) << E.Name;
        if (E.Top != INT32_MIN) {
            EXPECT_EQ(E.Label->Top(), E.Top) << E.Name;
        }
        if (E.Bottom != INT32_MIN) {
            EXPECT_EQ(E.Label->Top() + E.Label->Height(), E.Bottom) << E.Name;
        }
    }
}

} // namespace
