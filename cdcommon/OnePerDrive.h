// The player's rule of one running instance per CD-ROM drive, as the
// program checks it at start: every instance creates a named mutex, and a
// later instance may start only while some CD-ROM drive is held by no live
// instance (the "Instance" keys of "Velmorin.ini", which the main window
// keeps). Otherwise it brings the running main window to the front.
#pragma once

#include "platform/win/user/Messages.h"

// The mutex every instance creates, without owning it, and keeps until it
// ends.
constexpr const char* InstanceMutexName = "Velmorin32_1perDrive";
// The window class of the player's main window.
constexpr const char* MainWindowClassName = "TCDMainFrm";
// Asks the running main window to come to the front.
constexpr UINT WM_RESTOREINSTANCE = WM_USER;

// Creates the mutex. True when it did not exist yet (no drive is tested
// then), or when some CD-ROM drive from A to Z is not in use by a live
// instance.
bool MayStartInstance();

// Shows the running main window (found by its class) normally and posts it
// WM_RESTOREINSTANCE with both parameters 0. False when there is none.
bool RestoreRunningInstance();
