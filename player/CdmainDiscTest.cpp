/*
 * Decides whether a disc with more than one track is in the followed drive. The answer is false
 * while the conversion batch holds the drive. Under IsWin95 it asks MCI whether media is present;
 * otherwise it reads the mode, opens a closed device, and treats an MCI device error as no disc. A
 * disc enables Eject, and no disc clears the display.
 */
#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/Win95.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Menus.h"
#include "player/CdmainParts.h"

bool TCDMainFrm::DiscPresent()
{
    // Lent to the conversion batch, the device stays closed and the
    // commands that need it disabled.
    if (parts_->driveCommands.Holding())
        return false;
    bool Present = false;
    if (IsWin95()) {
        MCI_STATUS_PARMS Status;
        Status.dwItem = MCI_STATUS_MEDIA_PRESENT;
        Status.dwTrack = 1;
        const MCIDEVICEID Device = MediaPlayer1->DeviceID();
        Present = Device != 0 &&
            mciSendCommandA(Device, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM, DWORD_PTR(&Status)) == 0 &&
            Status.dwReturn != 0 && MediaPlayer1->Tracks() > 1;
    } else {
        try {
            MediaPlayer1->Mode();
            if (MediaPlayer1->DeviceID() == 0)
                MediaPlayer1->Open();
            Present = MediaPlayer1->Tracks() > 1;
        } catch (const EMCIDeviceError&) {
            Present = false;
        }
    }
    if (Present)
        Eject->SetEnabled(true);
    else
        ClearDisplay();
    // Under IsWin95, Eject stays enabled either way and the import menu item follows presence.
    if (IsWin95()) {
        Eject->SetEnabled(true);
        Eject->SetShowHint(true);
        ImportfromCDPLAYERINI1->SetEnabled(Present);
    }
    return Present;
}
