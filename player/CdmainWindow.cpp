#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "pictures/Cdimgfrm.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Timer.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"
#include "player/CdmainParts.h"
#include "player/UpdateTimerRules.h"

void TCDMainFrm::FormActivate(TObject*)
{
    if (MediaPlayer1->Tag() == kDeviceFirstTick)
        return;
    parts_->timerRules.Activated(Minimized(), Dubbing());
    UpdateTimeDisplay();
    UpdateButtons();
    // The tick is posted: activation also comes inside other handlers (the
    // picture window hidden while the display is cleared for a disc taken
    // out), and the no-disc wait must not run inside them, or their rest
    // would undo the next disc's loading.
    if (!DiscPresent())
        PostMessageA(Handle(), WM_RECORDTICK, 0, 0);
}

void TCDMainFrm::FormDeactivate(TObject*)
{
    if (Application->Terminated())
        return;
    parts_->timerRules.Deactivated(Minimized(), Dubbing());
}

void TCDMainFrm::FormHide(TObject*)
{
    if (Application->Terminated())
        return;
    parts_->timerRules.Hidden(Minimized(), Dubbing());
}

void TCDMainFrm::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_RESTOREINSTANCE:
        Application->Restore();
        SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        SetForegroundWindow(Handle());
        Message.Result = 0;
        return;
    case WM_RECORDTICK:
        if (!UpDateTmr->Enabled())
            UpDateTmr->SetEnabled(true);
        UpDateTmrTimer(nullptr);
        return;
    case WM_RELOADDISCDATA: SyncDiscData(false); return;
    case WM_ATTACHPICTURE: AttachPicClick(nullptr); return;
    case WM_WINDOWPOSCHANGED:
        TForm::WndProc(Message);
        FormResize(this);
        return;
    }
    TForm::WndProc(Message);
}
