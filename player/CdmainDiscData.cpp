#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/Mscdsn.h"
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/core/IniFiles.h"
#include "player/CdmainParts.h"
#include "player/recording/Recrddlg.h"

#include <string>

using detail::TFlagScope;

void TCDMainFrm::SyncDiscData(bool Save)
{
    // Its questions' loops handle messages: an arrival or a reload met there
    // leaves the disc to the load under way, which starts again when its
    // disc was changed meanwhile.
    if (syncingDisc_)
        return;
    bool Done = false;
    {
        const TFlagScope Syncing(syncingDisc_, true);
        Done = SyncDisc(Save);
    }
    if (!Done)
        SyncDiscData(false);
}

bool TCDMainFrm::SyncDisc(bool Save)
{
    if (MediaPlayer1->DeviceID() == 0 || !DiscPresent() || MediaPlayer1->Mode() == mpNotReady)
        return true;
    AttachPic->SetEnabled(true);
    lastTrack_ = 0;
    const TDiscIdentity Disc = ReadDiscIdentity(*MediaPlayer1);
    if (!Disc.Usable())
        return true;
    const std::string Section = Disc.Section();
    TIniFile Ini(kVelmorinIni);
    if (DiscIsKnown(Ini, Section)) {
        if (Save) {
            WriteTapePlan(Ini, Section, RecordDlg->CurrentPlan());
            WriteDiscTitles(Ini, Section, ShownDiscTitles());
        } else {
            LoadDisc(Ini, Disc);
        }
        EditTrk->SetEnabled(true);
        return true;
    }
    // A new disc: imported from the system CD player's database, or handed
    // to the lookup form when that database does not know it and given "60
    // minutes" planned from it with the default titles and its serial.
    const TNewDiscImport Import = ImportNewDisc(Ini, Disc);
    if (Import == TNewDiscImport::DiscChanged)
        return false;
    if (Import == TNewDiscImport::NotImported) {
        HandNewDiscOn(Disc);
        WriteDefaultDiscEntry(Ini, Section, RecordDlg->PlanNewDisc(), int32_t(Disc.Tracks), ReadDiscSerial(DiscDrive()));
    }
    LoadDisc(Ini, Disc);
    EditTrk->SetEnabled(true);
    return true;
}

void TCDMainFrm::LoadDisc(TCustomIniFile& Ini, const TDiscIdentity& Disc)
{
    const std::string Section = Disc.Section();
    if (MediaPlayer1->Mode() != mpPlaying && ReadSetting(Ini, kAutoPlay))
        PlayClick(nullptr);
    RecordDlg->LoadDiscPlan(ReadTapePlan(Ini, Section));
    const TDiscTitles Titles = ReadDiscTitles(Ini, Section, int32_t(Disc.Tracks));
    ShowDiscTitles(Titles);
    const bool WasReady = formReady_;
    formReady_ = false;
    parts_->discPicture.ShowDiscPicture(Ini, Disc, Handle(), Titles.Title);
    formReady_ = WasReady;
    Invalidate();
    UpdateTimeDisplay();
    discDataFresh_ = true;
    SetDiscInfoUnsaved(false);
}
