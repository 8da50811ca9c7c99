/*
 * Implements the recording dialog and its free helpers, all working on RecordDlg and the two side
 * capacities. In the tape view, PlanSides fills side one and then side two from the left-over list
 * with every track that still fits. Moves between lists refresh the minute totals, which turn red
 * when over capacity. A plan is kept as text, with track numbers joined by commas, and
 * LoadDiscPlan reads it back. Choosing a CD size swaps in the conversion view, where tracks move
 * between the not-to-convert and to-convert lists.
 */
#include "player/recording/Recrddlg.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/Misc.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "player/recording/Copyrite.h"
#include "player/recording/CustSize.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/mm/Mci.h"
#include "platform/win/user/MessageQueue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

TRecordDlg* RecordDlg = nullptr;
// The side capacities in minutes, set from the tape size, from the custom size form, or from a
// loaded plan, and compared with the side totals.
float SideOneMinutes = 0.0f;
float SideTwoMinutes = 0.0f;

namespace {

// The form file names the tab-column classes: using them links their units,
// which register them.
[[maybe_unused]] const bool TabColumnClassesLinked = (TrhTabListBox::StaticClass(), TrhTabListHeader::StaticClass(),
                                                      true);
[[maybe_unused]] const bool ComponentClassesLinked = (TElasticForm::StaticClass(), TBrowseFolder::StaticClass(),
                                                      TCapHelp::StaticClass(), true);

constexpr int32_t kHelpContext = 190;
constexpr TColor kOverCapacity = 255; // red
constexpr TColor kWithinCapacity = 0; // black
constexpr char kCustomSize[] = "CUSTOM...";
constexpr char kToWav[] = "CD -> .WAV";
constexpr char kToMp3[] = "CD -> .MP3";

// The hourglass for a scope, the former cursor back however it ends.
class THourGlassScope {
public:
    // The cursor is saved before the hourglass goes up; the destructor restores it however the
    // scope ends, exceptions included.
    THourGlassScope() : saved_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~THourGlassScope() { Screen->SetCursor(saved_); }
    THourGlassScope(const THourGlassScope&) = delete;
    THourGlassScope& operator=(const THourGlassScope&) = delete;

private:
    TCursor saved_;
};

TQuenmarkMediaPlayer& Player()
{
    // Needs RecordDlg and its FMediaPlayer to be set; among the callers, only PlanSides checks the
    // player first.
    return *RecordDlg->FMediaPlayer;
}

int32_t TrackOfItem(const std::string& Item)
{
    // Reads the number before the tab leniently and keeps its low byte. Example: "12\t04:31" gives
    // 12, while a number 300 would give 300 & 0xFF = 44.
    return StrToIntLenient(TrackNumberOfItem(Item)) & 0xFF;
}

// The tracks' lengths summed in minutes, as single-precision reals.
float ListMinutes(const TCustomListBox& Box)
{
    // Lengths are read in milliseconds while the scope lives. Each is divided by 60000 in long
    // double, and the sum is rounded to float after every addition. Example: 90000 and 150000 ms
    // give 1.5 + 2.5 = 4.0.
    const TTimeFormatScope Milliseconds(Player(), tfMilliseconds);
    float Sum = 0.0f;
    for (int32_t I = 0; I < Box.Items()->Count(); ++I)
        Sum = float(Sum + Player().TrackLength(uint32_t(TrackOfItem(Box.Items()->Strings(I)))) / 60000.0L);
    return Sum;
}

std::string MinutesText(float Minutes)
{
    // Always two decimals: 4.0 gives "4.00 Minutes".
    return FormatFloat("0.00", Minutes) + " Minutes";
}

void ShowSideTotal(TLabel& Label, const TCustomListBox& Box, float Capacity)
{
    const float Sum = ListMinutes(Box);
    // Only a total strictly above the capacity turns red; a total equal to it stays black.
    Label.Font()->SetColor(Sum > Capacity ? kOverCapacity : kWithinCapacity);
    Label.SetCaption(MinutesText(Sum));
}

bool HasSelection(const TCustomListBox& Box)
{
    for (int32_t I = 0; I < Box.Items()->Count(); ++I)
        if (Box.Selected(I))
            return true;
    return false;
}

bool IsDigit(char C)
{
    return std::isdigit(static_cast<unsigned char>(C)) != 0;
}

// The number of a saved piece of a side's text: 1 to Tracks, else 0. Only
// digits count; more than three of them name no track.
int32_t SavedTrack(const std::string& Digits, int32_t Tracks)
{
    // Example: "07" gives 7 when the disc has at least seven tracks; "1234", "1a" and an empty
    // piece give 0.
    if (Digits.empty() || Digits.size() > 3 || !std::all_of(Digits.begin(), Digits.end(), IsDigit))
        return 0;
    const int32_t Track = std::stoi(Digits);
    return Track >= 1 && Track <= Tracks ? Track : 0;
}

bool InTapeList(const std::string& Item)
{
    // An item counts as on the tape when either side list already holds exactly the same text.
    return RecordDlg->Side1LB->Items()->IndexOf(Item) >= 0 || RecordDlg->Side2LB->Items()->IndexOf(Item) >= 0;
}

// Ascending by track number, the selected items selected again.
void SortTrackList(TCustomListBox& Box)
{
    struct TEntry {
        std::string Text;
        bool Selected;
    };
    std::vector<TEntry> Entries;
    for (int32_t I = 0; I < Box.Items()->Count(); ++I)
        Entries.push_back({Box.Items()->Strings(I), Box.Selected(I)});
    // Two stable sorts: first by text ignoring case, then by number, so items with equal numbers
    // keep their text order. The selection flags travel with the entries and are set again after
    // the refill.
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TEntry& A, const TEntry& B) { return AnsiCompareText(A.Text, B.Text) < 0; });
    std::stable_sort(Entries.begin(), Entries.end(), [](const TEntry& A, const TEntry& B) {
        return StrToIntLenient(TrackNumberOfItem(A.Text)) < StrToIntLenient(TrackNumberOfItem(B.Text));
    });
    // BeginUpdate and EndUpdate bracket the refill, so the box redraws once.
    Box.Items()->BeginUpdate();
    Box.Clear();
    for (const TEntry& Entry : Entries)
        Box.Items()->Add(Entry.Text);
    Box.Items()->EndUpdate();
    for (std::size_t I = 0; I < Entries.size(); ++I)
        if (Entries[I].Selected)
            Box.SetSelected(int32_t(I), true);
}

// Appends every selected item of Source to Target, in order.
void MoveSelected(TCustomListBox& Source, TCustomListBox& Target)
{
    for (int32_t I = 0; I < Source.Items()->Count();) {
        if (!Source.Selected(I)) {
            ++I;
            continue;
        }
        Target.Items()->Add(Source.Items()->Strings(I));
        Source.Items()->Delete(I);
    }
}

// Appends the items of Source that Target lacks and empties Source.
void MoveAll(TCustomListBox& Source, TCustomListBox& Target)
{
    // Items already in Target are not added twice, but Source is emptied either way.
    for (int32_t I = 0; I < Source.Items()->Count(); ++I)
        if (Target.Items()->IndexOf(Source.Items()->Strings(I)) < 0)
            Target.Items()->Add(Source.Items()->Strings(I));
    Source.Clear();
}

// The user's two side sizes, from the custom size form made on first need.
bool AskCustomSizes()
{
    // The form is created once and then kept. When Execute returns false, TapeSizeRBGClick goes
    // back to the previous size; otherwise PlanSides in mode 1 plans with the two side minutes as
    // they stand after Execute.
    if (!CustomSizeDlg)
        Application->CreateForm(CustomSizeDlg);
    return CustomSizeDlg->Execute(SideOneMinutes, SideTwoMinutes);
}

} // namespace

std::string TrackNumberOfItem(const std::string& Item)
{
    // The text up to the first tab, or the whole item when it has none.
    return Item.substr(0, Item.find('\t'));
}

std::string MakeTrackItem(int32_t Track)
{
    // The length is read in TMSF format and shown as two-digit minutes and seconds after a tab.
    // Example: track 3 of 4 min 5 s gives "3\t04:05".
    const TTimeFormatScope Tmsf(Player(), tfTMSF);
    const uint32_t Length = Player().TrackLength(uint32_t(Track));
    char Text[16];
    std::snprintf(Text, sizeof Text, "%.2d:%.2d", MCI_MSF_MINUTE(Length), MCI_MSF_SECOND(Length));
    return std::to_string(Track) + '\t' + Text;
}

std::vector<int32_t> SavedTrackNumbers(const std::string& Text, int32_t Tracks)
{
    std::vector<int32_t> Numbers;
    std::size_t Start = 0;
    // Splits at commas, counting an empty piece after a trailing comma. In each piece only the
    // span from the first to the last digit counts, so surrounding blanks drop out but inner
    // non-digits make the piece invalid. Duplicates and numbers outside 1 to Tracks are skipped.
    // Example: " 3, 12 ,3,1a2,99" with 12 tracks gives 3, 12.
    while (Start <= Text.size()) {
        const std::size_t Comma = std::min(Text.find(',', Start), Text.size());
        const auto Piece = std::string_view(Text).substr(Start, Comma - Start);
        const auto First = std::find_if(Piece.begin(), Piece.end(), IsDigit);
        const auto Last = std::find_if(Piece.rbegin(), Piece.rend(), IsDigit).base();
        if (First < Last) {
            const int32_t Track = SavedTrack(std::string(First, Last), Tracks);
            if (Track > 0 && std::find(Numbers.begin(), Numbers.end(), Track) == Numbers.end())
                Numbers.push_back(Track);
        }
        Start = Comma + 1;
    }
    return Numbers;
}

std::string TrackListToText(TCustomListBox* Box)
{
    // Track numbers joined by ", " in list order, e.g. "1, 4, 7", or empty for an empty list;
    // SavedTrackNumbers reads this form back.
    std::string Text;
    for (int32_t I = 0; I < Box->Items()->Count(); ++I)
        Text += (I > 0 ? ", " : "") + TrackNumberOfItem(Box->Items()->Strings(I));
    return Text;
}

void FillAvailableTracks()
{
    TRecordDlg& Dlg = *RecordDlg;
    // Every track of the disc goes into both the left-over list and the not-to-convert list, and
    // the to-convert list starts empty.
    Dlg.LftOvrLB->Clear();
    Dlg.nmnoConvertLB->Clear();
    Dlg.nmConvertLB->Clear();
    const int32_t Tracks = int32_t(Player().Tracks());
    for (int32_t Track = 1; Track <= Tracks; ++Track) {
        const std::string Item = MakeTrackItem(Track);
        Dlg.LftOvrLB->Items()->Add(Item);
        Dlg.nmnoConvertLB->Items()->Add(Item);
    }
}

void TextToTrackList(TCustomListBox* Box, const std::string& Text)
{
    // An empty or kNoSavedPlan text leaves Box as it is. Otherwise each saved track not already on
    // a side is added and taken out of the left-over list, so a track stands in one list only.
    // This needs FillAvailableTracks first, as LoadDiscPlan does.
    if (Text.empty() || Text == kNoSavedPlan)
        return;
    Box->Clear();
    for (const int32_t Track : SavedTrackNumbers(Text, int32_t(Player().Tracks()))) {
        const std::string Item = MakeTrackItem(Track);
        if (InTapeList(Item))
            continue;
        Box->Items()->Add(Item);
        const int32_t Missed = RecordDlg->LftOvrLB->Items()->IndexOf(Item);
        if (Missed >= 0)
            RecordDlg->LftOvrLB->Items()->Delete(Missed);
    }
}

void UpdateSideTotals()
{
    TRecordDlg& Dlg = *RecordDlg;
    // All three totals are recomputed from the lists; only the two side totals are coloured.
    ShowSideTotal(*Dlg.Side1Time, *Dlg.Side1LB, SideOneMinutes);
    ShowSideTotal(*Dlg.Side2Time, *Dlg.Side2LB, SideTwoMinutes);
    Dlg.MissedTotal->SetCaption(MinutesText(ListMinutes(*Dlg.LftOvrLB)));
}

float FillSide(TCustomListBox* Box, float Capacity)
{
    TStrings& Missed = *RecordDlg->LftOvrLB->Items();
    Box->Clear();
    const TTimeFormatScope Milliseconds(Player(), tfMilliseconds);
    float Used = 0.0f;
    // First fit in list order: each left-over track that still fits moves to Box, and a longer one
    // is skipped while later, shorter ones may still fit. Example: with capacity 45 and tracks of
    // 20, 30 and 25 minutes, 20 and 25 are taken and 30 stays. A track longer than the capacity
    // never leaves the list. The minutes used are returned.
    for (int32_t I = 0; I < Missed.Count();) {
        const std::string Item = Missed.Strings(I);
        const int32_t Track = TrackOfItem(Item);
        const long double Minutes = Player().TrackLength(uint32_t(Track)) / 60000.0L;
        if (Minutes + Used > Capacity) {
            ++I;
            continue;
        }
        Used = float(Used + Minutes);
        Box->Items()->Add(MakeTrackItem(Track));
        Missed.Delete(I);
    }
    return Used;
}

void PlanSides(uint8_t Mode, float Capacity)
{
    TRecordDlg& Dlg = *RecordDlg;
    // Without a player nothing happens. Mode 1 keeps the side minutes already set; any other mode
    // sets both sides to Capacity.
    if (!Dlg.FMediaPlayer)
        return;
    const THourGlassScope HourGlass;
    // Always from the disc in the drive, also while the dialog is hidden:
    // the main window plans each new disc before anyone shows the dialog.
    Dlg.Side1LB->Clear();
    Dlg.Side2LB->Clear();
    FillAvailableTracks();
    // A fresh plan fits both sides: neither total stays red from a move.
    Dlg.Side1Time->Font()->SetColor(kWithinCapacity);
    Dlg.Side2Time->Font()->SetColor(kWithinCapacity);
    if (Mode != 1) {
        SideOneMinutes = Capacity;
        SideTwoMinutes = Capacity;
    }
    Dlg.Side1Time->SetCaption(MinutesText(FillSide(Dlg.Side1LB, SideOneMinutes)));
    Dlg.Side2Time->SetCaption(MinutesText(FillSide(Dlg.Side2LB, SideTwoMinutes)));
    Dlg.MissedTotal->SetCaption(MinutesText(ListMinutes(*Dlg.LftOvrLB)));
}

void UpdateTapeButtons()
{
    TRecordDlg& Dlg = *RecordDlg;
    // The four arrow buttons stay hidden until a call finds RemS1 hidden and shows them together;
    // each is then enabled only when its source list has a selection.
    if (!Dlg.RemS1->Visible())
        for (TSpeedButton* Button : {Dlg.RemS1, Dlg.RemS2, Dlg.AddS2, Dlg.AddS1})
            Button->Show();
    Dlg.RemS1->SetEnabled(HasSelection(*Dlg.Side1LB));
    Dlg.RemS2->SetEnabled(HasSelection(*Dlg.Side2LB));
    Dlg.AddS1->SetEnabled(HasSelection(*Dlg.LftOvrLB));
    Dlg.AddS2->SetEnabled(HasSelection(*Dlg.LftOvrLB));
}

const TMetaClass& TRecordDlg::StaticClass()
{
    using F = TRecordDlg;
    static const TMetaClass Class = TClassBuilder<F>("TRecordDlg", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormActivate", &F::FormActivate)
                                        .Handler("FormDeactivate", &F::FormDeactivate)
                                        .Handler("FormHide", &F::FormHide)
                                        .Handler("OKBtnClick", &F::OKBtnClick)
                                        .Handler("TapeSizeRBGClick", &F::TapeSizeRBGClick)
                                        .Handler("Side1LBClick", &F::Side1LBClick)
                                        .Handler("Side2LBClick", &F::Side2LBClick)
                                        .Handler("LftOvrLBClick", &F::LftOvrLBClick)
                                        .Handler("RemS1Click", &F::RemS1Click)
                                        .Handler("RemS2Click", &F::RemS2Click)
                                        .Handler("AddS1Click", &F::AddS1Click)
                                        .Handler("AddS2Click", &F::AddS2Click)
                                        .Handler("SortTrksClick", &F::SortTrksClick)
                                        .Handler("LBSortClick", &F::LBSortClick)
                                        .Handler("ShowRecInstCBClick", &F::ShowRecInstCBClick)
                                        .Handler("LftOvrLBMouseDown", &F::LftOvrLBMouseDown)
                                        .Handler("Side2LBMouseMove", &F::Side2LBMouseMove)
                                        .Handler("Side1LBDragOver", &F::Side1LBDragOver)
                                        .Handler("Side1LBDragDrop", &F::Side1LBDragDrop)
                                        .Handler("nmAddTrkClick", &F::nmAddTrkClick)
                                        .Handler("nmDelTrkClick", &F::nmDelTrkClick)
                                        .Handler("nmAddAllTrksClick", &F::nmAddAllTrksClick)
                                        .Handler("nmDelAllTrksClick", &F::nmDelAllTrksClick)
                                        .Handler("nmnoConvertLBClick", &F::nmnoConvertLBClick)
                                        .Handler("nmConvertLBClick", &F::nmConvertLBClick)
                                        .Handler("DDirectoryBtnClick", &F::DDirectoryBtnClick)
                                        .Handler("TempDirCBClick", &F::TempDirCBClick)
                                        .Handler("DirectoryChanged", &F::DirectoryChanged)
                                        .Build();
    return Class;
}

TRecordDlg::TRecordDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
}

TRecordDlg::~TRecordDlg()
{
    if (RecordDlg == this)
        RecordDlg = nullptr;
}

void TRecordDlg::WndProc(TMessage& Message)
{
    // While FNotifyWnd is set, MCI notifications are posted on to that window and not handled
    // here; every other message goes to the form.
    if (Message.Msg == MM_MCINOTIFY && FNotifyWnd != 0) {
        PostMessageA(FNotifyWnd, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TForm::WndProc(Message);
}

void TRecordDlg::FindComponents()
{
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    CancelBtn = StoredComponent<TButton>(*this, "CancelBtn");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
    Side1GB = StoredComponent<TGroupBox>(*this, "Side1GB");
    Side2GB = StoredComponent<TGroupBox>(*this, "Side2GB");
    Side1LB = StoredComponent<TrhTabListBox>(*this, "Side1LB");
    Side2LB = StoredComponent<TrhTabListBox>(*this, "Side2LB");
    TapeSizeRBG = StoredComponent<TRadioGroup>(*this, "TapeSizeRBG");
    LftOvrGB = StoredComponent<TGroupBox>(*this, "LftOvrGB");
    LftOvrLB = StoredComponent<TrhTabListBox>(*this, "LftOvrLB");
    Side1Time = StoredComponent<TLabel>(*this, "Side1Time");
    Side2Time = StoredComponent<TLabel>(*this, "Side2Time");
    AddS2 = StoredComponent<TSpeedButton>(*this, "AddS2");
    AddS1 = StoredComponent<TSpeedButton>(*this, "AddS1");
    RemS1 = StoredComponent<TSpeedButton>(*this, "RemS1");
    RemS2 = StoredComponent<TSpeedButton>(*this, "RemS2");
    SortTrks = StoredComponent<TSpeedButton>(*this, "SortTrks");
    ShowRecInstCB = StoredComponent<TCheckBox>(*this, "ShowRecInstCB");
    MissedTotal = StoredComponent<TLabel>(*this, "MissedTotal");
    LstBoxPopMenu = StoredComponent<TPopupMenu>(*this, "LstBoxPopMenu");
    LBSort = StoredComponent<TMenuItem>(*this, "LBSort");
    rhTabListHeader1 = StoredComponent<TrhTabListHeader>(*this, "rhTabListHeader1");
    rhTabListHeader2 = StoredComponent<TrhTabListHeader>(*this, "rhTabListHeader2");
    rhTabListHeader3 = StoredComponent<TrhTabListHeader>(*this, "rhTabListHeader3");
    rhTabListHeader4 = StoredComponent<TrhTabListHeader>(*this, "rhTabListHeader4");
    rhTabListHeader5 = StoredComponent<TrhTabListHeader>(*this, "rhTabListHeader5");
    WhichSideRBG = StoredComponent<TRadioGroup>(*this, "WhichSideRBG");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
    nmConvertGB = StoredComponent<TGroupBox>(*this, "nmConvertGB");
    nmConvertLB = StoredComponent<TrhTabListBox>(*this, "nmConvertLB");
    nmNoConvertGB = StoredComponent<TGroupBox>(*this, "nmNoConvertGB");
    nmnoConvertLB = StoredComponent<TrhTabListBox>(*this, "nmnoConvertLB");
    nmAddTrk = StoredComponent<TSpeedButton>(*this, "nmAddTrk");
    nmAddAllTrks = StoredComponent<TSpeedButton>(*this, "nmAddAllTrks");
    nmDelTrk = StoredComponent<TSpeedButton>(*this, "nmDelTrk");
    nmDelAllTrks = StoredComponent<TSpeedButton>(*this, "nmDelAllTrks");
    DelWavChkBox = StoredComponent<TCheckBox>(*this, "DelWavChkBox");
    DigPanel = StoredComponent<TPanel>(*this, "DigPanel");
    DDirectoryEB = StoredComponent<TEdit>(*this, "DDirectoryEB");
    DDirectoryBtn = StoredComponent<TButton>(*this, "DDirectoryBtn");
    TempDirCB = StoredComponent<TCheckBox>(*this, "TempDirCB");
    MP3DirGB = StoredComponent<TGroupBox>(*this, "MP3DirGB");
    mp3ddirEB = StoredComponent<TEdit>(*this, "mp3ddirEB");
    mp3ddirbrwsbtn = StoredComponent<TButton>(*this, "mp3ddirbrwsbtn");
    mp3TempdirChkBox = StoredComponent<TCheckBox>(*this, "mp3TempdirChkBox");
    BrowseFolder1 = StoredComponent<TBrowseFolder>(*this, "BrowseFolder1");
    CapHelp1 = StoredComponent<TCapHelp>(*this, "CapHelp1");
}

bool TRecordDlg::ConversionViewShown() const
{
    // In the shown code only ShowConversionView disables the side choice and only ShowTapeView
    // enables it again, so that state marks the view.
    return !WhichSideRBG->Enabled();
}

void TRecordDlg::ShowTapeView()
{
    // Does nothing unless the conversion view is up. The arrow buttons hidden by
    // ShowConversionView come back through UpdateTapeButtons.
    if (!ConversionViewShown())
        return;
    DigPanel->Hide();
    // The MP3 check box sits outside the conversion panel.
    DelWavChkBox->Hide();
    WhichSideRBG->SetEnabled(true);
    for (TGroupBox* Group : {Side1GB, Side2GB, LftOvrGB})
        Group->Show();
    OKBtn->SetEnabled(true);
    ShowRecInstCB->SetEnabled(true);
    UpdateTapeButtons();
}

void TRecordDlg::ShowConversionView()
{
    const THourGlassScope HourGlass;
    WhichSideRBG->SetEnabled(false);
    for (TControl* Control : std::initializer_list<TControl*>{Side1GB, Side2GB, LftOvrGB, AddS1, AddS2, RemS1, RemS2})
        Control->Hide();
    ShowRecInstCB->SetEnabled(false);
    DigPanel->Show();
    // OK is enabled only when there are tracks to convert. When Delete All is enabled, every track
    // goes back to the not-to-convert list, which is then sorted.
    OKBtn->SetEnabled(nmConvertLB->Items()->Count() > 0);
    if (nmDelAllTrks->Enabled()) {
        nmDelAllTrksClick(nmDelAllTrks);
        SortTrackList(*nmnoConvertLB);
    }
    nmAddAllTrks->SetEnabled(true);
}

void TRecordDlg::SelectTapeSizeQuietly(int32_t Index)
{
    // Tag 255 marks the change as the program's own, so TapeSizeRBGClick, if it fires, only clears
    // the mark.
    TapeSizeRBG->SetTag(255);
    TapeSizeRBG->SetItemIndex(Index);
    // No click when the item stays (or none matches): the mark must not
    // swallow the user's next choice.
    TapeSizeRBG->SetTag(0);
}

void TRecordDlg::RestoreSavedTapeSize()
{
    SelectTapeSizeQuietly(FSavedTapeSize);
}

void TRecordDlg::LoadDiscPlan(const TTapePlan& Plan)
{
    // Order matters: the lists are refilled from the disc before the saved sides take their tracks
    // out of the left-over list, and the totals are computed only after the side minutes are set.
    SelectTapeSizeQuietly(TapeSizeRBG->Items()->IndexOf(Plan.TapeSize));
    FillAvailableTracks();
    UpdateConversionButtons();
    Side1LB->Clear();
    Side2LB->Clear();
    TextToTrackList(Side1LB, Plan.Side1Tracks);
    TextToTrackList(Side2LB, Plan.Side2Tracks);
    SideOneMinutes = Plan.Side1Minutes;
    SideTwoMinutes = Plan.Side2Minutes;
    UpdateSideTotals();
    // The refilled lists have no selection to move.
    UpdateTapeButtons();
}

TTapePlan TRecordDlg::PlanNewDisc()
{
    // The default size is selected quietly and its handler is then run directly, so the plan is
    // made even when that item was already selected.
    SelectTapeSizeQuietly(TapeSizeRBG->Items()->IndexOf(kDefaultTapeSize));
    TapeSizeRBGClick(TapeSizeRBG);
    UpdateConversionButtons();
    return CurrentPlan();
}

TTapePlan TRecordDlg::CurrentPlan() const
{
    const int32_t Size = TapeSizeRBG->ItemIndex();
    // With no size selected, the plan's size text is empty.
    return {TrackListToText(Side1LB), TrackListToText(Side2LB),
            Size >= 0 ? TapeSizeRBG->Items()->Strings(Size) : std::string(), SideOneMinutes, SideTwoMinutes};
}

void TRecordDlg::FormCreate(TObject*)
{
    FindComponents();
    // The controls the user works with lead to the dialog's help topic.
    for (int32_t I = 0; I < ComponentCount(); ++I) {
        TComponent* Component = Components(I);
        if (dynamic_cast<TButton*>(Component) || dynamic_cast<TSpeedButton*>(Component) ||
            dynamic_cast<TEdit*>(Component) || dynamic_cast<TCustomListBox*>(Component) ||
            dynamic_cast<TRadioGroup*>(Component) || dynamic_cast<TCheckBox*>(Component))
            static_cast<TControl*>(Component)->SetHelpContext(kHelpContext);
    }
    for (TrhTabListHeader* Header :
         {rhTabListHeader1, rhTabListHeader2, rhTabListHeader3, rhTabListHeader4, rhTabListHeader5})
        Header->ApplySectionWidths();
    // The default tape size is the starting fallback, or the first item when the default is not in
    // the list.
    FSavedTapeSize = uint8_t(std::max(0, TapeSizeRBG->Items()->IndexOf(kDefaultTapeSize)));
}

void TRecordDlg::FormActivate(TObject*)
{
    // The player is enabled only while the dialog is active; FormHide disables it as well.
    if (FMediaPlayer)
        FMediaPlayer->SetEnabled(true);
}

void TRecordDlg::FormDeactivate(TObject*)
{
    if (FMediaPlayer)
        FMediaPlayer->SetEnabled(false);
}

void TRecordDlg::FormHide(TObject* Sender)
{
    // Hiding returns the dialog to the tape view, so it is in the tape view when it is shown
    // again.
    ShowTapeView();
    FormDeactivate(Sender);
}

void TRecordDlg::OKBtnClick(TObject*)
{
    if (!AgreementDlg)
        Application->CreateForm(AgreementDlg);
    // The agreement dialog is created on first use; its answer becomes this dialog's modal result.
    SetModalResult(AgreementDlg->ShowModal());
}

void TRecordDlg::TapeSizeRBGClick(TObject*)
{
    // A click marked by SelectTapeSizeQuietly only clears the mark. Sizes are matched in upper
    // case. A text with "MINUTES" plans both sides at half the number StrToIntLenient reads from
    // it. "CUSTOM..." asks for two sizes and, on refusal, goes back to the saved size. The two CD
    // sizes switch to the conversion view, with the MP3 folder and the WAV deletion box shown only
    // for MP3. Leaving the conversion view takes a size without "CD". Only tape sizes become
    // FSavedTapeSize.
    if (TapeSizeRBG->Tag() == 255) {
        TapeSizeRBG->SetTag(0);
        return;
    }
    const int32_t Index = TapeSizeRBG->ItemIndex();
    if (Index < 0)
        return;
    const std::string Size = AnsiUpperCase(TapeSizeRBG->Items()->Strings(Index));
    if (ConversionViewShown() && Size.find("CD") == std::string::npos)
        ShowTapeView();
    if (Size.find("MINUTES") != std::string::npos) {
        PlanSides(0, float(StrToIntLenient(Size) / 2.0));
    } else if (Size == kCustomSize) {
        if (!AskCustomSizes()) {
            RestoreSavedTapeSize();
            return;
        }
        PlanSides(1, 0.0f);
    } else {
        const bool Mp3 = Size == kToMp3;
        if (Mp3 || Size == kToWav) {
            ShowConversionView();
            MP3DirGB->SetVisible(Mp3);
            DelWavChkBox->SetVisible(Mp3);
        }
        return;
    }
    FSavedTapeSize = uint8_t(Index);
    UpdateTapeButtons();
}

void TRecordDlg::Side1LBClick(TObject*)
{
    RemS1->SetEnabled(HasSelection(*Side1LB));
}

void TRecordDlg::Side2LBClick(TObject*)
{
    RemS2->SetEnabled(HasSelection(*Side2LB));
}

void TRecordDlg::LftOvrLBClick(TObject*)
{
    AddS1->SetEnabled(HasSelection(*LftOvrLB));
    // Both Add buttons follow the left-over list's selection.
    AddS2->SetEnabled(HasSelection(*LftOvrLB));
}

void TRecordDlg::MoveTapeTracks(TrhTabListBox& Source, TrhTabListBox& Target)
{
    // After the move, the buttons and all three totals are updated, so a side may turn red.
    MoveSelected(Source, Target);
    UpdateTapeButtons();
    UpdateSideTotals();
}

void TRecordDlg::RemS1Click(TObject*)
{
    MoveTapeTracks(*Side1LB, *LftOvrLB);
}

void TRecordDlg::RemS2Click(TObject*)
{
    MoveTapeTracks(*Side2LB, *LftOvrLB);
}

void TRecordDlg::AddS1Click(TObject*)
{
    MoveTapeTracks(*LftOvrLB, *Side1LB);
}

void TRecordDlg::AddS2Click(TObject*)
{
    MoveTapeTracks(*LftOvrLB, *Side2LB);
}

void TRecordDlg::SortTrksClick(TObject* Sender)
{
    // Called with a list as Sender (as LBSortClick does), it sorts that list; any other sender
    // sorts all five lists.
    if (auto* Box = dynamic_cast<TCustomListBox*>(Sender)) {
        SortTrackList(*Box);
        return;
    }
    for (TrhTabListBox* Box : {Side1LB, Side2LB, LftOvrLB, nmConvertLB, nmnoConvertLB})
        SortTrackList(*Box);
}

void TRecordDlg::LBSortClick(TObject*)
{
    // Sorts the list the popup menu was opened on; other popup components do nothing.
    if (auto* Box = dynamic_cast<TCustomListBox*>(LstBoxPopMenu->PopupComponent()))
        SortTrksClick(Box);
}

void TRecordDlg::ShowRecInstCBClick(TObject*)
{
    TIniFile Ini(kVelmorinIni);
    // The box means the instructions are shown, so the stored no-instructions setting is its
    // negation.
    WriteSetting(Ini, kNoRecordInstructions, !ShowRecInstCB->Checked());
}

bool TRecordDlg::IsTapeList(const TObject* Object) const
{
    return Object == LftOvrLB || Object == Side1LB || Object == Side2LB;
}

bool TRecordDlg::IsConversionList(const TObject* Object) const
{
    return Object == nmConvertLB || Object == nmnoConvertLB;
}

void TRecordDlg::LftOvrLBMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t, int32_t)
{
    // Ctrl-click only selects; a plain press drags once the mouse moves.
    if (Button == mbLeft && !Shift.Contains(ssCtrl))
        static_cast<TControl*>(Sender)->BeginDrag(false);
}

void TRecordDlg::Side2LBMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)
{
    auto& List = *static_cast<TControl*>(Sender);
    // A held left button leaving the list starts a drag at once, unless a drag is already under
    // way.
    const bool Outside = X < 0 || Y < 0 || X >= List.ClientWidth() || Y >= List.ClientHeight();
    if (Shift.Contains(ssLeft) && Outside && !List.Dragging())
        List.BeginDrag(true);
}

void TRecordDlg::Side1LBDragOver(TObject* Sender, TObject* Source, int32_t, int32_t, TDragState, bool& Accept)
{
    // Accepts a drop from any tape list, or from one conversion list onto the other, and never
    // from the list itself.
    Accept = Source != Sender && (IsTapeList(Source) || (IsConversionList(Sender) && IsConversionList(Source)));
}

void TRecordDlg::Side1LBDragDrop(TObject* Sender, TObject* Source, int32_t, int32_t)
{
    auto& Target = *static_cast<TrhTabListBox*>(Sender);
    auto& From = *static_cast<TrhTabListBox*>(Source);
    // The target decides the kind of move: onto a conversion list the conversion buttons update;
    // otherwise the tape buttons and totals update.
    if (IsConversionList(&Target))
        MoveConversionTracks(From, Target);
    else
        MoveTapeTracks(From, Target);
}

void TRecordDlg::UpdateConversionButtons()
{
    nmAddAllTrks->SetEnabled(nmnoConvertLB->Items()->Count() > 0);
    nmDelAllTrks->SetEnabled(nmConvertLB->Items()->Count() > 0);
    nmAddTrk->SetEnabled(HasSelection(*nmnoConvertLB));
    nmDelTrk->SetEnabled(HasSelection(*nmConvertLB));
    // OK follows the convert list only while the conversion view is shown; in the tape view it is
    // left as it is.
    if (ConversionViewShown())
        OKBtn->SetEnabled(nmConvertLB->Items()->Count() > 0);
}

void TRecordDlg::MoveConversionTracks(TrhTabListBox& Source, TrhTabListBox& Target)
{
    MoveSelected(Source, Target);
    UpdateConversionButtons();
}

void TRecordDlg::nmAddTrkClick(TObject*)
{
    MoveConversionTracks(*nmnoConvertLB, *nmConvertLB);
    // Every selected item has moved, so the source has no selection left and the button goes off.
    nmAddTrk->SetEnabled(false);
}

void TRecordDlg::nmDelTrkClick(TObject*)
{
    MoveConversionTracks(*nmConvertLB, *nmnoConvertLB);
    nmDelTrk->SetEnabled(false);
}

void TRecordDlg::nmAddAllTrksClick(TObject*)
{
    // Delete All mirrors these settings in reverse and disables OK.
    MoveAll(*nmnoConvertLB, *nmConvertLB);
    nmAddAllTrks->SetEnabled(false);
    nmDelAllTrks->SetEnabled(true);
    OKBtn->SetEnabled(true);
}

void TRecordDlg::nmDelAllTrksClick(TObject*)
{
    MoveAll(*nmConvertLB, *nmnoConvertLB);
    nmDelAllTrks->SetEnabled(false);
    nmAddAllTrks->SetEnabled(true);
    OKBtn->SetEnabled(false);
}

void TRecordDlg::nmnoConvertLBClick(TObject*)
{
    nmAddTrk->SetEnabled(HasSelection(*nmnoConvertLB));
}

void TRecordDlg::nmConvertLBClick(TObject*)
{
    nmDelTrk->SetEnabled(HasSelection(*nmConvertLB));
}

void TRecordDlg::DDirectoryBtnClick(TObject* Sender)
{
    // One handler serves both browse buttons; the folder dialog starts in the program's folder,
    // and the choice goes into the matching edit.
    const bool Mp3 = Sender == mp3ddirbrwsbtn;
    BrowseFolder1->SetDirectory(ExcludeTrailingBackslash(ExtractFilePath(Application->ExeName())));
    BrowseFolder1->SetTitle(Mp3 ? "Destination directory for encoded .MP3 files"
                                : "Destination directory for extracted .WAV files");
    if (BrowseFolder1->Execute())
        (Mp3 ? mp3ddirEB : DDirectoryEB)->SetText(BrowseFolder1->Directory());
}

void TRecordDlg::TempDirCBClick(TObject* Sender)
{
    // Shared by both temp-folder boxes: ticking fills the edit with the temp folder path and locks
    // the edit and its browse button; unticking unlocks them and keeps the text.
    const bool Mp3 = Sender == mp3TempdirChkBox;
    TCheckBox& Box = Mp3 ? *mp3TempdirChkBox : *TempDirCB;
    TEdit& Edit = Mp3 ? *mp3ddirEB : *DDirectoryEB;
    TButton& Browse = Mp3 ? *mp3ddirbrwsbtn : *DDirectoryBtn;
    if (Box.Checked())
        Edit.SetText(TempFolderPath());
    Edit.SetEnabled(!Box.Checked());
    Browse.SetEnabled(!Box.Checked());
}

void TRecordDlg::DirectoryChanged(TObject* Sender)
{
    if (auto* Edit = dynamic_cast<TEdit*>(Sender)) {
        // The hint shows the full folder text, so a path too long for the edit can still be read.
        Edit->SetHint(Edit->Text());
        Edit->SetShowHint(true);
    }
}
