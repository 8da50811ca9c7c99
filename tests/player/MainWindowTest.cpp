// The main window's update loop on a virtual drive and the manual clock:
// the first tick (drive choice, opening, its failures, "-play"), the wait
// for a disc, the disc's section, the timer's intervals and the instance
// registration.
#include "tests/player/MainWindowFixture.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/win/mm/Mci.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

#include <filesystem>

namespace {

// A machine with no CD-ROM drive.
constexpr char kNoDrive[] = "[Drives]\r\nC=fixed,drives/c\r\nZ=fixed,/\r\n";
constexpr char kNtOneDrive[] = "[Machine]\r\nPlatform=Windows NT\r\n[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\n";
constexpr char kNtNoDrive[] = "[Machine]\r\nPlatform=Windows NT\r\n[Drives]\r\nC=fixed,drives/c\r\n";

// The disc is in before the first tick, which creates the window, opens D: and writes the default
// section.
TEST_F(MainWindowTest, FirstTickWithADiscOpensTheDriveAndWritesTheDefaultEntry)
{
    Insert();
    Tick();
    TCDMainFrm& W = Window();
    EXPECT_TRUE(W.FormReady());
    EXPECT_EQ(W.MediaPlayer1->Mode(), mpStopped);
    EXPECT_EQ(W.MediaPlayer1->Tag(), kDeviceReady);
    EXPECT_TRUE(W.UpDateTmr->Enabled());
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
    // Total 4 + 6 + 11.986 s = 21986 ms, shown in whole seconds as 00:21.
    EXPECT_EQ(W.TotalT->Caption(), " [03] 00:21 ");
    EXPECT_EQ(W.DriveCB->Items()->Count(), 1);
    EXPECT_EQ(W.DriveCB->Items()->Strings(0), "D:");
    // The only drive, so the list is disabled.
    EXPECT_FALSE(W.DriveCB->Enabled());

    const std::string Section = "CD" + std::to_string(kDiscKey);
    EXPECT_EQ(Read(Section, "Artist"), "unknown artist");
    EXPECT_EQ(Read(Section, "Title"), "unknown");
    EXPECT_EQ(Read(Section, "Track3"), "Track 3");
    EXPECT_EQ(Read(Section, "TapeSize"), "60 minutes");
    EXPECT_EQ(Read(Section, "Side1Tracks"), "1, 2, 3");
    // Empty rather than "(none)": the key is written, even with no second side.
    EXPECT_EQ(Read(Section, "Side2Tracks"), "");
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist");
    EXPECT_EQ(W.TitleNameEB->Text(), "unknown");
    EXPECT_EQ(W.ShownDiscTitles().TrackNames.size(), 3u);
    // The instance key holds the window handle as a signed decimal, as Handle() formats it.
    EXPECT_EQ(Instance("D:"), Handle());
    EXPECT_TRUE(ExitCodes.empty());
}

TEST_F(MainWindowTest, FirstTickMakesTheMainWindowTheRecordingDialogsNotificationWindow)
{
    Insert();
    Tick();
    TCDMainFrm& W = Window();
    ASSERT_NE(RecordDlg, nullptr);
    EXPECT_EQ(RecordDlg->FNotifyWnd, W.Handle());

    // A notification that reaches the dialog (the callback window of the
    // door commands) goes on to the main window.
    SendMessageA(RecordDlg->Handle(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 7);
    MSG Msg;
    ASSERT_TRUE(PeekMessageA(&Msg, W.Handle(), MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE));
    EXPECT_EQ(Msg.wParam, WPARAM(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_EQ(Msg.lParam, LPARAM(7));
}

TEST_F(MainWindowTest, AKnownDiscIsLoadedAndPlayedWithAutoPlay)
{
    Insert();
    {
        // A partial section is written before the first tick: split sides, artist, one track name
        // and AutoPlay on. Keys left out fall back to defaults.
        TIniFile Ini(kVelmorinIni);
        const std::string Section = "CD" + std::to_string(kDiscKey);
        Ini.WriteString(Section, "Side1Tracks", "1, 3");
        Ini.WriteString(Section, "Side2Tracks", "2");
        Ini.WriteString(Section, "Artist", "The Testers");
        Ini.WriteString(Section, "Track2", "Second");
        WriteSetting(Ini, kAutoPlay, true);
    }
    Tick();
    TCDMainFrm& W = Window();
    EXPECT_EQ(W.MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(W.ArtistNameEB->Text(), "The Testers");
    // With no Title key, "Unknown Title" is shown, and the Read below shows none was written back.
    EXPECT_EQ(W.TitleNameEB->Text(), "Unknown Title");
    EXPECT_EQ(W.ShownDiscTitles().TrackNames, (std::vector<std::string>{"Track 1", "Second", "Track 3"}));
    EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "1, 3");
    EXPECT_EQ(TrackListToText(RecordDlg->Side2LB), "2");
    EXPECT_EQ(Read("CD" + std::to_string(kDiscKey), "Title"), "(none)");
}

TEST_F(MainWindowTest, TheDeviceInUseEndsTheProgramWithZeroAndNoNestedTickRuns)
{
    Insert();
    char Answer[8];
    // Another MCI client opens D: first, so the window's open fails as in use.
    ASSERT_EQ(mciSendStringA("open D: type cdaudio alias other wait", Answer, sizeof Answer, 0), 0u);
    int NestedTicks = 0;
    // The box's prompt is checked by prefix, because the exact MCI message follows it.
    user.Work(Application->Title(), "", [&](TCustomForm& Form) {
        EXPECT_EQ(Form.PromptText().rfind(
                      "Your CDROM device is already in use. Velmorin be terminated. \nExact Message: \n", 0),
                  0u);
        // Timers and notifications run while the box is up: their ticks must do nothing.
        ++NestedTicks;
        // A tick run from inside the box must return without reopening or showing the box again.
        Tick();
        Form.SetModalResult(mrOk);
    });
    Tick();
    EXPECT_EQ(NestedTicks, 1);
    // Exit code 0 is recorded, and no instance key is written for D:.
    EXPECT_EQ(ExitCodes, (std::vector<uint32_t>{0}));
    EXPECT_EQ(Instance("D:"), "(none)");
    // Frees the device held by the other alias.
    mciSendStringA("close other", nullptr, 0, 0);
}

TEST_F(MainWindowTest, WithoutADiscTheWaitLoopEndsWhenOneIsInserted)
{
    TTimer Inserter(nullptr);
    // Fires after 5000 ms on the manual clock. Until then the first tick, with the window active,
    // waits for a disc.
    Inserter.SetInterval(5000);
    Inserter.OnTimer = [&](TObject*) {
        Inserter.SetEnabled(false);
        Insert();
    };
    Inserter.SetEnabled(true);
    const uint64_t Start = clock.Now();
    Tick();
    TCDMainFrm& W = Window();
    EXPECT_GE(clock.Now() - Start, 5000u);
    EXPECT_TRUE(W.FormReady());
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
    EXPECT_EQ(Read("CD" + std::to_string(kDiscKey), "Artist"), "unknown artist");
    EXPECT_EQ(Instance("D:"), Handle());
}

TEST_F(MainWindowTest, WithoutADiscTheReadoutSaysSo)
{
    TCDMainFrm& W = Window();
    // Leave the wait loop at once: the window is not the active one.
    W.Hide();
    Tick();
    EXPECT_EQ(W.TrkInfo->Caption(), " No Disc!");
    EXPECT_EQ(W.MediaPlayer1->Mode(), mpOpen);
    // The drive is registered even without a disc.
    EXPECT_EQ(Instance("D:"), Handle());
}

TEST_F(MainWindowTest, ADiscOfOneTrackCountsAsNone)
{
    // One track of 750 frames, 10 s at 75 frames per second. Ending one frame early gives 9986 ms,
    // so "CD9986" is the section such a disc would get.
    Insert('D', {750});
    TCDMainFrm& W = Window();
    W.Hide();
    Tick();
    EXPECT_FALSE(W.DiscPresent());
    EXPECT_EQ(W.ArtistNameEB->Text(), "");
    TIniFile Ini(kVelmorinIni);
    EXPECT_FALSE(Ini.SectionExists("CD9986"));
    EXPECT_EQ(Instance("D:"), Handle());
}

TEST_F(MainWindowTest, PlayArgumentsPlayTheirTrackInAnyCase)
{
    Insert();
    // Each case sets the command line before the first tick. Track 0 means nothing plays.
    const struct {
        std::vector<std::string> Arguments;
        int Track; // 0: nothing plays
    } Cases[] = {
        {{"-play", "D:\\Track03.cda"}, 3},  {{"/PLAY", "d:\\track02.CDA"}, 2},
        {{"xPlay", "D:\\Track01.cda"}, 1},  {{"-play", "C:\\Track02.cda"}, 0}, // no CD-ROM drive: as without arguments
        {{"-plays", "D:\\Track02.cda"}, 0},
    };
    // Each case deletes the window at the end, so the next case has its own window and first tick.
    for (const auto& Case : Cases) {
        Window().CommandLine = Case.Arguments;
        Tick();
        TQuenmarkMediaPlayer& Player = *Window().MediaPlayer1;
        EXPECT_EQ(Player.Mode(), Case.Track ? mpPlaying : mpStopped) << Case.Arguments[0];
        // The TMSF format holds in every case, whether or not a track plays.
        EXPECT_EQ(Player.TimeFormat(), tfTMSF);
        if (Case.Track) {
            EXPECT_EQ(MCI_TMSF_TRACK(Player.Position()), Case.Track) << Case.Arguments[0];
            // It ends at the end of its track.
            const uint32_t End = Player.TrackPosition(Case.Track + 1 <= 3 ? Case.Track + 1 : 3);
            // Runs the manual clock until playback stops by itself.
            RunUntil([&] { return Player.Mode() == mpStopped; });
            // Tracks 1 and 2 must stop at the next track's start; for example track 2 stops at
            // TrackPosition(3). The last track has no next track to check against.
            if (Case.Track < 3) {
                EXPECT_EQ(Player.Position(), End);
            }
        }
        delete CDMainFrm;
    }
    EXPECT_TRUE(ExitCodes.empty());
}

class MainWindowNoDriveTest : public MainWindowTest {
protected:
    MainWindowNoDriveTest() : MainWindowTest(kNoDrive) {}
};

TEST_F(MainWindowNoDriveTest, NoDriverOnTheWindows95FamilyEndsWith266)
{
    // The prompt ends with the MCI text for MCIERR_CANNOT_LOAD_DRIVER. The expected exit code is
    // 266, and no instance section is written.
    user.Answer(Application->Title(),
                std::string("The Audio CD Drivers are not installed on this system. Velmorin has been terminated! "
                            "\n\nExact Message: \n") +
                    MciErrorText(MCIERR_CANNOT_LOAD_DRIVER),
                mrOk);
    Tick();
    EXPECT_EQ(ExitCodes, (std::vector<uint32_t>{266}));
    TIniFile Ini(kVelmorinIni);
    EXPECT_FALSE(Ini.SectionExists(kInstanceSection));
}

class MainWindowNtTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs with the NT machine whose drive is empty and with the NT machine that has no drive;
    // both must behave the same.
    MainWindowNtTest() : MainWindowTest(GetParam()) {}
};

TEST_P(MainWindowNtTest, TheUndetectableDriveOnNtIsNoDiscAndRetried)
{
    TCDMainFrm& W = Window();
    Tick();
    EXPECT_TRUE(ExitCodes.empty());
    EXPECT_EQ(W.TrkInfo->Caption(), " No Disc!");
    // The retry mark, a 2000 ms interval and a form that is not ready. The program does not end.
    EXPECT_EQ(W.MediaPlayer1->Tag(), kDeviceRetry);
    EXPECT_EQ(W.UpDateTmr->Interval(), 2000u);
    EXPECT_TRUE(W.UpDateTmr->Enabled());
    EXPECT_FALSE(W.FormReady());
    // The next tick only clears the retry mark.
    Tick();
    EXPECT_EQ(W.MediaPlayer1->Tag(), kDeviceReady);
    TIniFile Ini(kVelmorinIni);
    // Neither tick registers an instance.
    EXPECT_FALSE(Ini.SectionExists(kInstanceSection));
}

INSTANTIATE_TEST_SUITE_P(EmptyOrNoDrive, MainWindowNtTest, ::testing::Values(kNtOneDrive, kNtNoDrive));

TEST_F(MainWindowTest, IdleBeforeTheFirstTickReportsDone)
{
    Window();
    // Done starts true, so this shows the idle handler does not clear it before the first tick.
    bool Done = true;
    Application->OnIdle(nullptr, Done);
    EXPECT_TRUE(Done);
}

class MainWindowTwoDrivesTest : public MainWindowTest {
protected:
    MainWindowTwoDrivesTest() : MainWindowTest(kTwoDrives) {}
};

TEST_F(MainWindowTwoDrivesTest, InstanceKeysAreWrittenOnOpeningAndClearedOnExit)
{
    Insert('D');
    const std::string Own = Handle();
    {
        TIniFile Ini(kVelmorinIni);
        // A stale E: entry holding this window's handle. Opening D: resets it to "0".
        Ini.WriteString(kInstanceSection, "E:", Own);
    }
    Tick();
    // With two drives the list is enabled; Tag 0 is D:'s index.
    EXPECT_TRUE(Window().DriveCB->Enabled());
    EXPECT_EQ(Window().DriveCB->Tag(), 0);
    EXPECT_EQ(Instance("D:"), Own);
    EXPECT_EQ(Instance("E:"), "0");
    // Closing the window writes "0" into its own key.
    Window().Close();
    EXPECT_EQ(Instance("D:"), "0");
}

TEST_F(MainWindowTwoDrivesTest, AFailingDriveIsLeftForTheNextOne)
{
    Insert('D');
    Insert('E');
    // Removing D:'s third track file makes opening D: fail. One message is shown, E: is opened
    // instead and Tag becomes 1.
    std::filesystem::remove(machine.Folder() / "discs" / "discD3.bin");
    user.Answer(Application->Title(), "", mrOk);
    Tick();
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_NE(user.Shown()[0].find("Drive D: - MMSystem error #275 "), std::string::npos) << user.Shown()[0];
    EXPECT_EQ(Window().DriveCB->Tag(), 1);
    EXPECT_EQ(Window().MediaPlayer1->FileName(), "E:");
    EXPECT_EQ(Instance("E:"), Handle());
    EXPECT_EQ(Instance("D:"), "(none)");
}

TEST_F(MainWindowTwoDrivesTest, AnEmptyDriveGivesWayToALaterOneWithAnAudioCD)
{
    // D: is empty, so the first tick passes on to E:, the drive with the audio disc.
    Insert('E');
    Tick();
    EXPECT_EQ(Window().DriveCB->Tag(), 1);
    EXPECT_EQ(Instance("E:"), Handle());
}

TEST_F(MainWindowTwoDrivesTest, WhenEveryDriveIsBusyNothingIsOpenedOrRegistered)
{
    Insert('D');
    char Answer[8];
    // Both drives are held by other aliases, so every open fails as busy.
    ASSERT_EQ(mciSendStringA("open D: type cdaudio alias held1 wait", Answer, sizeof Answer, 0), 0u);
    ASSERT_EQ(mciSendStringA("open E: type cdaudio alias held2 wait", Answer, sizeof Answer, 0), 0u);
    user.Answer(Application->Title(),
                "Sorry, all your CDROM devices are currently busy. Please free one of those devices before continuing "
                "to use this program!",
                mrOk);
    Tick();
    TCDMainFrm& W = Window();
    // No drive is selected, the timer stops, the form counts as ready, and nothing is registered.
    EXPECT_EQ(W.DriveCB->ItemIndex(), -1);
    EXPECT_EQ(W.MediaPlayer1->Tag(), kDeviceReady);
    EXPECT_FALSE(W.UpDateTmr->Enabled());
    EXPECT_TRUE(W.FormReady());
    TIniFile Ini(kVelmorinIni);
    EXPECT_FALSE(Ini.SectionExists(kInstanceSection));
    mciSendStringA("close held1", nullptr, 0, 0);
    mciSendStringA("close held2", nullptr, 0, 0);
}

TEST_F(MainWindowTest, RegistersOnlyADriveItOpened)
{
    Insert('D');
    std::filesystem::remove(machine.Folder() / "discs" / "discD3.bin");
    user.Answer(Application->Title(), "", mrOk);
    // Nothing opens, so the wait for a disc lasts while the window is active.
    Window().Hide();
    Tick();
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_NE(user.Shown()[0].find("MMSystem error #275 "), std::string::npos);
    TIniFile Ini(kVelmorinIni);
    EXPECT_FALSE(Ini.SectionExists(kInstanceSection));
    // The device ends up marked ready even though nothing opened.
    EXPECT_EQ(Window().MediaPlayer1->Tag(), kDeviceReady);
}

// ----------------------------------------------------------- the intervals

TEST_F(MainWindowTest, TheTimerIntervalFollowsTheTable)
{
    // Three tracks of 300 frames each, so the disc is short.
    Insert('D', {300, 300, 300});
    Tick();
    TCDMainFrm& W = Window();
    TTimer& Timer = *W.UpDateTmr;
    enum TEvent { TickEvent, Activate, Deactivate, HideEvent };
    // For each row: set the playing, dubbing and minimized state, start the timer at Before, raise
    // one event, then check the interval and Enabled. For example, "tick, mode differs" raises 250
    // to 900, while the next row leaves 1000 alone.
    const struct {
        const char* Row;
        TEvent Event;
        bool Dubbing;
        bool Playing;
        bool Minimized;
        uint32_t Before;
        uint32_t Interval;
        bool Enabled;
    } Rows[] = {
        {"tick while dubbing", TickEvent, true, true, false, 1000, 250, true},
        {"tick while dubbing, minimized", TickEvent, true, true, true, 1000, 1000, true},
        {"tick, mode differs", TickEvent, false, false, false, 250, 900, true},
        {"tick, mode differs, above 900", TickEvent, false, false, false, 1000, 1000, true},
        {"tick minimized, not dubbing", TickEvent, false, true, true, 1000, 1000, false},
        {"activate, dubbing", Activate, true, true, false, 750, 250, true},
        {"activate, minimized dubbing", Activate, true, true, true, 750, 1000, true},
        {"activate, not dubbing", Activate, false, false, false, 250, 1000, true},
        {"deactivate", Deactivate, true, true, false, 250, 1000, true},
        {"deactivate minimized, dubbing", Deactivate, true, true, true, 250, 750, true},
        {"deactivate minimized, idle", Deactivate, false, false, true, 250, 250, false},
        {"hide minimized", HideEvent, false, false, true, 250, 1000, true},
        {"hide, dubbing", HideEvent, true, true, false, 250, 750, true},
        {"hide, idle", HideEvent, false, false, false, 250, 250, false},
    };
    for (const auto& Row : Rows) {
        // Stopped first, so a Playing row always starts playback afresh.
        W.MediaPlayer1->Stop();
        if (Row.Playing)
            W.MediaPlayer1->Play();
        RecordState = Row.Dubbing ? kRecordDubbing : kRecordIdle;
        W.SetWindowState(Row.Minimized ? wsMinimized : wsNormal);
        Timer.SetInterval(Row.Before);
        Timer.SetEnabled(true);
        switch (Row.Event) {
        case TickEvent: Tick(); break;
        case Activate: W.FormActivate(nullptr); break;
        case Deactivate: W.FormDeactivate(nullptr); break;
        case HideEvent: W.FormHide(nullptr); break;
        }
        EXPECT_EQ(Timer.Interval(), Row.Interval) << Row.Row;
        EXPECT_EQ(Timer.Enabled(), Row.Enabled) << Row.Row;
    }
    // RecordState is global; it is reset so later tests start idle.
    RecordState = kRecordIdle;
}

TEST_F(MainWindowTest, MessagesAskForATickOrAReload)
{
    Insert();
    Tick();
    TCDMainFrm& W = Window();
    W.UpDateTmr->SetEnabled(false);
    // The record tick message turns the stopped timer back on.
    SendMessageA(W.Handle(), WM_RECORDTICK, 0, 0);
    EXPECT_TRUE(W.UpDateTmr->Enabled());

    {
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString("CD" + std::to_string(kDiscKey), "Artist", "Looked Up");
    }
    // The reload message rereads the section, picking up the artist written just above.
    SendMessageA(W.Handle(), WM_RELOADDISCDATA, 0, 0);
    EXPECT_EQ(W.ArtistNameEB->Text(), "Looked Up");

    Application->Minimize();
    // The restore message returns 0 and brings both the application and the window back to normal.
    EXPECT_EQ(SendMessageA(W.Handle(), WM_RESTOREINSTANCE, 0, 0), 0);
    EXPECT_FALSE(Application->Minimized());
    EXPECT_EQ(W.WindowState(), wsNormal);
}

} // namespace

namespace {

// The drive list dropped down with the first drive highlighted.
TEST_F(MainWindowTwoDrivesTest, DriveListShowsAnInUseDriveWholeWithoutTheBitmapsBackground)
{
    Insert('D');
    Tick();
    TComboBox& Box = *Window().DriveCB;
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(Box.Font());
    // The width of the longest text a drive row can show, in the box's own font.
    const int32_t Needed = Measure.Canvas()->TextWidth("E: is in use by another program");
    Box.SetDroppedDown(true);
    Application->ProcessMessages();
    HWND List = Box.ListControl()->Handle();
    RECT R;
    GetWindowRect(List, &R);
    // 16 pixels for the drive bitmap plus that text.
    EXPECT_GT(R.right - R.left, 16 + Needed) << "the drive bitmap and the marked text fit";

    detail::TSurface Pixels = detail::CaptureWindow(List);
    const RECT Row = Box.ListControl()->ItemRect(Box.ListControl()->ItemIndex());
    const COLORREF BitmapBackground = RGB(0xC0, 0xC0, 0xC0);
    int32_t Highlighted = 0;
    int32_t Background = 0;
    for (int32_t Y = Row.top; Y < Row.bottom; ++Y)
        for (int32_t X = Row.left; X < Row.right; ++X) {
            // X and Y are shifted by one because the item rectangle is in client coordinates,
            // while the capture includes the list's frame.
            const COLORREF Color = Pixels.ColorOf(Pixels.Value(X + 1, Y + 1)); // inside the list's frame
            Background += Color == BitmapBackground;
            Highlighted += Color == ColorToRGB(clHighlight);
        }
    EXPECT_GT(Highlighted, 0);
    // No pixel in the highlighted row may have the bitmap's grey background colour.
    EXPECT_EQ(Background, 0);
    Box.SetDroppedDown(false);
}

} // namespace
