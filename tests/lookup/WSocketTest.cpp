// The socket component over real sockets on 127.0.0.1, against a plain
// blocking peer made with the Winsock calls.
#include "lookup/WSocket.h"

#include "platform/classes/controls/Application.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/Synchronize.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/HttpTestServer/ScriptedServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using winsock::SOCKET;

namespace {

// A listening socket on 127.0.0.1 and the calls to drive a client against it.
class LoopbackTest : public ::testing::Test {
protected:
    // Starts Winsock 1.1 and binds a TCP listener to 127.0.0.1. getsockname reads back the port
    // the listener got, and the port is kept as text because that is the form SetPort takes.
    LoopbackTest()
    {
        winsock::WSADATA data;
        winsock::WSAStartup(winsock::MAKEWORD(1, 1), &data);
        listener = winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
        winsock::sockaddr_in address;
        address.sin_family = winsock::AF_INET;
        address.sin_addr.s_addr = winsock::inet_addr("127.0.0.1");
        winsock::bind(listener, reinterpret_cast<const winsock::sockaddr*>(&address), sizeof address);
        winsock::listen(listener, 5);
        int32_t length = sizeof address;
        winsock::getsockname(listener, reinterpret_cast<winsock::sockaddr*>(&address), &length);
        port = std::to_string(winsock::ntohs(address.sin_port));
    }
    // Tests that replace the listener store a socket or INVALID_SOCKET in it, so this close always
    // targets the current value; the close comes before WSACleanup.
    ~LoopbackTest() override
    {
        winsock::closesocket(listener);
        winsock::WSACleanup();
    }

    // Dispatches messages until `done` holds.
    static void PumpUntil(const std::function<bool()>& done)
    {
        MSG msg;
        // done is checked before each blocking GetMessageA, so a condition that already holds
        // dispatches nothing. The loop also ends on WM_QUIT (0) or an error (-1).
        while (!done() && GetMessageA(&msg, 0, 0, 0) > 0)
            DispatchMessageA(&msg);
    }

    static void PumpQueued()
    {
        MSG msg;
        // With PM_REMOVE, PeekMessageA never blocks. This drains only what is already queued, such
        // as notices posted just before the awaited event.
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    // Connects `client` to the listener; returns the server's end.
    SOCKET ConnectClient(TWSocket& client)
    {
        // Connect returns while still wsConnecting. The blocking accept takes the connection, and
        // only the pumping afterwards delivers OnSessionConnected. The handler stays set on the
        // client after this returns.
        bool connected = false;
        client.OnSessionConnected = [&](TObject*, uint16_t error) {
            EXPECT_EQ(error, 0);
            connected = true;
        };
        client.SetAddr("127.0.0.1");
        client.SetPort(port);
        client.Connect();
        EXPECT_EQ(client.State(), wsConnecting);
        SOCKET server = winsock::accept(listener, nullptr, nullptr);
        PumpUntil([&] { return connected; });
        EXPECT_EQ(client.State(), wsConnected);
        return server;
    }

    static std::string ReceiveAll(SOCKET s, size_t size)
    {
        std::string text;
        char buffer[65536];
        // Stops early when the peer closes or fails (recv returns 0 or less), so the result can be
        // shorter than size.
        while (text.size() < size) {
            int32_t got = winsock::recv(s, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            text.append(buffer, size_t(got));
        }
        return text;
    }

    static void SendText(SOCKET s, const std::string& text) { winsock::send(s, text.data(), int32_t(text.size()), 0); }

    // Dispatches messages until the client has `count` bytes waiting.
    static void PumpUntilWaiting(TWSocket& client, int32_t count)
    {
        PumpUntil([&] { return client.RcvdCount() >= count; });
    }

    TTemporaryMachine machine;
    SOCKET listener = winsock::INVALID_SOCKET;
    std::string port;
};

class WSocketTest : public LoopbackTest {
protected:
    // The manual clock starts at 1000, and a timed wait jumps it straight to the time-out:
    // ReadLine(7, …) moves it by exactly 7000.
    ScopedManualClock clock{1000};
};

TEST(SendBlockTest, WritePeekAndRemove)
{
    // The block gets 1514 bytes even when asked for 0. Trace: Write(3000) takes 1514, a full block
    // takes 0, Remove(1000) leaves 514, and removing more than is held leaves 0.
    TBuffer block(0);
    EXPECT_EQ(block.BufSize(), 1514);
    std::string data(3000, 'a');
    EXPECT_EQ(block.Write(data.data(), 3000), 1514);
    EXPECT_EQ(block.Write(data.data(), 10), 0) << "a full block takes nothing";
    int32_t count = 0;
    block.Peek(count);
    EXPECT_EQ(count, 1514);
    block.Remove(1000);
    block.Peek(count);
    EXPECT_EQ(count, 514);
    block.Remove(5000);
    block.Peek(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(block.Write(data.data(), 10), 10) << "an emptied block is written from its start";
    // Shrinking below the held count trims the count to the new size: 10 bytes held, size 4, so
    // Peek reports 4.
    block.SetBufSize(4);
    block.Peek(count);
    EXPECT_EQ(count, 4) << "shrinking keeps what still fits";
}

TEST_F(WSocketTest, ExchangesDataAndReportsThePeersCloseOnce)
{
    TWSocket client(nullptr);
    SOCKET server = ConnectClient(client);
    EXPECT_EQ(client.PeerAddressText(), "127.0.0.1");

    // The repeating A–Z pattern makes a lost or reordered byte show up in the comparison with big.
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char('A' + i % 26);
    int sentEvents = 0;
    client.OnDataSent = [&](TObject*, uint16_t) { ++sentEvents; };
    EXPECT_EQ(client.Send(big.data(), int32_t(big.size())), int32_t(big.size()));
    EXPECT_EQ(sentEvents, 0) << "OnDataSent never fires inside Send";
    EXPECT_EQ(ReceiveAll(server, big.size()), big);
    // OnDataSent comes only through the message loop, pumped here after the peer has already read
    // every byte.
    PumpUntil([&] { return sentEvents > 0; });
    EXPECT_TRUE(client.AllSent());

    std::string received;
    int closed = 0;
    // A 7-byte buffer makes the 43-byte reply take seven reads (six of 7 bytes and one of 1), each
    // through its own OnDataAvailable.
    client.OnDataAvailable = [&](TObject*, uint16_t) {
        char buffer[7];
        int32_t got = client.Receive(buffer, sizeof buffer);
        if (got > 0)
            received.append(buffer, size_t(got));
    };
    client.OnSessionClosed = [&](TObject*, uint16_t error) {
        EXPECT_EQ(error, 0);
        ++closed;
    };
    std::string reply = "a reply longer than one read of seven bytes";
    winsock::send(server, reply.data(), int32_t(reply.size()), 0);
    winsock::closesocket(server);
    PumpUntil([&] { return closed > 0; });
    // Notices still queued after the close event are delivered here, so received must hold the
    // whole reply and the close must have been counted only once.
    PumpQueued();
    EXPECT_EQ(received, reply) << "every byte is read before the close";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(client.State(), wsClosed);
    EXPECT_EQ(client.ReadCount(), 0) << "a close resets the counters";
}

TEST_F(WSocketTest, RefusedConnectionIsReportedAndCloses)
{
    // Swapping the listener for an unbound socket frees the port, so the connect to it is refused.
    // The fixture later closes spare as if it were the listener.
    SOCKET spare = winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
    winsock::closesocket(listener);
    listener = spare;
    TWSocket client(nullptr);
    uint16_t result = 0;
    client.OnSessionConnected = [&](TObject*, uint16_t error) { result = error; };
    client.SetAddr("127.0.0.1");
    client.SetPort(port);
    client.Connect();
    // result starts at 0, which is also the success code, so the pump waits for a non-zero error.
    PumpUntil([&] { return result != 0; });
    EXPECT_EQ(result, winsock::WSAECONNREFUSED);
    EXPECT_EQ(client.State(), wsClosed);
}

TEST_F(WSocketTest, FailuresRaiseOrGoToOnError)
{
    TWSocket socket(nullptr);
    // With no OnError handler, a failure throws ESocketException. Once a handler is set, it runs
    // instead, the call returns -1 and LastError keeps the code (10057 here, the same as
    // WSAENOTCONN).
    try {
        socket.SendStr("x");
        FAIL() << "no exception";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Message(), "Error 10057 in function Send\r\nSocket is not connected");
    }
    int errors = 0;
    socket.OnError = [&](TObject*) { ++errors; };
    EXPECT_EQ(socket.SendStr("x"), -1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(socket.LastError(), winsock::WSAENOTCONN);

    // Clearing OnError makes failures throw again. SetPort refuses an unknown service name, and it
    // refuses any change at all while the socket is connected.
    socket.OnError = nullptr;
    try {
        socket.SetPort("no-such-service");
        FAIL() << "no exception";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Message(), "Error 11004 in function SetPort: Cannot convert port 'no-such-service'\r\nNo Data");
    }
    SOCKET server = ConnectClient(socket);
    try {
        socket.SetPort("81");
        FAIL() << "no exception";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Message(), "Cannot change Port if not closed");
    }
    winsock::closesocket(server);
}

TEST_F(WSocketTest, FormattedErrorsRaiseOrGoToOnError)
{
    TWSocket socket(nullptr);
    try {
        // The format takes its arguments as a braced list of values, filled in printf style.
        socket.RaiseSocketErrorFmt("%s: error #%d", {std::string("lookup"), 11001});
        FAIL() << "no exception";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Message(), "lookup: error #11001");
    }
    int errors = 0;
    socket.OnError = [&](TObject*) { ++errors; };
    socket.RaiseSocketErrorFmt("%d", {1});
    EXPECT_EQ(errors, 1);
}

TEST_F(WSocketTest, RawAddressesOfBothEnds)
{
    TWSocket socket(nullptr);
    winsock::sockaddr_in address{};
    int32_t length = sizeof address;
    // length is passed by reference, so it is reset to sizeof address before each call.
    // PeerSockAddr gives -1 while unconnected and 0 once connected.
    EXPECT_EQ(socket.PeerSockAddr(reinterpret_cast<winsock::sockaddr&>(address), length), -1)
        << "no peer unless connected";

    SOCKET server = ConnectClient(socket);
    length = sizeof address;
    ASSERT_EQ(socket.PeerSockAddr(reinterpret_cast<winsock::sockaddr&>(address), length), 0);
    EXPECT_EQ(std::to_string(winsock::ntohs(address.sin_port)), port);
    EXPECT_EQ(address.sin_addr.s_addr, winsock::inet_addr("127.0.0.1"));

    length = sizeof address;
    ASSERT_EQ(socket.LocalSockAddr(reinterpret_cast<winsock::sockaddr&>(address), length), 0);
    EXPECT_EQ(std::to_string(winsock::ntohs(address.sin_port)), socket.LocalPortText());
    winsock::closesocket(server);
}

TEST_F(WSocketTest, TimeValuesAreSetComparedAndCleared)
{
    TWSocket socket(nullptr);
    struct Case {
        TTimeVal A, B;
        bool ASet, Equal;
    };
    // A time counts as set when either field is non-zero: {0,1} is set, {0,0} is not. With true,
    // TimerCmp tests equality of both fields, and with false, inequality: {2,0} and {2,5} differ
    // only in microseconds.
    const Case cases[] = {
        {{0, 0}, {0, 0}, false, true},
        {{0, 1}, {0, 1}, true, true},
        {{2, 0}, {2, 5}, true, false},
        {{1, 5}, {2, 5}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(socket.TimerIsSet(c.A), c.ASet) << c.A.tv_sec << "." << c.A.tv_usec;
        EXPECT_EQ(socket.TimerCmp(c.A, c.B, true), c.Equal) << c.A.tv_sec << " vs " << c.B.tv_sec;
        EXPECT_EQ(socket.TimerCmp(c.A, c.B, false), !c.Equal) << c.A.tv_sec << " vs " << c.B.tv_sec;
    }
    TTimeVal time{3, 4};
    socket.TimerClear(time);
    EXPECT_FALSE(socket.TimerIsSet(time));
}

TEST_F(WSocketTest, ServiceNamesAndProtocols)
{
    TWSocket socket(nullptr);
    // A service name is accepted as the port, and Port keeps that text unchanged across later
    // protocol changes, whether the protocol is given as a name or a number.
    socket.SetPort("http");
    socket.SetAddr("127.0.0.1");
    socket.SetProto("udp");
    EXPECT_EQ(socket.Proto(), "udp");
    socket.SetProto("6");
    EXPECT_EQ(socket.Port(), "http");
}

TEST_F(WSocketTest, NameLookups)
{
    TWSocket socket(nullptr);
    std::vector<uint16_t> results;
    socket.OnDnsLookupDone = [&](TObject*, uint16_t error) { results.push_back(error); };

    // For a dotted address, OnDnsLookupDone runs inside LookupHost. A name needs the message loop,
    // and an unknown name reports WSAHOST_NOT_FOUND and leaves DnsResult empty.
    socket.LookupHost("10.0.0.7");
    ASSERT_EQ(results, std::vector<uint16_t>{0}) << "a dotted address is done before LookupHost returns";
    EXPECT_EQ(socket.DnsResult(), "10.0.0.7");

    results.clear();
    socket.LookupHost("localhost");
    PumpUntil([&] { return !results.empty(); });
    EXPECT_EQ(results, std::vector<uint16_t>{0});
    EXPECT_EQ(socket.DnsResult(), "127.0.0.1");

    results.clear();
    socket.LookupHost("no-such-host.invalid");
    PumpUntil([&] { return !results.empty(); });
    EXPECT_EQ(results, std::vector<uint16_t>{winsock::WSAHOST_NOT_FOUND});
    EXPECT_EQ(socket.DnsResult(), "");
}

TEST_F(WSocketTest, ListensAndAcceptsIntoAnotherComponent)
{
    TWSocket server(nullptr);
    server.SetAddr("127.0.0.1");
    // Port "0" leaves the choice to the system; LocalPortText then gives the port actually bound,
    // which the client connects to.
    server.SetPort("0");
    ASSERT_EQ(server.Listen(), 0);
    EXPECT_EQ(server.State(), wsListening);
    std::string serverPort = server.LocalPortText();
    TWSocket accepted(nullptr);
    // Each incoming connection is taken with Accept, and its handle is handed to the separate
    // component accepted through Dup; that component then raises its own data events.
    server.OnSessionAvailable = [&](TObject*, uint16_t) { accepted.Dup(server.Accept()); };

    TWSocket client(nullptr);
    bool connected = false;
    client.OnSessionConnected = [&](TObject*, uint16_t) { connected = true; };
    client.SetAddr("127.0.0.1");
    client.SetPort(serverPort);
    client.Connect();
    std::string received;
    accepted.OnDataAvailable = [&](TObject*, uint16_t) {
        char buffer[64];
        int32_t got = accepted.Receive(buffer, sizeof buffer);
        if (got > 0)
            received.append(buffer, size_t(got));
    };
    // Sending waits until both ends report the connection: the client's event and the accepted
    // component's state.
    PumpUntil([&] { return connected && accepted.State() == wsConnected; });
    client.SendStr("hello server");
    PumpUntil([&] { return received == "hello server"; });
    EXPECT_EQ(accepted.PeerAddressText(), "127.0.0.1");
}

TEST(SocketErrorTextTest, DescribesWinsockErrors)
{
    struct Case {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, "No Error"},           {10035, "Operation would block"}, {10061, "Connection refused"},
        {11001, "Host not found"}, {12345, "Not a WinSock error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocketErrorText(c.code), c.text) << c.code;
}

} // namespace

namespace {

// The two ways a synchronous helper waits: pumping messages itself, or
// through a wait control (which needs the application).
enum class Waiter { Pumping, Control };

void UseWaiter(TWSocket& socket, Waiter waiter, TWait* control)
{
    if (waiter == Waiter::Pumping)
        socket.SetMultiThreaded(true);
    else
        socket.SetWaitCtrl(control);
}

const char* NameOf(Waiter waiter)
{
    return waiter == Waiter::Pumping ? "pumping" : "wait control";
}

// Line reading and the synchronous helpers, on the real clock (a wait on
// the manual clock would jump to its time-out before the peer's next piece).
class SyncHelpersTest : public LoopbackTest {
protected:
    // Members are built in declaration order: the application first, then the form, then the wait
    // control parented to the form. That way the application outlives both of them.
    SyncHelpersTest() { control->SetParent(&form); }

    TApplicationScope application;
    TForm form{nullptr};
    TWait* control = new TWait(&form);
};

TEST_F(SyncHelpersTest, ReadsLinesSplitAcrossReads)
{
    for (Waiter waiter : {Waiter::Pumping, Waiter::Control}) {
        TWSocket client(nullptr);
        UseWaiter(client, waiter, control);
        SOCKET server = ConnectClient(client);
        // The first piece arrives before ReadLine, and the rest comes 50 ms later from another
        // thread, so the first ReadLine must wait across the gap in the line.
        SendText(server, "first li");
        std::thread rest([server] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            SendText(server, "ne\r\nsecond\nafter");
        });
        std::string line;
        client.ReadLine(30, line);
        EXPECT_EQ(line, "first line") << NameOf(waiter);
        client.ReadLine(30, line);
        EXPECT_EQ(line, "second") << NameOf(waiter);
        rest.join();
        // After "second\n", the five bytes of "after" have no line end yet, so they remain unread.
        EXPECT_EQ(client.RcvdCount(), 5) << "what follows the line stays in the socket";
        if (waiter == Waiter::Control) {
            EXPECT_FALSE(control->Visible()) << "the control shows only while it waits";
        }
        winsock::closesocket(server);
    }
}

TEST_F(SyncHelpersTest, FlushSendBufferWaitsUntilThePeerTookEverything)
{
    for (Waiter waiter : {Waiter::Pumping, Waiter::Control}) {
        TWSocket client(nullptr);
        UseWaiter(client, waiter, control);
        SOCKET server = ConnectClient(client);
        // 4 << 20 is 4194304 bytes. The reader runs on its own thread because FlushSendBuffer
        // blocks until the peer has taken everything.
        std::string big(4 << 20, 'z');
        client.Send(big.data(), int32_t(big.size()));
        EXPECT_FALSE(client.AllSent()) << "more than the network takes at once";
        std::string received;
        std::thread reader([&] { received = ReceiveAll(server, big.size()); });
        client.FlushSendBuffer();
        EXPECT_TRUE(client.AllSent()) << NameOf(waiter);
        reader.join();
        EXPECT_EQ(received.size(), big.size()) << NameOf(waiter);
        winsock::closesocket(server);
    }
}

TEST_F(WSocketTest, LineAtTheLimitEndsThereAndTheRestFollows)
{
    TWSocket client(nullptr);
    client.SetMultiThreaded(true);
    int tooLong = 0;
    client.OnLineTooLong = [&](TObject*) { ++tooLong; };
    SOCKET server = ConnectClient(client);
    // 300 'x' then CRLF. ReadLine hands out the first 254 bytes as a line and fires OnLineTooLong
    // once, then the other 46 (300 − 254) end at the CRLF, and "tail" ends at its LF.
    std::string text = std::string(300, 'x') + "\r\ntail\n";
    SendText(server, text);
    // Every byte is already waiting before the reads, so no ReadLine depends on the peer's timing.
    PumpUntilWaiting(client, int32_t(text.size()));
    std::vector<std::string> lines(3);
    for (std::string& line : lines)
        client.ReadLine(5, line);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(254, 'x'), std::string(46, 'x'), "tail"}));
    EXPECT_EQ(tooLong, 1);
    winsock::closesocket(server);
}

TEST_F(WSocketTest, ReadLineEndsAtThePeersCloseOrTheTimeOut)
{
    TWSocket client(nullptr);
    client.SetMultiThreaded(true);
    int closed = 0;
    client.OnSessionClosed = [&](TObject*, uint16_t) { ++closed; };
    SOCKET server = ConnectClient(client);
    SendText(server, "no end yet");
    PumpUntilWaiting(client, 10);
    uint64_t start = CurrentClock().Now();
    std::string line;
    // "no end yet" has no line end, so ReadLine returns it as it stands at the time-out of 7,
    // which is 7000 on the manual clock.
    client.ReadLine(7, line);
    EXPECT_EQ(line, "no end yet");
    EXPECT_EQ(CurrentClock().Now() - start, 7000u);

    std::string later;
    client.OnDataAvailable = [&](TObject*, uint16_t) {
        char buffer[16];
        int32_t got = client.Receive(buffer, sizeof buffer);
        later.append(buffer, size_t(std::max(got, 0)));
    };
    SendText(server, "x\n");
    PumpUntil([&] { return later == "x\n"; });
    EXPECT_EQ(later, "x\n") << "after the time-out, data goes to OnDataAvailable again";
    client.OnDataAvailable = nullptr;

    // Text without a line end followed by the peer's close: ReadLine returns the partial line, and
    // the close event fires exactly once.
    SendText(server, "partial");
    winsock::closesocket(server);
    client.ReadLine(7, line);
    EXPECT_EQ(line, "partial");
    EXPECT_EQ(client.State(), wsClosed);
    EXPECT_EQ(closed, 1);
}

TEST_F(WSocketTest, WaitForAState)
{
    TWSocket client(nullptr);
    client.SetMultiThreaded(true);
    client.SetAddr("127.0.0.1");
    client.SetPort(port);
    client.Connect();
    // Wait reports true once the state is reached, and false when the time-out of 3 passes without
    // a close.
    EXPECT_TRUE(client.Wait(5, wsConnected));
    EXPECT_FALSE(client.Wait(3, wsClosed)) << "nothing closes it";
    client.Close();

    // With the listener closed, the port refuses, and the same client, already closed, connects
    // again to show a refusal ending the wait.
    winsock::closesocket(listener);
    listener = winsock::INVALID_SOCKET;
    client.SetAddr("127.0.0.1");
    client.SetPort(port);
    client.Connect();
    EXPECT_FALSE(client.Wait(5, wsConnected)) << "a refused connection ends the wait";
    EXPECT_EQ(client.State(), wsClosed);
}

TEST_F(WSocketTest, HelpersNeedAWayToWait)
{
    TWSocket client(nullptr);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"Wait", [&] { client.Wait(1, wsConnected); }, "Error 11004 in function TWSocket.Wait\r\nNo Data"},
        {"ReadLine",
         [&] {
             std::string line;
             client.ReadLine(1, line);
         },
         "No wait object assigned"},
        {"FlushSendBuffer", [&] { client.FlushSendBuffer(); }, "No wait object assigned"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const ESocketException& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
    }
    {
        // The wait control is destroyed at the end of this block, while the client still refers to
        // it.
        TWait control(nullptr);
        client.SetWaitCtrl(&control);
    }
    EXPECT_EQ(client.WaitCtrl(), nullptr) << "a freed wait control is let go";
}

TEST_F(WSocketTest, DrainUntilClosedDropsWhatNobodyReads)
{
    TWSocket client(nullptr);
    SOCKET server = ConnectClient(client);
    // 100000 bytes are sent and the peer closes with nobody reading. DrainUntilClosed must read
    // and discard them all before it can see the close.
    SendText(server, std::string(100000, 'd'));
    winsock::closesocket(server);
    client.DrainUntilClosed();
    EXPECT_EQ(client.State(), wsClosed);
}

// A peer that sends for ever, faster than the reader takes its data: the
// reads go back to the message loop now and then, so that the user's close
// (handed over from another thread) gets through.
TEST_F(WSocketTest, AnEndlessFastStreamLetsTheMessageLoopRun)
{
    // A single reply of one 64 KiB piece repeated 2^40 times, so the peer keeps sending for as
    // long as the test runs.
    ScriptedServer server({{ScriptedServer::Piece::Repeated(std::string(65536, 's'), uint64_t(1) << 40)}});
    TWSocket client(nullptr);
    bool connected = false;
    client.OnSessionConnected = [&](TObject*, uint16_t) { connected = true; };
    client.SetAddr("127.0.0.1");
    client.SetPort(std::to_string(server.Port()));
    client.Connect();
    PumpUntil([&] { return connected; });
    const std::string request = "GET / HTTP/1.0\r\n\r\n";
    client.Send(request.data(), int32_t(request.size()));
    int64_t received = 0;
    // Each notice reads only 1 KiB and then sleeps 1 ms, which keeps the reader behind the peer,
    // so data is always waiting.
    client.OnDataAvailable = [&](TObject*, uint16_t) {
        char buffer[1024];
        received += std::max(client.Receive(buffer, sizeof buffer), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    std::thread user([&client] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The close is handed over to the thread that runs the pump. It can only run there if the
        // reads give the message loop a turn.
        Synchronize([&client] {
            client.Close();
            PostMessageA(0, WM_NULL, 0, 0); // the pump looks again
        });
    });
    PumpUntil([&] { return client.State() == wsClosed; });
    user.join();
    EXPECT_GT(received, 0);
}

TEST_F(WSocketTest, ResetByThePeerClosesWithItsError)
{
    TWSocket client(nullptr);
    std::vector<uint16_t> closes;
    client.OnSessionClosed = [&](TObject*, uint16_t error) { closes.push_back(error); };
    SOCKET server = ConnectClient(client);
    // SO_LINGER on with a time of 0 makes closesocket reset the connection instead of ending it
    // gracefully. The client should then see WSAECONNRESET in a single OnSessionClosed.
    winsock::linger abortive{1, 0};
    winsock::setsockopt(server, winsock::SOL_SOCKET, winsock::SO_LINGER, reinterpret_cast<const char*>(&abortive),
                        sizeof abortive);
    winsock::closesocket(server);
    PumpUntil([&] { return !closes.empty(); });
    PumpQueued();
    EXPECT_EQ(closes, std::vector<uint16_t>{winsock::WSAECONNRESET});
    EXPECT_EQ(client.State(), wsClosed);
}

} // namespace
