/*
 * Runs the update timer's tick. It waits for a disc when none is present, ends fresh disc data
 * after ten counted ticks and handles the device tag's retry, closed and first-tick states. It
 * then follows the device's position, adjusts the interval and readout colours, refreshes the
 * buttons and reports the tick's end to the timer rules. tickBusy_ keeps re-entered ticks out, and
 * formReady_ turns true only when a first tick has run to the end.
 */
#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Gauges.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "player/CdmainParts.h"
#include "player/UpdateTimerRules.h"

using detail::kCloseDrawerHint;
using detail::kNoDisc;
using detail::TFlagScope;

namespace {

constexpr char kError[] = " Error!";
constexpr int kFreshTickLimit = 10;

} // namespace

void TCDMainFrm::UpDateTmrTimer(TObject*)
{
    if (Application->Terminated())
        return;
    if (formReady_ && !DiscPresent())
        WaitForDisc();
    // freshTicks_ counts only while the data is fresh: the eleventh counted tick clears the flag
    // and resets the count to 0.
    if (discDataFresh_ && ++freshTicks_ > kFreshTickLimit) {
        discDataFresh_ = false;
        freshTicks_ = 0;
    }
    // A tick re-entered through message pumping does nothing; this holds from
    // the very first tick on, whose message boxes pump messages too.
    if (tickBusy_)
        return;
    const TFlagScope Busy(tickBusy_, true);
    bool FirstTickDone = false;
    switch (MediaPlayer1->Tag()) {
    // A retry tag turns into ready and this tick ends, so the next tick does the work.
    case kDeviceRetry: MediaPlayer1->SetTag(kDeviceReady); return;
    // With the device closed the timer stops until some handler enables it again.
    case kDeviceClosed: UpDateTmr->SetEnabled(false); return;
    case kDeviceFirstTick:
        if (FirstTick() == TFirstTick::EndTick)
            return;
        FirstTickDone = true;
        break;
    }

    if (!FollowDevice())
        return;
    if (!DiscPresent())
        WaitForDisc();
    AdjustInterval(DiscPresent());
    PumpMessages();
    UpdateButtons();
    if (!DiscPresent())
        WaitForDisc();
    PumpMessages();
    CurTrkT->SetEnabled(!CurTrkT->Caption().empty());
    TotalT->SetEnabled(!TotalT->Caption().empty());
    parts_->discPicture.KeepUsersWallpaperStored();
    parts_->timerRules.TickEnded(Minimized(), Dubbing());
    if (FirstTickDone)
        formReady_ = true;
}

bool TCDMainFrm::FollowDevice()
{
    // With no dubbing and no position change, the tick goes on without touching the time display.
    if (!Dubbing() && !PositionMoved())
        return true;
    UpdateTimeDisplay();
    lastPosition_ = MediaPlayer1->Position();
    PumpMessages();
    // The tick goes on unless it is dubbing and the device has stopped; in that case the sequencer
    // takes a step and its result decides.
    return MediaPlayer1->Mode() != mpStopped || !Dubbing() || RunTapeSequencer();
}

bool TCDMainFrm::PositionMoved()
{
    // With no device open the position counts as 0.
    const uint32_t Position = MediaPlayer1->DeviceID() ? MediaPlayer1->Position() : 0;
    const TMPModes Mode = MediaPlayer1->Mode();
    // A changed position counts only when the mode is neither not-ready nor open and a disc is
    // present; each caption below is set only when it is not already shown.
    if (Position != lastPosition_ && Mode != mpNotReady && Mode != mpOpen && DiscPresent())
        return true;
    if (Mode == mpOpen && TrkInfo->Caption() != kNoDisc) {
        ClearDisplay();
        TrkInfo->SetCaption(kNoDisc);
        Eject->SetHint(kCloseDrawerHint);
        AttachPic->SetEnabled(DiscPresent());
    } else if (Mode == mpNotReady && TrkInfo->Caption() != kError) {
        ClearDisplay();
        TrkInfo->SetCaption(kError);
    }
    return false;
}

void TCDMainFrm::SetReadoutColours(TColor Back, TColor Fore)
{
    for (TLabel* Label : {TrkInfo, CurTrkT, TotalT, StatusLbl}) {
        Label->SetColor(Back);
        Label->Font()->SetColor(Fore);
    }
    TimeGauge->SetBackColor(Back);
    TimeGauge->SetForeColor(Fore);
}

void TCDMainFrm::AdjustInterval(bool Present)
{
    // The timer rules set the interval and answer which readout colours fit; RecordState is passed
    // as a mode.
    switch (parts_->timerRules.TickInterval(Minimized(), Dubbing(), TMPModes(RecordState), Present)) {
    case TReadoutColours::Dubbing: SetReadoutColours(clRed, clLime); break;
    case TReadoutColours::Normal: SetReadoutColours(clBlack, clOlive); break;
    case TReadoutColours::Unchanged: break;
    }
}

void TCDMainFrm::MediaPlayer1Notify(TObject*)
{
    // A notification restarts a stopped timer and runs a tick at once.
    if (!UpDateTmr->Enabled())
        UpDateTmr->SetEnabled(true);
    UpDateTmrTimer(nullptr);
}
