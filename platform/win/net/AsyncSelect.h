// The event messages of WSAAsyncSelect: which socket events a window asked
// for, which of them are armed, and the watch on the socket's descriptor that
// posts them. The Winsock calls tell it what re-arms an event. Window thread.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>

namespace detail {

// Asks for `events` (FD_ bits) on `socket` (descriptor `fd`) as `message` to
// `hwnd`; no events stops them.
void SelectSocketEvents(uint32_t socket, int fd, HWND hwnd, UINT message, int32_t events);
// A recv or recvfrom was made: FD_READ (and the close test) is armed again.
void SocketReadTaken(uint32_t socket);
// An accept was made: FD_ACCEPT is armed again.
void SocketAcceptTaken(uint32_t socket);
// A send would have blocked: FD_WRITE comes when the socket takes data again.
void SocketSendBlocked(uint32_t socket);
// A non-blocking connect is in progress: FD_CONNECT comes with its outcome.
void SocketConnecting(uint32_t socket);
// The socket is closed: no more events.
void ForgetSocketEvents(uint32_t socket);

} // namespace detail
