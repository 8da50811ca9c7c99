/*
 * Pumps application messages until Done holds, returning false if the application terminates
 * first.
 */
#include "platform/classes/MessagePump.h"

#include "platform/classes/Application.h"

bool PumpMessagesUntil(const std::function<bool()>& Done)
{
    while (!Done()) {
        if (Application->Terminated())
            return false;
        Application->HandleMessage();
    }
    return true;
}
