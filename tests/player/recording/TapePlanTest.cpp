/*
 * Tests for the "Recording Options" dialog. Each test inserts a disc of given track lengths, opens
 * the dialog through the fixture, calls its handlers directly and reads each list back as a
 * comma-separated list of track numbers. Choosing a tape size fills side one and then side two
 * first-fit in track order; whatever fits on neither side stays in the missed list, and each
 * side's total turns red when it exceeds the side's capacity. Saved plans come back through
 * LoadDiscPlan, and the radio group's Tag can swallow one size change. The CD -> .WAV and CD ->
 * .MP3 sizes switch to a panel with separate convert and no-convert lists.
 */
#include "tests/player/recording/TapePlanFixture.h"

#include "cdcommon/Mplayer_TQ_Win32.h"

#include "platform/classes/controls/FolderBrowser.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"

#include <array>

namespace {

// One planning case. Empty TypedSide1 means no custom size dialog is expected. The expected lists
// are track-number text and the times are the captions shown under each list.
struct TPlanCase {
    const char* Name;
    std::vector<std::string> Lengths;
    const char* TapeSize;
    // What the user types as the custom sizes.
    const char* TypedSide1;
    const char* TypedSide2;
    const char* Side1;
    const char* Side2;
    const char* Missed;
    const char* Side1Time;
    const char* Side2Time;
    const char* MissedTime;
};

TEST_F(TapePlanTest, SidesAreFilledFirstFitInTrackOrderForEachTapeSize)
{
    // A 60-minute tape gives 30 minutes a side. In the first case, tracks 1 and 2 total 25
    // minutes; track 3 would make 31, so it goes to side two, and track 4 fills side one to
    // exactly 30. The custom size is held in single precision, so a typed 23.3 is stored just
    // under 23.3 and the 23:18 track (23.3 minutes) no longer fits. In the last case, 20 s is
    // 0.333 minutes, shown as 0.33; 40 s is 0.667 minutes, which fits the 0.67 side.
    const TPlanCase Cases[] = {
        {"an exact fit is placed, a later short track fills the gap",
         {"10:00", "15:00", "06:00", "05:00"},
         "60 minutes",
         "",
         "",
         "1, 2, 4",
         "3",
         "",
         "30.00 Minutes",
         "6.00 Minutes",
         "0.00 Minutes"},
        {"a track longer than a side stays missed",
         {"31:00", "05:00"},
         "60 minutes",
         "",
         "",
         "2",
         "",
         "1",
         "5.00 Minutes",
         "0.00 Minutes",
         "31.00 Minutes"},
        {"half of 45 minutes takes three tracks of 7:30",
         {"07:30", "07:30", "07:30", "00:30"},
         "45 minutes",
         "",
         "",
         "1, 2, 3",
         "4",
         "",
         "22.50 Minutes",
         "0.50 Minutes",
         "0.00 Minutes"},
        {"a single-precision 23.3 refuses 23:18",
         {"23:18", "01:00"},
         "Custom...",
         "23.3",
         "30",
         "2",
         "1",
         "",
         "1.00 Minutes",
         "23.30 Minutes",
         "0.00 Minutes"},
        {"totals in hundredths, rounded",
         {"00:20", "00:40", "01:00"},
         "Custom...",
         "0.34",
         "0.67",
         "1",
         "2",
         "3",
         "0.33 Minutes",
         "0.67 Minutes",
         "1.00 Minutes"},
    };
    for (const TPlanCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        InsertLong(Case.Lengths);
        // Each case starts from the first size, so choosing the case's size is a change even when
        // the previous case chose the same one.
        RecordDlg->TapeSizeRBG->SetItemIndex(0);
        // Custom... opens TCustomSizeDlg; the scripted user types both sizes into it when it
        // appears.
        if (*Case.TypedSide1)
            user.Work("TCustomSizeDlg", "",
                      [&Case](TCustomForm& Form) { TypeSizes(Form, Case.TypedSide1, Case.TypedSide2); });
        Choose(Case.TapeSize);
        EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), Case.Side1);
        EXPECT_EQ(TrackListToText(RecordDlg->Side2LB), Case.Side2);
        EXPECT_EQ(TrackListToText(RecordDlg->LftOvrLB), Case.Missed);
        EXPECT_EQ(RecordDlg->Side1Time->Caption(), Case.Side1Time);
        EXPECT_EQ(RecordDlg->Side2Time->Caption(), Case.Side2Time);
        EXPECT_EQ(RecordDlg->MissedTotal->Caption(), Case.MissedTime);
    }
}

TEST_F(TapePlanTest, ItemsHoldTheTrackAndItsLengthWithoutFrames)
{
    // At 75 frames a second, 5*75+74 frames is 5.99 s and shows as 00:05, because leftover frames
    // are dropped rather than rounded. 75*61 frames shows as 01:01, and 12 frames as 00:00.
    InsertShort({5 * 75 + 74, 75 * 61, 12});
    FillAvailableTracks();
    EXPECT_EQ(ItemsOf(*RecordDlg->LftOvrLB), (std::vector<std::string>{"1\t00:05", "2\t01:01", "3\t00:00"}));
    EXPECT_EQ(ItemsOf(*RecordDlg->nmnoConvertLB), ItemsOf(*RecordDlg->LftOvrLB));
    // Filling the lists leaves the device in track/minute/second/frame time format.
    EXPECT_EQ(Player->TimeFormat(), tfTMSF);
}

// A side exactly at capacity (30.00 of 30) stays black, colour 0. Adding track 3 makes 36 minutes,
// which is over, so it turns red (255). Removing track 3 again restores black and puts its 6
// minutes in the missed total.
TEST_F(TapePlanTest, ASideTurnsRedOnlyWhenStrictlyOverItsCapacity)
{
    InsertLong({"10:00", "15:00", "06:00", "05:00"});
    Choose("30 minutes");
    Choose("60 minutes");
    EXPECT_EQ(RecordDlg->Side1Time->Font()->Color(), 0); // exactly 30.00

    Select(*RecordDlg->Side2LB, "3");
    RecordDlg->RemS2Click(RecordDlg->RemS2);
    Select(*RecordDlg->LftOvrLB, "3");
    RecordDlg->AddS1Click(RecordDlg->AddS1);
    EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "1, 2, 4, 3");
    EXPECT_EQ(RecordDlg->Side1Time->Caption(), "36.00 Minutes");
    EXPECT_EQ(RecordDlg->Side1Time->Font()->Color(), 255);
    EXPECT_EQ(RecordDlg->Side2Time->Caption(), "0.00 Minutes");

    Select(*RecordDlg->Side1LB, "3");
    RecordDlg->RemS1Click(RecordDlg->RemS1);
    EXPECT_EQ(RecordDlg->Side1Time->Font()->Color(), 0);
    EXPECT_EQ(RecordDlg->MissedTotal->Caption(), "6.00 Minutes");
    EXPECT_FALSE(RecordDlg->RemS1->Enabled());
}

// Per these cases: blanks and empty entries are skipped, "x4y" yields 4 and "007" yields 7.
// Numbers the 10-track disc lacks, "1a2", and repeated tracks add nothing more. Every restored
// track leaves the available list, so the two lists always total 10 items.
TEST_F(TapePlanTest, SavedSidesAreRestoredInTheirOrderKeepingEachTrackOnce)
{
    struct {
        const char* Saved;
        const char* Side;
    } const Cases[] = {
        {"3, 1", "3, 1"},
        {" 2 ,, x4y ,1,", "2, 4, 1"},
        {"007", "7"},
        // Tracks this disc doesn't have: another disc's plan under the same key.
        {"0, 12, 99, 1000000000000, 1", "1"},
        {"1a2, 2", "2"},
        {"5, 5", "5"},
    };
    // Ten tracks of 150 frames, 2 seconds each.
    InsertShort(std::vector<uint32_t>(10, 150));
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Saved);
        FillAvailableTracks();
        RecordDlg->Side1LB->Clear();
        RecordDlg->Side2LB->Clear();
        TextToTrackList(RecordDlg->Side1LB, Case.Saved);
        EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), Case.Side);
        for (const std::string& Item : ItemsOf(*RecordDlg->Side1LB))
            EXPECT_EQ(RecordDlg->LftOvrLB->Items()->IndexOf(Item), -1) << Item;
        EXPECT_EQ(RecordDlg->LftOvrLB->Items()->Count() + RecordDlg->Side1LB->Items()->Count(), 10);
    }
}

TEST_F(TapePlanTest, NothingSavedLeavesTheSideAsItWas)
{
    InsertShort({150, 150, 150});
    FillAvailableTracks();
    TextToTrackList(RecordDlg->Side1LB, "2");
    for (const char* Saved : {"", "ERROR"}) {
        // An empty text or "ERROR" leaves the side exactly as it was.
        TextToTrackList(RecordDlg->Side1LB, Saved);
        EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "2") << Saved;
    }
}

// CurrentPlan returns the loaded plan unchanged, including the saved minutes 12.5 and 10. The
// caption shows the real total instead: 3 tracks of 2 s = 6 s = 0.10 minutes. Tag 0 means no click
// is pending to be swallowed, so choosing 30 minutes replans all five tracks onto side one.
TEST_F(TapePlanTest, AKnownDiscsPlanComesBackAsItWasSaved)
{
    InsertShort({150, 150, 150, 150, 150});
    TTapePlan Saved{"1, 2, 5", "4", "90 minutes", 12.5f, 10.0f};
    RecordDlg->LoadDiscPlan(Saved);
    EXPECT_EQ(RecordDlg->CurrentPlan(), Saved);
    EXPECT_EQ(TrackListToText(RecordDlg->LftOvrLB), "3");
    EXPECT_EQ(RecordDlg->Side1Time->Caption(), "0.10 Minutes"); // 2 seconds a track
    // Loading didn't replan, and the user's next choice isn't swallowed.
    EXPECT_EQ(RecordDlg->TapeSizeRBG->Tag(), 0);
    Choose("30 minutes");
    EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "1, 2, 3, 4, 5");
}

TEST_F(TapePlanTest, AKnownDiscsPlanLeavesNoMoveButtonEnabled)
{
    InsertShort({150, 150, 150});
    const auto MoveButtons = {RecordDlg->AddS1, RecordDlg->AddS2, RecordDlg->RemS1, RecordDlg->RemS2};
    // The second round selects items and updates the buttons first, proving that loading a plan
    // disables the move buttons even when they were enabled.
    for (const bool Selected : {false, true}) {
        SCOPED_TRACE(Selected ? "after a selection" : "first plan");
        if (Selected) {
            Select(*RecordDlg->LftOvrLB, "3");
            Select(*RecordDlg->Side1LB, "1");
            UpdateTapeButtons();
        }
        RecordDlg->LoadDiscPlan({"1", "2", "60 minutes", 30, 30});
        for (TSpeedButton* Button : MoveButtons)
            EXPECT_FALSE(Button->Enabled()) << Button->Name();
    }
}

// Tag 255 marks the next size change for swallowing. Choosing 30 minutes leaves side one at "2"
// and resets Tag to 0. The following choice of 45 minutes replans and stores its index, 1, in
// FSavedTapeSize.
TEST_F(TapePlanTest, TheMarkSwallowsOneClick)
{
    InsertShort({150, 150});
    RecordDlg->LoadDiscPlan({"2", "", "60 minutes", 30, 30});
    RecordDlg->TapeSizeRBG->SetTag(255);
    Choose("30 minutes");
    EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "2");
    EXPECT_EQ(RecordDlg->TapeSizeRBG->Tag(), 0);
    Choose("45 minutes");
    EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "1, 2");
    EXPECT_EQ(RecordDlg->FSavedTapeSize, 1);
}

TEST_F(TapePlanTest, SortingOrdersByTrackNumberAndKeepsTheSelection)
{
    InsertShort(std::vector<uint32_t>(10, 150));
    FillAvailableTracks();
    TextToTrackList(RecordDlg->Side1LB, "10, 2, 1");
    TextToTrackList(RecordDlg->Side2LB, "9, 3");
    Select(*RecordDlg->Side1LB, "2");
    Select(*RecordDlg->Side1LB, "10");
    // A list box as sender sorts only that list; the SortTrks button as sender sorted Side2LB
    // here.
    RecordDlg->SortTrksClick(RecordDlg->Side1LB);
    EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "1, 2, 10");
    // The device gives the last track one frame less.
    EXPECT_EQ(SelectedOf(*RecordDlg->Side1LB), (std::vector<std::string>{"2\t00:02", "10\t00:01"}));
    EXPECT_EQ(TrackListToText(RecordDlg->Side2LB), "9, 3"); // only the list asked for

    RecordDlg->SortTrksClick(RecordDlg->SortTrks);
    EXPECT_EQ(TrackListToText(RecordDlg->Side2LB), "3, 9");
}

// On the first disc, 10 + 25 exceeds 30, so track 2 goes to side two and track 3 (20 minutes)
// fills side one to 30. After hiding the dialog, the second disc must be planned from its own
// tracks, and the conversion lists must be reset: nothing chosen, every track available.
TEST_F(TapePlanTest, ANewDiscIsPlannedFromItsOwnTracksAfterTheDialogWasHidden)
{
    InsertLong({"10:00", "25:00", "20:00"});
    EXPECT_EQ(RecordDlg->PlanNewDisc(), (TTapePlan{"1, 3", "2", "60 minutes", 30, 30}));
    Choose("CD -> .WAV");
    RecordDlg->nmAddAllTrksClick(RecordDlg->nmAddAllTrks);
    RecordDlg->FormHide(RecordDlg);

    InsertLong({"05:00", "05:00"});
    EXPECT_EQ(RecordDlg->PlanNewDisc(), (TTapePlan{"1, 2", "", "60 minutes", 30, 30}));
    EXPECT_EQ(ItemsOf(*RecordDlg->nmConvertLB), std::vector<std::string>{});
    EXPECT_EQ(ItemsOf(*RecordDlg->nmnoConvertLB), (std::vector<std::string>{"1\t05:00", "2\t04:59"}));
    EXPECT_TRUE(RecordDlg->nmAddAllTrks->Enabled());
    EXPECT_FALSE(RecordDlg->nmDelAllTrks->Enabled());
}

// Both conversion sizes show DigPanel, disable the side choice and hide the side lists. Only MP3
// shows the MP3 folder and the delete-WAV box. OK stays disabled until a track is in the convert
// list.
TEST_F(TapePlanTest, TheConversionSizesSwitchViewsAndATapeSizeReplans)
{
    InsertShort({150, 150, 150});
    RecordDlg->PlanNewDisc();
    struct {
        const char* Size;
        bool Mp3Parts;
    } const Cases[] = {{"CD -> .MP3", true}, {"CD -> .WAV", false}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Size);
        Choose(Case.Size);
        EXPECT_TRUE(RecordDlg->DigPanel->Visible());
        EXPECT_FALSE(RecordDlg->WhichSideRBG->Enabled());
        EXPECT_FALSE(RecordDlg->Side1GB->Visible());
        EXPECT_EQ(RecordDlg->MP3DirGB->Visible(), Case.Mp3Parts);
        EXPECT_EQ(RecordDlg->DelWavChkBox->Visible(), Case.Mp3Parts);
        EXPECT_FALSE(RecordDlg->OKBtn->Enabled());
    }

    Select(*RecordDlg->nmnoConvertLB, "2");
    RecordDlg->nmAddTrkClick(RecordDlg->nmAddTrk);
    EXPECT_EQ(TrackListToText(RecordDlg->nmConvertLB), "2");
    EXPECT_TRUE(RecordDlg->OKBtn->Enabled());
    RecordDlg->nmAddAllTrksClick(RecordDlg->nmAddAllTrks);
    // Add-all appends the remaining tracks after the ones already chosen, giving 2, 1, 3.
    EXPECT_EQ(TrackListToText(RecordDlg->nmConvertLB), "2, 1, 3");
    EXPECT_EQ(RecordDlg->nmnoConvertLB->Items()->Count(), 0);

    // Returning to a tape size replans the sides and stores index 0 for 30 minutes.
    Choose("30 minutes");
    EXPECT_FALSE(RecordDlg->DigPanel->Visible());
    EXPECT_TRUE(RecordDlg->WhichSideRBG->Enabled());
    EXPECT_TRUE(RecordDlg->OKBtn->Enabled());
    EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "1, 2, 3");
    EXPECT_EQ(RecordDlg->FSavedTapeSize, 0);

    // Back in the conversion view every track is available again, in order.
    Choose("CD -> .WAV");
    EXPECT_EQ(TrackListToText(RecordDlg->nmnoConvertLB), "1, 2, 3");
    EXPECT_EQ(RecordDlg->nmConvertLB->Items()->Count(), 0);
}

// The box is checked in the MP3 view and is still checked while the tape view hides it.
TEST_F(TapePlanTest, TheTapeViewHidesTheMp3CheckBoxAndKeepsItsState)
{
    InsertShort({150, 150, 150});
    RecordDlg->PlanNewDisc();
    Choose("CD -> .MP3");
    ASSERT_TRUE(RecordDlg->DelWavChkBox->Visible());
    Choose("30 minutes");
    EXPECT_FALSE(RecordDlg->DelWavChkBox->Visible());
    EXPECT_TRUE(RecordDlg->DelWavChkBox->Checked());
}

// Side1LBDragOver serves every list as target. A list accepts drops from the other lists of its
// own view, but not from itself or from the conversion view's lists.
TEST_F(TapePlanTest, ListsTakeDropsFromTheListsOfTheirView)
{
    InsertLong({"10:00", "25:00"});
    RecordDlg->PlanNewDisc();
    TRecordDlg& Dlg = *RecordDlg;
    struct {
        TrhTabListBox* Target;
        TrhTabListBox* Source;
        bool Accept;
    } const Cases[] = {
        {Dlg.Side1LB, Dlg.LftOvrLB, true},          {Dlg.LftOvrLB, Dlg.Side2LB, true},
        {Dlg.Side1LB, Dlg.Side1LB, false},          {Dlg.Side1LB, Dlg.nmConvertLB, false},
        {Dlg.nmConvertLB, Dlg.nmnoConvertLB, true}, {Dlg.nmnoConvertLB, Dlg.nmConvertLB, true},
        {Dlg.nmConvertLB, Dlg.nmConvertLB, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Target->Name() + " from " + Case.Source->Name());
        // Accept starts at the opposite value, so the check proves the handler set it.
        bool Accept = !Case.Accept;
        Dlg.Side1LBDragOver(Case.Target, Case.Source, 0, 0, dsDragMove, Accept);
        EXPECT_EQ(Accept, Case.Accept);
    }

    Select(*Dlg.Side1LB, "1");
    // Dropping track 1 (10 minutes) onto side two with track 2 (25 minutes) makes 35 of 30, so the
    // total turns red.
    Dlg.Side1LBDragDrop(Dlg.Side2LB, Dlg.Side1LB, 0, 0);
    EXPECT_EQ(TrackListToText(Dlg.Side2LB), "2, 1");
    EXPECT_EQ(Dlg.Side2Time->Caption(), "35.00 Minutes");
    EXPECT_EQ(Dlg.Side2Time->Font()->Color(), 255);
    // A new plan fits: the total is black again.
    Choose("90 minutes");
    EXPECT_EQ(Dlg.Side2Time->Font()->Color(), 0);

    Select(*Dlg.nmnoConvertLB, "2");
    Dlg.Side1LBDragDrop(Dlg.nmConvertLB, Dlg.nmnoConvertLB, 0, 0);
    EXPECT_EQ(TrackListToText(Dlg.nmConvertLB), "2");
    EXPECT_TRUE(Dlg.nmDelAllTrks->Enabled());
    EXPECT_FALSE(Dlg.nmAddTrk->Enabled());
}

// Every list has two columns, Trk and Length, about 45 and 57 pixels wide, and shares the one
// popup menu.
TEST_F(TapePlanTest, EachListShowsTrackAndLengthUnderItsHeader)
{
    InsertShort({150});
    TRecordDlg& Dlg = *RecordDlg;
    const std::pair<TrhTabListBox*, TrhTabListHeader*> Lists[] = {
        {Dlg.Side1LB, Dlg.rhTabListHeader1},       {Dlg.Side2LB, Dlg.rhTabListHeader2},
        {Dlg.LftOvrLB, Dlg.rhTabListHeader3},      {Dlg.nmConvertLB, Dlg.rhTabListHeader4},
        {Dlg.nmnoConvertLB, Dlg.rhTabListHeader5},
    };
    for (const auto& [List, Header] : Lists) {
        SCOPED_TRACE(List->Name());
        EXPECT_EQ(Header->ListBox(), List);
        EXPECT_EQ(Header->Sections()->Text(), "Trk\r\nLength\r\n");
        EXPECT_EQ(List->Columns(), 2);
        EXPECT_NEAR(List->TabColumns().PixelWidth(0), 45, 3);
        EXPECT_NEAR(List->TabColumns().PixelWidth(1), 57, 3);
        EXPECT_TRUE(List->MultiSelect());
        EXPECT_EQ(List->PopupMenu(), Dlg.LstBoxPopMenu);
    }
}

// The ink columns of one row of a glyph.
std::vector<int32_t> InkColumns(TBitmap& Glyph, int32_t Row)
{
    std::vector<int32_t> Columns;
    for (int32_t X = 0; X < Glyph.Width(); ++X)
        if (Glyph.Canvas()->Pixels(X, Row) == clBlack)
            Columns.push_back(X);
    return Columns;
}

// Counts groups of consecutive columns; for example, {3,4,5,9,10} has 2 runs, and in the middle
// row that means two arrows.
int32_t Runs(const std::vector<int32_t>& Columns)
{
    int32_t Count = 0;
    for (std::size_t I = 0; I < Columns.size(); ++I)
        Count += I == 0 || Columns[I] != Columns[I - 1] + 1;
    return Count;
}

// An empty row gives 0 rather than dividing by zero.
double Mean(const std::vector<int32_t>& Columns)
{
    double Sum = 0;
    for (int32_t Column : Columns)
        Sum += Column;
    return Columns.empty() ? 0 : Sum / double(Columns.size());
}

// Single-arrow buttons move selected tracks and double-arrow buttons move all of them. The tape
// buttons carry hints, while the conversion buttons have none.
TEST_F(TapePlanTest, MoveButtonsShowArrowsTowardsTheirTargetList)
{
    InsertShort({150});
    TRecordDlg& Dlg = *RecordDlg;
    constexpr int Left = -1;
    constexpr int Right = 1;
    const struct {
        TSpeedButton* Button;
        int Direction;
        int32_t Arrows;
        const char* Hint;
    } Cases[] = {
        {Dlg.AddS2, Left, 1, "Add to Side Two"},
        {Dlg.AddS1, Left, 2, "Add to Side One"},
        {Dlg.RemS1, Right, 2, "Remove from Side One"},
        {Dlg.RemS2, Right, 1, "Remove from Side Two"},
        {Dlg.nmAddTrk, Right, 1, ""},
        {Dlg.nmAddAllTrks, Right, 2, ""},
        {Dlg.nmDelTrk, Left, 1, ""},
        {Dlg.nmDelAllTrks, Left, 2, ""},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Button->Name());
        TBitmap& Glyph = *Case.Button->Glyph();
        ASSERT_EQ(Glyph.Width(), 16);
        EXPECT_EQ(Case.Button->Caption(), "");
        EXPECT_EQ(Case.Button->Hint(), Case.Hint);
        // An arrow is widest in its middle rows and a point at its base.
        const std::vector<int32_t> Middle = InkColumns(Glyph, 7);
        const std::vector<int32_t> Base = InkColumns(Glyph, 3);
        EXPECT_EQ(Runs(Middle), Case.Arrows);
        // Comparing the wide middle row with row 3 decides which way the glyph points.
        EXPECT_EQ(Mean(Middle) > Mean(Base) ? Right : Left, Case.Direction);
    }
}

} // namespace

namespace {

// The folder dialog is limited to file-system folders and shows status text. After showing the
// dialog and processing messages, the elastic form has laid it out at the machine's screen: OK at
// 472,8, 80x25, in a 560x398 client area.
TEST_F(TapePlanTest, StoredFormHasItsElasticFormFolderDialogAndCaptionHelp)
{
    InsertShort({750});
    TRecordDlg& Dlg = *RecordDlg;
    ASSERT_NE(Dlg.ElasticForm1, nullptr);
    ASSERT_NE(Dlg.BrowseFolder1, nullptr);
    ASSERT_NE(Dlg.CapHelp1, nullptr);
    EXPECT_FALSE(Dlg.CapHelp1->Enabled());
    EXPECT_EQ(Dlg.BrowseFolder1->Flags(), (1u << bfFileSysDirsOnly) | (1u << bfStatusText));

    Dlg.Show();
    Application->ProcessMessages();
    const TButton& OK = *Dlg.OKBtn;
    EXPECT_EQ((std::array{OK.Left(), OK.Top(), OK.Width(), OK.Height()}), (std::array{472, 8, 80, 25}))
        << "the design screen is the machine's";
    EXPECT_EQ(Dlg.ClientWidth(), 560);
    EXPECT_EQ(Dlg.ClientHeight(), 398);
    Dlg.Hide();
}

TEST_F(TapePlanTest, BrowseButtonsPutTheChosenFolderIntoTheirEdits)
{
    InsertShort({750});
    const std::string Chosen = "C:\\Music\\Tracks";
    // The folder must exist before the browser can select it.
    ForceDirectories(Chosen);
    const std::string ProgramFolder = ExcludeTrailingBackslash(ExtractFilePath(Application->ExeName()));
    struct Case {
        TButton* Button;
        TEdit* Edit;
        const char* Title;
    };
    const Case Cases[] = {
        {RecordDlg->DDirectoryBtn, RecordDlg->DDirectoryEB, "Destination directory for extracted .WAV files"},
        {RecordDlg->mp3ddirbrwsbtn, RecordDlg->mp3ddirEB, "Destination directory for encoded .MP3 files"},
    };
    // Each browse button opens the folder browser with its own title. It starts in the program's
    // folder, not the edit's text. Cancel leaves the edit untouched, and OK writes the chosen
    // folder into it.
    for (const Case& C : Cases) {
        C.Edit->SetText("C:\\Before");
        std::string StartedIn;
        user.Work("Browse for Folder", C.Title, [&StartedIn](TCustomForm& Form) {
            auto& Dialog = dynamic_cast<TFolderBrowserForm&>(Form);
            StartedIn = Dialog.Selection()->Path;
            EXPECT_TRUE(TScriptedUser::ClickControl(Dialog, "Cancel"));
        });
        C.Button->Click();
        EXPECT_EQ(StartedIn, ProgramFolder) << C.Title;
        EXPECT_EQ(C.Edit->Text(), "C:\\Before") << "Cancel leaves the edit";

        user.Work("Browse for Folder", C.Title, [&Chosen](TCustomForm& Form) {
            auto& Dialog = dynamic_cast<TFolderBrowserForm&>(Form);
            EXPECT_TRUE(Dialog.SelectPath(Chosen));
            EXPECT_TRUE(TScriptedUser::ClickControl(Dialog, "OK"));
        });
        C.Button->Click();
        EXPECT_EQ(C.Edit->Text(), Chosen) << C.Title;
    }
}

} // namespace
