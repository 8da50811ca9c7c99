// The main window and the "Recording Options" dialog's tape plan: a disc's
// plan planned, loaded and saved with its section, and the sides dubbed
// track by track on the manual clock.
#include "tests/player/MainWindowFixture.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/user/Keyboard.h"

#include <fstream>

namespace {

// Five tracks of two seconds; the last ends one frame before the lead-out.
const std::vector<uint32_t> kFiveTracks{150, 150, 150, 150, 150};
constexpr int32_t kFiveTracksKey = 4 * 2000 + 1986;

std::vector<std::string> ItemsOf(const TCustomListBox& Box)
{
    std::vector<std::string> Items;
    for (int32_t I = 0; I < Box.Items()->Count(); ++I)
        Items.push_back(Box.Items()->Strings(I));
    return Items;
}

void Select(TCustomListBox& Box, const std::vector<int32_t>& Indexes)
{
    for (const int32_t Index : Indexes)
        Box.SetSelected(Index, true);
}

void SetItems(TCustomListBox& Box, const std::vector<std::string>& Items)
{
    Box.Clear();
    for (const std::string& Item : Items)
        Box.Items()->Add(Item);
}

std::string TapeSizeOf(const TRecordDlg& Dialog)
{
    return Dialog.TapeSizeRBG->Items()->Strings(Dialog.TapeSizeRBG->ItemIndex());
}

class TapePlanOfDiscTest : public MainWindowTest {
protected:
    const std::string Section = "CD" + std::to_string(kFiveTracksKey);

    void WritePlan(const std::string& Side1, const std::string& Side2, const std::string& Size)
    {
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString(Section, "Side1Tracks", Side1);
        Ini.WriteString(Section, "Side2Tracks", Side2);
        Ini.WriteString(Section, "TapeSize", Size);
        Ini.WriteString(Section, "Side1Length", "20");
        Ini.WriteString(Section, "Side2Length", "25.5");
    }
};

TEST_F(TapePlanOfDiscTest, ANewDiscGetsTheSixtyMinutePlanOfItsTracks)
{
    Insert('D', kFiveTracks);
    Tick();
    EXPECT_EQ(Read(Section, "TapeSize"), "60 minutes");
    EXPECT_EQ(Read(Section, "Side1Tracks"), "1, 2, 3, 4, 5");
    EXPECT_EQ(Read(Section, "Side2Tracks"), "");
    EXPECT_EQ(Read(Section, "Side1Length"), "3.00000000000000E+0001");
    EXPECT_EQ(Read(Section, "Optimize"), "");
    EXPECT_EQ(TapeSizeOf(*RecordDlg), "60 minutes");
    EXPECT_EQ(ItemsOf(*RecordDlg->Side1LB),
              (std::vector<std::string>{"1\t00:02", "2\t00:02", "3\t00:02", "4\t00:02", "5\t00:01"}));
    EXPECT_EQ(RecordDlg->LftOvrLB->Items()->Count(), 0);
    EXPECT_EQ(RecordDlg->FMediaPlayer, Window().MediaPlayer1);
}

TEST_F(TapePlanOfDiscTest, AKnownDiscsSavedPlanComesBackIntoTheDialog)
{
    const struct {
        const char* Side1;
        const char* Side2;
        const char* Size;
        std::vector<std::string> Side1Items;
        std::vector<std::string> Side2Items;
        std::vector<std::string> Missed;
    } Cases[] = {
        {"3, 1", "5", "90 minutes", {"3\t00:02", "1\t00:02"}, {"5\t00:01"}, {"2\t00:02", "4\t00:02"}},
        // Every track on side two: the empty side one is a saved plan too.
        {"", "1, 2, 3, 4, 5", "45 minutes", {}, {"1\t00:02", "2\t00:02", "3\t00:02", "4\t00:02", "5\t00:01"}, {}},
        // Tracks the disc lacks (another disc of the same key) are dropped.
        {"2, 9, 0", "1", "60 minutes", {"2\t00:02"}, {"1\t00:02"}, {"3\t00:02", "4\t00:02", "5\t00:01"}},
    };
    Insert('D', kFiveTracks);
    Tick();
    for (const auto& Case : Cases) {
        WritePlan(Case.Side1, Case.Side2, Case.Size);
        Window().SyncDiscData(false);
        EXPECT_EQ(ItemsOf(*RecordDlg->Side1LB), Case.Side1Items) << Case.Side1;
        EXPECT_EQ(ItemsOf(*RecordDlg->Side2LB), Case.Side2Items) << Case.Side1;
        EXPECT_EQ(ItemsOf(*RecordDlg->LftOvrLB), Case.Missed) << Case.Side1;
        EXPECT_EQ(TapeSizeOf(*RecordDlg), Case.Size);
        // The saved capacities, not the size's halves: no replanning.
        EXPECT_EQ(SideOneMinutes, 20.0f);
        EXPECT_EQ(SideTwoMinutes, 25.5f);
        EXPECT_EQ(RecordDlg->TapeSizeRBG->Tag(), 0);
    }
}

TEST_F(TapePlanOfDiscTest, SavingWritesTheDialogsSides)
{
    Insert('D', kFiveTracks);
    WritePlan("1, 2", "3", "74 minutes");
    Tick();
    SetItems(*RecordDlg->Side1LB, {"4\t00:02"});
    SetItems(*RecordDlg->Side2LB, {"2\t00:02", "1\t00:02"});
    SideTwoMinutes = 12.25f;
    Window().SyncDiscData(true);
    EXPECT_EQ(Read(Section, "Side1Tracks"), "4");
    EXPECT_EQ(Read(Section, "Side2Tracks"), "2, 1");
    EXPECT_EQ(Read(Section, "TapeSize"), "74 minutes");
    EXPECT_EQ(Read(Section, "Side2Length"), "1.22500000000000E+0001");
}

TEST_F(TapePlanOfDiscTest, ANewDiscIsPlannedFromItsOwnTracksAfterAnother)
{
    Insert('D', {300, 300, 300});
    Tick();
    const std::string First = "CD" + std::to_string(4000 + 4000 + 3986);
    SetItems(*RecordDlg->Side1LB, {"3\t00:04"});
    Window().SyncDiscData(true);
    // The dialog shown and hidden once leaves its device control disabled.
    user.Click("Recording Options", "", "Cancel");
    Window().RecordBtnClick(nullptr);
    Insert('D', kFiveTracks);
    Window().SyncDiscData(false);
    EXPECT_EQ(Read(Section, "Side1Tracks"), "1, 2, 3, 4, 5");
    EXPECT_EQ(ItemsOf(*RecordDlg->Side1LB).size(), 5u);
    EXPECT_EQ(Read(First, "Side1Tracks"), "3");
}

TEST_F(TapePlanOfDiscTest, TheDeviceLentToTheDialogIsTakenBackWhicheverGoesFirst)
{
    Insert('D', kFiveTracks);
    for (const bool WindowFirst : {true, false}) {
        Tick();
        ASSERT_EQ(RecordDlg->FMediaPlayer, Window().MediaPlayer1);
        if (WindowFirst) {
            delete CDMainFrm;
            EXPECT_EQ(RecordDlg->FMediaPlayer, nullptr);
        } else {
            delete RecordDlg;
            EXPECT_EQ(RecordDlg, nullptr);
            delete CDMainFrm;
        }
    }
}

TEST_F(TapePlanOfDiscTest, TheSidesAreEmptiedWhileNoDiscIsThere)
{
    Insert('D', kFiveTracks);
    Tick();
    ASSERT_EQ(RecordDlg->Side1LB->Items()->Count(), 5);
    EjectDisc('D');
    // Leave the wait loop at once: the window is not the active one.
    Window().Hide();
    Tick();
    for (const TCustomListBox* Box : {RecordDlg->Side1LB, RecordDlg->Side2LB, RecordDlg->LftOvrLB})
        EXPECT_EQ(Box->Items()->Count(), 0);
    EXPECT_EQ(RecordDlg->Side1Time->Caption(), "");
}

constexpr char kSideTwoPrompt[] = "Ready to record Side 2.\rPlease position the media for Side 2!";

// The five tracks' disc loaded (its new plan: every track on side one) and
// the place where each play of the device ended.
class RecordingTest : public MainWindowTest {
protected:
    RecordingTest()
    {
        Insert('D', kFiveTracks);
        Tick();
        TCDMainFrm& W = Window();
        // Each play's end, as the track and time where the device stopped.
        Previous = W.MediaPlayer1->OnNotify;
        W.MediaPlayer1->OnNotify = [this](TObject* Sender) {
            TQuenmarkMediaPlayer& Player = *Window().MediaPlayer1;
            if (Player.NotifyValue() == nvSuccessful)
                Ends.push_back(Player.Position());
            Previous(Sender);
        };
    }

    // The user's answers in "Recording Options" (the side choice, OK) and in
    // the notice ("I understand").
    void AnswerRecordingOptions(const std::string& WhichSide = "Both Sides")
    {
        user.Work("Recording Options", "",
                  [WhichSide](TCustomForm& Form) {
                      auto& Dialog = static_cast<TRecordDlg&>(Form);
                      Dialog.WhichSideRBG->SetItemIndex(Dialog.WhichSideRBG->Items()->IndexOf(WhichSide));
                      TScriptedUser::ClickControl(Form, "OKBtn");
                  })
            .Click("Copyrighted Works", "", "I understand");
    }

    // Records the sides chosen; SideTwo answers the side two prompt when
    // one is due.
    void Record(const std::string& WhichSide = "Both Sides", TModalResult SideTwo = mrNone)
    {
        AnswerRecordingOptions(WhichSide);
        if (SideTwo != mrNone)
            user.Answer("Confirm", kSideTwoPrompt, SideTwo);
        Window().RecordBtnClick(nullptr);
    }

    void Run()
    {
        RunUntil([] { return RecordState == kRecordIdle; });
    }

    // The user's Play after a run: it plays on to the disc's end.
    void ExpectPlayToPlayOn()
    {
        TQuenmarkMediaPlayer& Player = *Window().MediaPlayer1;
        Player.SetPosition(TrackStart(1));
        // What the run left to notify first.
        Application->ProcessMessages();
        Ends.clear();
        Window().PlayClick(nullptr);
        ASSERT_EQ(Player.Mode(), mpPlaying) << Player.ErrorMessage();
        RunUntil([&] { return !Ends.empty(); });
        ASSERT_EQ(Ends.size(), 1u);
        EXPECT_EQ(MCI_TMSF_TRACK(Ends[0]), 5);
    }

    static uint32_t TrackStart(int Track) { return MCI_MAKE_TMSF(BYTE(Track), 0, 0, 0); }

    TNotifyEvent Previous;
    std::vector<uint32_t> Ends;
};

// Side one holds tracks 1, 3 and 5, side two 2 and 4; no wizard.
class DubbingTest : public RecordingTest {
protected:
    DubbingTest()
    {
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kNoRecordInstructions, true);
        SetItems(*RecordDlg->Side1LB, {"1\t00:02", "3\t00:02", "5\t00:01"});
        SetItems(*RecordDlg->Side2LB, {"2\t00:02", "4\t00:02"});
    }
};

TEST_F(DubbingTest, PlaysEachTrackFromItsStartToItsEndWithThePromptBetweenTheSides)
{
    const uint64_t Start = clock.Now();
    Record("Both Sides", mrOk);
    EXPECT_EQ(RecordState, kRecordDubbing);
    Run();
    TQuenmarkMediaPlayer& Player = *Window().MediaPlayer1;
    ASSERT_EQ(Ends.size(), 5u);
    EXPECT_EQ(Ends[0], TrackStart(2));
    EXPECT_EQ(Ends[1], TrackStart(4));
    EXPECT_EQ(MCI_TMSF_TRACK(Ends[2]), 5); // the last track ends a frame before the lead-out
    EXPECT_EQ(Ends[3], TrackStart(3));
    EXPECT_EQ(Ends[4], TrackStart(5));
    // Five tracks of two seconds, one frame short at the disc's end: no
    // gaps, nothing played twice.
    EXPECT_NEAR(double(clock.Now() - Start), 10000.0 - 13, 20.0);
    EXPECT_NE(Player.Mode(), mpPlaying);
    EXPECT_EQ(Player.TimeFormat(), tfTMSF);
}

TEST_F(DubbingTest, AbortAtThePromptEndsTheRunAfterSideOne)
{
    // A saved tape size that matches no item records as any other.
    RecordDlg->TapeSizeRBG->SetItemIndex(-1);
    Record("Both Sides", mrAbort);
    Run();
    TQuenmarkMediaPlayer& Player = *Window().MediaPlayer1;
    EXPECT_EQ(Ends.size(), 3u);
    EXPECT_NE(Player.Mode(), mpPlaying);
    EXPECT_EQ(Player.TimeFormat(), tfTMSF);
}

// Nothing is planned for side two: the run ends after side one without
// asking the user to turn the tape (an unexpected prompt fails the test).
TEST_F(DubbingTest, AnEmptySideTwoEndsTheRunWithoutItsPrompt)
{
    RecordDlg->Side2LB->Clear();
    Record("Both Sides");
    Run();
    EXPECT_EQ(Ends.size(), 3u);
    EXPECT_EQ(Window().MediaPlayer1->TimeFormat(), tfTMSF);
}

TEST_F(DubbingTest, SideTwoAloneOrAfterAnEmptySideOneStartsWithThePrompt)
{
    for (const bool EmptySideOne : {false, true}) {
        if (EmptySideOne)
            RecordDlg->Side1LB->Clear();
        Ends.clear();
        Record(EmptySideOne ? "Both Sides" : "Side Two", mrOk);
        Run();
        ASSERT_EQ(Ends.size(), 2u);
        EXPECT_EQ(Ends[0], TrackStart(3));
        EXPECT_EQ(Ends[1], TrackStart(5));
    }
}

TEST_F(DubbingTest, AbortAtThePromptOfSideTwoAloneLeavesPlayAsItWas)
{
    Record("Side Two", mrAbort);
    Run();
    EXPECT_TRUE(Ends.empty());
    ExpectPlayToPlayOn();
}

TEST_F(DubbingTest, CancelledOptionsStartNothing)
{
    user.Click("Recording Options", "", "Cancel");
    Window().RecordBtnClick(nullptr);
    EXPECT_NE(RecordState, kRecordDubbing);
    EXPECT_EQ(Window().MediaPlayer1->Mode(), mpStopped);
    ExpectPlayToPlayOn();
}

TEST_F(DubbingTest, NothingToRecordIsRefused)
{
    const struct {
        const char* WhichSide;
        bool EmptySideOne;
    } Cases[] = {{"Both Sides", true}, {"Side Two", false}};
    RecordDlg->Side2LB->Clear();
    for (const auto& Case : Cases) {
        if (Case.EmptySideOne)
            RecordDlg->Side1LB->Clear();
        AnswerRecordingOptions(Case.WhichSide);
        user.Answer(Application->Title(),
                    "There are no tracks to record. Place tracks on the sides of the tape in the Recording Options "
                    "first.",
                    mrOk);
        Window().RecordBtnClick(nullptr);
        EXPECT_NE(RecordState, kRecordDubbing) << Case.WhichSide;
        EXPECT_EQ(Window().MediaPlayer1->Mode(), mpStopped) << Case.WhichSide;
    }
    ExpectPlayToPlayOn();
}

TEST_F(DubbingTest, AConversionWithoutItsProgramRunsNothingAndTheTapeSizeGoesBack)
{
    TRadioGroup& Sizes = *RecordDlg->TapeSizeRBG;
    Sizes.SetItemIndex(Sizes.Items()->IndexOf("90 minutes"));
    const std::vector<std::string> Side1{"5\t00:01", "1\t00:02"};
    SetItems(*RecordDlg->Side1LB, Side1);
    Window().ArtistNameEB->SetText("The Testers");
    user.Work("Recording Options", "",
              [&](TCustomForm& Form) {
                  Sizes.SetItemIndex(Sizes.Items()->IndexOf("CD -> .MP3"));
                  TScriptedUser::ClickControl(Form, "nmAddAllTrks");
                  TScriptedUser::ClickControl(Form, "OKBtn");
              })
        .Click("Copyrighted Works", "", "I understand")
        .Answer(Application->Title(), "No CD -> WAV plug-in has been defined!", mrOk);
    Window().RecordBtnClick(nullptr);
    EXPECT_NE(RecordState, kRecordDubbing);
    EXPECT_EQ(TapeSizeOf(*RecordDlg), "90 minutes");
    EXPECT_EQ(ItemsOf(*RecordDlg->Side1LB), Side1);
    EXPECT_EQ(Sizes.Tag(), 0);
    EXPECT_TRUE(Window().SaveIni->Enabled()) << "the edit is still unsaved";
    EXPECT_EQ(Window().ArtistNameEB->Text(), "The Testers");
    EXPECT_EQ(user.Pending(), 0u);
    ExpectPlayToPlayOn();
}

TEST_F(DubbingTest, TheDialogIsPresetFromTheSettings)
{
    const struct {
        const char* Settings;
        bool ShowInstructions;
        bool WavTemporary;
        const char* WavFolder;
        bool Mp3Temporary;
        const char* Mp3Folder;
        bool DeleteWavs;
    } Cases[] = {
        {"", true, false, "C:\\", false, "C:\\", true},
        {"[Global]\r\nNoRecordInstructions=1\r\n[CD2Wav]\r\nDestinationDir=D:\\Wav\r\n"
         "[Wav2MP3]\r\nUseTempFolder=1\r\nDestinationDir=D:\\Mp3\r\nDelWavs=0\r\n",
         false, false, "D:\\Wav", true, nullptr, false},
    };
    for (const auto& Case : Cases) {
        std::ofstream(machine.DriveC() / "WINDOWS" / "Velmorin.ini", std::ios::binary) << Case.Settings;
        RecordDlg->WhichSideRBG->SetItemIndex(0);
        user.Work("Recording Options", "", [&](TCustomForm&) {
            TRecordDlg& Dialog = *RecordDlg;
            EXPECT_EQ(Dialog.ShowRecInstCB->Checked(), Case.ShowInstructions);
            EXPECT_EQ(Dialog.TempDirCB->Checked(), Case.WavTemporary);
            EXPECT_EQ(Dialog.DDirectoryEB->Text(), Case.WavFolder);
            EXPECT_EQ(Dialog.mp3TempdirChkBox->Checked(), Case.Mp3Temporary);
            if (Case.Mp3Folder)
                EXPECT_EQ(Dialog.mp3ddirEB->Text(), Case.Mp3Folder);
            else
                EXPECT_FALSE(Dialog.mp3ddirEB->Enabled());
            EXPECT_EQ(Dialog.DelWavChkBox->Checked(), Case.DeleteWavs);
            EXPECT_EQ(Dialog.WhichSideRBG->ItemIndex(), 2);
            Dialog.SetModalResult(mrCancel);
        });
        Window().RecordBtnClick(nullptr);
    }
}

// The whole run as the user makes it: the new disc's 60-minute plan, two
// tracks moved to side two in the dialog, the notice, the wizard, side one
// track by track, the side two prompt, side two, and the player idle again.
TEST_F(RecordingTest, ARunFromTheRecordButtonToItsEnd)
{
    TCDMainFrm& W = Window();
    ASSERT_EQ(TrackListToText(RecordDlg->Side1LB), "1, 2, 3, 4, 5");
    user.Work("Recording Options", "",
              [](TCustomForm& Form) {
                  TRecordDlg& Dialog = static_cast<TRecordDlg&>(Form);
                  Select(*Dialog.Side1LB, {3, 4});
                  Dialog.RemS1->Click();
                  Select(*Dialog.LftOvrLB, {0, 1});
                  Dialog.AddS2->Click();
                  TScriptedUser::ClickControl(Form, "OKBtn");
              })
        .Click("Copyrighted Works", "", "I understand")
        .Work("Preparation to Record your CD", "",
              [](TCustomForm& Form) {
                  for (const char* Button : {"NextBtn", "NextBtn", "OKBtn"})
                      TScriptedUser::ClickControl(Form, Button);
              })
        .Answer("Confirm", kSideTwoPrompt, mrOk);
    const uint64_t Start = clock.Now();
    W.RecordBtn->Click();

    EXPECT_EQ(RecordState, kRecordDubbing);
    EXPECT_EQ(W.MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
    EXPECT_EQ(W.TrkInfo->Color(), clRed);
    EXPECT_EQ(W.UpDateTmr->Interval(), 250u);
    EXPECT_FALSE(W.RecordBtn->Enabled());
    EXPECT_FALSE(W.Play->Enabled());
    EXPECT_TRUE(W.Stop->Enabled());
    const std::string Section = "CD" + std::to_string(kFiveTracksKey);
    EXPECT_EQ(Read(Section, "Side1Tracks"), "1, 2, 3");
    EXPECT_EQ(Read(Section, "Side2Tracks"), "4, 5");

    // Side one plays on, one track after the other, then side two.
    const std::vector<uint32_t> Expected{TrackStart(2), TrackStart(3), TrackStart(4), TrackStart(5)};
    for (std::size_t I = 0; I < Expected.size(); ++I) {
        RunUntil([&] { return Ends.size() > I; });
        EXPECT_EQ(Ends[I], Expected[I]) << I;
        EXPECT_EQ(RecordState, kRecordDubbing) << I;
        EXPECT_NEAR(double(clock.Now() - Start), 2000.0 * double(I + 1), 20.0) << I;
    }
    EXPECT_EQ(user.Pending(), 0u); // the prompt came between the sides
    RunUntil([] { return RecordState == kRecordIdle; });
    EXPECT_NEAR(double(clock.Now() - Start), 10000.0 - 13, 20.0);
    EXPECT_EQ(Ends.size(), 5u);

    // The run is over: the transport and the readout are the player's again.
    W.UpDateTmrTimer(nullptr);
    EXPECT_NE(W.MediaPlayer1->Mode(), mpPlaying);
    EXPECT_TRUE(W.RecordBtn->Enabled());
    EXPECT_TRUE(W.Play->Enabled());
    EXPECT_EQ(W.TrkInfo->Color(), clBlack);
    EXPECT_EQ(W.MediaPlayer1->TimeFormat(), tfTMSF);
}

// Declining the notice, by its button or by Escape, closes "Recording
// Options" without recording.
TEST_F(RecordingTest, DecliningTheNoticeRecordsNothing)
{
    for (const bool ByEscape : {false, true}) {
        SCOPED_TRACE(ByEscape ? "Escape" : "I do not agree");
        user.Work("Recording Options", "", [](TCustomForm& Form) { TScriptedUser::ClickControl(Form, "OKBtn"); });
        if (ByEscape)
            user.Press("Copyrighted Works", "", {VK_ESCAPE});
        else
            user.Click("Copyrighted Works", "", "I do not agree");
        Window().RecordBtnClick(nullptr);
        EXPECT_EQ(user.Pending(), 0u);
        EXPECT_NE(RecordState, kRecordDubbing);
        EXPECT_EQ(Window().MediaPlayer1->Mode(), mpStopped);
    }
    ExpectPlayToPlayOn();
}

TEST_F(RecordingTest, CancelInTheWizardLeavesNothingArmed)
{
    user.Work("Recording Options", "", [](TCustomForm& Form) { TScriptedUser::ClickControl(Form, "OKBtn"); })
        .Click("Copyrighted Works", "", "I understand")
        .Click("Preparation to Record your CD", "", "CancelBtn");
    Window().RecordBtnClick(nullptr);
    EXPECT_NE(RecordState, kRecordDubbing);
    EXPECT_EQ(Window().MediaPlayer1->Mode(), mpStopped);
    ExpectPlayToPlayOn();
}

} // namespace
