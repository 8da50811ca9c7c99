// This process's top-level windows as the other processes of the machine see
// them (WindowRegistry.h), and the requests that reach windows of other
// processes (ProcessMessenger.h).
#pragma once

#include "platform/win/user/ProcessMessenger.h"
#include "platform/win/user/WindowRegistry.h"

// Sends a message whose lParam stands for a copy of `record` (see
// PointerParams.h) to every top-level window of the machine: this process's
// at once, other processes' when their loops take the request. Records longer
// than 256 bytes reach this process only (FALSE). WM_DEVICECHANGE goes out so.
BOOL BroadcastRecordMessage(UINT message, WPARAM wParam, std::span<const uint8_t> record);

// The process (pid) of a window of the machine; the thread id is the pid too,
// one window thread per process. 0 for no window.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

namespace detail {

// Registers (or updates) a top-level window; this process then listens for
// requests.
void PublishWindowState(HWND hwnd);
void WithdrawWindowState(HWND hwnd);

// Requests to a window of another process; false when it is none.
bool PostAcross(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool RequestAcross(HWND hwnd, RemoteRequest request, WPARAM argument);
// SetWindowPos on a window of another process (its z-order left alone).
bool PlaceAcross(HWND hwnd, const RemotePlacement& placement);
// Sends a message with a record to every top-level window of this process.
void SendRecordToTopLevelWindows(UINT message, WPARAM wParam, std::span<const uint8_t> record);
// Posts to every top-level window of every other process.
void BroadcastAcross(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace detail
