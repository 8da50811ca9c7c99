/*
 * Menu commands and disc events of the main window: importing a disc's data from the system CD
 * player's INI file or handing the disc to the lookup form, showing settings, about, help and
 * picture forms, and following discs as they arrive and go. Import reads the disc's identity first
 * and checks that the disc is still in after any question, because the question's loop handles
 * messages. Arrivals and removals are ignored while the device is closed or in its first tick, and
 * for drives the player does not follow.
 */
#include "player/Cdmain.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/Mscdsn.h"
#include "cdcommon/VelmorinSettings.h"
#include "lookup/cddbpost.h"
#include "pictures/PictView.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/MessageBox.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/StrUtils.h"
#include "player/Abtvln.h"
#include "player/AudioCDEvents.h"
#include "player/AudioCDPlayCommand.h"
#include "player/CdmainParts.h"
#include "player/DriveChoice.h"
#include "player/importform.h"
#include "player/recording/Recrddlg.h"
#include "player/setfrm.h"

#include <string>

using detail::ShowMessage;

namespace {

constexpr char kHelpTopic[] = "Introduction";
constexpr char kImportQuestion[] = "Import CD data from CDPlayer (CDPLAYER.INI)?";
constexpr char kImportCaption[] = "Import Data";
constexpr char kImportComplete[] = "CDPlayer.INI import complete.";

// The about box for one showing: created through the application, released
// when the showing ends, however it ends.
class TAboutBoxShowing {
public:
    // Creates the box on construction and releases it on destruction; the pointer is set to null
    // so that the next showing creates a new box.
    TAboutBoxShowing() { Application->CreateForm(AboutBox); }
    ~TAboutBoxShowing()
    {
        AboutBox->Release();
        AboutBox = nullptr;
    }
    TAboutBoxShowing(const TAboutBoxShowing&) = delete;
    TAboutBoxShowing& operator=(const TAboutBoxShowing&) = delete;
};

} // namespace

// The user is asked where to import from only when the system CD player's database knows the disc.
// Otherwise, and when CDDB is chosen, the disc goes to the lookup form. A disc without a usable
// identity does nothing.
void TCDMainFrm::ImportfromCDPLAYERINI1Click(TObject*)
{
    const TDiscIdentity Disc = ReadDiscIdentity(*MediaPlayer1);
    if (!Disc.Usable())
        return;
    if (CDPlayerKnowsDisc(DiscDrive())) {
        const TImportChoice Choice = ChooseImportSource();
        // The choice's loop handles messages: a disc that came meanwhile is
        // not the one the user chose for.
        if (!DiscStillIn(*MediaPlayer1, Disc))
            return;
        switch (Choice) {
        case TImportChoice::Cancelled: return;
        case TImportChoice::CDPlayerIni: ImportCDPlayerDisc(Disc.Section()); return;
        case TImportChoice::CDDB: break;
        }
    }
    HandDiscToLookup(Disc);
}

// The inner block ends the TIniFile before the message is shown and before SyncDiscData reads the
// disc's section again.
void TCDMainFrm::ImportCDPlayerDisc(const std::string& Section)
{
    {
        TIniFile Ini(kVelmorinIni);
        ImportCDPlayerEntry(Ini, DiscDrive(), Section, int32_t(MediaPlayer1->Tracks()));
    }
    ShowMessage(kImportComplete);
    SyncDiscData(false);
}

// Returns DiscChanged when, after the question, no disc is in or another one is, whatever the
// answer was; the answer is looked at only after that check. Returns NotImported when the database
// does not know the disc or the answer is not Yes. Imported writes the entry and a first tape
// plan.
TCDMainFrm::TNewDiscImport TCDMainFrm::ImportNewDisc(TCustomIniFile& Ini, const TDiscIdentity& Disc)
{
    const std::string Drive = DiscDrive();
    if (!CDPlayerKnowsDisc(Drive))
        return TNewDiscImport::NotImported;
    const int Answer = Application->MessageBox(kImportQuestion, kImportCaption, MB_YESNO | MB_ICONQUESTION);
    if (!DiscPresent() || !DiscStillIn(*MediaPlayer1, Disc))
        return TNewDiscImport::DiscChanged;
    if (Answer != IDYES)
        return TNewDiscImport::NotImported;
    ImportCDPlayerEntry(Ini, Drive, Disc.Section(), int32_t(Disc.Tracks));
    WriteFirstTapePlan(Ini, Disc.Section(), RecordDlg->PlanNewDisc());
    return TNewDiscImport::Imported;
}

// A file name such as E:\TRACK01.CDA gives E:. Otherwise the first two characters of the selected
// drive item are used, or an empty string when none is selected.
std::string TCDMainFrm::DiscDrive() const
{
    const std::string& Opened = MediaPlayer1->FileName();
    if (Opened.size() >= 2 && Opened[1] == ':')
        return Opened.substr(0, 2);
    const int32_t Chosen = DriveCB->ItemIndex();
    return Chosen >= 0 ? DriveItem(Chosen).substr(0, 2) : std::string();
}

void TCDMainFrm::AdoptAudioCDPlayCommand()
{
    TAudioCDOptions& Options = *AudioCDEvents1->OptionsAudioCD();
    if (const auto Command = AdoptedPlayCommand(Options.Player(), Application->ExeName()))
        Options.SetPlayer(*Command);
}

void TCDMainFrm::HandNewDiscOn(const TDiscIdentity& Disc)
{
    if (!CDPlayerKnowsDisc(DiscDrive()))
        HandDiscToLookup(Disc);
}

// The lookup form is created once and kept. Each hand-over re-enables it, hides it if it is shown,
// and gives it the new disc and the player before showing it again.
void TCDMainFrm::HandDiscToLookup(const TDiscIdentity& Disc)
{
    if (!CDDBpostFrm)
        Application->CreateForm(CDDBpostFrm);
    CDDBpostFrm->SetEnabled(true);
    if (CDDBpostFrm->Visible())
        CDDBpostFrm->Hide();
    CDDBpostFrm->FDisc = Disc;
    CDDBpostFrm->FMediaPlayer = MediaPlayer1;
    CDDBpostFrm->Show();
}

void TCDMainFrm::SettingsMenuClick(TObject*)
{
    if (!SettingsDlg)
        Application->CreateForm(SettingsDlg);
    SettingsDlg->SetAudioCDEvents(AudioCDEvents1);
    SettingsDlg->Show();
}

// Showing releases the box when this method leaves, even when the caption or the modal loop
// throws.
void TCDMainFrm::About1Click(TObject*)
{
    const TAboutBoxShowing Showing;
    AboutBox->Version->SetCaption("V. " + ProgramVersion);
    AboutBox->ShowModal();
}

void TCDMainFrm::Contents1Click(TObject*)
{
    Application->HelpJump(kHelpTopic);
}

void TCDMainFrm::AttachPicClick(TObject*)
{
    if (!PictureEditorDlg2)
        Application->CreateForm(PictureEditorDlg2);
    PictureEditorDlg2->SetTag(int32_t(Handle()));
    PictureEditorDlg2->Show();
}

// The player's Tag holds the device state. Events are followed in every state except the first
// tick and closed.
bool TCDMainFrm::FollowsDiscEvents() const
{
    const int32_t State = MediaPlayer1->Tag();
    return State != kDeviceFirstTick && State != kDeviceClosed;
}

// True when the player is not opened by drive, has no file name, or has a file name that starts
// with the event's drive letter in either case, so 'e' matches E:.
bool TCDMainFrm::FollowsDrive(char Drive) const
{
    const std::string& Opened = MediaPlayer1->FileName();
    return !MediaPlayer1->CDbyDrive() || Opened.empty() ||
        UpperCase(std::string(1, Drive)) == UpperCase(Opened.substr(0, 1));
}

// With no disc present the window waits for one. Otherwise the timer's tick runs at once instead
// of after its first interval.
void TCDMainFrm::AudioCDEvents1AfterArrival(TObject*, char Drive)
{
    if (!FollowsDiscEvents() || !FollowsDrive(Drive))
        return;
    if (!DiscPresent()) {
        WaitForDisc();
        return;
    }
    SyncDiscData(false);
    UpdateTimeDisplay();
    UpdateButtons();
    UpDateTmr->SetEnabled(true);
    UpDateTmrTimer(nullptr);
}

void TCDMainFrm::CDEvents1AfterRemove(TObject*, char Drive)
{
    // The drive may hold the next disc already (one put in without an eject
    // between, its arrival still to come): the disc shown went all the same.
    if (!FollowsDiscEvents() || !FollowsDrive(Drive))
        return;
    UpDateTmr->SetEnabled(false);
    // With no track remembered, the next UpdateTimeDisplay treats the track as changed and writes
    // the track label anew.
    lastTrack_ = 0;
    ClearDisplay();
    parts_->discPicture.PutUsersWallpaperBack();
    UpdateTimeDisplay();
    UpdateButtons();
}
