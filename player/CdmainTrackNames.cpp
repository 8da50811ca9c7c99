#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "controls/RHTabBox.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/MessagePump.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/user/WindowFocus.h"
#include "player/Corrinfo.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

// A track list item: the number, a TAB and the name.
std::string TrackNameItem(int32_t Track, const std::string& Name)
{
    return IntToStr(Track) + "\t" + Name;
}

// The name of a track list item: all after its first TAB, since a name (one
// looked up, say) may hold TABs of its own that the list's columns would cut.
std::string TrackNameOfItem(const std::string& Item)
{
    const size_t Tab = Item.find('\t');
    return Tab == std::string::npos ? std::string() : Item.substr(Tab + 1);
}

} // namespace

void TCDMainFrm::ShowDiscTitles(const TDiscTitles& Titles)
{
    for (TWinControl* Control : std::initializer_list<TWinControl*>{ArtistNameEB, TitleNameEB, TrackNameTCB})
        Control->SetEnabled(true);
    ArtistNameEB->SetText(Titles.Artist);
    TitleNameEB->SetText(Titles.Title);
    TStrings& Items = *TrackNameTCB->Items();
    Items.Clear();
    for (size_t I = 0; I < Titles.TrackNames.size(); ++I)
        Items.Add(TrackNameItem(int32_t(I + 1), Titles.TrackNames[I]));
    TrackNameTCB->SetItemIndex(Items.Count() > 0 ? 0 : -1);
}

TDiscTitles TCDMainFrm::ShownDiscTitles() const
{
    TDiscTitles Titles{ArtistNameEB->Text(), TitleNameEB->Text(), {}};
    for (int32_t I = 0; I < TrackNameTCB->Items()->Count(); ++I)
        Titles.TrackNames.push_back(TrackNameOfItem(TrackNameTCB->Items()->Strings(I)));
    return Titles;
}

void TCDMainFrm::SetDiscInfoUnsaved(bool Unsaved)
{
    discInfoUnsaved_ = Unsaved;
    SaveIni->SetEnabled(Unsaved);
}

void TCDMainFrm::ArtistNameEBChange(TObject*)
{
    SetDiscInfoUnsaved(true);
}

void TCDMainFrm::ArtistNameEBKeyPress(TObject*, char& Key)
{
    if (Key != '\r')
        return;
    SelectNext(ActiveControl(), true, true);
    Key = 0;
}

void TCDMainFrm::SaveIniClick(TObject*)
{
    const int32_t Key = ComputeDiscKey(*MediaPlayer1);
    if (Key == 0)
        return;
    TIniFile Ini(kVelmorinIni);
    WriteDiscTitles(Ini, DiscSectionName(Key), ShownDiscTitles());
    SetDiscInfoUnsaved(false);
}

void TCDMainFrm::EditTrkClick(TObject*)
{
    const int32_t Count = TrackNameTCB->Items()->Count();
    // One correction at a time: a second loop would store its answers too.
    if (Count == 0 || (CorInfoDlg && CorInfoDlg->Visible()))
        return;
    if (!CorInfoDlg)
        Application->CreateForm(CorInfoDlg);
    const int32_t Selected = TrackNameTCB->ItemIndex();
    int32_t Index = std::max(Selected, 0);
    for (;;) {
        const TModalResult Result = CorrectTrackName(Index, Count);
        // The disc went while the dialog was up: its names went with it.
        if (TrackNameTCB->Items()->Count() != Count) {
            CorInfoDlg->Hide();
            return;
        }
        if (Result == mrOk || Result == mrPriorTrack || Result == mrNextTrack)
            StoreCorrectedName(Index);
        if (Result == mrPriorTrack && Index > 0)
            --Index;
        else if (Result == mrNextTrack && Index + 1 < Count)
            ++Index;
        else if (Result != mrPriorTrack && Result != mrNextTrack)
            break;
    }
    CorInfoDlg->Hide();
    TrackNameTCB->SetItemIndex(Selected);
}

TModalResult TCDMainFrm::CorrectTrackName(int32_t Index, int32_t Count)
{
    TCorInfoDlg& Dialog = *CorInfoDlg;
    const std::string Number = TrackNameTCB->GetColumnText(Index, 0);
    const std::string Name = TrackNameOfItem(TrackNameTCB->Items()->Strings(Index));
    Dialog.GroupBox1->SetCaption("Track " + Number + "'s Old Value");
    Dialog.OldLbl->SetCaption(Name);
    Dialog.NewValueEB->SetText(Name);
    Dialog.NxtTrkbtn->SetEnabled(Index + 1 < Count);
    Dialog.PrevTrkBtn->SetEnabled(Index > 0);
    Dialog.SetModalResult(mrNone);
    Dialog.Show();
    // Each track's name is ready to be typed over, wherever the last click left the focus.
    Dialog.NewValueEB->SetFocus();
    Dialog.NewValueEB->SelectAll();
    // Each round waits for a message: nothing spins while the user types.
    PumpMessagesUntil([&] { return Dialog.ModalResult() != mrNone || !Dialog.Visible(); });
    return Dialog.ModalResult();
}

void TCDMainFrm::StoreCorrectedName(int32_t Index)
{
    const std::string NewName = CorInfoDlg->NewValueEB->Text();
    if (Trim(NewName) == Trim(TrackNameOfItem(TrackNameTCB->Items()->Strings(Index))))
        return;
    const std::string Number = TrackNameTCB->GetColumnText(Index, 0);
    TrackNameTCB->Items()->SetStrings(Index, Number + "\t" + NewName);
    SetDiscInfoUnsaved(true);
}
