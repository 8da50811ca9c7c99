// Host-name lookups for Winsock: the addresses of a name, packed as a hostent
// inside a caller's buffer, and lookups run on worker threads whose results
// are posted to a window.
#pragma once

#include "platform/win/net/Winsock.h"

#include <string>

namespace detail {

// Looks `name` up (IPv4) and builds the hostent at the start of `buffer`,
// with as many addresses as fit. Returns 0 or the WSA error.
int32_t LookUpHostInto(const std::string& name, char* buffer, int32_t length);

// Starts a lookup on a worker thread; its end is posted to `hwnd` as
// `message` (wParam the returned handle, lParam WSAMAKEASYNCREPLY).
HANDLE StartHostLookup(HWND hwnd, UINT message, const std::string& name, char* buffer, int32_t length);
// False when the lookup has ended already or is unknown.
bool CancelHostLookup(HANDLE request);

} // namespace detail
