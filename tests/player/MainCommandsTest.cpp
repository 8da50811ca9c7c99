// The main window's commands and display on virtual drives, the manual
// clock and the scripted user: the readouts and buttons, the transport,
// the drawer, track names and their correction, the drive change, the
// placement, the other commands and the exit.
#include "tests/cdcommon/PlacementPrinter.h"
#include "tests/player/MainWindowFixture.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "controls/RHTabBox.h"
#include "lookup/cddbpost.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/PictView.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Dialogs.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Gauges.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "player/Abtvln.h"
#include "player/AudioCDEvents.h"
#include "player/Corrinfo.h"
#include "player/setfrm.h"

#include <deque>

namespace {

// Each question is handed to user.Answer with the form name "Confirm", so a scripted reply is tied
// to one exact question; the text must equal the window's message character for character.
constexpr char kEjectQuestion[] =
    "Ejecting this CD now will cause your CD information to be lost.\nDo you really want to eject this CD?";
constexpr char kDriveChangeQuestion[] =
    "Changing CD-ROM Drives now will cause your CD information to be lost.\nDo you want to save the "
    "information?\n(choose <No> and your information will be lost)";
constexpr char kRecordingExitQuestion[] =
    "Exiting this program while recording will not allow the program to correctly record your "
    "selections.\nDo you really want to abort your recording session?";
constexpr char kUnsavedExitQuestion[] =
    "Exiting this program now will cause your CD information to be lost.\nDo you really want to exit?";

// Packs a TMSF position with the frame part 0, each part cut to a byte. For example, Tmsf(3, 0, 5)
// is track 3 at 0:05. Tests compare it with Player().Position() while the time format is tfTMSF.
uint32_t Tmsf(int Track, int Minute, int Second)
{
    return MCI_MAKE_TMSF(BYTE(Track), BYTE(Minute), BYTE(Second), 0);
}

// A disc in D: and the main window after its first tick, back with the
// user: the lookup form that the new disc opened is closed.
class MainCommandsTest : public MainWindowTest {
protected:
    // The one-drive setup is the default; DriveChangeTest passes kTwoDrives instead.
    explicit MainCommandsTest(const char* MachineIni = kOneDrive) : MainWindowTest(MachineIni) {}

    // Insert must come before Tick, because the tick is what finds the disc and fills the readouts
    // that the tests check next. CDDBpostFrm is checked for null so the close only runs when that
    // form exists.
    TCDMainFrm& Started()
    {
        Insert();
        Tick();
        if (CDDBpostFrm)
            CDDBpostFrm->Close();
        return Window();
    }

    // Lets a test drive the device directly rather than through a button handler. A call such as
    // Player().Eject() changes nothing on the window until a tick or an event handler sees it.
    TQuenmarkMediaPlayer& Player() { return *Window().MediaPlayer1; }

    // Handles what is queued, so a posted quit is seen.
    bool Terminated()
    {
        // Any other queued messages, timers included, also run before the flag is read.
        Application->ProcessMessages();
        return Application->Terminated();
    }
};

// The inserted disc reads 3 tracks and 00:21 in all. TrkInfo shows the current track and its
// elapsed time, CurTrkT that track's length (4 s for track 1, 6 s for track 2), and TotalT the
// track count and the disc's total.
TEST_F(MainCommandsTest, TheReadoutsFollowTheTrackPlaying)
{
    TCDMainFrm& W = Started();
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
    EXPECT_EQ(W.CurTrkT->Caption(), "[01] 00:04 ");
    EXPECT_EQ(W.TotalT->Caption(), " [03] 00:21 ");
    EXPECT_EQ(W.TrackNameTCB->ItemIndex(), 0);

    W.PlayClick(nullptr);
    // 4 seconds of track 1, then 2.5 of track 2.
    RunUntil([&] { return W.TrkInfo->Caption() == " [02] 00:02 "; });
    EXPECT_EQ(W.CurTrkT->Caption(), "[02] 00:06 ");
    EXPECT_EQ(W.TotalT->Caption(), " [03] 00:21 ");
    EXPECT_EQ(W.TrackNameTCB->ItemIndex(), 1);
    // The gauge is about 2 of track 2's 6 seconds: 2 / 6 × 100 = 33.3, rounded to 33.
    EXPECT_EQ(W.TimeGauge->Progress(), 33);
    EXPECT_EQ(Player().TimeFormat(), tfTMSF);

    // Ejecting through the player asks no question and leaves the readouts alone; only the next
    // tick notices the empty drive.
    W.MediaPlayer1->Eject();
    // Not the active window: the tick does not wait for a disc.
    W.Hide();
    Tick();
    // An empty drive blanks both readouts, empties the track list and disables it.
    EXPECT_EQ(W.TrkInfo->Caption(), " No Disc!");
    EXPECT_EQ(W.CurTrkT->Caption(), "");
    EXPECT_EQ(W.TrackNameTCB->Items()->Count(), 0);
    EXPECT_FALSE(W.TrackNameTCB->Enabled());
}

// While the track list holds the focus, ticks do not move its item, so the user's choice is not
// overwritten; after the exit the next tick brings it to the playing track.
TEST_F(MainCommandsTest, TheTrackListKeepsTheUsersItemWhileFocused)
{
    TCDMainFrm& W = Started();
    W.TrackNameTCBEnter(nullptr);
    W.PlayClick(nullptr);
    RunUntil([&] { return W.TrkInfo->Caption().rfind(" [02]", 0) == 0; });
    EXPECT_EQ(W.TrackNameTCB->ItemIndex(), 0);
    W.TrackNameTCBExit(nullptr);
    // RunUntil is needed because the exit itself does not set the item; a later tick does.
    RunUntil([&] { return W.TrackNameTCB->ItemIndex() == 1; });
}

// The percentage is (Position − Start) / Length × 100, rounded to even and kept within 0 to 100.
// For example, 3000 from 1000 over 4000 is 2000 / 4000 = 50; 1060 gives 1.5, which rounds to 2;
// 1020 gives 0.5, which rounds to 0. A position past the end gives 100, one before the start gives
// 0, and length 0 gives 0 rather than a division.
TEST(TrackProgressPercent, StaysWithin0To100)
{
    const struct {
        uint32_t Position, Start, Length;
        int32_t Percent;
    } Cases[] = {
        {1000, 1000, 4000, 0}, {3000, 1000, 4000, 50},  {1060, 1000, 4000, 2}, // 1.5 rounds to even
        {1020, 1000, 4000, 0}, {5000, 1000, 4000, 100}, {9000, 1000, 4000, 100},
        {500, 1000, 4000, 0}, // a pregap lies before the track's start
        {5000, 1000, 0, 0},   // a track of length 0
    };
    // Each failure prints the row's three inputs, so the failing case can be told apart.
    for (const auto& Case : Cases)
        EXPECT_EQ(TrackProgressPercent(Case.Position, Case.Start, Case.Length), Case.Percent)
            << Case.Position << " " << Case.Start << " " << Case.Length;
}

// UpdateButtons decides from the player's mode, the global RecordState and the track number in
// TrkInfo's readout. With the disc's 3 tracks, Back is off on track 01 and Next is off on track
// 03; that is why each row also sets a readout.
TEST_F(MainCommandsTest, TheButtonsFollowTheModeAndTheRecordState)
{
    TCDMainFrm& W = Started();
    enum TSetup { Stopped, Playing, Paused, DrawerOpen };
    const struct {
        const char* Row;
        TSetup Setup;
        uint8_t Record;
        const char* Readout;
        // Play, Pause, Stop, Back, nextBtn, Eject, RecordBtn
        bool Expected[7];
    } Rows[] = {
        {"stopped at the start", Stopped, kRecordIdle, " [01] 00:00 ", {1, 0, 0, 0, 1, 1, 1}},
        {"playing track 2", Playing, kRecordIdle, " [02] 00:01 ", {0, 1, 1, 1, 1, 1, 1}},
        {"paused on the last track", Paused, kRecordIdle, " [03] 00:05 ", {1, 0, 0, 1, 0, 1, 1}},
        // Dubbing, or the mode equal to RecordState: only Back and Next
        // follow (and Eject, with a disc there).
        {"playing while dubbing", Playing, kRecordDubbing, " [02] 00:01 ", {0, 0, 0, 1, 1, 1, 0}},
        {"stopped, RecordState 1", Stopped, 1, " [03] 00:00 ", {0, 0, 0, 1, 0, 1, 0}},
        {"drawer open", DrawerOpen, kRecordIdle, "", {0, 0, 0, 0, 0, 1, 0}},
    };
    TBitBtn* Buttons[] = {W.Play, W.Pause, W.Stop, W.Back, W.nextBtn, W.Eject, W.RecordBtn};
    for (const auto& Row : Rows) {
        // Stopping first clears the previous row's mode, so each row's Play, Pause or Eject starts
        // from a stopped device.
        Player().Stop();
        if (Row.Setup == Playing || Row.Setup == Paused)
            Player().Play();
        if (Row.Setup == Paused)
            Player().Pause();
        if (Row.Setup == DrawerOpen)
            Player().Eject();
        // RecordState is global, not a member of the window. It is set back to kRecordIdle after
        // the loop so later tests start idle.
        RecordState = Row.Record;
        W.TrkInfo->SetCaption(Row.Readout);
        // All seven buttons are greyed first, so any Expected true can only come from
        // UpdateButtons.
        for (TBitBtn* Button : Buttons)
            Button->SetEnabled(false);
        W.UpdateButtons();
        for (size_t I = 0; I < std::size(Buttons); ++I)
            EXPECT_EQ(Buttons[I]->Enabled(), Row.Expected[I]) << Row.Row << ": " << Buttons[I]->Name();
    }
    RecordState = kRecordIdle;
}

// Back within the first second of a track goes to the previous track's start; later in the track
// it goes to the current track's start. On track 1 Back leaves the position as it was, and Next on
// the last track does the same. The TMSF format must survive each step, or the packed positions
// would not compare.
TEST_F(MainCommandsTest, BackAndNextStepWithinTheDisc)
{
    TCDMainFrm& W = Started();
    const struct {
        const char* Row;
        uint32_t From;
        bool Next;
        uint32_t To;
    } Rows[] = {
        {"back within the first second of track 3", Tmsf(3, 0, 0), false, Tmsf(2, 0, 0)},
        {"back later in track 3", Tmsf(3, 0, 5), false, Tmsf(3, 0, 0)},
        {"back on track 1", Tmsf(1, 0, 2), false, Tmsf(1, 0, 2)},
        {"next on track 1", Tmsf(1, 0, 2), true, Tmsf(2, 0, 0)},
        {"next on the last track", Tmsf(3, 0, 2), true, Tmsf(3, 0, 2)},
    };
    for (const auto& Row : Rows) {
        // The TMSF value is only meaningful because the player is already in tfTMSF, as the first
        // test checks.
        Player().SetPosition(Row.From);
        if (Row.Next)
            W.nextBtnClick(nullptr);
        else
            W.BackClick(nullptr);
        EXPECT_EQ(Player().Position(), Row.To) << Row.Row;
        EXPECT_EQ(Player().TimeFormat(), tfTMSF) << Row.Row;
    }
}

// While stopped no tick refreshes the buttons: Next and Previous do it
// themselves, so Previous lights up off the first track and Next goes grey
// on the last; the track list follows them and Stop.
TEST_F(MainCommandsTest, NextPreviousAndStopWhileStoppedRefreshButtonsAndTrackListAtOnce)
{
    // Back starts grey on track 1, so the first row proves that Next itself enabled it.
    TCDMainFrm& W = Started();
    ASSERT_FALSE(W.Back->Enabled());
    const struct {
        const char* Row;
        bool Next;
        bool BackEnabled, NextEnabled;
        int32_t Item;
    } Rows[] = {
        {"next to track 2", true, true, true, 1},
        {"next to track 3", true, true, false, 2},
        {"back to track 2", false, true, true, 1},
    };
    for (const auto& Row : Rows) {
        if (Row.Next)
            W.nextBtnClick(nullptr);
        else
            W.BackClick(nullptr);
        EXPECT_EQ(Player().Mode(), mpStopped) << Row.Row;
        EXPECT_EQ(W.Back->Enabled(), Row.BackEnabled) << Row.Row;
        EXPECT_EQ(W.nextBtn->Enabled(), Row.NextEnabled) << Row.Row;
        EXPECT_EQ(W.TrackNameTCB->ItemIndex(), Row.Item) << Row.Row;
    }
    // Stop returns to the disc's start at once: readout track 01, list item 0, and Back grey
    // again.
    W.StopClick(nullptr);
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ") << "stopped at the start";
    EXPECT_EQ(W.TrackNameTCB->ItemIndex(), 0) << "stopped at the start";
    EXPECT_FALSE(W.Back->Enabled()) << "stopped at the start";
}

// Stop rewinds to Player().Start(), the disc's start, not the start of track 2, where play began.
TEST_F(MainCommandsTest, StopGoesBackToTheStart)
{
    TCDMainFrm& W = Started();
    Player().SetPosition(Tmsf(2, 0, 0));
    W.PlayClick(nullptr);
    W.StopClick(nullptr);
    EXPECT_EQ(Player().Mode(), mpStopped);
    EXPECT_EQ(Player().Position(), Player().Start());
    EXPECT_EQ(Player().TimeFormat(), tfTMSF);
    EXPECT_TRUE(W.Play->Enabled());
    EXPECT_FALSE(W.Stop->Enabled());
}

// The menu item rewinds to track 1 but keeps playing, and the readout shows 00:00 without waiting
// for a tick.
TEST_F(MainCommandsTest, RewindToStartPlaysOnFromTheStart)
{
    TCDMainFrm& W = Started();
    Player().SetPosition(Tmsf(3, 0, 0));
    W.PlayClick(nullptr);
    W.StartPosPmClick(nullptr);
    EXPECT_EQ(Player().Mode(), mpPlaying);
    EXPECT_EQ(MCI_TMSF_TRACK(Player().Position()), 1u);
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
}

// While stopped, the choice moves the device to the chosen track's start, updates the readout and
// stores the index in the list's Tag.
TEST_F(MainCommandsTest, ChoosingATrackWhileStoppedMovesThere)
{
    TCDMainFrm& W = Started();
    W.TrackNameTCB->SetItemIndex(2);
    W.TrackNameTCBClick(nullptr);
    EXPECT_EQ(Player().Position(), Tmsf(3, 0, 0));
    EXPECT_EQ(W.TrkInfo->Caption(), " [03] 00:00 ");
    EXPECT_EQ(W.TrackNameTCB->Tag(), 2);
    // While playing the choice does not move the device.
    W.PlayClick(nullptr);
    W.TrackNameTCB->SetItemIndex(0);
    W.TrackNameTCBClick(nullptr);
    // Play began on track 3, and picking item 0 leaves the device there.
    EXPECT_EQ(MCI_TMSF_TRACK(Player().Position()), 3u);
}

// An artist edit enables SaveIni, which marks unsaved edits, and with them Eject asks first. The
// answer No leaves the disc and the edit untouched.
TEST_F(MainCommandsTest, EjectAsksFirstWhenEditsAreUnsaved)
{
    TCDMainFrm& W = Started();
    W.ArtistNameEB->SetText("The Testers");
    ASSERT_TRUE(W.SaveIni->Enabled());
    user.Answer("Confirm", kEjectQuestion, mrNo);
    W.EjectClick(nullptr);
    EXPECT_EQ(Player().Mode(), mpStopped);
    EXPECT_EQ(W.ArtistNameEB->Text(), "The Testers");

    // CDImageFrm is shown here so that hiding it on eject can be seen.
    ASSERT_NE(CDImageFrm, nullptr) << "made by the first tick";
    CDImageFrm->Show();
    user.Answer("Confirm", kEjectQuestion, mrYes);
    W.EjectClick(nullptr);
    // Yes opens the drawer, hides the picture form, turns the button's hint to "Close Drawer",
    // stops the update timer and leaves RecordState idle.
    EXPECT_EQ(Player().Mode(), mpOpen);
    EXPECT_FALSE(CDImageFrm->Visible());
    EXPECT_EQ(W.Eject->Hint(), "Close Drawer");
    EXPECT_EQ(W.TrkInfo->Caption(), " No Disc!");
    EXPECT_FALSE(W.UpDateTmr->Enabled());
    EXPECT_EQ(RecordState, kRecordIdle);

    // Eject again closes the drawer, asking nothing now.
    W.EjectClick(nullptr);
    // Closing the drawer sets RecordState to kRecordReload and restarts the timer.
    EXPECT_NE(Player().Mode(), mpOpen);
    EXPECT_EQ(W.Eject->Hint(), "Eject");
    EXPECT_EQ(RecordState, kRecordReload);
    EXPECT_TRUE(W.UpDateTmr->Enabled());
}

// Names go into the section "CD" plus kDiscKey. A list item holds "number\tname", and only the
// part after the tab is stored, so "2\tA & B" becomes Track2=A & B. Fields left alone are still
// written with their defaults, such as "unknown artist" and "Track 3". After saving, SaveIni greys
// out again.
TEST_F(MainCommandsTest, TrackNamesAreSavedIntoTheDiscsSection)
{
    TCDMainFrm& W = Started();
    const std::string Section = "CD" + std::to_string(kDiscKey);
    EXPECT_FALSE(W.SaveIni->Enabled());
    W.TitleNameEB->SetText("Sounds & Tests");
    W.TrackNameTCB->Items()->SetStrings(1, "2\tA & B");
    EXPECT_TRUE(W.SaveIni->Enabled());
    W.SaveIniClick(nullptr);
    EXPECT_FALSE(W.SaveIni->Enabled());
    EXPECT_EQ(Read(Section, "Title"), "Sounds & Tests");
    EXPECT_EQ(Read(Section, "Artist"), "unknown artist");
    EXPECT_EQ(Read(Section, "Track2"), "A & B");
    EXPECT_EQ(Read(Section, "Track3"), "Track 3");
}

// The values are written before Started, so the first tick loads them. The stored name keeps its
// own tab inside the list item.
TEST_F(MainCommandsTest, ANameHoldingATabIsSavedWhole)
{
    const std::string Section = "CD" + std::to_string(kDiscKey);
    {
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString(Section, "Side1Tracks", "1, 2, 3");
        Ini.WriteString(Section, "Track2", "Live\tat home");
    }
    TCDMainFrm& W = Started();
    EXPECT_EQ(W.TrackNameTCB->Items()->Strings(1), "2\tLive\tat home");
    // The artist edit gives SaveIni unsaved edits to write.
    W.ArtistNameEB->SetText("The Testers");
    W.SaveIniClick(nullptr);
    // Only the first tab, the one after the number, is taken as the separator, so the name comes
    // back whole.
    EXPECT_EQ(Read(Section, "Track2"), "Live\tat home");
}

// Enter is swallowed (Key set to 0) and focus moves from the artist edit to the title edit; any
// other key passes through unchanged.
TEST_F(MainCommandsTest, EnterInAnEditMovesToTheNextControl)
{
    TCDMainFrm& W = Started();
    W.ArtistNameEB->SetFocus();
    char Key = '\r';
    W.ArtistNameEBKeyPress(W.ArtistNameEB, Key);
    EXPECT_EQ(Key, 0);
    EXPECT_TRUE(W.TitleNameEB->Focused());
    Key = 'a';
    // The title edit is passed as Sender, so both edits share the handler.
    W.ArtistNameEBKeyPress(W.TitleNameEB, Key);
    EXPECT_EQ(Key, 'a');
}

// ------------------------------------------------------ correcting names

// Answers the correction dialog: each round waits until the dialog shows,
// then types the new value and clicks the button of the result (mrNone only
// hides the dialog).
class CorrectionTest : public MainCommandsTest {
protected:
    struct TAnswer {
        std::string NewValue;
        TModalResult Result;
    };

    // EditTrkClick runs the dialog and does not return until its loop ends, so the answers must be
    // queued before that call. A 100 ms timer then feeds them in order. Once the queue is empty
    // the dialog is left as it is.
    void Answer(std::deque<TAnswer> Answers)
    {
        answers_ = std::move(Answers);
        answerer_.SetInterval(100);
        answerer_.OnTimer = [this](TObject*) { AnswerOnce(); };
        answerer_.SetEnabled(true);
    }

    // Ticks that fall between rounds do nothing: no dialog, a hidden dialog or an empty queue
    // returns at once.
    void AnswerOnce()
    {
        if (!CorInfoDlg || !CorInfoDlg->Visible() || answers_.empty())
            return;
        const TAnswer Answer = answers_.front();
        answers_.pop_front();
        // The state is recorded before typing, so Seen lists what each round opened with: the old
        // value and whether Prior and Next were enabled.
        Seen.push_back(
            {CorInfoDlg->OldLbl->Caption(), CorInfoDlg->PrevTrkBtn->Enabled(), CorInfoDlg->NxtTrkbtn->Enabled()});
        if (Typed)
            TScriptedUser::TypeChars(*CorInfoDlg, Answer.NewValue);
        else
            CorInfoDlg->NewValueEB->SetText(Answer.NewValue);
        // The array is indexed by the result value: 1 clicks OKBtn, 2 CancelBtn, 3 PrevTrkBtn and
        // 4 NxtTrkbtn. Any other result must be mrNone.
        const char* Buttons[] = {nullptr, "OKBtn", "CancelBtn", "PrevTrkBtn", "NxtTrkbtn"};
        if (Answer.Result == mrNone)
            CorInfoDlg->Hide();
        else
            EXPECT_TRUE(TScriptedUser::ClickControl(*CorInfoDlg, Buttons[Answer.Result]));
    }

    std::vector<std::string> Items()
    {
        std::vector<std::string> Result;
        for (int32_t I = 0; I < Window().TrackNameTCB->Items()->Count(); ++I)
            Result.push_back(Window().TrackNameTCB->Items()->Strings(I));
        return Result;
    }

    // The defaulted == lets whole vectors of rounds be compared at once.
    struct TSeen {
        std::string Old;
        bool Prior;
        bool Next;
        bool operator==(const TSeen&) const = default;
    };
    std::vector<TSeen> Seen;
    // The answers are typed where the focus is, as the user would.
    bool Typed = false;

private:
    // The timer has no owner component and lives as long as the test object.
    TTimer answerer_{nullptr};
    std::deque<TAnswer> answers_;
};

// Trace: Intro on track 1, then Next. The padded "  Track 2 " is then given with Next, yet the
// fourth round still shows the old value "Track 2". Finale on track 3, then Prior. Middle on track
// 2, then OK. Prior is grey on track 1 and Next is grey on track 3. After the loop the list is
// back on item 0.
TEST_F(CorrectionTest, PriorAndNextStoreChangedNamesAndStep)
{
    TCDMainFrm& W = Started();
    Answer({{"Intro", 4}, {"  Track 2 ", 4}, {"Finale", 3}, {"Middle", mrOk}});
    W.EditTrkClick(nullptr);
    EXPECT_EQ(Items(), (std::vector<std::string>{"1\tIntro", "2\tMiddle", "3\tFinale"}));
    EXPECT_EQ(
        Seen,
        (std::vector<TSeen>{
            {"Track 1", false, true}, {"Track 2", true, true}, {"Track 3", true, false}, {"Track 2", true, true}}));
    EXPECT_TRUE(W.SaveIni->Enabled());
    EXPECT_EQ(W.TrackNameTCB->ItemIndex(), 0);
    EXPECT_FALSE(CorInfoDlg->Visible());
}

// Opening replaces Intro instead of adding to it, so each round's typing fills the new-value edit
// afresh, wherever the previous click left the focus.
TEST_F(CorrectionTest, EachTracksNameIsTypedOverAfterPriorAndNext)
{
    TCDMainFrm& W = Started();
    Typed = true;
    // Next leaves the focus on its button, Prior back on track 1 on a disabled one.
    Answer({{"Intro", mrNextTrack}, {"Middle", mrPriorTrack}, {"Opening", mrOk}});
    W.EditTrkClick(nullptr);
    EXPECT_EQ(Items(), (std::vector<std::string>{"1\tOpening", "2\tMiddle", "3\tTrack 3"}));
}

// The loop opens on the selected track, as the group box caption shows. Cancel and a hidden dialog
// both end it with no name stored, SaveIni still grey and the selection kept.
TEST_F(CorrectionTest, CancelOrHidingTheDialogStoresNothing)
{
    TCDMainFrm& W = Started();
    for (const TModalResult End : {mrCancel, mrNone}) {
        W.TrackNameTCB->SetItemIndex(1);
        Answer({{"Changed", End}});
        W.EditTrkClick(nullptr);
        EXPECT_EQ(Items(), (std::vector<std::string>{"1\tTrack 1", "2\tTrack 2", "3\tTrack 3"})) << End;
        EXPECT_FALSE(W.SaveIni->Enabled()) << End;
        EXPECT_EQ(W.TrackNameTCB->ItemIndex(), 1) << End;
        EXPECT_EQ(CorInfoDlg->GroupBox1->Caption(), "Track 2's Old Value");
    }
}

// The ejector fires at 50 ms, before the 100 ms answerer, so the "Changed" answer never reaches a
// visible dialog. Hiding the window first keeps the removal from waiting for a disc.
TEST_F(CorrectionTest, TheLoopEndsWhenTheDiscGoesMeanwhile)
{
    TCDMainFrm& W = Started();
    W.TrackNameTCB->SetItemIndex(2);
    TTimer Ejector(nullptr);
    Ejector.SetInterval(50);
    Ejector.OnTimer = [&](TObject*) {
        Ejector.SetEnabled(false);
        Player().Eject();
        W.Hide();
        W.CDEvents1AfterRemove(nullptr, 'D');
        // A second click while the dialog is up starts no second loop.
        W.EditTrkClick(nullptr);
    };
    Ejector.SetEnabled(true);
    Answer({{"Changed", mrOk}});
    W.EditTrkClick(nullptr);
    // The removal clears the list and the dialog and leaves nothing unsaved.
    EXPECT_EQ(W.TrackNameTCB->Items()->Count(), 0);
    EXPECT_FALSE(CorInfoDlg->Visible());
    EXPECT_FALSE(W.SaveIni->Enabled());
}

// No answers are queued, so only the termination can end the loop. On the manual clock, finishing
// under 2000 ms after a 500 ms timer shows the loop checks for it between rounds.
TEST_F(CorrectionTest, TheLoopEndsWhenTheProgramEnds)
{
    TCDMainFrm& W = Started();
    TTimer Ender(nullptr);
    Ender.SetInterval(500);
    Ender.OnTimer = [&](TObject*) {
        Ender.SetEnabled(false);
        Application->Terminate();
    };
    Ender.SetEnabled(true);
    const uint64_t Start = clock.Now();
    W.EditTrkClick(nullptr);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_LT(clock.Now() - Start, 2000u);
    EXPECT_FALSE(W.SaveIni->Enabled());
}

// ----------------------------------------------------------- drive change

class DriveChangeTest : public MainCommandsTest {
protected:
    DriveChangeTest() : MainCommandsTest(kTwoDrives) {}

    // Discs in D: and E:, D: open.
    TCDMainFrm& TwoDiscs()
    {
        // E's disc reads 3 tracks and 00:17 in all, which is how the tests tell it from D's 00:21.
        Insert('E', {300, 450, 600});
        return Started();
    }
    // The same, the artist edited.
    TCDMainFrm& Edited()
    {
        TCDMainFrm& W = TwoDiscs();
        W.ArtistNameEB->SetText("Edited");
        return W;
    }

    // The index is set and the change handler is called directly, as a user's pick would. The
    // combo's Tag keeps the index of the drive in use.
    void ChangeTo(int32_t Index)
    {
        Window().DriveCB->SetItemIndex(Index);
        Window().DriveCBChange(nullptr);
    }

    const std::string SectionD = "CD" + std::to_string(kDiscKey);
};

// Instance maps a drive to the window handle registered for it, or "0" when there is none. No
// drops the edit unwritten and moves the registration to E:.
TEST_F(DriveChangeTest, NoSwitchesWithoutWritingTheNames)
{
    TCDMainFrm& W = Edited();
    user.Answer("Confirm", kDriveChangeQuestion, mrNo);
    ChangeTo(1);
    EXPECT_EQ(Player().FileName(), "E:");
    EXPECT_EQ(W.DriveCB->Tag(), 1);
    EXPECT_EQ(Read(SectionD, "Artist"), "unknown artist");
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist");
    EXPECT_FALSE(W.SaveIni->Enabled());
    EXPECT_EQ(Instance("E:"), Handle());
    EXPECT_EQ(Instance("D:"), "0");
    EXPECT_EQ(W.TotalT->Caption(), " [03] 00:17 ");
}

TEST_F(DriveChangeTest, YesSavesTheNamesFirst)
{
    TCDMainFrm& W = Edited();
    user.Answer("Confirm", kDriveChangeQuestion, mrYes);
    ChangeTo(1);
    EXPECT_EQ(Read(SectionD, "Artist"), "Edited");
    EXPECT_EQ(W.DriveCB->Tag(), 1);
}

// Abort puts the combo back on D: and keeps the drive, its registration and the unsaved edit.
TEST_F(DriveChangeTest, AbortKeepsTheOldDrive)
{
    TCDMainFrm& W = Edited();
    user.Answer("Confirm", kDriveChangeQuestion, mrAbort);
    ChangeTo(1);
    EXPECT_EQ(W.DriveCB->ItemIndex(), 0);
    EXPECT_EQ(W.DriveCB->Tag(), 0);
    EXPECT_EQ(Player().FileName(), "D:");
    EXPECT_EQ(W.ArtistNameEB->Text(), "Edited");
    EXPECT_EQ(Instance("D:"), Handle());
}

// The test holds E: through MCI under its own alias, so the window cannot open it. The item is
// marked busy, the selection returns to D:, and D: is reopened with a nonzero device ID and D's
// total.
TEST_F(DriveChangeTest, ABusyDriveIsMarkedAndTheOldOneReopened)
{
    TCDMainFrm& W = TwoDiscs();
    char Answer[8];
    ASSERT_EQ(mciSendStringA("open E: type cdaudio alias held wait", Answer, sizeof Answer, 0), 0u);
    ChangeTo(1);
    EXPECT_EQ(W.DriveCB->Items()->Strings(1), "E: is in use by another program");
    EXPECT_EQ(W.DriveCB->ItemIndex(), 0);
    EXPECT_EQ(Player().FileName(), "D:");
    EXPECT_NE(Player().DeviceID(), 0u);
    EXPECT_EQ(W.TotalT->Caption(), " [03] 00:21 ");
    mciSendStringA("close held", nullptr, 0, 0);

    // Free again, the drive is taken and its item plain again.
    ChangeTo(1);
    EXPECT_EQ(W.DriveCB->Items()->Strings(1), "E:");
    EXPECT_EQ(Player().FileName(), "E:");
}

// With both drives held before the first tick, startup shows a message under the application
// title, answered with OK, and no drive is selected (-1).
TEST_F(DriveChangeTest, AfterEveryDriveWasBusyEachCanBeChosen)
{
    Insert('D');
    char Answer[8];
    ASSERT_EQ(mciSendStringA("open D: type cdaudio alias held1 wait", Answer, sizeof Answer, 0), 0u);
    ASSERT_EQ(mciSendStringA("open E: type cdaudio alias held2 wait", Answer, sizeof Answer, 0), 0u);
    user.Answer(Application->Title(), "", mrOk);
    Tick();
    TCDMainFrm& W = Window();
    ASSERT_EQ(W.DriveCB->ItemIndex(), -1);
    // Still busy: marked, and nothing is open (the wait for a disc ends at
    // once, the window being inactive).
    W.Hide();
    ChangeTo(1);
    EXPECT_EQ(W.DriveCB->Items()->Strings(1), "E: is in use by another program");
    EXPECT_EQ(W.DriveCB->ItemIndex(), -1);
    // DeviceID 0 means no device is open after the failed pick.
    EXPECT_EQ(Player().DeviceID(), 0u);
    mciSendStringA("close held1", nullptr, 0, 0);
    // With D: freed, a pick opens it normally and registers the window for it.
    ChangeTo(0);
    EXPECT_EQ(Player().FileName(), "D:");
    EXPECT_EQ(W.DriveCB->Tag(), 0);
    EXPECT_EQ(Instance("D:"), Handle());
    EXPECT_EQ(W.TotalT->Caption(), " [03] 00:21 ");
    mciSendStringA("close held2", nullptr, 0, 0);
}

// The handler turns a WM_APP posted before the tick into a drive change made while the tick pumps
// messages. The tick must pick up the new drive without waiting for another tick.
TEST_F(DriveChangeTest, AChangeMadeWithinATickDoesNotWaitForIt)
{
    TCDMainFrm& W = TwoDiscs();
    // The user's choice arrives while the tick pumps messages.
    Application->OnMessage = [this](MSG& Msg, bool& Handled) {
        Handled = Msg.message == WM_APP;
        if (Handled)
            ChangeTo(1);
    };
    PostMessageA(0, WM_APP, 0, 0);
    Tick();
    // The handler is cleared so later message pumps do not change drives again.
    Application->OnMessage = nullptr;
    EXPECT_EQ(Player().FileName(), "E:");
    EXPECT_EQ(W.DriveCB->Tag(), 1);
    EXPECT_EQ(W.TotalT->Caption(), " [03] 00:17 ");
}

// The capture is counted pixel by pixel for exactly RGB(0, 192, 0), and exactly one match is
// expected.
TEST_F(DriveChangeTest, TheChosenDriveShowsTheDriveBitmap)
{
    TCDMainFrm& W = Started();
    ASSERT_TRUE(W.DriveCB->Enabled());
    // The bitmap's green light, somewhere in the box.
    const detail::TSurface Capture = detail::CaptureWindow(W.Handle());
    RECT Box;
    GetWindowRect(W.DriveCB->Handle(), &Box);
    RECT Form;
    GetWindowRect(W.Handle(), &Form);
    // GetWindowRect gives screen coordinates, so the box is shifted by the form's origin to index
    // the capture.
    OffsetRect(&Box, -Form.left, -Form.top);
    int Lights = 0;
    for (int32_t Y = Box.top; Y < Box.bottom; ++Y)
        for (int32_t X = Box.left; X < Box.right; ++X)
            Lights += Capture.ColorOf(Capture.Value(X, Y)) == RGB(0, 192, 0);
    EXPECT_EQ(Lights, 1);
}

// -------------------------------------------------------------- placement

TEST_F(MainCommandsTest, ResizingWritesThePlacementOnceReady)
{
    TCDMainFrm& W = Window();
    W.SetBounds(40, 30, 380, 280);
    EXPECT_EQ(Read(kGlobalSection, "MainLeft"), "(none)");
    Insert();
    Tick();
    W.SetBounds(80, 60, 400, 300);
    EXPECT_EQ(PlacementPixels(Read(kGlobalSection, "MainLeft"), 800), 80);
    EXPECT_EQ(PlacementPixels(Read(kGlobalSection, "MainTop"), 600), 60);
    EXPECT_EQ(PlacementPixels(Read(kGlobalSection, "MainWidth"), 800), 400);
    EXPECT_EQ(PlacementPixels(Read(kGlobalSection, "MainHeight"), 600), 300);
    // A move alone is written too.
    W.SetBounds(160, 60, 400, 300);
    EXPECT_EQ(PlacementPixels(Read(kGlobalSection, "MainLeft"), 800), 160);
}

// Row 1: 0.1 × 800 = 80, 0.1 × 600 = 60, 0.5 gives 400 by 300. Row 2: 1.5 × 800 = 1200 and 1.2 ×
// 600 = 720 are halved to 600 by 360; left 1.25 × 800 = 1000 is moved in to 800 − 600 = 200. Row
// 3: top 1.5 × 600 = 900 is moved to 0.
TEST_F(MainCommandsTest, ShowingReadsThePlacementBackWithinTheScreen)
{
    // The screen is 800 by 600; the stored form puts the window at 200, 120.
    const struct {
        const char* Left;
        const char* Top;
        const char* Width;
        const char* Height;
        TPlacement Expected;
    } Rows[] = {
        {"0.1", "0.1", "0.5", "0.5", {80, 60, 400, 300}},
        {"1.25", "0.1", "1.5", "1.2", {200, 60, 600, 360}}, // halved, then moved in from the right
        {"0.1", "1.5", "0.5", "0.5", {80, 0, 400, 300}},    // to the top
    };
    for (const auto& Row : Rows) {
        {
            TIniFile Ini(kVelmorinIni);
            Ini.WriteString(kGlobalSection, "MainLeft", Row.Left);
            Ini.WriteString(kGlobalSection, "MainTop", Row.Top);
            Ini.WriteString(kGlobalSection, "MainWidth", Row.Width);
            Ini.WriteString(kGlobalSection, "MainHeight", Row.Height);
        }
        // Each row's values are written before Window() builds a fresh form, since the previous
        // one is deleted; reading the placement does not make the form ready.
        TCDMainFrm& W = Window();
        EXPECT_EQ((TPlacement{W.Left(), W.Top(), W.Width(), W.Height()}), Row.Expected) << Row.Left << Row.Top;
        EXPECT_FALSE(W.FormReady());
        delete CDMainFrm;
    }
}

// The unplaced form's bounds are taken first and the form deleted, so each row builds a form that
// reads only MainHeight. "200" gives 120000 pixels, still too tall once halved, so it becomes 600
// at top 0; "1e9" does the same. "-5" and "garbage" keep the stored height and top, and "0.5"
// gives 300.
TEST_F(MainCommandsTest, AnUnusableHeightIsClampedOntoTheScreen)
{
    // The stored form's own bounds, with no placement in the file.
    const TPlacement Stored = [&] {
        const TCDMainFrm& W = Window();
        return TPlacement{W.Left(), W.Top(), W.Width(), W.Height()};
    }();
    delete CDMainFrm;
    const struct {
        const char* Height;
        int32_t Top;
        int32_t Expected; // -1: the stored form's height
    } Rows[] = {
        {"200", 0, 600}, // still above the screen once halved: the screen's height, at the top
        {"1e9", 0, 600}, {"-5", Stored.Top, -1}, {"0.5", Stored.Top, 300}, {"garbage", Stored.Top, -1},
    };
    for (const auto& Row : Rows) {
        TIniFile(kVelmorinIni).WriteString(kGlobalSection, "MainHeight", Row.Height);
        const TCDMainFrm& W = Window();
        const int32_t Height = Row.Expected < 0 ? Stored.Height : Row.Expected;
        EXPECT_EQ((TPlacement{W.Left(), W.Top(), W.Width(), W.Height()}),
                  (TPlacement{Stored.Left, Row.Top, Stored.Width, Height}))
            << Row.Height;
        delete CDMainFrm;
    }
}

// --------------------------------------------------------- other commands

TEST_F(MainCommandsTest, TheFormBindsEveryCommand)
{
    TCDMainFrm& W = Window();
    for (TBitBtn* Button :
         {W.Back, W.Play, W.Pause, W.Stop, W.nextBtn, W.Eject, W.EditTrk, W.SaveIni, W.AttachPic, W.CloseBtn})
        EXPECT_TRUE(Button->OnClick) << Button->Name();
    for (const char* Item : {"ImportfromCDPLAYERINI1", "SettingsMenu", "Exit1", "Contents1", "About1", "StartPosPm"})
        EXPECT_TRUE(StoredComponent<TMenuItem>(W, Item)->OnClick) << Item;
    EXPECT_EQ(W.Back->PopupMenu(), W.PrevPopup);
    EXPECT_EQ(W.StartPosPm->Caption(), "Rewind to Start of CD");
    EXPECT_TRUE(W.SettingsMenu->Enabled());
    EXPECT_EQ(W.SaveDialog1->DefaultExt(), "*.txt");
    EXPECT_EQ(W.SaveDialog1->Filter(), "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(W.TrackNameTCB->Columns(), 2);
    EXPECT_EQ(W.TrackNameTCB->HelpContext(), 425);
    EXPECT_EQ(StoredComponent<TMenuItem>(W, "Contents1")->HelpContext(), 245);
}

// The dialog is made on the first click and shown without waiting, so Click returns with it
// visible. Given the window's events component, it enables the auto-insert box. Cancel only hides
// it, and the next click shows the same object.
TEST_F(MainCommandsTest, SettingsOpenWithoutWaitingInOneDialogKeptForTheProgram)
{
    TCDMainFrm& W = Window();
    EXPECT_EQ(SettingsDlg, nullptr) << "made on first need";
    W.SettingsMenu->Click();
    ASSERT_NE(SettingsDlg, nullptr);
    TSettingsDlg* First = SettingsDlg;
    EXPECT_TRUE(First->Visible());
    EXPECT_EQ(First->FAudioCDEvents, W.AudioCDEvents1);
    EXPECT_TRUE(First->NoAutoInsertChkBox->Enabled()) << "with the events component";
    First->CancelBtnClick(nullptr);
    EXPECT_FALSE(First->Visible());
    W.SettingsMenu->Click();
    EXPECT_EQ(SettingsDlg, First);
    EXPECT_TRUE(First->Visible());
}

// After a tick with no disc the import item is grey. Right after Insert, with no tick between, the
// item and DiscPresent both report the disc.
TEST_F(MainCommandsTest, ImportIsOfferedWithADiscAndOpensTheLookup)
{
    TCDMainFrm& W = Window();
    W.Hide();
    Tick();
    EXPECT_FALSE(W.ImportfromCDPLAYERINI1->Enabled());
    Insert();
    EXPECT_TRUE(W.DiscPresent());
    EXPECT_TRUE(W.ImportfromCDPLAYERINI1->Enabled());
    W.ImportfromCDPLAYERINI1Click(nullptr);
    ASSERT_NE(CDDBpostFrm, nullptr);
    EXPECT_TRUE(CDDBpostFrm->Visible());
    // The lookup form opens on this disc's section and the window's own player.
    EXPECT_EQ(CDDBpostFrm->FDisc.Section(), "CD" + std::to_string(kDiscKey));
    EXPECT_EQ(CDDBpostFrm->FMediaPlayer, W.MediaPlayer1);
}

TEST_F(MainCommandsTest, HelpAndThePictureBrowser)
{
    TCDMainFrm& W = Started();
    Application->SetHelpFile("VELMORIN.HLP");
    // The help call is recorded, not shown, so the topic can be checked.
    W.Contents1Click(nullptr);
    ASSERT_EQ(Application->HelpRequests().size(), 1u);
    EXPECT_EQ(Application->HelpRequests()[0].Topic, "Introduction");

    // The message is handled before SendMessageA returns, so the picture editor exists at once and
    // carries the window's handle in its Tag.
    SendMessageA(W.Handle(), WM_ATTACHPICTURE, 0, 0);
    ASSERT_NE(PictureEditorDlg2, nullptr);
    EXPECT_TRUE(PictureEditorDlg2->Visible());
    EXPECT_EQ(PictureEditorDlg2->Tag(), int32_t(W.Handle()));
}

TEST_F(MainCommandsTest, TheAboutBoxShowsTheVersionAndGoes)
{
    TCDMainFrm& W = Window();
    // The global version is swapped for the test and restored at its end.
    const std::string Saved = ProgramVersion;
    ProgramVersion = "1.04.02";
    std::string Shown;
    // Runs while the box is up: it reads the version label and closes the box with OK.
    user.Work("About", "", [&](TCustomForm& Form) {
        Shown = static_cast<TAboutBox&>(Form).Version->Caption();
        Form.SetModalResult(mrOk);
    });
    const int32_t Forms = Screen->FormCount();
    W.About1Click(nullptr);
    EXPECT_EQ(Shown, "V. 1.04.02");
    EXPECT_EQ(AboutBox, nullptr);
    // Once queued messages run, the box is gone from the screen's forms as well as from AboutBox.
    Application->ProcessMessages();
    EXPECT_EQ(Screen->FormCount(), Forms);
    ProgramVersion = Saved;
}

// Drive letters are matched without regard to case, so 'd' counts for D: and 'E' is ignored.
TEST_F(DriveChangeTest, ArrivalAndRemovalFollowTheWindowsOwnDrive)
{
    TCDMainFrm& W = Window();
    W.Hide();
    Tick();
    ASSERT_EQ(Player().FileName(), "D:");
    Insert('D');
    // Another drive's disc changes nothing.
    W.AudioCDEvents1AfterArrival(nullptr, 'E');
    EXPECT_EQ(W.TrkInfo->Caption(), " No Disc!");
    W.AudioCDEvents1AfterArrival(nullptr, 'd');
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist");
    EXPECT_TRUE(W.UpDateTmr->Enabled());

    W.CDEvents1AfterRemove(nullptr, 'E');
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist") << "another drive's removal";
    // The disc the window showed went; the one the drive holds now is shown
    // again, its data as its arrival loads it.
    W.CDEvents1AfterRemove(nullptr, 'D');
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
    EXPECT_EQ(W.CurTrkT->Caption(), "[01] 00:04 ");
    EXPECT_EQ(W.ArtistNameEB->Text(), "");
    Player().Eject();
    // With the drive really empty, the removal blanks the readout and stops the timer.
    W.CDEvents1AfterRemove(nullptr, 'D');
    EXPECT_EQ(W.TrkInfo->Caption(), " No Disc!");
    EXPECT_FALSE(W.UpDateTmr->Enabled());
}

// ------------------------------------------------------------------- exit

struct TExitRow {
    const char* Row;
    uint8_t Record;
    bool Unsaved;
    std::vector<std::pair<const char*, TModalResult>> Answers;
    bool Ends;
};

// Makes failure messages name a row by its text.
void PrintTo(const TExitRow& Row, std::ostream* Out)
{
    *Out << Row.Row;
}

class ExitTest : public MainCommandsTest, public ::testing::WithParamInterface<TExitRow> {
protected:
    // Rows set the global RecordState, so each test puts it back to idle.
    ~ExitTest() override { RecordState = kRecordIdle; }
};

TEST_P(ExitTest, AsksItsQuestionsAndClearsTheInstance)
{
    const TExitRow& Row = GetParam();
    TCDMainFrm& W = Started();
    RecordState = Row.Record;
    if (Row.Unsaved)
        W.ArtistNameEB->SetText("The Testers");
    for (const auto& [Text, Result] : Row.Answers)
        user.Answer("Confirm", Text, Result);
    W.Exit1Click(nullptr);
    EXPECT_EQ(Terminated(), Row.Ends);
    EXPECT_EQ(Instance("D:"), Row.Ends ? "0" : Handle());
    EXPECT_EQ(W.UpDateTmr->Enabled(), !Row.Ends);
    // A real exit closes the device and clears the drive's registration; a refused one leaves both
    // and keeps the timer running.
    EXPECT_EQ(W.MediaPlayer1->Tag(), Row.Ends ? kDeviceClosed : kDeviceReady);
}

// Rows are named by index because their text holds spaces and commas, which test names cannot.
// After No on the recording question the unsaved question is never asked; after Yes it comes next.
INSTANTIATE_TEST_SUITE_P(
    Questions, ExitTest,
    ::testing::Values(TExitRow{"nothing to ask", kRecordIdle, false, {}, true},
                      TExitRow{"unsaved, No", kRecordIdle, true, {{kUnsavedExitQuestion, mrNo}}, false},
                      TExitRow{"unsaved, Yes", kRecordIdle, true, {{kUnsavedExitQuestion, mrYes}}, true},
                      TExitRow{"recording, No", kRecordDubbing, true, {{kRecordingExitQuestion, mrNo}}, false},
                      TExitRow{"recording and unsaved, Yes",
                               kRecordDubbing,
                               true,
                               {{kRecordingExitQuestion, mrYes}, {kUnsavedExitQuestion, mrYes}},
                               true}),
    [](const ::testing::TestParamInfo<TExitRow>& Info) { return "Row" + std::to_string(Info.index); });

// The parameter is the stored stop-on-exit setting.
class StopOnExitTest : public MainCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopOnExitTest, DecidesWhetherTheDiscPlaysOn)
{
    const bool Stop = GetParam();
    {
        TIniFile Ini(kVelmorinIni);
        // Written before Started, so the window reads it at startup.
        WriteSetting(Ini, kStopCDonExit, Stop);
    }
    TCDMainFrm& W = Started();
    W.PlayClick(nullptr);
    W.Exit1Click(nullptr);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(Player().Mode(), Stop ? mpStopped : mpPlaying);
}

INSTANTIATE_TEST_SUITE_P(SetOrNot, StopOnExitTest, ::testing::Bool());

// While the About box or a question shows, the user's clicks on the main
// window's buttons are refused: no second dialog opens on top.
TEST_F(MainCommandsTest, ClicksOnTheMainWindowAreRefusedWhileAModalBoxShows)
{
    TCDMainFrm& W = Started();
    W.ArtistNameEB->SetText("The Testers");
    // Real mouse input is sent to the control's centre in screen coordinates, then pumped, so it
    // meets whatever the modal box does to the main window.
    auto ClickOn = [](TControl& Control) {
        RECT Bounds;
        GetWindowRect(static_cast<TWinControl&>(Control).Handle(), &Bounds);
        const POINT Middle{(Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2};
        InjectMouseButton(WM_LBUTTONDOWN, Middle);
        InjectMouseButton(WM_LBUTTONUP, Middle);
        Application->ProcessMessages();
    };
    const struct {
        const char* Form;
        const char* Text;
        std::function<void()> Open;
    } Cases[] = {
        {"About", "", [&] { W.About1Click(nullptr); }},
        {"Confirm", kEjectQuestion, [&] { W.EjectClick(nullptr); }},
    };
    for (const auto& Case : Cases) {
        // Runs while the box shows: it clicks Record and Close, then answers No.
        user.Work(Case.Form, Case.Text, [&](TCustomForm& Form) {
            ClickOn(*W.RecordBtn);
            ClickOn(*W.CloseBtn);
            Form.SetModalResult(mrNo);
        });
        const std::size_t ShownBefore = user.Shown().size();
        Case.Open();
        // Exactly one more form shown means neither click opened anything; afterwards the main
        // window is enabled again and Close did not end the program.
        EXPECT_EQ(user.Shown().size(), ShownBefore + 1) << Case.Form;
        EXPECT_TRUE(IsWindowEnabled(W.Handle()));
        EXPECT_FALSE(Terminated());
    }
}

// With no disc nothing is asked; closing ends the program, clears the registration and the idle
// handler, stops the timer and closes the device.
TEST_F(MainCommandsTest, ClosingWithoutADiscExitsOnce)
{
    TCDMainFrm& W = Window();
    W.Hide();
    Tick();
    ASSERT_EQ(Instance("D:"), Handle());
    W.Close();
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(Instance("D:"), "0");
    EXPECT_FALSE(Application->OnIdle);
    EXPECT_FALSE(W.UpDateTmr->Enabled());
    EXPECT_EQ(W.MediaPlayer1->Tag(), kDeviceClosed);
    // Once the exit ran, closing again asks and does nothing.
    W.ArtistNameEB->SetText("The Testers");
    // A second close after the exit shows nothing, even with an unsaved edit.
    W.Close();
    EXPECT_TRUE(user.Shown().empty());
}

TEST_F(MainCommandsTest, ClosingWhileRecordingAsksFirst)
{
    TCDMainFrm& W = Started();
    // Closing while dubbing asks the recording question. No keeps the program and its
    // registration; Yes ends both.
    RecordState = kRecordDubbing;
    user.Answer("Confirm", kRecordingExitQuestion, mrNo);
    W.Close();
    EXPECT_FALSE(Terminated());
    EXPECT_EQ(Instance("D:"), Handle());
    user.Answer("Confirm", kRecordingExitQuestion, mrYes);
    W.Close();
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(Instance("D:"), "0");
    // The global is set back so later tests start idle.
    RecordState = kRecordIdle;
}

} // namespace
