/*
 * Handles a change in the drive box, and opens and draws drive items. The box's Tag keeps the
 * index of the drive in use, while ItemIndex holds the newly chosen one. DriveCBChange asks about
 * unsaved titles, closes the device, lets driveChoice switch, registers this window for the new
 * drive, and loads its disc or waits for one.
 */
#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/Timer.h"
#include "player/CdmainParts.h"
#include "player/DriveChoice.h"

using detail::kCloseDrawerHint;
using detail::kDriveTextGap;
using detail::kEjectHint;
using detail::OpenCDDrive;

namespace {

constexpr char kDriveChangeQuestion[] =
    "Changing CD-ROM Drives now will cause your CD information to be lost.\nDo you want to save the "
    "information?\n(choose <No> and your information will be lost)";

} // namespace

void TCDMainFrm::DriveCBChange(TObject*)
{
    const int32_t Old = DriveCB->Tag();
    const int32_t New = DriveCB->ItemIndex();
    // A Tag equal to ItemIndex means the drive has not changed; TakeCdBack sets the Tag to -1 to
    // force a change.
    if (!DriveCB->Enabled() || New == Old)
        return;
    if (DiscInfoUnsaved()) {
        const TModalResult Answer = MessageDlg(kDriveChangeQuestion, mtConfirmation,
                                               MsgDlgButton(mbYes) | MsgDlgButton(mbNo) | MsgDlgButton(mbAbort), 0);
        // Abort puts the old selection back and leaves everything as it was.
        if (Answer == mrAbort) {
            DriveCB->SetItemIndex(Old);
            return;
        }
        if (Answer == mrYes)
            SaveIniClick(nullptr);
    }
    UpDateTmr->SetEnabled(false);
    // A device closed by the hand-over counts as ready again.
    if (MediaPlayer1->Tag() == kDeviceClosed) {
        MediaPlayer1->SetTag(kDeviceReady);
        tickBusy_ = false;
    }
    // A tick that is still running is the one this change was made in (its
    // message pumping): waiting for it would never end.
    Application->ProcessMessages();
    if (MediaPlayer1->DeviceID() != 0)
        MediaPlayer1->Close();
    ClearDisplay();
    RecordState = uint8_t(MediaPlayer1->Mode());
    // The switch comes before RegisterInstance so the instance entry is written under the new
    // drive's key.
    parts_->driveChoice.Change(New, Old);
    RegisterInstance();
    parts_->driveChoice.ClearMarkUnlessKept(Old);
    UpDateTmr->SetEnabled(true);
    if (DiscPresent()) {
        SyncDiscData(false);
        UpdateTimeDisplay();
        UpdateButtons();
        UpDateTmrTimer(nullptr);
    } else {
        DriveCB->SetTag(DriveCB->ItemIndex());
        WaitForDisc();
    }
    Eject->SetHint(MediaPlayer1->Mode() == mpOpen ? kCloseDrawerHint : kEjectHint);
    DriveCB->SetTag(DriveCB->ItemIndex());
}

void TCDMainFrm::OpenDrive(int32_t Index)
{
    OpenCDDrive(*MediaPlayer1, TDriveChoice::DriveOfItem(DriveItem(Index)));
}

void TCDMainFrm::DriveCBDrawItem(TWinControl*, int32_t Index, TRect Rect, TOwnerDrawState)
{
    TCanvas& Canvas = *DriveCB->Canvas();
    Canvas.FillRect(Rect);
    if (Index < 0)
        return;
    // The bitmap is centred vertically: a 20-pixel row with a 16-pixel bitmap gives an offset of
    // 2.
    const int32_t Top = Rect.top + (Rect.bottom - Rect.top - driveBitmap_->Height()) / 2;
    Canvas.Draw(Rect.left + 2, Top, driveBitmap_.get());
    Canvas.TextOut(Rect.left + driveBitmap_->Width() + kDriveTextGap, Rect.top + 1, DriveItem(Index));
}
