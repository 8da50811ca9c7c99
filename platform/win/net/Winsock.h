// The Winsock 1.1 calls over the host's sockets. Sockets are non-blocking
// once WSAAsyncSelect has asked for events; the events arrive as messages
// posted to the window named there, with Winsock's re-enabling rules: FD_READ
// once until the next recv, FD_ACCEPT once until the next accept, FD_WRITE
// after connecting and after a send that would have blocked, FD_CONNECT with
// the connection's outcome, FD_CLOSE once, after the pending data. Errors are
// the WSA numbers; writing to a closed connection never raises SIGPIPE.
//
// The calls share their names with the host's socket functions and macros,
// so they live in namespace winsock; a unit must not include this header and
// the host's socket headers both (Winsock.cpp alone does, with care).
// Window thread only, except WSAGetLastError (per thread).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <bit>
#include <cstdint>

namespace winsock {

using SOCKET = uint32_t;
using u_short = uint16_t;
using u_long = uint32_t;

constexpr SOCKET INVALID_SOCKET = 0xFFFFFFFFu;
constexpr int32_t SOCKET_ERROR = -1;

constexpr int32_t AF_INET = 2;
constexpr int32_t SOCK_STREAM = 1;
constexpr int32_t SOCK_DGRAM = 2;
constexpr int32_t IPPROTO_TCP = 6;
constexpr int32_t IPPROTO_UDP = 17;
constexpr u_long INADDR_ANY = 0;
constexpr u_long INADDR_NONE = 0xFFFFFFFFu;
constexpr int32_t SOMAXCONN = 5;

constexpr int32_t SOL_SOCKET = 0xFFFF;
constexpr int32_t SO_REUSEADDR = 0x0004;
constexpr int32_t SO_KEEPALIVE = 0x0008;
constexpr int32_t SO_BROADCAST = 0x0020;
constexpr int32_t SO_LINGER = 0x0080;
constexpr int32_t SO_SNDBUF = 0x1001;
constexpr int32_t SO_RCVBUF = 0x1002;
constexpr int32_t SO_ERROR = 0x1007;
constexpr int32_t SO_TYPE = 0x1008;

constexpr int32_t MSG_OOB = 0x1;
constexpr int32_t MSG_PEEK = 0x2;

constexpr int32_t SD_RECEIVE = 0;
constexpr int32_t SD_SEND = 1;
constexpr int32_t SD_BOTH = 2;

constexpr int32_t FIONREAD = 0x4004667F;
constexpr int32_t FIONBIO = int32_t(0x8004667Eu);

constexpr int32_t FD_READ = 0x01;
constexpr int32_t FD_WRITE = 0x02;
constexpr int32_t FD_OOB = 0x04;
constexpr int32_t FD_ACCEPT = 0x08;
constexpr int32_t FD_CONNECT = 0x10;
constexpr int32_t FD_CLOSE = 0x20;

// The error numbers.
constexpr int32_t WSAEINTR = 10004;
constexpr int32_t WSAEBADF = 10009;
constexpr int32_t WSAEACCES = 10013;
constexpr int32_t WSAEFAULT = 10014;
constexpr int32_t WSAEINVAL = 10022;
constexpr int32_t WSAEMFILE = 10024;
constexpr int32_t WSAEWOULDBLOCK = 10035;
constexpr int32_t WSAEINPROGRESS = 10036;
constexpr int32_t WSAEALREADY = 10037;
constexpr int32_t WSAENOTSOCK = 10038;
constexpr int32_t WSAEDESTADDRREQ = 10039;
constexpr int32_t WSAEMSGSIZE = 10040;
constexpr int32_t WSAEPROTOTYPE = 10041;
constexpr int32_t WSAENOPROTOOPT = 10042;
constexpr int32_t WSAEPROTONOSUPPORT = 10043;
constexpr int32_t WSAESOCKTNOSUPPORT = 10044;
constexpr int32_t WSAEOPNOTSUPP = 10045;
constexpr int32_t WSAEPFNOSUPPORT = 10046;
constexpr int32_t WSAEAFNOSUPPORT = 10047;
constexpr int32_t WSAEADDRINUSE = 10048;
constexpr int32_t WSAEADDRNOTAVAIL = 10049;
constexpr int32_t WSAENETDOWN = 10050;
constexpr int32_t WSAENETUNREACH = 10051;
constexpr int32_t WSAENETRESET = 10052;
constexpr int32_t WSAECONNABORTED = 10053;
constexpr int32_t WSAECONNRESET = 10054;
constexpr int32_t WSAENOBUFS = 10055;
constexpr int32_t WSAEISCONN = 10056;
constexpr int32_t WSAENOTCONN = 10057;
constexpr int32_t WSAESHUTDOWN = 10058;
constexpr int32_t WSAETIMEDOUT = 10060;
constexpr int32_t WSAECONNREFUSED = 10061;
constexpr int32_t WSAENAMETOOLONG = 10063;
constexpr int32_t WSAEHOSTDOWN = 10064;
constexpr int32_t WSAEHOSTUNREACH = 10065;
constexpr int32_t WSASYSNOTREADY = 10091;
constexpr int32_t WSAVERNOTSUPPORTED = 10092;
constexpr int32_t WSANOTINITIALISED = 10093;
constexpr int32_t WSAHOST_NOT_FOUND = 11001;
constexpr int32_t WSATRY_AGAIN = 11002;
constexpr int32_t WSANO_RECOVERY = 11003;
constexpr int32_t WSANO_DATA = 11004;

// The largest result a host lookup may need (MAXGETHOSTSTRUCT).
constexpr int32_t MAXGETHOSTSTRUCT = 1024;

struct in_addr {
    u_long s_addr = 0; // network order
};

struct sockaddr {
    u_short sa_family = 0;
    char sa_data[14] = {};
};

struct sockaddr_in {
    int16_t sin_family = 0;
    u_short sin_port = 0; // network order
    in_addr sin_addr;
    char sin_zero[8] = {};
};

struct linger {
    u_short l_onoff = 0;
    u_short l_linger = 0;
};

struct hostent {
    char* h_name = nullptr;
    char** h_aliases = nullptr;
    int16_t h_addrtype = 0;
    int16_t h_length = 0;
    char** h_addr_list = nullptr; // each 4 bytes in network order
};

struct servent {
    char* s_name = nullptr;
    char** s_aliases = nullptr;
    int16_t s_port = 0; // network order
    char* s_proto = nullptr;
};

struct protoent {
    char* p_name = nullptr;
    char** p_aliases = nullptr;
    int16_t p_proto = 0;
};

struct WSADATA {
    WORD wVersion = 0;
    WORD wHighVersion = 0;
    char szDescription[257] = {};
    char szSystemStatus[129] = {};
    u_short iMaxSockets = 0;
    u_short iMaxUdpDg = 0;
};

constexpr WORD MAKEWORD(BYTE low, BYTE high)
{
    return WORD(low | (high << 8));
}
// lParam of an event message: the event in the low word, the error in the high.
constexpr LPARAM WSAMAKESELECTREPLY(WORD event, WORD error)
{
    return LPARAM(uint32_t(event) | (uint32_t(error) << 16));
}
constexpr WORD WSAGETSELECTEVENT(LPARAM lParam)
{
    return WORD(uint32_t(lParam) & 0xFFFF);
}
constexpr WORD WSAGETSELECTERROR(LPARAM lParam)
{
    return WORD(uint32_t(lParam) >> 16);
}
// lParam of a finished lookup: the buffer length needed in the low word, the error in the high.
constexpr LPARAM WSAMAKEASYNCREPLY(WORD length, WORD error)
{
    return WSAMAKESELECTREPLY(length, error);
}
constexpr WORD WSAGETASYNCERROR(LPARAM lParam)
{
    return WSAGETSELECTERROR(lParam);
}

int32_t WSAStartup(WORD versionRequested, WSADATA* data);
int32_t WSACleanup();
int32_t WSAGetLastError();
void WSASetLastError(int32_t error);

SOCKET socket(int32_t family, int32_t type, int32_t protocol);
int32_t bind(SOCKET s, const sockaddr* address, int32_t length);
int32_t listen(SOCKET s, int32_t backlog);
SOCKET accept(SOCKET s, sockaddr* address, int32_t* length);
int32_t connect(SOCKET s, const sockaddr* address, int32_t length);
int32_t send(SOCKET s, const char* buffer, int32_t length, int32_t flags);
int32_t sendto(SOCKET s, const char* buffer, int32_t length, int32_t flags, const sockaddr* to, int32_t toLength);
int32_t recv(SOCKET s, char* buffer, int32_t length, int32_t flags);
int32_t recvfrom(SOCKET s, char* buffer, int32_t length, int32_t flags, sockaddr* from, int32_t* fromLength);
int32_t closesocket(SOCKET s);
int32_t shutdown(SOCKET s, int32_t how);
int32_t ioctlsocket(SOCKET s, int32_t command, u_long* argument);
int32_t setsockopt(SOCKET s, int32_t level, int32_t name, const char* value, int32_t length);
int32_t getsockopt(SOCKET s, int32_t level, int32_t name, char* value, int32_t* length);
int32_t getpeername(SOCKET s, sockaddr* address, int32_t* length);
int32_t getsockname(SOCKET s, sockaddr* address, int32_t* length);

u_long inet_addr(const char* text);
// A dotted address in a buffer of the calling thread, valid until its next call.
char* inet_ntoa(in_addr address);

// Network order is big-endian; written here because the host's versions are macros.
constexpr u_short htons(u_short value)
{
    return std::endian::native == std::endian::big ? value : u_short((value >> 8) | (value << 8));
}
constexpr u_long htonl(u_long value)
{
    return std::endian::native == std::endian::big ? value : __builtin_bswap32(value);
}
constexpr u_short ntohs(u_short value)
{
    return htons(value);
}
constexpr u_long ntohl(u_long value)
{
    return htonl(value);
}

// Results live in a buffer of the calling thread until its next call of the
// same function; null on failure (WSAGetLastError tells why).
hostent* gethostbyname(const char* name);
servent* getservbyname(const char* name, const char* protocol);
protoent* getprotobyname(const char* name);

// Asks for `events` (FD_ bits) as `message` to `hwnd`; no events (or no
// window) stops them. Makes the socket non-blocking.
int32_t WSAAsyncSelect(SOCKET s, HWND hwnd, UINT message, int32_t events);
// Looks `name` up on a worker thread and posts `message` to `hwnd` with the
// request's handle in wParam; the hostent is built inside `buffer`. Returns
// the handle (nonzero), 0 on failure.
HANDLE WSAAsyncGetHostByName(HWND hwnd, UINT message, const char* name, char* buffer, int32_t length);
// Stops a running lookup: its message never comes and its buffer is not
// touched any more. WSAEINVAL when it has finished or is unknown.
int32_t WSACancelAsyncRequest(HANDLE request);

namespace detail {

// The WSA number of a host errno.
int32_t WsaErrorFromErrno(int error);

} // namespace detail

} // namespace winsock
