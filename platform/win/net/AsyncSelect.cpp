/*
 * Emulates WSAAsyncSelect on POSIX descriptors. A map keyed by socket holds, for each selected
 * socket, the window, the message, the requested FD_ bits and which events are armed. Each entry
 * keeps at most one descriptor watch, and Rewatch derives its poll mask from the armed flags. When
 * the watch fires, OnReady posts the matching message, disarms that event and rewatches. The
 * exported calls re-arm events after a read, an accept, a blocked send or a connect start, going
 * through Update. The map is one function-local static with no lock, so every call must come from
 * one thread.
 */
#include "platform/win/net/AsyncSelect.h"

#include "platform/win/net/Winsock.h"
#include "platform/win/user/FdWatch.h"
#include "platform/win/user/MessageQueue.h"

#include <cerrno>
#include <map>

#include <poll.h>
#include <sys/socket.h>

namespace detail {

namespace {

// Each event is posted once and then disarmed until a Winsock call re-arms it, so one readiness
// gives one message instead of one per poll.
struct Selection {
    int fd = -1;
    HWND hwnd = 0;
    UINT message = 0;
    int32_t events = 0;
    bool readArmed = true;   // FD_READ, and the test for the peer's close
    bool acceptArmed = true; // FD_ACCEPT
    bool writeArmed = false; // FD_WRITE
    bool connecting = false; // FD_CONNECT
    bool closed = false;     // FD_CLOSE was posted (or the connection failed)
    // A watch of 0 means none is registered. Watched is the mask the current watch was registered
    // with, which lets Rewatch skip registering the same mask again.
    FdWatchId watch = 0;
    short watched = 0;
};

std::map<uint32_t, Selection>& Selections()
{
    static std::map<uint32_t, Selection> selections;
    return selections;
}

Selection* Find(uint32_t socket)
{
    auto found = Selections().find(socket);
    // Map nodes stay in place when other keys are added or removed, so this pointer lasts until
    // this socket's own entry is erased.
    return found == Selections().end() ? nullptr : &found->second;
}

bool Wants(const Selection& selection, int32_t event)
{
    return (selection.events & event) != 0;
}

void Post(uint32_t socket, const Selection& selection, int32_t event, int32_t error)
{
    // Events the window did not ask for are still tracked but never posted. The lParam carries the
    // event in its low word and the error in its high word.
    if (Wants(selection, event))
        PostMessageA(selection.hwnd, selection.message, socket, winsock::WSAMAKESELECTREPLY(WORD(event), WORD(error)));
}

bool IsListening(int fd)
{
    int listening = 0;
    socklen_t length = sizeof listening;
    // A listening socket turns POLLIN into FD_ACCEPT instead of data.
    return ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening != 0;
}

bool IsConnected(int fd)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // Getpeername succeeds only on a connected socket, which is how FD_WRITE gets armed at
    // selection time.
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

short WantedPollEvents(const Selection& selection)
{
    short wanted = 0;
    // While connecting, POLLOUT is watched whatever was requested, because writability marks the
    // end of the connect. POLLIN is held back then and after a close. Example: a connected socket
    // selecting FD_READ|FD_CLOSE with only read armed watches POLLIN alone.
    if (selection.connecting || (selection.writeArmed && Wants(selection, winsock::FD_WRITE)))
        wanted |= POLLOUT;
    if (!selection.connecting && !selection.closed &&
        ((selection.readArmed && Wants(selection, winsock::FD_READ | winsock::FD_CLOSE)) ||
         (selection.acceptArmed && Wants(selection, winsock::FD_ACCEPT))))
        wanted |= POLLIN;
    return wanted;
}

void OnReady(uint32_t socket, short revents);

// Watches the descriptor for what the armed events need, and only that.
void Rewatch(uint32_t socket, Selection& selection)
{
    short wanted = WantedPollEvents(selection);
    if (wanted == selection.watched)
        return;
    // The old watch goes before the new one is made. A mask of 0 leaves the descriptor unpolled
    // until something re-arms.
    if (selection.watch != 0)
        UnwatchFd(selection.watch);
    selection.watch = 0;
    selection.watched = wanted;
    if (wanted != 0)
        selection.watch = WatchFd(selection.fd, wanted, [socket](short revents) { OnReady(socket, revents); });
}

void FinishConnect(uint32_t socket, Selection& selection)
{
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR carries the outcome of the non-blocking connect. If getsockopt itself fails, its
    // own errno is reported instead.
    if (::getsockopt(selection.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    selection.connecting = false;
    int32_t wsaError = error == 0 ? 0 : winsock::detail::WsaErrorFromErrno(error);
    Post(socket, selection, winsock::FD_CONNECT, wsaError);
    // A fresh connection can take data at once, so success posts FD_WRITE as well. Failure marks
    // the socket closed, so POLLIN stops being watched.
    if (error == 0)
        Post(socket, selection, winsock::FD_WRITE, 0);
    else
        selection.closed = true;
}

// Data, the peer's orderly close or a reset, told apart by a peek.
void ReadableConnection(uint32_t socket, Selection& selection)
{
    char byte = 0;
    // The one-byte peek leaves the data for the application's recv. More than 0 bytes means data,
    // 0 means an orderly close, and any error except would-block or interrupt means a reset.
    // Would-block posts nothing and leaves read armed.
    ssize_t got = ::recv(selection.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0) {
        selection.readArmed = false;
        Post(socket, selection, winsock::FD_READ, 0);
    } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        selection.closed = true;
        Post(socket, selection, winsock::FD_CLOSE, got == 0 ? 0 : winsock::detail::WsaErrorFromErrno(errno));
    }
}

void OnReady(uint32_t socket, short revents)
{
    // The entry may have been forgotten before this callback ran; then nothing happens.
    Selection* selection = Find(socket);
    if (selection == nullptr)
        return;
    if (selection->connecting) {
        // A refused connect can show up as POLLERR or POLLHUP instead of POLLOUT, so all three
        // finish it.
        if ((revents & (POLLOUT | POLLERR | POLLHUP)) != 0)
            FinishConnect(socket, *selection);
    } else {
        if ((revents & POLLOUT) != 0 && selection->writeArmed) {
            selection->writeArmed = false;
            Post(socket, *selection, winsock::FD_WRITE, 0);
        }
        // POLLERR and POLLHUP go through the peek so that a reset is reported as FD_CLOSE with its
        // error. Closed keeps it from being reported twice.
        if ((revents & (POLLIN | POLLERR | POLLHUP)) != 0 && !selection->closed) {
            if (IsListening(selection->fd)) {
                selection->acceptArmed = false;
                Post(socket, *selection, winsock::FD_ACCEPT, 0);
            } else if (selection->readArmed) {
                ReadableConnection(socket, *selection);
            }
        }
    }
    Rewatch(socket, *selection);
}

template <typename Change>
void Update(uint32_t socket, Change change)
{
    // Sockets never selected are ignored, so the Winsock calls may report on any socket.
    if (Selection* selection = Find(socket)) {
        change(*selection);
        Rewatch(socket, *selection);
    }
}

} // namespace

void SelectSocketEvents(uint32_t socket, int fd, HWND hwnd, UINT message, int32_t events)
{
    const Selection* previous = Find(socket);
    // A connect already in progress survives a re-selection; everything else starts fresh. The
    // flag is copied before ForgetSocketEvents erases the entry that previous points to.
    bool connecting = previous != nullptr && previous->connecting;
    ForgetSocketEvents(socket);
    // Zero events or no window leaves no entry, which cancels the selection.
    if (events == 0 || hwnd == 0)
        return;
    Selection& selection = Selections()[socket];
    selection.connecting = connecting;
    selection.fd = fd;
    selection.hwnd = hwnd;
    selection.message = message;
    selection.events = events;
    // A socket that is connected already may be written at once.
    selection.writeArmed = !connecting && IsConnected(fd);
    Rewatch(socket, selection);
}

void SocketReadTaken(uint32_t socket)
{
    Update(socket, [](Selection& selection) { selection.readArmed = true; });
}

void SocketAcceptTaken(uint32_t socket)
{
    Update(socket, [](Selection& selection) { selection.acceptArmed = true; });
}

void SocketSendBlocked(uint32_t socket)
{
    Update(socket, [](Selection& selection) { selection.writeArmed = true; });
}

void SocketConnecting(uint32_t socket)
{
    // Clearing closed lets a socket whose earlier connect failed be watched again.
    Update(socket, [](Selection& selection) {
        selection.connecting = true;
        selection.closed = false;
    });
}

void ForgetSocketEvents(uint32_t socket)
{
    auto found = Selections().find(socket);
    if (found == Selections().end())
        return;
    // The watch is removed first, so the descriptor stops being polled for a socket the map no
    // longer holds.
    if (found->second.watch != 0)
        UnwatchFd(found->second.watch);
    Selections().erase(found);
}

} // namespace detail
