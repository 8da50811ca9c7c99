// The one nested message loop of the class library: a caller that waits on
// the window thread keeps the program's messages handled while it waits.
#pragma once

#include <functional>

// Handles the application's messages as its main loop does
// (Application->HandleMessage: OnMessage, keys for the controls, idling and
// sleeping until the next message) until Done holds or the application is
// terminated. A WM_QUIT met meanwhile ends the wait and stays recorded in
// Terminated, so the main loop ends on it too. Gives Done().
bool PumpMessagesUntil(const std::function<bool()>& Done);
