/*
 * Pumps this window's pending messages in bounded batches and waits for a disc. WaitForDisc stops
 * the timer, clears the record dialog's lists and the display, then pumps and sleeps until a disc
 * shows up, the application ends or the form loses activation. When a disc arrives, it rewinds,
 * restarts ticks and syncs the disc data while formReady_ reads false. AppIdle runs the same wait
 * when idle and lets the timer rules decide whether the idle calls are done.
 */
#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Timer.h"
#include "platform/win/user/MessageQueue.h"
#include "player/CdmainParts.h"
#include "player/UpdateTimerRules.h"
#include "player/recording/Recrddlg.h"

using detail::TFlagScope;

namespace {

constexpr DWORD kWaitSleep = 250;
constexpr DWORD kWaitSleepBeforeReady = 2000;

} // namespace

void TCDMainFrm::PumpMessages()
{
    if (Application->Terminated())
        return;
    // At most 5 messages are handled per call once the form is ready and not dubbing, 10 when
    // RecordState is also 2, and 1 before the form is ready or while dubbing.
    int Limit = formReady_ && !Dubbing() ? 5 : 1;
    if (Limit > 1 && RecordState == 2)
        Limit = 10;
    MSG Msg;
    // With nothing queued for this window, the application still processes its other messages.
    if (!PeekMessageA(&Msg, Handle(), 0, 0, PM_NOREMOVE)) {
        Application->ProcessMessages();
        return;
    }
    for (int Handled = 0; Handled < Limit && PeekMessageA(&Msg, Handle(), 0, 0, PM_NOREMOVE); ++Handled)
        Application->HandleMessage();
}

void TCDMainFrm::WaitForDisc()
{
    if (MediaPlayer1->Tag() == kDeviceClosed || Application->Terminated() || DiscPresent())
        return;
    const TMPModes RememberedMode = MediaPlayer1->Mode();
    UpDateTmr->SetEnabled(false);
    UpdateButtons();
    for (TCustomListBox* Box : {RecordDlg->Side1LB, RecordDlg->Side2LB, RecordDlg->LftOvrLB})
        Box->Clear();
    RecordDlg->Side1Time->SetCaption("");
    RecordDlg->Side2Time->SetCaption("");
    ClearDisplay();
    discDataFresh_ = false;
    bool Present = false;
    do {
        PumpMessages();
        MSG Msg;
        Present = DiscPresent();
        if (!Present && !PeekMessageA(&Msg, Handle(), 0, 0, PM_NOREMOVE)) {
            // A message (a disc's arrival, say) cuts the pause short.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, formReady_ ? kWaitSleep : kWaitSleepBeforeReady, QS_ALLINPUT);
            Present = DiscPresent();
        }
    } while (!Application->Terminated() && !Present && Active());
    if (TMPModes(RecordState) == RememberedMode)
        RecordState = kRecordIdle;
    if (Present) {
        // A device that was not ready when the wait began is not rewound or ticked here.
        if (RememberedMode != mpNotReady) {
            MediaPlayer1->SetPosition(MediaPlayer1->Start());
            tickBusy_ = false;
            UpDateTmr->SetEnabled(true);
            UpdateButtons();
            UpDateTmrTimer(nullptr);
        }
        {
            // While the data syncs, formReady_ reads false, so resizes are not saved and pumped
            // messages are handled one at a time.
            const TFlagScope NotReady(formReady_, false);
            if (!discDataFresh_)
                SyncDiscData(false);
        }
        formReady_ = true;
        UpdateTimeDisplay();
    }
    // The timer runs again whether or not a disc came.
    UpDateTmr->SetEnabled(true);
}

void TCDMainFrm::AppIdle(TObject*, bool& Done)
{
    if (Application->Terminated())
        return;
    // Before the first tick opened a drive there is nothing to do while idle
    // (asking for more idle calls here would spin while the tick retries).
    if (!formReady_)
        return;
    if (!DiscPresent())
        WaitForDisc();
    // Done is set only when the timer rules answer true; otherwise it keeps the value it was
    // given.
    if (parts_->timerRules.Idle(Application->Active(), Dubbing()))
        Done = true;
}
