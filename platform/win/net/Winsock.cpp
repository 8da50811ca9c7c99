/*
 * Maps Winsock 1.1 calls onto the host's BSD sockets. A socket handle is a key in a global table
 * that holds the host descriptor, and nearly every call starts by looking it up, so an unknown
 * handle fails before anything else is checked. Addresses and option values are copied between
 * Winsock's and the host's layouts, and host errno values become WSA numbers kept in a per-thread
 * last error. accept, connect, send and recv call the ::detail socket-event hooks as they go,
 * which is how WSAAsyncSelect messages get re-enabled. Name lookups return entries held in
 * thread_local buffers.
 */
#include "platform/win/net/Winsock.h"

#include "platform/win/net/AsyncSelect.h"
#include "platform/win/net/HostLookup.h"

namespace {

// Winsock's option numbers, taken before the host's headers reuse the names.
constexpr int32_t kSolSocket = winsock::SOL_SOCKET;
constexpr int32_t kIpprotoTcp = winsock::IPPROTO_TCP;
constexpr int32_t kSoLinger = winsock::SO_LINGER;
constexpr int32_t kSoError = winsock::SO_ERROR;
// ioctlsocket compares commands against these two, because after the host headers FIONREAD and
// FIONBIO mean the host's ioctl numbers.
constexpr int32_t kFionread = winsock::FIONREAD;
constexpr int32_t kFionbio = winsock::FIONBIO;

// Pairs a Winsock SOL_SOCKET option number with the host's option for the same setting.
struct OptionName {
    int32_t winsock;
    int host;
};

} // namespace

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The Winsock numbers are written as literals because, below the host headers, the SO_ names
// expand to the host's values. Any SOL_SOCKET option missing here fails with WSAENOPROTOOPT.
constexpr OptionName kSocketOptions[] = {
    {0x0004, SO_REUSEADDR}, {0x0008, SO_KEEPALIVE}, {0x0020, SO_BROADCAST}, {0x0080, SO_LINGER},
    {0x1001, SO_SNDBUF},    {0x1002, SO_RCVBUF},    {0x1007, SO_ERROR},     {0x1008, SO_TYPE},
};

// The last error is per thread, as WSAGetLastError reports it. startups is shared by all threads
// and counts WSAStartup calls not yet matched by WSACleanup.
thread_local int32_t lastError = 0;
int32_t startups = 0;

// Socket handles are numbers of their own that never come back, so a message
// about a closed socket never reaches the socket that took its descriptor.
std::map<winsock::SOCKET, int>& SocketTable()
{
    static std::map<winsock::SOCKET, int> table;
    return table;
}
// Only ever incremented, so the first handle given out is 0x101.
winsock::SOCKET lastSocket = 0x100;

// Returns SOCKET_ERROR so callers can return it directly; socket() and accept cast it to SOCKET,
// which yields 0xFFFFFFFF, the same value as INVALID_SOCKET.
int32_t Fail(int32_t error)
{
    lastError = error;
    return winsock::SOCKET_ERROR;
}

// Reads errno at the moment it is called, so it must run before anything else can change errno.
int32_t FailErrno()
{
    return Fail(winsock::detail::WsaErrorFromErrno(errno));
}

// The descriptor of a socket, or -1 with WSAENOTSOCK set.
int Descriptor(winsock::SOCKET s)
{
    auto found = SocketTable().find(s);
    if (found != SocketTable().end())
        return found->second;
    // The table is searched before startups is checked, so sockets opened earlier keep working
    // after WSACleanup; only unknown handles report WSANOTINITIALISED.
    lastError = startups == 0 ? winsock::WSANOTINITIALISED : winsock::WSAENOTSOCK;
    return -1;
}

winsock::SOCKET Adopt(int fd)
{
    winsock::SOCKET s = ++lastSocket;
    SocketTable()[s] = fd;
    return s;
}

// Winsock's sockaddr_in and the host's share their layout (family, port,
// address, padding); the family numbers agree for AF_INET.
static_assert(sizeof(winsock::sockaddr_in) == sizeof(sockaddr_in));

// The bytes are copied unchanged, since port and address are in network order in both layouts. A
// length under 16 is rejected; a longer one is accepted, but only 16 bytes are read.
bool ToHost(const winsock::sockaddr* address, int32_t length, sockaddr_in& host)
{
    if (address == nullptr || length < int32_t(sizeof host))
        return false;
    std::memcpy(&host, address, sizeof host);
    return true;
}

// Copies at most *length bytes, then always sets *length to 16; with *length 8, only 8 bytes are
// written and the caller gets 16 back. Nothing is written if either pointer is null.
void FromHost(const sockaddr_in& host, winsock::sockaddr* address, int32_t* length)
{
    if (address == nullptr || length == nullptr)
        return;
    std::memcpy(static_cast<void*>(address), &host, size_t(std::min<int32_t>(*length, sizeof host)));
    *length = sizeof host;
}

// Only the OOB and PEEK bits pass through. MSG_NOSIGNAL is always added, so writing to a closed
// peer fails with EPIPE, which maps to WSAECONNRESET.
int Flags(int32_t flags)
{
    return (flags & (MSG_OOB | MSG_PEEK)) | MSG_NOSIGNAL;
}

const OptionName* SocketOption(int32_t name)
{
    for (const OptionName& option : kSocketOptions)
        if (option.winsock == name)
            return &option;
    return nullptr;
}

// The host's level and name for a Winsock option; false when unknown.
bool HostOption(int32_t level, int32_t name, int& hostLevel, int& hostName)
{
    // At TCP level, only option 1 is mapped, and it is taken as TCP_NODELAY.
    if (level == kIpprotoTcp && name == 1) {
        hostLevel = IPPROTO_TCP;
        hostName = TCP_NODELAY;
        return true;
    }
    // Any level other than SOL_SOCKET, and any SOL_SOCKET name missing from the table, gives
    // false.
    const OptionName* option = level == kSolSocket ? SocketOption(name) : nullptr;
    if (option == nullptr)
        return false;
    hostLevel = SOL_SOCKET;
    hostName = option->host;
    return true;
}

// Runs a host reentrant lookup into an entry and a 1024-byte buffer owned by the calling thread.
// Each instantiation, one per call site's lambda, has its own pair, so the result stays valid
// until that call site runs again on the same thread. A nonzero status and a null result (not
// found) both give null.
template <typename Entry, typename Lookup>
Entry* KeepInThreadBuffer(Lookup lookup)
{
    thread_local Entry entry;
    thread_local char buffer[1024];
    Entry* result = nullptr;
    if (lookup(&entry, buffer, sizeof buffer, &result) != 0 || result == nullptr)
        return nullptr;
    return result;
}

} // namespace

namespace winsock {

namespace detail {

// EINPROGRESS maps to WSAEWOULDBLOCK, which is how a non-blocking connect reports that it has
// started. Any errno not listed here becomes WSAEINVAL.
int32_t WsaErrorFromErrno(int error)
{
    switch (error) {
    case EWOULDBLOCK:
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case EINTR: return WSAEINTR;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

} // namespace detail

int32_t WSAStartup(WORD versionRequested, WSADATA* data)
{
    // Only the low byte (the major version) is checked. MAKEWORD(2,2) is accepted and still
    // reported as 1.1, while 0.x returns WSAVERNOTSUPPORTED without setting the last error.
    if ((versionRequested & 0xFF) < 1)
        return WSAVERNOTSUPPORTED;
    if (data != nullptr) {
        *data = WSADATA{};
        data->wVersion = MAKEWORD(1, 1);
        data->wHighVersion = MAKEWORD(1, 1);
        std::strcpy(data->szDescription, "WinSock 1.1 over host sockets");
        std::strcpy(data->szSystemStatus, "Running");
        data->iMaxSockets = 0xFFFF;
        data->iMaxUdpDg = 0xFFDF;
    }
    // Each successful call must be matched by one WSACleanup before socket() starts failing with
    // WSANOTINITIALISED.
    ++startups;
    return 0;
}

int32_t WSACleanup()
{
    if (startups == 0)
        return Fail(WSANOTINITIALISED);
    --startups;
    return 0;
}

int32_t WSAGetLastError()
{
    return lastError;
}

void WSASetLastError(int32_t error)
{
    lastError = error;
}

SOCKET socket(int32_t family, int32_t type, int32_t protocol)
{
    if (startups == 0)
        return SOCKET(Fail(WSANOTINITIALISED));
    if (family != AF_INET)
        return SOCKET(Fail(WSAEAFNOSUPPORT));
    // Type and protocol are passed through as given. SOCK_CLOEXEC keeps the descriptor out of
    // programs started with exec.
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    return fd < 0 ? SOCKET(FailErrno()) : Adopt(fd);
}

namespace {

// Runs `call(fd, hostAddress)` for a socket and a Winsock address.
template <typename Call>
int32_t WithHostAddress(SOCKET s, const sockaddr* address, int32_t length, Call call)
{
    // The handle is checked before the address, so a bad handle reports WSAENOTSOCK even when the
    // address is bad too.
    int fd = Descriptor(s);
    ::sockaddr_in host{};
    if (fd < 0)
        return SOCKET_ERROR;
    if (!ToHost(address, length, host))
        return Fail(WSAEFAULT);
    return call(fd, reinterpret_cast<::sockaddr*>(&host));
}

} // namespace

int32_t bind(SOCKET s, const sockaddr* address, int32_t length)
{
    return WithHostAddress(s, address, length, [](int fd, ::sockaddr* host) {
        // The host always gets the size of sockaddr_in, whatever length the caller passed.
        return ::bind(fd, host, sizeof(::sockaddr_in)) == 0 ? 0 : FailErrno();
    });
}

int32_t listen(SOCKET s, int32_t backlog)
{
    int fd = Descriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    return ::listen(fd, backlog) == 0 ? 0 : FailErrno();
}

SOCKET accept(SOCKET s, sockaddr* address, int32_t* length)
{
    int fd = Descriptor(s);
    if (fd < 0)
        return INVALID_SOCKET;
    ::sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    // The accept hook runs before the result is checked, so it also runs after a failed accept
    // such as EWOULDBLOCK.
    int accepted = ::accept4(fd, reinterpret_cast<::sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
    ::detail::SocketAcceptTaken(s);
    if (accepted < 0)
        return SOCKET(FailErrno());
    FromHost(peer, address, length);
    return Adopt(accepted);
}

int32_t connect(SOCKET s, const sockaddr* address, int32_t length)
{
    return WithHostAddress(s, address, length, [s](int fd, ::sockaddr* host) {
        if (::connect(fd, host, sizeof(::sockaddr_in)) == 0)
            return 0;
        // A non-blocking connect that has started is handed to the event code so FD_CONNECT can
        // report its outcome later. The call itself still fails, with WSAEWOULDBLOCK.
        if (errno == EINPROGRESS)
            ::detail::SocketConnecting(s);
        return FailErrno();
    });
}

int32_t send(SOCKET s, const char* buffer, int32_t length, int32_t flags)
{
    return sendto(s, buffer, length, flags, nullptr, 0);
}

int32_t sendto(SOCKET s, const char* buffer, int32_t length, int32_t flags, const sockaddr* to, int32_t toLength)
{
    int fd = Descriptor(s);
    ::sockaddr_in host{};
    if (fd < 0)
        return SOCKET_ERROR;
    // A negative length is rejected before anything is sent. The destination is converted only
    // when one is given.
    if (length < 0 || (to != nullptr && !ToHost(to, toLength, host)))
        return Fail(WSAEFAULT);
    ssize_t sent = to == nullptr
        ? ::send(fd, buffer, size_t(length), Flags(flags))
        : ::sendto(fd, buffer, size_t(length), Flags(flags), reinterpret_cast<::sockaddr*>(&host), sizeof host);
    if (sent >= 0)
        return int32_t(sent);
    // A would-block send is reported so that a later FD_WRITE can signal room again.
    if (errno == EWOULDBLOCK)
        ::detail::SocketSendBlocked(s);
    return FailErrno();
}

int32_t recv(SOCKET s, char* buffer, int32_t length, int32_t flags)
{
    return recvfrom(s, buffer, length, flags, nullptr, nullptr);
}

int32_t recvfrom(SOCKET s, char* buffer, int32_t length, int32_t flags, sockaddr* from, int32_t* fromLength)
{
    int fd = Descriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (length < 0)
        return Fail(WSAEFAULT);
    ::sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    ssize_t got = ::recvfrom(fd, buffer, size_t(length), Flags(flags), reinterpret_cast<::sockaddr*>(&peer),
                             &peerLength);
    // errno is saved before the read hook runs, because the hook comes before the failure is
    // turned into a WSA number and could change errno. The hook runs after both success and
    // failure.
    int error = errno;
    ::detail::SocketReadTaken(s);
    if (got < 0)
        return Fail(detail::WsaErrorFromErrno(error));
    // The peer address is written only when from is given, and FromHost also needs fromLength.
    if (from != nullptr)
        FromHost(peer, from, fromLength);
    return int32_t(got);
}

int32_t closesocket(SOCKET s)
{
    int fd = Descriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    ::detail::ForgetSocketEvents(s);
    SocketTable().erase(s);
    ::close(fd);
    return 0;
}

int32_t shutdown(SOCKET s, int32_t how)
{
    int fd = Descriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (how < SD_RECEIVE || how > SD_BOTH)
        return Fail(WSAEINVAL);
    // Indexed by how, which was checked to be 0 to 2; SD_SEND (1) picks SHUT_WR.
    constexpr int kHow[] = {SHUT_RD, SHUT_WR, SHUT_RDWR};
    return ::shutdown(fd, kHow[how]) == 0 ? 0 : FailErrno();
}

int32_t ioctlsocket(SOCKET s, int32_t command, u_long* argument)
{
    int fd = Descriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (argument == nullptr)
        return Fail(WSAEFAULT);
    if (command == kFionread) {
        int pending = 0;
        if (::ioctl(fd, FIONREAD, &pending) != 0)
            return FailErrno();
        *argument = u_long(pending);
        return 0;
    }
    if (command == kFionbio) {
        int flags = ::fcntl(fd, F_GETFL);
        // A nonzero argument sets O_NONBLOCK and zero clears it; the other file status flags are
        // kept.
        flags = *argument != 0 ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
        return ::fcntl(fd, F_SETFL, flags) == 0 ? 0 : FailErrno();
    }
    return Fail(WSAEINVAL);
}

int32_t setsockopt(SOCKET s, int32_t level, int32_t name, const char* value, int32_t length)
{
    int fd = Descriptor(s);
    int hostLevel = 0;
    int hostName = 0;
    if (fd < 0)
        return SOCKET_ERROR;
    if (!HostOption(level, name, hostLevel, hostName))
        return Fail(WSAENOPROTOOPT);
    if (value == nullptr || length < 1)
        return Fail(WSAEFAULT);
    // Winsock's linger has two u_short fields; they are widened into the host's int fields, and
    // any nonzero l_onoff becomes 1.
    if (level == kSolSocket && name == kSoLinger) {
        if (length < int32_t(sizeof(linger)))
            return Fail(WSAEFAULT);
        linger option;
        std::memcpy(&option, value, sizeof option);
        ::linger host{option.l_onoff != 0 ? 1 : 0, option.l_linger};
        return ::setsockopt(fd, hostLevel, hostName, &host, sizeof host) == 0 ? 0 : FailErrno();
    }
    int number = 0;
    // A value of 4 or more bytes is read as an int, and only its first 4 bytes count. A shorter
    // value supplies just its first byte, so a one-byte value of 1 gives 1.
    if (length >= int32_t(sizeof number))
        std::memcpy(&number, value, sizeof number);
    else
        number = static_cast<unsigned char>(value[0]);
    return ::setsockopt(fd, hostLevel, hostName, &number, sizeof number) == 0 ? 0 : FailErrno();
}

int32_t getsockopt(SOCKET s, int32_t level, int32_t name, char* value, int32_t* length)
{
    int fd = Descriptor(s);
    int hostLevel = 0;
    int hostName = 0;
    if (fd < 0)
        return SOCKET_ERROR;
    if (!HostOption(level, name, hostLevel, hostName))
        return Fail(WSAENOPROTOOPT);
    if (value == nullptr || length == nullptr)
        return Fail(WSAEFAULT);
    if (level == kSolSocket && name == kSoLinger) {
        ::linger host{};
        socklen_t hostLength = sizeof host;
        if (*length < int32_t(sizeof(linger)))
            return Fail(WSAEFAULT);
        if (::getsockopt(fd, hostLevel, hostName, &host, &hostLength) != 0)
            return FailErrno();
        // The host's int fields are narrowed to Winsock's u_short; the caller's buffer must hold
        // at least those 4 bytes.
        linger option{u_short(host.l_onoff), u_short(host.l_linger)};
        std::memcpy(value, &option, sizeof option);
        *length = sizeof option;
        return 0;
    }
    int number = 0;
    socklen_t numberLength = sizeof number;
    if (*length < int32_t(sizeof number))
        return Fail(WSAEFAULT);
    if (::getsockopt(fd, hostLevel, hostName, &number, &numberLength) != 0)
        return FailErrno();
    // A pending host errno is turned into its WSA number, so ECONNREFUSED comes back as
    // WSAECONNREFUSED (10061). Zero stays zero.
    if (level == kSolSocket && name == kSoError && number != 0)
        number = detail::WsaErrorFromErrno(number);
    std::memcpy(value, &number, sizeof number);
    *length = sizeof number;
    return 0;
}

namespace {

template <typename HostCall>
int32_t Address(SOCKET s, sockaddr* address, int32_t* length, HostCall call)
{
    int fd = Descriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    // Unlike FromHost, which truncates, this needs a caller buffer of at least 16 bytes up front.
    if (address == nullptr || length == nullptr || *length < int32_t(sizeof(::sockaddr_in)))
        return Fail(WSAEFAULT);
    ::sockaddr_in host{};
    socklen_t hostLength = sizeof host;
    if (call(fd, reinterpret_cast<::sockaddr*>(&host), &hostLength) != 0)
        return FailErrno();
    FromHost(host, address, length);
    return 0;
}

} // namespace

int32_t getpeername(SOCKET s, sockaddr* address, int32_t* length)
{
    return Address(s, address, length, ::getpeername);
}

int32_t getsockname(SOCKET s, sockaddr* address, int32_t* length)
{
    return Address(s, address, length, ::getsockname);
}

u_long inet_addr(const char* text)
{
    ::in_addr address{};
    if (text == nullptr || ::inet_aton(text, &address) == 0)
        return INADDR_NONE;
    return address.s_addr;
}

char* inet_ntoa(in_addr address)
{
    // INET_ADDRSTRLEN holds the longest dotted quad and its terminator.
    thread_local char text[INET_ADDRSTRLEN];
    ::in_addr host{};
    host.s_addr = address.s_addr;
    return const_cast<char*>(::inet_ntop(AF_INET, &host, text, sizeof text));
}

hostent* gethostbyname(const char* name)
{
    // Aligned for hostent because the finished result is read as a hostent starting at the
    // buffer's first byte.
    alignas(hostent) thread_local char buffer[MAXGETHOSTSTRUCT];
    if (name == nullptr)
        return Fail(WSAEFAULT), nullptr;
    int32_t error = ::detail::LookUpHostInto(name, buffer, sizeof buffer);
    if (error != 0)
        return Fail(error), nullptr;
    return reinterpret_cast<hostent*>(buffer);
}

servent* getservbyname(const char* name, const char* protocol)
{
    if (name == nullptr)
        return Fail(WSAEFAULT), nullptr;
    ::servent* host = KeepInThreadBuffer<::servent>([&](::servent* entry, char* buffer, size_t size, ::servent** result) {
        return ::getservbyname_r(name, protocol, entry, buffer, size, result);
    });
    if (host == nullptr)
        return Fail(WSANO_DATA), nullptr;
    thread_local servent entry;
    // The host's int port is already in network order and is only narrowed to 16 bits.
    entry = servent{host->s_name, host->s_aliases, int16_t(host->s_port), host->s_proto};
    return &entry;
}

protoent* getprotobyname(const char* name)
{
    if (name == nullptr)
        return Fail(WSAEFAULT), nullptr;
    ::protoent* host = KeepInThreadBuffer<::protoent>(
        [&](::protoent* entry, char* buffer, size_t size, ::protoent** result) {
            return ::getprotobyname_r(name, entry, buffer, size, result);
        });
    if (host == nullptr)
        return Fail(WSANO_DATA), nullptr;
    thread_local protoent entry;
    // As with services, the copied pointers refer to the lookup's thread buffer.
    entry = protoent{host->p_name, host->p_aliases, int16_t(host->p_proto)};
    return &entry;
}

int32_t WSAAsyncSelect(SOCKET s, HWND hwnd, UINT message, int32_t events)
{
    int fd = Descriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    // With events 0 the blocking mode is left as it is. The selection is still passed on, so that
    // it can stop the messages.
    if (events != 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0)
        return FailErrno();
    ::detail::SelectSocketEvents(s, fd, hwnd, message, events);
    return 0;
}

HANDLE WSAAsyncGetHostByName(HWND hwnd, UINT message, const char* name, char* buffer, int32_t length)
{
    // Checked here, since this call takes no socket through which Descriptor could report it.
    if (startups == 0)
        return Fail(WSANOTINITIALISED), 0;
    if (name == nullptr || buffer == nullptr || length <= 0)
        return Fail(WSAEFAULT), 0;
    return ::detail::StartHostLookup(hwnd, message, name, buffer, length);
}

int32_t WSACancelAsyncRequest(HANDLE request)
{
    // A false result from the lookup code becomes WSAEINVAL.
    return ::detail::CancelHostLookup(request) ? 0 : Fail(WSAEINVAL);
}

} // namespace winsock
