/*
 * Runs the nested wait loop, checking Terminated before each message so a recorded quit ends the
 * wait.
 */
#include "platform/classes/controls/MessagePump.h"

#include "platform/classes/controls/Application.h"

bool PumpMessagesUntil(const std::function<bool()>& Done)
{
    while (!Done()) {
        if (Application->Terminated())
            return false;
        Application->HandleMessage();
    }
    return true;
}
