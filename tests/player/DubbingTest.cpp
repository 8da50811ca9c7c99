// The main window and the "Recording Options" dialog's tape plan: a disc's
// plan planned, loaded and saved with its section, and the sides dubbed
// track by track on the manual clock.
#include "tests/player/MainWindowFixture.h"

#include "platform/classes/ExtCtrls.h"
#include "platform/classes/StdCtrls.h"
#include "platform/win/CdMedia.h"
#include "player/Mplayer_TQ_Win32.h"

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
    Insert('D', kFiveTracks);
    Window().SyncDiscData(false);
    EXPECT_EQ(Read(Section, "Side1Tracks"), "1, 2, 3, 4, 5");
    EXPECT_EQ(ItemsOf(*RecordDlg->Side1LB).size(), 5u);
    EXPECT_EQ(Read(First, "Side1Tracks"), "3");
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

class DubbingTest : public MainWindowTest {
protected:
    DubbingTest()
    {
        Insert('D', kFiveTracks);
        Tick();
        TCDMainFrm& W = Window();
        SetItems(*RecordDlg->Side1LB, {"1\t00:02", "3\t00:02", "5\t00:01"});
        SetItems(*RecordDlg->Side2LB, {"2\t00:02", "4\t00:02"});
        // Each play's end, as the track and time where the device stopped.
        Previous = W.MediaPlayer1->OnNotify;
        W.MediaPlayer1->OnNotify = [this](TObject* Sender) {
            TQuenmarkMediaPlayer& Player = *Window().MediaPlayer1;
            if (Player.NotifyValue() == nvSuccessful)
                Ends.push_back(Player.Position());
            Previous(Sender);
        };
    }

    void Run() { RunUntil([] { return RecordState == kRecordIdle; }); }

    static uint32_t TrackStart(int Track) { return MCI_MAKE_TMSF(BYTE(Track), 0, 0, 0); }

    TNotifyEvent Previous;
    std::vector<uint32_t> Ends;
};

TEST_F(DubbingTest, PlaysEachTrackFromItsStartToItsEndWithThePromptBetweenTheSides)
{
    const uint64_t Start = clock.Now();
    user.Answer("Confirm", "Ready to record Side 2.\rPlease position the media for Side 2!", mrOk);
    Window().StartDubbing(false);
    EXPECT_EQ(RecordState, kRecordDubbing);
    Run();
    TQuenmarkMediaPlayer& Player = *Window().MediaPlayer1;
    ASSERT_EQ(Ends.size(), 5u);
    EXPECT_EQ(Ends[0], TrackStart(2));
    EXPECT_EQ(Ends[1], TrackStart(4));
    EXPECT_EQ(MCI_TMSF_TRACK(Ends[2]), 5);  // the last track ends a frame before the lead-out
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
    user.Answer("Confirm", "Ready to record Side 2.\rPlease position the media for Side 2!", mrAbort);
    Window().StartDubbing(false);
    Run();
    TQuenmarkMediaPlayer& Player = *Window().MediaPlayer1;
    EXPECT_EQ(Ends.size(), 3u);
    EXPECT_NE(Player.Mode(), mpPlaying);
    EXPECT_EQ(Player.TimeFormat(), tfTMSF);
}

TEST_F(DubbingTest, AnEmptySideTwoStillPromptsOnce)
{
    RecordDlg->Side2LB->Clear();
    user.Answer("Confirm", "Ready to record Side 2.\rPlease position the media for Side 2!", mrOk);
    Window().StartDubbing(false);
    Run();
    EXPECT_EQ(Ends.size(), 3u);
    EXPECT_EQ(Window().MediaPlayer1->TimeFormat(), tfTMSF);
}

TEST_F(DubbingTest, SideTwoOnlyStartsWithThePrompt)
{
    user.Answer("Confirm", "Ready to record Side 2.\rPlease position the media for Side 2!", mrOk);
    Window().StartDubbing(true);
    Run();
    ASSERT_EQ(Ends.size(), 2u);
    EXPECT_EQ(Ends[0], TrackStart(3));
    EXPECT_EQ(Ends[1], TrackStart(5));
}

}  // namespace
