/*
 * Starts a tape dubbing run from the record button. It fills the Recording Options dialog from the
 * settings file and shows it. A tape size containing "CD" goes to the conversion batch instead;
 * otherwise it plans which sides to dub, asks for the tape to be prepared and starts the tape
 * sequencer on the dialog's two side lists. Those lists are wrapped as tape sides whose Tag holds
 * the sequencer's place, so the place survives between the steps that RunTapeSequencer makes on
 * later timer ticks.
 */
#include "player/Cdmain.h"

#include "cdcommon/Misc.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/StrUtils.h"
#include "player/CdmainParts.h"
#include "player/TapeSequencer.h"
#include "player/recording/Recins.h"
#include "player/recording/Recrddlg.h"

#include <algorithm>
#include <string>

using detail::ShowMessage;

namespace {

constexpr char kNothingToRecord[] =
    "There are no tracks to record. Place tracks on the sides of the tape in the Recording Options first.";
constexpr char kBothSides[] = "Both Sides";

// The track number of a side list's item.
uint32_t TrackOfItem(TCustomListBox& Side, int32_t Index)
{
    // A negative result becomes track 0 instead of wrapping round to a huge unsigned number.
    return uint32_t(std::max(0, StrToIntLenient(TrackNumberOfItem(Side.Items()->Strings(Index)))));
}

int32_t CountOf(const TCustomListBox& Side)
{
    return Side.Items()->Count();
}

// The chosen item's text; "" when none is chosen (a saved tape size that
// matches no item).
std::string ChosenItem(const TRadioGroup& Group)
{
    return Group.ItemIndex() >= 0 ? Group.Items()->Strings(Group.ItemIndex()) : std::string();
}

// A temporary-folder check box and its folder edit from the settings: the
// folder only when the box is off.
void PresetFolder(TCustomIniFile& Ini, TCheckBox& UseTemporary, TEdit& Folder, const TBoolSetting& UseTemporarySetting,
                  const TStringSetting& FolderSetting)
{
    UseTemporary.SetChecked(ReadSetting(Ini, UseTemporarySetting));
    // When the box is on, the folder edit keeps whatever text it already had.
    if (!UseTemporary.Checked())
        Folder.SetText(Ini.ReadString(FolderSetting.Section, FolderSetting.Ident, "C:\\"));
}

// A side list of the "Recording Options" dialog as a tape side: its place
// is its Tag.
class TListTapeSide : public ITapeSide {
public:
    explicit TListTapeSide(TCustomListBox& Side) : side_(Side) {}
    int32_t Count() const override { return CountOf(side_); }
    uint32_t Track(int32_t Index) const override { return TrackOfItem(side_, Index); }
    int32_t Place() const override { return side_.Tag(); }
    void SetPlace(int32_t Value) override { side_.SetTag(Value); }

private:
    TCustomListBox& side_;
};

} // namespace

void TCDMainFrm::RecordBtnClick(TObject*)
{
    // A batch runs this handler's loops until it ends: a second one would
    // share its job windows.
    if (conversionRunning_)
        return;
    // The timer keeps ticking while the modal dialog is up; a cancel then runs one tick at once.
    UpDateTmr->SetEnabled(true);
    PresetRecordDialog();
    if (RecordDlg->ShowModal() != mrOk) {
        UpDateTmrTimer(nullptr);
        return;
    }
    const std::string TapeSize = ChosenItem(*RecordDlg->TapeSizeRBG);
    // The check is case-blind, so "cd" and "CD" both pick the conversion batch; afterwards the
    // dialog's saved tape size is restored.
    if (AnsiUpperCase(TapeSize).find("CD") != std::string::npos) {
        RunConversionBatch(AnsiUpperCase(TapeSize));
        RecordDlg->RestoreSavedTapeSize();
        return;
    }
    SyncDiscData(true);
    SetDiscInfoUnsaved(false);
    // A run without tracks on side one starts with side two, as one of side
    // two alone does.
    const TDubbingStart Run = TTapeSequencer::PlanStart(AnsiUpperCase(ChosenItem(*RecordDlg->WhichSideRBG)) ==
                                                            "SIDE TWO",
                                                        CountOf(*RecordDlg->Side1LB), CountOf(*RecordDlg->Side2LB));
    if (Run.NothingToRecord) {
        ShowMessage(kNothingToRecord);
        return;
    }
    // Dubbing starts only when the preparation dialog returns OK or the settings turn the
    // instructions off.
    if (TapePrepared())
        StartDubbing(Run.SideTwoOnly);
}

void TCDMainFrm::PresetRecordDialog()
{
    TIniFile Ini(kVelmorinIni);
    TRecordDlg& Dialog = *RecordDlg;
    // The setting says not to show the instructions, so the check box shows its inverse.
    Dialog.ShowRecInstCB->SetChecked(!ReadSetting(Ini, kNoRecordInstructions));
    PresetFolder(Ini, *Dialog.TempDirCB, *Dialog.DDirectoryEB, kCD2WavUseTempFolder, kCD2WavDestinationDir);
    PresetFolder(Ini, *Dialog.mp3TempdirChkBox, *Dialog.mp3ddirEB, kWav2MP3UseTempFolder, kWav2MP3DestinationDir);
    Dialog.DelWavChkBox->SetChecked(ReadSetting(Ini, kDelWavs));
    // The side choice starts at Both Sides on every run; if no item has that text, IndexOf gives
    // -1 and nothing is chosen.
    Dialog.WhichSideRBG->SetItemIndex(Dialog.WhichSideRBG->Items()->IndexOf(kBothSides));
}

bool TCDMainFrm::TapePrepared()
{
    {
        TIniFile Ini(kVelmorinIni);
        if (ReadSetting(Ini, kNoRecordInstructions))
            return true;
    }
    // The preparation dialog is created on first use and kept for later runs.
    if (!TapePrepDlg)
        Application->CreateForm(TapePrepDlg);
    return TapePrepDlg->ShowModal() == mrOk;
}

void TCDMainFrm::StartDubbing(bool SideTwoOnly)
{
    {
        // The hourglass and the millisecond time format last only for the sequencer's start; this
        // block ends before the tick below, so that tick sees the player's earlier format.
        const TCursor Saved = Screen->Cursor();
        Screen->SetCursor(crHourGlass);
        const TTimeFormatScope Milliseconds(*MediaPlayer1, tfMilliseconds);
        TListTapeSide Side1(*RecordDlg->Side1LB);
        TListTapeSide Side2(*RecordDlg->Side2LB);
        parts_->sequencer.Start(Side1, Side2, SideTwoOnly);
        ShowDubbingButtons();
        Screen->SetCursor(Saved);
    }
    UpDateTmrTimer(nullptr);
}

void TCDMainFrm::ShowDubbingButtons()
{
    nextBtn->SetEnabled(true);
    Back->SetEnabled(true);
    Eject->SetEnabled(true);
    RecordBtn->SetEnabled(false);
    // Pause and Stop are enabled and Play disabled only while the device plays or seeks; otherwise
    // those three buttons keep their state.
    const TMPModes Mode = MediaPlayer1->Mode();
    if (Mode == mpPlaying || Mode == mpSeeking) {
        Pause->SetEnabled(true);
        Stop->SetEnabled(true);
        Play->SetEnabled(false);
    }
}

bool TCDMainFrm::RunTapeSequencer()
{
    // The side places live in the lists' Tags, so each step can build new wrappers.
    TListTapeSide Side1(*RecordDlg->Side1LB);
    TListTapeSide Side2(*RecordDlg->Side2LB);
    return parts_->sequencer.Step(Side1, Side2);
}
