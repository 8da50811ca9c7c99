/*
 * Wraps a Winsock 1.1 socket in a component whose events arrive as messages to a hidden window.
 * Select events go to SocketEvent, asynchronous host lookups go to LookupDone, and the wait timer
 * goes to WindowProcedure. Outgoing data is queued in TBuffer blocks and pushed by TryToSend as
 * the socket accepts it. Incoming data goes to OnDataAvailable, is read as a line, or is drained
 * by DataLoop. The first socket constructed starts Winsock and the last one destroyed cleans it
 * up. Blocking waits either pump messages themselves or run a TWait control that CheckAwaited
 * stops once the awaited condition holds.
 */
#include "lookup/WSocket.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Timers.h"
#include "platform/win/user/Window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

using namespace winsock;

namespace {

constexpr const char* kWindowClass = "XSocketWindowClass";
constexpr int32_t kAllEvents = FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE;
// Leaves out FD_ACCEPT; used for handles that are already connected (Dup, ResumeEvents).
constexpr int32_t kSessionEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
// The reads one read event makes before the message loop runs again, so
// that a sender that never pauses still lets Abort and the timers through;
// the socket posts the next read event for the rest. After the peer's close
// the rest is read at once.
constexpr int32_t kReadsPerEvent = 16;
constexpr UINT kWaitTimer = 1;

// Shared by every socket: WSAStartup runs once, and WSACleanup runs when this count returns to 0.
int32_t liveSockets = 0;
bool winsockStarted = false;

struct ErrorText {
    int32_t code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {0, "No Error"},
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Protocol not available"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol family"},
    {10048, "Address already in use"},
    {10049, "Address not available"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection on reset"},
    {10053, "Connection aborted"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references: can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network sub-system is unusable"},
    {10092, "WinSock DLL cannot support this application"},
    {10093, "WinSock not initialized"},
    {11001, "Host not found"},
    {11002, "Non-authoritative host not found"},
    {11003, "Non-recoverable error"},
    {11004, "No Data"},
};

// Treats every byte up to and including a space, control characters too, as blank at both ends.
std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

bool IsDottedAddress(const std::string& text)
{
    int dots = 0;
    for (char c : text) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return dots == 3 && (inet_addr(text.c_str()) != INADDR_NONE || text == "255.255.255.255");
}

} // namespace

std::string SocketErrorText(int32_t ErrCode)
{
    // Searches the table in order; a code not in it gets a fixed text.
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == ErrCode)
            return entry.text;
    return "Not a WinSock error";
}

TCustomWSocket::TCustomWSocket(TComponent* AOwner)
    : TComponent(AOwner), window_(kWindowClass, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
          return WindowProcedure(hwnd, message, wParam, lParam);
      })
{
    ResetDefaults();
    ++liveSockets;
    // While designing, Winsock is not started; winsockStarted stays false, so the destructor skips
    // WSACleanup.
    if (!Designing() && !winsockStarted) {
        WSADATA data;
        if (int32_t error = WSAStartup(MAKEWORD(1, 1), &data); error != 0)
            throw ESocketException("wsock32.dll: WSAStartup error #" + std::to_string(error));
        winsockStarted = true;
    }
}

TCustomWSocket::~TCustomWSocket()
{
    // Cancels a pending host lookup, which would otherwise fill this object's lookupBuffer_.
    if (lookup_ != 0)
        WSACancelAsyncRequest(lookup_);
    if (state_ != wsClosed)
        CloseSocket(true);
    if (--liveSockets == 0 && winsockStarted) {
        WSACleanup();
        winsockStarted = false;
    }
}

void TCustomWSocket::ResetDefaults()
{
    // Resets to an unassigned TCP stream socket. CloseSocket calls this, so after every close Addr
    // and Port must be assigned again before Connect.
    sin_ = sockaddr_in{};
    sin_.sin_family = int16_t(AF_INET);
    portAssigned_ = addrAssigned_ = false;
    protoAssigned_ = true;
    protoText_ = "tcp";
    protocol_ = IPPROTO_TCP;
    socketType_ = SOCK_STREAM;
    lingerOnOff_ = wsLingerOn;
    lingerTimeout_ = 0;
    socket_ = INVALID_SOCKET;
    state_ = wsClosed;
    allSent_ = true;
    paused_ = false;
    readCount_ = 0;
    closeFired_ = false;
    lineMode_ = false;
    flushTimeout_ = 60;
}

LRESULT TCustomWSocket::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The wait timer only sets waitTimedOut_, which the PumpUntil condition in WaitUntil reads.
    if (message == WM_ASYNCSELECT)
        SocketEvent(wParam, WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
    else if (message == WM_ASYNCGETHOSTBYNAME)
        LookupDone(wParam, WSAGETASYNCERROR(lParam));
    else if (message == WM_TIMER && wParam == kWaitTimer) {
        KillTimer(hwnd, kWaitTimer);
        waitTimedOut_ = true;
    } else
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return 0;
}

void TCustomWSocket::SocketEvent(SOCKET socket, WORD events, WORD error)
{
    // Messages for another handle (queued before a close or Dup) are dropped, as are all messages
    // while paused.
    if (socket != socket_ || paused_)
        return;
    // Connect is handled before data in the same message, and a failed connect closes the socket
    // after OnSessionConnected reports the error.
    if ((events & FD_CONNECT) != 0) {
        ChangeState(wsConnected);
        FireSessionConnected(error);
        if (error != 0 && state_ != wsClosed)
            Close();
    }
    // Capped at kReadsPerEvent; whatever is left waits for a later FD_READ.
    if ((events & FD_READ) != 0)
        DataLoop(kReadsPerEvent);
    // Send posts its own FD_WRITE when the queue emptied at once, so OnDataSent fires even without
    // a Winsock write event.
    if ((events & FD_WRITE) != 0) {
        TryToSend();
        if (allSent_)
            FireDataSent(error);
    }
    if ((events & FD_ACCEPT) != 0)
        FireSessionAvailable(error);
    // A close while connecting is skipped. Otherwise everything left is read with no read limit,
    // and OnSessionClosed fires at most once per connection, because only ResetDefaults clears
    // closeFired_.
    if ((events & FD_CLOSE) != 0 && state_ != wsConnecting) {
        DataLoop(std::numeric_limits<int32_t>::max());
        lineMode_ = false;
        if (OnSessionClosed && !closeFired_) {
            closeFired_ = true;
            FireSessionClosed(error);
        }
        if (state_ != wsClosed)
            Close();
    }
    // Lets a running TWait end if the awaited condition now holds.
    CheckAwaited();
}

// Reads the line being read, or fires OnDataAvailable while its handler
// leaves data unread (while draining, data nobody reads is dropped), at most
// Reads times. A receive that took less than it asked for shows the socket
// empty without asking it.
void TCustomWSocket::DataLoop(int32_t Reads)
{
    for (int32_t Read = 0; Read < Reads && socket_ != INVALID_SOCKET; ++Read) {
        // Both flags are reset each round, so the checks below see only this round's receive.
        lastError_ = 0;
        receivedAll_ = false;
        if (lineMode_) {
            ReadLineBytes();
        } else if (OnDataAvailable) {
            try {
                FireDataAvailable(0);
            } catch (...) {
                return;
            }
        } else if (draining_) {
            // Draining with no handler set: the received bytes are discarded.
            char scrap[4096];
            Receive(scrap, sizeof scrap);
        } else {
            return;
        }
        winsock::u_long pending = 0;
        // FIONREAD confirms more is pending before another round. For example, a full 4096-byte
        // receive leaves receivedAll_ false, so the socket is asked.
        if (lastError_ != 0 || socket_ == INVALID_SOCKET || receivedAll_)
            return;
        if (ioctlsocket(socket_, FIONREAD, &pending) != 0) {
            lastError_ = WSAGetLastError();
            return;
        }
        if (pending == 0)
            return;
    }
}

void TCustomWSocket::ChangeState(TSocketState NewState)
{
    TSocketState old = state_;
    state_ = NewState;
    // Handlers hear only real changes, but the awaited condition is checked on every call.
    if (old != NewState)
        FireChangeState(old, NewState);
    CheckAwaited();
}

void TCustomWSocket::RaiseSocketErrorFmt(const std::string& Fmt, std::initializer_list<TVarRec> Args)
{
    RaiseSocketError(Format(Fmt, Args));
}

void TCustomWSocket::RaiseSocketError(const std::string& Msg)
{
    // With OnError set, the message text is discarded, the handler fires, and callers go on and
    // return normally.
    if (OnError) {
        FireError();
        return;
    }
    throw ESocketException(Msg);
}

void TCustomWSocket::SocketError(const std::string& Operation)
{
    SocketError(WSAGetLastError(), Operation);
}

void TCustomWSocket::SocketError(int32_t Code, const std::string& Operation)
{
    lastError_ = Code;
    // A reset or not-connected error closes the handle at once, with no shutdown and no
    // OnSessionClosed, before the error is raised.
    if ((Code == WSAECONNRESET || Code == WSAENOTCONN) && socket_ != INVALID_SOCKET) {
        closesocket(socket_);
        socket_ = INVALID_SOCKET;
        ChangeState(wsClosed);
    }
    RaiseSocketError("Error " + std::to_string(Code) + " in function " + Operation + "\r\n" + SocketErrorText(Code));
}

void TCustomWSocket::SetAddr(const std::string& Value)
{
    // Assigning the same text again does nothing, even on an open socket.
    if (addrAssigned_ && Value == addrText_)
        return;
    if (state_ != wsClosed) {
        RaiseSocketError("Cannot change Addr if not closed");
        return;
    }
    addrText_ = Value;
    // While designing, only the text is kept and addrAssigned_ stays false.
    if (Designing())
        return;
    std::string name = Trimmed(Value);
    // Dotted text converts without DNS. Any other name is resolved synchronously by gethostbyname,
    // which blocks the thread, and the first 4-byte address is taken.
    if (IsDottedAddress(name)) {
        sin_.sin_addr.s_addr = inet_addr(name.c_str());
        // The limited broadcast address is stored as INADDR_NONE, which Connect checks to turn on
        // SO_BROADCAST for datagram sockets.
        if (name == "255.255.255.255")
            sin_.sin_addr.s_addr = INADDR_NONE;
    } else {
        hostent* host = gethostbyname(name.c_str());
        if (host == nullptr || host->h_addr_list[0] == nullptr)
            throw ESocketException("SetAddr: Cannot convert host address '" + name + "'");
        std::memcpy(&sin_.sin_addr.s_addr, host->h_addr_list[0], 4);
    }
    addrAssigned_ = true;
}

void TCustomWSocket::SetPort(const std::string& Value)
{
    if (portAssigned_ && Value == portText_)
        return;
    if (state_ != wsClosed) {
        RaiseSocketError("Cannot change Port if not closed");
        return;
    }
    portText_ = Value;
    if (Designing())
        return;
    std::string port = Trimmed(Value);
    // A leading digit means a numeric port, put into network order. Otherwise the text is a
    // service name looked up for the protocol name, and its s_port is already in network order.
    if (!port.empty() && std::isdigit(static_cast<unsigned char>(port[0]))) {
        sin_.sin_port = htons(u_short(::detail::LeadingNumber(port)));
    } else {
        servent* service = getservbyname(port.c_str(), protoAssigned_ ? protoText_.c_str() : nullptr);
        if (service == nullptr) {
            SocketError("SetPort: Cannot convert port '" + Value + "'");
            return;
        }
        sin_.sin_port = u_short(service->s_port);
    }
    portAssigned_ = true;
}

void TCustomWSocket::SetProto(const std::string& Value)
{
    if (protoAssigned_ && Value == protoText_)
        return;
    if (state_ != wsClosed) {
        RaiseSocketError("Cannot change Proto if not closed");
        return;
    }
    protoText_ = Trimmed(Value);
    // The text "not found" is kept without being resolved.
    if (Designing() || protoText_ == "not found")
        return;
    // protoAssigned_ stays false until resolving succeeds, so after a failed lookup Connect
    // refuses.
    protoAssigned_ = false;
    if (!protoText_.empty() && std::isdigit(static_cast<unsigned char>(protoText_[0]))) {
        protocol_ = ::detail::LeadingNumber(protoText_);
    } else {
        protoent* entry = getprotobyname(protoText_.c_str());
        if (entry == nullptr) {
            SocketError("SetProto: Cannot convert protocol '" + Value + "'");
            return;
        }
        protocol_ = entry->p_proto;
    }
    // UDP selects a datagram socket; any other protocol number gives a stream socket.
    socketType_ = protocol_ == IPPROTO_UDP ? SOCK_DGRAM : SOCK_STREAM;
    protoAssigned_ = true;
}

void TCustomWSocket::SetSendFlags(TSocketSendFlags Value)
{
    if (Value != wsSendNormal && Value != wsSendUrgent) {
        RaiseSocketError("Invalid SendFlags");
        return;
    }
    sendFlags_ = Value;
}

int32_t TCustomWSocket::RcvdCount()
{
    winsock::u_long pending = 0;
    if (socket_ == INVALID_SOCKET)
        return 0;
    if (ioctlsocket(socket_, FIONREAD, &pending) != 0) {
        SocketError("ioctlSocket");
        return -1;
    }
    return int32_t(pending);
}

bool TCustomWSocket::AskForEvents(int32_t Events, const std::string& Operation)
{
    // Each call replaces the handle's earlier event set; each message's lParam carries the event
    // and the error.
    if (WSAAsyncSelect(socket_, window_.Handle(), WM_ASYNCSELECT, Events) == 0)
        return true;
    SocketError(Operation);
    return false;
}

void TCustomWSocket::SetOption(int32_t Name, int32_t Value, const std::string& Operation)
{
    if (setsockopt(socket_, SOL_SOCKET, Name, reinterpret_cast<const char*>(&Value), sizeof Value) != 0)
        SocketError(Operation);
}

void TCustomWSocket::SetLinger()
{
    if (lingerOnOff_ == wsLingerNoSet)
        return;
    if (socket_ == INVALID_SOCKET) {
        RaiseSocketError("Cannot set linger option at this time");
        return;
    }
    // Winsock 1.1 declares both linger fields as u_short.
    linger option{u_short(lingerOnOff_ == wsLingerOn ? 1 : 0), u_short(lingerTimeout_)};
    if (setsockopt(socket_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&option), sizeof option) != 0)
        SocketError("setsockopt(SO_LINGER)");
}

void TCustomWSocket::BindAnyPort()
{
    sockaddr_in local;
    local.sin_family = int16_t(AF_INET);
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        RaiseSocketErrorFmt("winsock.bind failed, error #%d", {WSAGetLastError()});
        return;
    }
    int32_t length = sizeof local;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        RaiseSocketErrorFmt("winsock.getsockname failed, error #%d", {WSAGetLastError()});
}

void TCustomWSocket::Connect()
{
    // These checks end Connect through RaiseSocketError: with OnError set, Connect returns quietly
    // after the handler fires.
    if (socket_ != INVALID_SOCKET && state_ != wsClosed)
        return RaiseSocketError("Connect: Socket already in use");
    if (!portAssigned_)
        return RaiseSocketError("Connect: No Port Specified");
    if (!addrAssigned_)
        return RaiseSocketError("Connect: No IP Address Specified");
    if (!protoAssigned_)
        return RaiseSocketError("Connect: No Protocol Specified");
    socket_ = socket(AF_INET, socketType_, protocol_);
    if (socket_ == INVALID_SOCKET)
        return SocketError("Connect (socket)");
    ChangeState(wsOpened);
    if (socketType_ == SOCK_DGRAM) {
        BindAnyPort();
        if (sin_.sin_addr.s_addr == INADDR_NONE)
            SetOption(SO_BROADCAST, 1, "setsockopt(SO_BROADCAST)");
    } else {
        SetLinger();
        SetOption(SO_KEEPALIVE, 1, "setsockopt(SO_KEEPALIVE)");
        SetOption(SO_REUSEADDR, 1, "setsockopt(SO_REUSEADDR)");
    }
    // An option error with a reset code closes the handle, so events are asked for only on a live
    // one.
    if (socket_ == INVALID_SOCKET || !AskForEvents(kAllEvents, "WSAAsyncSelect"))
        return;
    // Datagram sockets count as connected at once, with no handshake.
    if (socketType_ == SOCK_DGRAM) {
        ChangeState(wsConnected);
        FireSessionConnected(0);
        return;
    }
    // After WSAAsyncSelect the socket is non-blocking, so connect normally fails with
    // WSAEWOULDBLOCK and completion comes later as FD_CONNECT.
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&sin_), sizeof sin_) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK)
        return SocketError("Connect");
    // SocketEvent ignores FD_CLOSE while the state is wsConnecting.
    ChangeState(wsConnecting);
}

int32_t TCustomWSocket::Listen()
{
    // Reports the first of port, protocol and address that is unassigned, with lastError_ set to
    // WSAEINVAL.
    const char* missing = !portAssigned_ ? "listen: port not assigned"
        : !protoAssigned_                ? "listen: protocol not assigned"
        : !addrAssigned_                 ? "listen: address not assigned"
                                         : nullptr;
    if (missing != nullptr) {
        lastError_ = WSAEINVAL;
        RaiseSocketError(missing);
        return -1;
    }
    socket_ = socket(AF_INET, socketType_, protocol_);
    if (socket_ == INVALID_SOCKET) {
        SocketError("socket");
        return -1;
    }
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&sin_), sizeof sin_) != 0) {
        SocketError("Bind");
        Close();
        return -1;
    }
    ChangeState(wsBound);
    // A datagram socket goes through wsListening straight to wsConnected and fires
    // OnSessionConnected.
    if (socketType_ == SOCK_DGRAM) {
        ChangeState(wsListening);
        ChangeState(wsConnected);
        FireSessionConnected(0);
    } else {
        if (listen(socket_, SOMAXCONN) != 0) {
            SocketError("Listen");
            return -1;
        }
        ChangeState(wsListening);
    }
    // Returns 0 on success and -1 on any failure.
    return AskForEvents(FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE, "WSAASyncSelect") ? 0 : -1;
}

SOCKET TCustomWSocket::Accept()
{
    if (state_ != wsListening) {
        SocketError(WSAEINVAL, "not a listening socket");
        return INVALID_SOCKET;
    }
    // The accepted handle is also kept in accepted_.
    accepted_ = accept(socket_, nullptr, nullptr);
    if (accepted_ == INVALID_SOCKET)
        SocketError("Accept");
    return accepted_;
}

void TCustomWSocket::Dup(SOCKET NewHSocket)
{
    // Rejects 0 and INVALID_SOCKET as handles.
    if (NewHSocket == 0 || NewHSocket == INVALID_SOCKET) {
        SocketError(WSAEINVAL, "Dup");
        return;
    }
    // An open handle is closed first, with no shutdown and no OnSessionClosed; the state goes to
    // wsClosed, then to wsConnected once events are asked for.
    if (socket_ != INVALID_SOCKET && state_ != wsClosed) {
        if (closesocket(socket_) != 0)
            SocketError("Dup (closesocket)");
        ChangeState(wsClosed);
    }
    socket_ = NewHSocket;
    SetLinger();
    if (AskForEvents(kSessionEvents, "WSAAsyncSelect"))
        ChangeState(wsConnected);
}

int32_t TCustomWSocket::Receive(char* Buffer, int32_t BufferSize)
{
    int32_t got = recv(socket_, Buffer, BufferSize, 0);
    if (got < 0)
        lastError_ = WSAGetLastError();
    else
        readCount_ += got;
    // Set when fewer bytes came than asked (an error's -1 counts too), which DataLoop takes to
    // mean the socket is empty. For example, asking 4096 and getting 1000.
    receivedAll_ = got < BufferSize;
    return got;
}

int32_t TCustomWSocket::ReceiveFrom(char* Buffer, int32_t BufferSize, sockaddr_in& From, int32_t& FromLen)
{
    int32_t got = recvfrom(socket_, Buffer, BufferSize, 0, reinterpret_cast<sockaddr*>(&From), &FromLen);
    if (got < 0)
        lastError_ = WSAGetLastError();
    else
        readCount_ += got;
    return got;
}

int32_t TCustomWSocket::Send(const char* Data, int32_t Len)
{
    // Only a connected socket queues data; otherwise lastError_ becomes WSAENOTCONN and -1 is
    // returned.
    if (state_ != wsConnected) {
        SocketError(WSAENOTCONN, "Send");
        return -1;
    }
    allSent_ = false;
    if (blocks_.empty())
        blocks_.push_back(std::make_unique<TBuffer>(TBuffer::kDefaultSize));
    // Fills the last block and adds 1514-byte blocks until all Len bytes are queued. For example,
    // 4000 bytes into an empty queue become 1514 + 1514 + 972. Len is returned even if nothing has
    // gone out yet.
    for (int32_t written = 0; written < Len;) {
        int32_t count = blocks_.back()->Write(Data + written, Len - written);
        if (count == 0)
            blocks_.push_back(std::make_unique<TBuffer>(TBuffer::kDefaultSize));
        written += count;
    }
    TryToSend();
    if (allSent_)
        PostMessageA(window_.Handle(), WM_ASYNCSELECT, socket_, WSAMAKESELECTREPLY(WORD(FD_WRITE), 0));
    return Len;
}

int32_t TCustomWSocket::SendStr(const std::string& Str)
{
    return Send(Str.data(), int32_t(Str.size()));
}

void TCustomWSocket::TryToSend()
{
    while (socket_ != INVALID_SOCKET && !blocks_.empty()) {
        int32_t count = 0;
        const char* data = blocks_.front()->Peek(count);
        // An empty front block is dropped unless it is the only one, which is kept for reuse.
        if (count == 0) {
            if (blocks_.size() == 1)
                break;
            blocks_.pop_front();
            continue;
        }
        int32_t sent = socketType_ == SOCK_DGRAM
            ? sendto(socket_, data, count, sendFlags_ == wsSendUrgent ? MSG_OOB : 0,
                     reinterpret_cast<const sockaddr*>(&sin_), sizeof sin_)
            : send(socket_, data, count, sendFlags_ == wsSendUrgent ? MSG_OOB : 0);
        if (sent < 0) {
            int32_t error = WSAGetLastError();
            // Errors meaning the connection is gone close the socket without shutdown. A
            // would-block waits for FD_WRITE; any other error is reported.
            if (error == WSAEINVAL || error == WSAENOTSOCK || error == WSAECONNRESET || error == WSAENOTCONN)
                CloseSocket(false);
            else if (error != WSAEWOULDBLOCK)
                SocketError(error, "TryToSend failed");
            return;
        }
        blocks_.front()->Remove(sent);
        // A partial send means the socket buffer is full; the rest waits for FD_WRITE.
        if (sent < count)
            return;
    }
    int32_t left = 0;
    // allSent_ is set only when at most one block remains and it has nothing unsent.
    if (blocks_.size() <= 1 && (blocks_.empty() || (blocks_.front()->Peek(left), left == 0)))
        allSent_ = true;
}

void TCustomWSocket::Close()
{
    CloseSocket(true);
}

void TCustomWSocket::CloseNoShutdown()
{
    CloseSocket(false);
}

void TCustomWSocket::CloseSocket(bool ShutdownFirst)
{
    if (socket_ != INVALID_SOCKET && state_ != wsClosed) {
        if (ShutdownFirst)
            shutdown(socket_, SD_BOTH);
        if (closesocket(socket_) != 0)
            SocketError("Disconnect (closesocket)");
        socket_ = INVALID_SOCKET;
        ChangeState(wsClosed);
        // OnSessionClosed fires only for a live handle, never while destroying, and never twice.
        if (!ComponentState().Contains(csDestroying) && OnSessionClosed && !closeFired_) {
            closeFired_ = true;
            FireSessionClosed(0);
        }
    } else {
        ChangeState(wsClosed);
    }
    // Queued unsent data is dropped, and the defaults clear closeFired_ for the next connection.
    blocks_.clear();
    ResetDefaults();
}

void TCustomWSocket::LookupHost(const std::string& HostName)
{
    // With OnError set, OnDnsLookupDone then fires with WSAEINVAL; otherwise the exception ends
    // the call first.
    if (HostName.empty()) {
        RaiseSocketError("DNS lookup: invalid host name.");
        FireDnsLookupDone(WSAEINVAL);
        return;
    }
    // Only one lookup is tracked; starting another cancels the one in progress.
    if (lookup_ != 0) {
        WSACancelAsyncRequest(lookup_);
        lookup_ = 0;
    }
    dnsResult_.clear();
    dnsResultList_.Clear();
    // Dotted text completes synchronously: OnDnsLookupDone fires before LookupHost returns.
    if (IsDottedAddress(HostName)) {
        dnsResult_ = HostName;
        dnsResultList_.Add(HostName);
        FireDnsLookupDone(0);
        return;
    }
    // The result arrives as WM_ASYNCGETHOSTBYNAME and is read from lookupBuffer_ in LookupDone.
    lookup_ = WSAAsyncGetHostByName(window_.Handle(), WM_ASYNCGETHOSTBYNAME, HostName.c_str(), lookupBuffer_,
                                    sizeof lookupBuffer_);
    if (lookup_ == 0)
        RaiseSocketErrorFmt("%s: can't start DNS lookup, error #%d", {HostName, WSAGetLastError()});
}

void TCustomWSocket::LookupDone(HANDLE request, WORD error)
{
    // A completion for a cancelled or replaced request is ignored.
    if (request != lookup_)
        return;
    lookup_ = 0;
    if (error == 0) {
        auto* host = reinterpret_cast<const hostent*>(lookupBuffer_);
        // Each address becomes dotted text; dnsResult_ is the first one.
        for (char** address = host->h_addr_list; *address != nullptr; ++address) {
            in_addr dotted;
            std::memcpy(&dotted.s_addr, *address, 4);
            dnsResultList_.Add(inet_ntoa(dotted));
        }
        if (dnsResultList_.Count() > 0)
            dnsResult_ = dnsResultList_.Strings(0);
    }
    FireDnsLookupDone(error);
}

void TCustomWSocket::CancelHostLookup()
{
    if (lookup_ == 0)
        return;
    // If cancelling fails, the request is forgotten anyway and the error is reported. On success,
    // OnDnsLookupDone fires with WSAEINTR unless the object is being destroyed.
    if (WSACancelAsyncRequest(lookup_) != 0) {
        lookup_ = 0;
        SocketError("WSACancelAsyncRequest");
        return;
    }
    lookup_ = 0;
    if (!ComponentState().Contains(csDestroying))
        FireDnsLookupDone(WSAEINTR);
}

std::string TCustomWSocket::PeerAddressText()
{
    // The text "error" is returned in place of an address.
    if (state_ != wsConnected)
        return "error";
    sockaddr_in peer;
    int32_t length = sizeof peer;
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
        SocketError("GetPeerName");
        return "error";
    }
    return inet_ntoa(peer.sin_addr);
}

int32_t TCustomWSocket::PeerSockAddr(sockaddr& Addr, int32_t& AddrLen)
{
    if (state_ != wsConnected)
        return -1;
    return getpeername(socket_, &Addr, &AddrLen);
}

int32_t TCustomWSocket::LocalSockAddr(sockaddr& Addr, int32_t& AddrLen)
{
    return getsockname(socket_, &Addr, &AddrLen);
}

bool TCustomWSocket::TimerIsSet(const TTimeVal& Time) const
{
    return Time.tv_sec != 0 || Time.tv_usec != 0;
}

bool TCustomWSocket::TimerCmp(const TTimeVal& A, const TTimeVal& B, bool Equal) const
{
    // Returns whether equality matches Equal, so with Equal false it tests for a difference.
    bool same = A.tv_sec == B.tv_sec && A.tv_usec == B.tv_usec;
    return same == Equal;
}

void TCustomWSocket::TimerClear(TTimeVal& Time) const
{
    Time = {};
}

void TCustomWSocket::ProcessMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        // A WM_QUIT is posted again and stops dispatching, so the outer loop still sees it.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int32_t(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool TCustomWSocket::PumpUntil(const std::function<bool()>& Done)
{
    MSG quit;
    // Sleeps in WaitMessage between rounds. As soon as a WM_QUIT is queued, it returns false and
    // leaves the message queued.
    for (ProcessMessages(); !Done(); ProcessMessages()) {
        if (PeekMessageA(&quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE))
            return false;
        WaitMessage();
    }
    return true;
}

std::string TCustomWSocket::LocalPortText()
{
    // Only bound, connected or listening sockets have a port; otherwise the text "error" is
    // returned.
    if (state_ != wsBound && state_ != wsConnected && state_ != wsListening)
        return "error";
    sockaddr_in local;
    int32_t length = sizeof local;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return "error";
    return std::to_string(ntohs(local.sin_port));
}

void TCustomWSocket::ShutdownSocket(int32_t How)
{
    if (socket_ != INVALID_SOCKET)
        shutdown(socket_, How);
}

void TCustomWSocket::PauseEvents()
{
    // Message 0 with no events turns off notification, and paused_ makes SocketEvent drop messages
    // already queued.
    if (socket_ != INVALID_SOCKET)
        WSAAsyncSelect(socket_, window_.Handle(), 0, 0);
    paused_ = true;
}

void TCustomWSocket::ResumeEvents()
{
    // Resuming asks for session events only, never FD_ACCEPT.
    paused_ = false;
    if (socket_ != INVALID_SOCKET)
        AskForEvents(kSessionEvents, "WSAAsyncSelect");
}

void TCustomWSocket::FireDataAvailable(uint16_t Error)
{
    if (OnDataAvailable)
        OnDataAvailable(this, Error);
}

void TCustomWSocket::FireSessionAvailable(uint16_t Error)
{
    if (OnSessionAvailable)
        OnSessionAvailable(this, Error);
}

void TCustomWSocket::FireSessionConnected(uint16_t Error)
{
    if (OnSessionConnected)
        OnSessionConnected(this, Error);
}

void TCustomWSocket::FireSessionClosed(uint16_t Error)
{
    if (OnSessionClosed)
        OnSessionClosed(this, Error);
}

void TCustomWSocket::FireDataSent(uint16_t Error)
{
    if (OnDataSent)
        OnDataSent(this, Error);
}

void TCustomWSocket::FireChangeState(TSocketState OldState, TSocketState NewState)
{
    if (OnChangeState)
        OnChangeState(this, OldState, NewState);
}

void TCustomWSocket::FireDnsLookupDone(uint16_t Error)
{
    if (OnDnsLookupDone)
        OnDnsLookupDone(this, Error);
}

void TCustomWSocket::FireError()
{
    if (OnError)
        OnError(this);
}

void TCustomWSocket::SetWaitCtrl(TWait* Value)
{
    waitCtrl_ = Value;
    if (Value != nullptr)
        Value->FreeNotification(this);
}

void TCustomWSocket::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == waitCtrl_)
        waitCtrl_ = nullptr;
}

bool TCustomWSocket::CanWait(const std::function<void()>& Missing)
{
    // Waiting needs either multiThreaded_, which pumps messages itself, or a TWait control.
    // Otherwise Missing reports the problem and nothing waits.
    if (multiThreaded_ || waitCtrl_ != nullptr)
        return true;
    Missing();
    return false;
}

bool TCustomWSocket::WaitUntil(int32_t Timeout, const std::function<bool()>& Done)
{
    if (Done())
        return true;
    if (multiThreaded_) {
        waitTimedOut_ = false;
        // Timeout is in seconds, and a negative value counts as 0; for example, 60 gives a 60000
        // ms timer. The result is Done() afterwards, so a timeout or a quit message returns false.
        SetTimer(window_.Handle(), kWaitTimer, UINT(std::max(Timeout, 0)) * 1000, nullptr);
        PumpUntil([&] { return waitTimedOut_ || Done(); });
        KillTimer(window_.Handle(), kWaitTimer);
        return Done();
    }
    TWait* control = waitCtrl_;
    // CheckAwaited tests awaited_ on each state change and socket event. The guard clears it even
    // if WaitForEnd throws.
    awaited_ = Done;
    control->SetCaption(std::to_string(Timeout));
    control->Show();
    {
        ScopeGuard forget([this] { awaited_ = nullptr; });
        control->WaitForEnd();
    }
    // The control is hidden only if it was not removed meanwhile, since Notification clears
    // waitCtrl_.
    if (waitCtrl_ == control)
        control->Hide();
    return Done();
}

void TCustomWSocket::CheckAwaited()
{
    if (awaited_ && waitCtrl_ != nullptr && waitCtrl_->Running() && awaited_())
        waitCtrl_->Stop();
}

bool TCustomWSocket::Wait(int32_t Timeout, TSocketState State)
{
    if (!CanWait([this] { SocketError(WSANO_DATA, "TWSocket.Wait"); }))
        return false;
    // Waiting for wsConnected also ends on wsClosed, so a failed connect does not use up the
    // timeout. The result is whether State was reached.
    WaitUntil(Timeout, [this, State] { return state_ == State || (State == wsConnected && state_ == wsClosed); });
    return state_ == State;
}

void TCustomWSocket::ReadLine(int32_t Timeout, std::string& Buffer)
{
    if (!CanWait([this] { RaiseSocketError("No wait object assigned"); }))
        return;
    line_.Clear();
    // While lineMode_ is set, DataLoop routes FD_READ into ReadLineBytes until the line ends.
    lineMode_ = true;
    ReadLineBytes();
    WaitUntil(Timeout, [this] { return !lineMode_; });
    lineMode_ = false;
    Buffer = line_.Text();
}

// Takes the pending bytes that belong to the line (looked at first, then
// received), so whatever follows the line stays in the socket.
void TCustomWSocket::ReadLineBytes()
{
    while (lineMode_ && socket_ != INVALID_SOCKET) {
        char buffer[TSocketLine::kMaxLine + 2];
        int32_t got = recv(socket_, buffer, sizeof buffer, MSG_PEEK);
        int32_t error = got < 0 ? WSAGetLastError() : 0;
        // Nothing pending yet; the next FD_READ picks the line up again.
        if (error == WSAEWOULDBLOCK)
            return;
        // The peer's close or a reset ends the line with what was collected and closes the socket.
        if (got == 0 || error == WSAECONNRESET) {
            EndLine();
            Close();
            return;
        }
        if (got < 0) {
            SocketError(error, "ReadLine");
            return;
        }
        Receive(buffer, int32_t(line_.Take(std::string_view(buffer, size_t(got)))));
        if (line_.Complete()) {
            // OnLineTooLong fires before the line ends, when line_ reports it too long.
            if (line_.TooLong() && OnLineTooLong)
                OnLineTooLong(this);
            EndLine();
        }
    }
}

void TCustomWSocket::EndLine()
{
    lineMode_ = false;
    CheckAwaited();
}

void TCustomWSocket::FlushSendBuffer()
{
    if (!CanWait([this] { RaiseSocketError("No wait object assigned"); }))
        return;
    TryToSend();
    // Ends when the queue empties or the handle is gone, or after flushTimeout_ seconds.
    WaitUntil(flushTimeout_, [this] { return allSent_ || socket_ == INVALID_SOCKET; });
}

void TCustomWSocket::DrainUntilClosed()
{
    // Without an OnDataAvailable handler, data is discarded; the guard resets the flag on any
    // exit. One direct read, then pumping until the peer's close drops the handle.
    draining_ = true;
    ScopeGuard endDraining([this] { draining_ = false; });
    DataLoop(kReadsPerEvent);
    PumpUntil([this] { return socket_ == INVALID_SOCKET; });
}
