// The Winsock calls over real sockets on 127.0.0.1: the event messages and
// their re-enabling rules, the error numbers and the name services.
#include "tests/support/WindowTestSupport.h"

#include "platform/win/net/Winsock.h"

#include <cstring>
#include <string>

using namespace winsock;

namespace {

// The message WSAAsyncSelect posts for socket events; the event and its error both travel in
// lParam.
constexpr UINT kSocketMessage = WM_USER + 1;
// The message WSAAsyncGetHostByName posts when its lookup ends.
constexpr UINT kLookupMessage = WM_USER + 2;

// The port is given in host order and converted with htons; port 0 lets bind choose a free port.
sockaddr_in Loopback(winsock::u_short port)
{
    sockaddr_in address;
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    return address;
}

const sockaddr* AsAddress(const sockaddr_in& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

// One socket notice as the tests compare it: the FD_ code and the error taken from lParam. The
// defaulted == and the stream operator let gtest compare and print them.
struct SocketEvent {
    int32_t event;
    int32_t error;
    bool operator==(const SocketEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SocketEvent& event)
{
    return out << "{event " << event.event << ", error " << event.error << "}";
}

class WinsockTest : public WindowTest {
protected:
    // Winsock 1.1 is started before any socket call. The popup window receives the posted notices,
    // and the listener is bound before any test connects.
    WinsockTest()
    {
        WSADATA data;
        EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
        window = CreateTopLevel(WS_POPUP);
        listener = Listen(port);
    }
    // The listener is closed before WSACleanup, which ends the start made in the constructor.
    ~WinsockTest() override
    {
        closesocket(listener);
        WSACleanup();
    }

    // A blocking listening socket on a free port of 127.0.0.1.
    static SOCKET Listen(winsock::u_short& boundPort)
    {
        // Binding to port 0 lets the system pick a port, and getsockname reads it back into
        // boundPort. The socket is left blocking, so accept waits for a connection.
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = Loopback(0);
        EXPECT_EQ(bind(s, AsAddress(address), sizeof address), 0);
        EXPECT_EQ(listen(s, SOMAXCONN), 0);
        int32_t length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        boundPort = ntohs(address.sin_port);
        return s;
    }

    // A client connected through the event messages, and the server's end.
    SOCKET ConnectSelected(SOCKET& server)
    {
        // WSAAsyncSelect makes the client non-blocking, so connect returns SOCKET_ERROR with
        // WSAEWOULDBLOCK instead of waiting. The blocking accept then waits until the connection
        // is in, and FD_CONNECT comes before the first FD_WRITE.
        SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        EXPECT_EQ(WSAAsyncSelect(client, window, kSocketMessage, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE), 0);
        sockaddr_in address = Loopback(port);
        EXPECT_EQ(connect(client, AsAddress(address), sizeof address), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
        server = accept(listener, nullptr, nullptr);
        EXPECT_EQ(WaitForEvent(FD_CONNECT), (SocketEvent{FD_CONNECT, 0}));
        EXPECT_EQ(WaitForEvent(FD_WRITE), (SocketEvent{FD_WRITE, 0}));
        return client;
    }

    // Dispatches messages until the socket event comes; the events passed on the way are dropped.
    SocketEvent WaitForEvent(int32_t event)
    {
        for (;;) {
            // The log is searched first, so a notice already dispatched by an earlier pump is
            // found without waiting. Erasing up to and including the match drops older entries and
            // keeps later ones for the next call.
            for (size_t i = 0; i < log.size(); ++i)
                if (log[i].message == kSocketMessage && WSAGETSELECTEVENT(log[i].lParam) == event) {
                    SocketEvent found{event, WSAGETSELECTERROR(log[i].lParam)};
                    log.erase(log.begin(), log.begin() + long(i) + 1);
                    return found;
                }
            MSG msg;
            // GetMessageA blocks until a message arrives, so this returns only once the wanted
            // event comes.
            GetMessageA(&msg, 0, 0, 0);
            DispatchMessageA(&msg);
        }
    }

    // The socket events queued now, in order.
    std::vector<SocketEvent> QueuedEvents()
    {
        // Clearing before the pump limits the result to what arrives during this pump; the second
        // clear leaves the log empty for the next wait.
        log.clear();
        PumpQueued();
        std::vector<SocketEvent> events;
        for (const LoggedMessage& message : log)
            if (message.message == kSocketMessage)
                events.push_back({WSAGETSELECTEVENT(message.lParam), WSAGETSELECTERROR(message.lParam)});
        log.clear();
        return events;
    }

    // Lets the loop see the descriptors without blocking.
    void Settle()
    {
        // Several pumps in a row give the loop more than one pass over the sockets, so a notice
        // that is due has arrived before QueuedEvents looks.
        for (int i = 0; i < 5; ++i)
            PumpQueued();
    }

    static void SendText(SOCKET s, const std::string& text)
    {
        // The test requires the whole text to be taken by one send.
        ASSERT_EQ(send(s, text.data(), int32_t(text.size()), 0), int32_t(text.size()));
    }

    static std::string Receive(SOCKET s, int32_t size)
    {
        // A positive count trims the string to the bytes read; end of stream (0) and an error
        // (SOCKET_ERROR) both give an empty string.
        std::string text(size_t(size), '\0');
        int32_t got = recv(s, text.data(), size, 0);
        text.resize(got > 0 ? size_t(got) : 0);
        return text;
    }

    HWND window = 0;
    winsock::u_short port = 0;
    SOCKET listener = INVALID_SOCKET;
};

TEST_F(WinsockTest, ConnectionDeliversConnectAndWriteThenReadOncePerRecv)
{
    SOCKET server = INVALID_SOCKET;
    SOCKET client = ConnectSelected(server);
    SendText(server, "first");
    // FD_READ is posted once and then held back until the next recv, so the second text raises no
    // notice.
    EXPECT_EQ(WaitForEvent(FD_READ), (SocketEvent{FD_READ, 0}));
    SendText(server, "second");
    Settle();
    EXPECT_TRUE(QueuedEvents().empty()) << "FD_READ stays quiet until the next recv";
    winsock::u_long pending = 0;
    ASSERT_EQ(ioctlsocket(client, FIONREAD, &pending), 0);
    // "first" and "second" make 5 + 6 = 11 bytes waiting.
    EXPECT_EQ(pending, 11u);
    // Reading 3 of the 11 bytes leaves 8, so that recv re-enables FD_READ and another notice
    // follows. Reading the remaining 8 empties the socket, and no notice follows.
    EXPECT_EQ(Receive(client, 3), "fir");
    EXPECT_EQ(WaitForEvent(FD_READ), (SocketEvent{FD_READ, 0})) << "data left after a recv: another FD_READ";
    EXPECT_EQ(Receive(client, 100), "stsecond");
    Settle();
    EXPECT_TRUE(QueuedEvents().empty());
    closesocket(server);
    closesocket(client);
}

TEST_F(WinsockTest, PeerCloseComesOnceAfterThePendingData)
{
    SOCKET server = INVALID_SOCKET;
    SOCKET client = ConnectSelected(server);
    SendText(server, "last words");
    // The server closes right after sending, but the client's FD_CLOSE is held back while unread
    // data remains.
    closesocket(server);
    EXPECT_EQ(WaitForEvent(FD_READ), (SocketEvent{FD_READ, 0}));
    Settle();
    EXPECT_TRUE(QueuedEvents().empty()) << "no FD_CLOSE while data waits";
    // Once the data is read, FD_CLOSE comes with no error, and recv then returns 0, which Receive
    // turns into "".
    EXPECT_EQ(Receive(client, 100), "last words");
    EXPECT_EQ(WaitForEvent(FD_CLOSE), (SocketEvent{FD_CLOSE, 0}));
    EXPECT_EQ(Receive(client, 100), "");
    Settle();
    EXPECT_TRUE(QueuedEvents().empty()) << "FD_CLOSE comes once";
    closesocket(client);
}

TEST_F(WinsockTest, ResetByPeerClosesWithTheResetError)
{
    SOCKET server = INVALID_SOCKET;
    SOCKET client = ConnectSelected(server);
    // SO_LINGER on with a zero timeout makes closesocket abort the connection, so the client sees
    // FD_CLOSE with WSAECONNRESET instead of an orderly close.
    linger hard{1, 0};
    ASSERT_EQ(setsockopt(server, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard), 0);
    closesocket(server);
    EXPECT_EQ(WaitForEvent(FD_CLOSE), (SocketEvent{FD_CLOSE, WSAECONNRESET}));
    closesocket(client);
}

TEST_F(WinsockTest, RefusedConnectionReportsTheRefusal)
{
    winsock::u_short closedPort = 0;
    // Binding a free port and closing it at once yields a port with nothing listening, so the
    // connect below is refused.
    closesocket(Listen(closedPort));
    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAAsyncSelect(client, window, kSocketMessage, FD_CONNECT | FD_WRITE | FD_CLOSE), 0);
    sockaddr_in address = Loopback(closedPort);
    connect(client, AsAddress(address), sizeof address);
    // The refusal arrives as FD_CONNECT with WSAECONNREFUSED; FD_WRITE and FD_CLOSE, though
    // selected, do not follow.
    EXPECT_EQ(WaitForEvent(FD_CONNECT), (SocketEvent{FD_CONNECT, WSAECONNREFUSED}));
    Settle();
    EXPECT_TRUE(QueuedEvents().empty()) << "a failed connection gives nothing more";
    closesocket(client);
}

TEST_F(WinsockTest, AcceptIsReportedOnceUntilTheNextAccept)
{
    // Only the listener is selected. The two clients stay blocking, and both connects complete
    // through the listen backlog before anything is accepted.
    ASSERT_EQ(WSAAsyncSelect(listener, window, kSocketMessage, FD_ACCEPT), 0);
    sockaddr_in address = Loopback(port);
    SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(connect(first, AsAddress(address), sizeof address), 0);
    ASSERT_EQ(connect(second, AsAddress(address), sizeof address), 0);
    // Two connections wait, but one FD_ACCEPT is posted. The next comes only after accept, and
    // only because the second connection still waits.
    EXPECT_EQ(WaitForEvent(FD_ACCEPT), (SocketEvent{FD_ACCEPT, 0}));
    Settle();
    EXPECT_TRUE(QueuedEvents().empty());
    sockaddr_in peer;
    int32_t length = sizeof peer;
    SOCKET accepted = accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
    ASSERT_NE(accepted, INVALID_SOCKET);
    EXPECT_STREQ(inet_ntoa(peer.sin_addr), "127.0.0.1");
    EXPECT_EQ(WaitForEvent(FD_ACCEPT), (SocketEvent{FD_ACCEPT, 0})) << "the second connection waits";
    for (SOCKET s : {first, second, accepted})
        closesocket(s);
}

TEST_F(WinsockTest, BlockedSendIsFollowedByWriteWhenTheNetworkTakesDataAgain)
{
    SOCKET server = INVALID_SOCKET;
    SOCKET client = ConnectSelected(server);
    std::string block(65536, 'x');
    int32_t sent = 0;
    // Each 64 KiB send that succeeds is counted. The loop stops when the client can take no more
    // and send fails with WSAEWOULDBLOCK, after which no FD_WRITE comes yet.
    while (send(client, block.data(), int32_t(block.size()), 0) != SOCKET_ERROR)
        ++sent;
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    EXPECT_GT(sent, 0);
    Settle();
    EXPECT_TRUE(QueuedEvents().empty());
    winsock::u_long nonBlocking = 1;
    // The accepted socket blocks by default. Making it non-blocking lets the drain loop end with
    // an error once the data is gone instead of waiting.
    ioctlsocket(server, FIONBIO, &nonBlocking);
    std::string sink(1 << 20, '\0');
    while (recv(server, sink.data(), int32_t(sink.size()), 0) > 0) {}
    // Draining the peer frees room, and that brings the FD_WRITE owed since the failed send.
    EXPECT_EQ(WaitForEvent(FD_WRITE), (SocketEvent{FD_WRITE, 0}));
    closesocket(server);
    closesocket(client);
}

TEST_F(WinsockTest, SendingToAClosedPeerFailsWithoutASignal)
{
    SOCKET server = INVALID_SOCKET;
    SOCKET client = ConnectSelected(server);
    linger hard{1, 0};
    // This is the same abortive close as in the reset test; waiting for FD_CLOSE ensures the reset
    // has reached the client before it sends.
    setsockopt(server, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
    closesocket(server);
    WaitForEvent(FD_CLOSE);
    std::string text(1000, 'y');
    int32_t result = 0;
    // Up to three sends are tried, stopping at the first SOCKET_ERROR. One of them must fail with
    // WSAECONNRESET, and the test process must keep running to check it.
    for (int i = 0; i < 3 && result != SOCKET_ERROR; ++i)
        result = send(client, text.data(), int32_t(text.size()), 0);
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    closesocket(client);
}

TEST_F(WinsockTest, ClosedOrUnknownSocketsAreNotSockets)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(closesocket(s), 0);
    char byte = 0;
    // A closed socket number is no longer a socket: recv on it fails with WSAENOTSOCK.
    EXPECT_EQ(recv(s, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    SOCKET next = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(next, s) << "socket numbers never come back";
    closesocket(next);
}

TEST_F(WinsockTest, SocketsNeedWinsockStarted)
{
    // Cleanup ends the fixture's start, after which socket refuses with WSANOTINITIALISED.
    // Starting again at the end lets the destructor's closesocket and WSACleanup run against a
    // started Winsock.
    WSACleanup();
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
}

TEST_F(WinsockTest, DottedAddressesAndByteOrder)
{
    struct Case {
        const char* text;
        winsock::u_long address;
    } cases[] = {
        {"127.0.0.1", htonl(0x7F000001)},
        {"10.1.2.3", htonl(0x0A010203)},
        {"255.255.255.255", INADDR_NONE},
        {"not an address", INADDR_NONE},
        {"", INADDR_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inet_addr(c.text), c.address) << c.text;
    // htonl puts the bytes in network order, so inet_ntoa prints them in the order written. The
    // htons check expects a little-endian host.
    EXPECT_STREQ(inet_ntoa(in_addr{htonl(0xC0A80001)}), "192.168.0.1");
    EXPECT_EQ(htons(0x1234), 0x3412);
}

TEST_F(WinsockTest, NameServices)
{
    hostent* host = gethostbyname("localhost");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    in_addr first;
    // h_addr_list entries are byte pointers, so the first 4 bytes are copied into an in_addr
    // rather than read through a cast.
    std::memcpy(&first.s_addr, host->h_addr_list[0], 4);
    EXPECT_STREQ(inet_ntoa(first), "127.0.0.1");
    // A failed lookup returns null and leaves WSAHOST_NOT_FOUND for WSAGetLastError.
    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);

    servent* service = getservbyname("http", "tcp");
    ASSERT_NE(service, nullptr);
    // s_port is kept in network order, so ntohs gives 80 for http.
    EXPECT_EQ(ntohs(winsock::u_short(service->s_port)), 80);
    EXPECT_EQ(getservbyname("no-such-service", "tcp"), nullptr);
    protoent* protocol = getprotobyname("udp");
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->p_proto, IPPROTO_UDP);
    EXPECT_EQ(getprotobyname("no-such-protocol"), nullptr);
}

TEST_F(WinsockTest, AsynchronousLookupPostsItsResultWithItsHandle)
{
    struct Case {
        const char* name;
        int32_t error;
    } cases[] = {{"localhost", 0}, {"no-such-host.invalid", WSAHOST_NOT_FOUND}};
    for (const Case& c : cases) {
        // The result is written into this buffer and read back as a hostent, so the buffer is
        // aligned for one; MAXGETHOSTSTRUCT is the size the call is given.
        alignas(hostent) char buffer[MAXGETHOSTSTRUCT];
        HANDLE request = WSAAsyncGetHostByName(window, kLookupMessage, c.name, buffer, sizeof buffer);
        ASSERT_NE(request, 0u);
        log.clear();
        // Dispatching continues until the last logged message is the lookup notice. Its wParam
        // carries the request handle, and its lParam carries the error, read with
        // WSAGETASYNCERROR.
        while (log.empty() || log.back().message != kLookupMessage) {
            MSG msg;
            GetMessageA(&msg, 0, 0, 0);
            DispatchMessageA(&msg);
        }
        EXPECT_EQ(log.back().wParam, request) << c.name;
        EXPECT_EQ(WSAGETASYNCERROR(log.back().lParam), c.error) << c.name;
        if (c.error == 0) {
            auto* host = reinterpret_cast<hostent*>(buffer);
            in_addr first;
            std::memcpy(&first.s_addr, host->h_addr_list[0], 4);
            EXPECT_STREQ(inet_ntoa(first), "127.0.0.1");
        }
        // The request ended when its message was posted, so cancelling it now fails with
        // WSAEINVAL.
        EXPECT_EQ(WSACancelAsyncRequest(request), SOCKET_ERROR) << "a finished lookup cannot be cancelled";
        EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    }
}

} // namespace
