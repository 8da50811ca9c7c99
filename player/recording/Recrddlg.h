// The "Recording Options" dialog, where the user plans the two sides of a
// tape or chooses the tracks to convert, and the tape plan behind it: the
// disc's tracks fitted onto side one and side two by their lengths, the rest
// kept as "Missed Tracks". The main window lends it its CD device control.
#pragma once

#include "cdcommon/DiscDatabase.h"
#include "controls/BrowseFolder.h"
#include "controls/CapHelp.h"
#include "controls/ElastFrm.h"
#include "controls/RHLstHdr.h"
#include "controls/RHTabBox.h"

#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/ListBox.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/StdCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

class TQuenmarkMediaPlayer;

class TRecordDlg : public TForm {
public:
    explicit TRecordDlg(TComponent* AOwner);
    // RecordDlg is cleared when it names this dialog.
    ~TRecordDlg() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TGroupBox* Side1GB = nullptr;
    TGroupBox* Side2GB = nullptr;
    TrhTabListBox* Side1LB = nullptr;
    TrhTabListBox* Side2LB = nullptr;
    TRadioGroup* TapeSizeRBG = nullptr;
    TGroupBox* LftOvrGB = nullptr;
    TrhTabListBox* LftOvrLB = nullptr;
    TLabel* Side1Time = nullptr;
    TLabel* Side2Time = nullptr;
    TSpeedButton* AddS2 = nullptr;
    TSpeedButton* AddS1 = nullptr;
    TSpeedButton* RemS1 = nullptr;
    TSpeedButton* RemS2 = nullptr;
    TSpeedButton* SortTrks = nullptr;
    TCheckBox* ShowRecInstCB = nullptr;
    TLabel* MissedTotal = nullptr;
    // The track lists' popup menu.
    TPopupMenu* LstBoxPopMenu = nullptr;
    TMenuItem* LBSort = nullptr;
    TrhTabListHeader* rhTabListHeader1 = nullptr;
    TrhTabListHeader* rhTabListHeader2 = nullptr;
    TrhTabListHeader* rhTabListHeader3 = nullptr;
    TRadioGroup* WhichSideRBG = nullptr;
    TElasticForm* ElasticForm1 = nullptr;
    // The conversion view and its parts.
    TGroupBox* nmConvertGB = nullptr;
    TrhTabListBox* nmConvertLB = nullptr;
    TrhTabListHeader* rhTabListHeader4 = nullptr;
    TGroupBox* nmNoConvertGB = nullptr;
    TrhTabListBox* nmnoConvertLB = nullptr;
    TrhTabListHeader* rhTabListHeader5 = nullptr;
    TSpeedButton* nmAddTrk = nullptr;
    TSpeedButton* nmAddAllTrks = nullptr;
    TSpeedButton* nmDelTrk = nullptr;
    TSpeedButton* nmDelAllTrks = nullptr;
    TCheckBox* DelWavChkBox = nullptr;
    TPanel* DigPanel = nullptr;
    TEdit* DDirectoryEB = nullptr;
    TButton* DDirectoryBtn = nullptr;
    TCheckBox* TempDirCB = nullptr;
    TGroupBox* MP3DirGB = nullptr;
    TEdit* mp3ddirEB = nullptr;
    TButton* mp3ddirbrwsbtn = nullptr;
    TCheckBox* mp3TempdirChkBox = nullptr;
    // The folder dialog of both "Browse" buttons.
    TBrowseFolder* BrowseFolder1 = nullptr;
    TCapHelp* CapHelp1 = nullptr;

    // The main window's CD device control, lent; never freed here.
    TQuenmarkMediaPlayer* FMediaPlayer = nullptr;
    // The tape size item of the last tape plan ("60 minutes" at first).
    uint8_t FSavedTapeSize = 2;
    // The window told of the MCI notifications that reach the dialog as the
    // callback window of the main window's door commands: the main window,
    // set by its first tick.
    HWND FNotifyWnd = 0;

    void ShowTapeView();
    void ShowConversionView();

    // The main window's calls on a disc change. A known disc: its saved
    // plan, the sides restored from their texts (tracks the disc lacks are
    // dropped). A new disc: "60 minutes" planned afresh; the result is the
    // plan to save. Both start from the disc in FMediaPlayer's drive and
    // reset the conversion lists.
    void LoadDiscPlan(const TTapePlan& Plan);
    TTapePlan PlanNewDisc();
    // The plan as the dialog holds it, to save with the disc.
    TTapePlan CurrentPlan() const;
    // Selects the tape size of the last plan (FSavedTapeSize) without
    // planning again: the plan and the capacities stay.
    void RestoreSavedTapeSize();

    // Handlers bound by the stored form.
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormHide(TObject* Sender);
    void OKBtnClick(TObject* Sender);
    void TapeSizeRBGClick(TObject* Sender);
    void Side1LBClick(TObject* Sender);
    void Side2LBClick(TObject* Sender);
    void LftOvrLBClick(TObject* Sender);
    void RemS1Click(TObject* Sender);
    void RemS2Click(TObject* Sender);
    void AddS1Click(TObject* Sender);
    void AddS2Click(TObject* Sender);
    void SortTrksClick(TObject* Sender);
    void LBSortClick(TObject* Sender);
    void ShowRecInstCBClick(TObject* Sender);
    // Mouse and drag events of all five lists.
    void LftOvrLBMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void Side2LBMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
    void Side1LBDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept);
    void Side1LBDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);
    void nmAddTrkClick(TObject* Sender);
    void nmDelTrkClick(TObject* Sender);
    void nmAddAllTrksClick(TObject* Sender);
    void nmDelAllTrksClick(TObject* Sender);
    void nmnoConvertLBClick(TObject* Sender);
    void nmConvertLBClick(TObject* Sender);
    // Either "Browse" button: the folder chosen goes into its edit.
    void DDirectoryBtnClick(TObject* Sender);
    void TempDirCBClick(TObject* Sender);
    void DirectoryChanged(TObject* Sender);

protected:
    void WndProc(TMessage& Message) override;

private:
    void FindComponents();
    // Selects a tape size item without its click planning the sides.
    void SelectTapeSizeQuietly(int32_t Index);
    bool ConversionViewShown() const;
    bool IsTapeList(const TObject* Object) const;
    bool IsConversionList(const TObject* Object) const;
    void MoveTapeTracks(TrhTabListBox& Source, TrhTabListBox& Target);
    void MoveConversionTracks(TrhTabListBox& Source, TrhTabListBox& Target);
    void UpdateConversionButtons();
};

extern TRecordDlg* RecordDlg;

// The two sides' capacities in minutes; the side totals turn red above them.
extern float SideOneMinutes;
extern float SideTwoMinutes;

// The routines of the tape plan work on the dialog in RecordDlg and its
// FMediaPlayer.

// The text before the first TAB of a track list item: the track number.
std::string TrackNumberOfItem(const std::string& Item);
// The item of a track: its number, a TAB and its length as "mm:ss".
std::string MakeTrackItem(int32_t Track);
// The tracks a saved side names, in its order: the comma-separated pieces
// without the non-digits at their ends, each a number 1 to Tracks, each
// once; anything else is passed over.
std::vector<int32_t> SavedTrackNumbers(const std::string& Text, int32_t Tracks);
// The track numbers of the list's items joined by ", ".
std::string TrackListToText(TCustomListBox* Box);
// Every track of the disc, in order, in "Missed Tracks" and "Available
// Tracks"; "Tracks to Process" emptied.
void FillAvailableTracks();
// Restores a side from its saved text, taking each track out of "Missed
// Tracks". An empty text or "ERROR" (nothing saved) leaves the side as it was.
void TextToTrackList(TCustomListBox* Box, const std::string& Text);
// The totals of the two sides (red above their capacities) and of "Missed
// Tracks".
void UpdateSideTotals();
// Moves tracks from "Missed Tracks" into Box, first fit in list order, while
// they fit into Capacity minutes; returns the minutes placed.
float FillSide(TCustomListBox* Box, float Capacity);
// Plans both sides afresh from every track of the disc: Mode 1 with the two
// capacities as they are, any other mode with Capacity for both.
void PlanSides(uint8_t Mode, float Capacity);
// Shows the four move buttons and enables them by the lists' selections.
void UpdateTapeButtons();
