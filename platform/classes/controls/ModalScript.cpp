/*
 * Keeps the one installed modal script in a file-local pointer, and tests whether any message,
 * timer or clock event could still arrive to end a wait.
 */
#include "platform/classes/controls/ModalScript.h"

#include "platform/win/kernel/Clock.h"
#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Timers.h"

namespace {

TModalScript* Installed = nullptr;

} // namespace

void InstallModalScript(TModalScript* Script)
{
    Installed = Script;
}

TModalScript* CurrentModalScript()
{
    return Installed;
}

bool NothingQueuedOrDue()
{
    MSG Msg;
    // PM_NOREMOVE leaves the message queued for the modal loop to take.
    if (PeekMessageA(&Msg, 0, 0, 0, PM_NOREMOVE))
        return false;
    return !detail::NextTimerDue(CurrentClock().Now(), false) && !detail::NextClockEventDue();
}
