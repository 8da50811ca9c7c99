// The HTTP client against scripted servers on 127.0.0.1: the requests byte
// for byte, the replies' parsing, relocations, failures and time-outs.
#include "lookup/HttpProt.h"

#include "TinyProxy.h"
#include "platform/classes/controls/Application.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Synchronize.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/HttpTestServer/ScriptedServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

std::string Url(const ScriptedServer& server, const std::string& path)
{
    return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
}

class HttpCliTest : public ::testing::Test {
protected:
    HttpCliTest()
    {
        http.DocumentStream = &document;
        http.Agent = "Test/1.0";
    }

    // Runs a GET; returns the exception's text, empty when none was raised.
    std::string RunGet(const std::string& url)
    {
        http.URL = url;
        try {
            http.Get();
        } catch (const EHttpException& e) {
            EXPECT_EQ(e.ErrorCode(), http.StatusCode());
            return e.Message();
        }
        return "";
    }

    TTemporaryMachine machine;
    TApplicationScope application;
    TStringStream document{""};
    THttpCli http{nullptr};
};

TEST_F(HttpCliTest, GetSendsItsHeaderAndReadsTheReply)
{
    ScriptedServer server({{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello"}});
    http.NoCache = true;
    http.Cookie = "a=b";
    EXPECT_EQ(RunGet(Url(server, "/cddb/x.cgi?q=1")), "");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              "GET /cddb/x.cgi?q=1 HTTP/1.0\r\nUser-Agent: Test/1.0\r\nHost: 127.0.0.1:" +
                  std::to_string(server.Port()) + "\r\nPragma: no-cache\r\nCookie: a=b\r\n\r\n");
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.ReasonPhrase(), "OK");
    EXPECT_EQ(http.ContentLength(), 5);
    EXPECT_EQ(http.ContentType(), "text/plain");
    EXPECT_EQ(document.DataString(), "hello");
    EXPECT_EQ(http.LocalDocName(), "x.cgi");
    EXPECT_EQ(http.RequestState(), hsIdle);
}

TEST_F(HttpCliTest, ReplyShapes)
{
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        int32_t status;
        std::string body;
    } cases[] = {
        {"LF line ends", {"HTTP/1.1 200 Fine\nX: y\n\nbody\n"}, 200, "body\n"},
        {"header split across reads", {"HTTP/1.0 200 OK\r\nContent-Le", "ngth:3\r\n", "\r\nabc"}, 200, "abc"},
        {"no content length, body until close",
         {"HTTP/1.0 200 OK\r\n\r\n", "part one,", " part two"},
         200,
         "part one, part two"},
        {"closed before any status line", {}, 404, ""},
    };
    for (const Case& c : cases) {
        document.SetSize(0);
        ScriptedServer server({c.reply});
        RunGet(Url(server, "/"));
        EXPECT_EQ(http.StatusCode(), c.status) << c.name;
        EXPECT_EQ(document.DataString(), c.body) << c.name;
        EXPECT_EQ(http.RequestState(), hsIdle) << c.name;
    }
}

TEST_F(HttpCliTest, ErrorStatusesRaiseWithTheReason)
{
    struct Case {
        std::string statusLine;
        int32_t status;
        std::string reason;
    } cases[] = {{"HTTP/1.0 404 Not Found", 404, "Not Found"}, {"HTTP/1.1 500 Server Broke", 500, "Server Broke"}};
    for (const Case& c : cases) {
        ScriptedServer server({{c.statusLine + "\r\nContent-Length: 0\r\n\r\n"}});
        EXPECT_EQ(RunGet(Url(server, "/missing")), c.reason);
        EXPECT_EQ(http.StatusCode(), c.status);
    }
}

TEST_F(HttpCliTest, BadRepliesEndTheRequestAsAFailure)
{
    struct Case {
        const char* name;
        std::string reply;
        std::string reason;
    } cases[] = {
        {"status line", "SMTP ready\r\n\r\n", "Invalid reply from the server"},
        {"content length", "HTTP/1.0 200 OK\r\nContent-Length: lots\r\n\r\n", "Invalid content length from the server"},
        {"endless header line", "HTTP/1.0 200 OK\r\nX: " + std::string(9000, 'x'), "Reply header line too long"},
    };
    for (const Case& c : cases) {
        ScriptedServer server({{c.reply, ""}});
        EXPECT_EQ(RunGet(Url(server, "/")), c.reason) << c.name;
        EXPECT_EQ(http.StatusCode(), 404) << c.name;
    }
}

// Replies a hostile or broken server may send: each ends in a clear failure
// (or, for a chunked document, in the document without its framing), with no
// document delivered past the failure and nothing requested elsewhere.
TEST_F(HttpCliTest, HostileReplies)
{
    using Piece = ScriptedServer::Piece;
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string tooLarge = "Reply header too large (over 1000 lines or 256 KB)";
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        std::string reason;
        std::string document;
    } cases[] = {
        {"endless header lines", {ok, Piece::Repeated("X-Filler: more\r\n", uint64_t(1) << 40)}, tooLarge, ""},
        {"header of long lines", {ok, Piece::Repeated("X: " + std::string(8000, 'x') + "\r\n", 40)}, tooLarge, ""},
        {"body shorter than its length",
         {ok + "Content-Length: 100\r\n\r\nonly part"},
         "Connection closed after 9 of 100 bytes of the document",
         "only part"},
        {"closed inside the header",
         {ok + "Content-Type: text/plain\r\n"},
         "Connection closed before the end of the reply header",
         ""},
        {"relocation to https",
         {"HTTP/1.0 302 Found\r\nLocation: https://127.0.0.1/x\r\n\r\n"},
         "Relocation to an unsupported protocol (https)",
         ""},
        {"relocation to ftp",
         {"HTTP/1.0 301 Moved\r\nLocation: ftp://127.0.0.1:21/pub\r\n\r\n"},
         "Relocation to an unsupported protocol (ftp)",
         ""},
        {"relocation to a file",
         {"HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\n\r\n"},
         "Relocation to an unsupported protocol (file)",
         ""},
        {"relocation to a script",
         {"HTTP/1.0 302 Found\r\nLocation: javascript:alert(1)\r\n\r\n"},
         "Relocation to an unsupported protocol (javascript)",
         ""},
        {"relocation to nowhere", {"HTTP/1.0 302 Found\r\nLocation: \r\n\r\n"}, "Relocation to an empty location", ""},
        {"a document line longer than a header line",
         {ok + "Content-Length: 20000\r\n\r\n" + std::string(20000, 'x')},
         "",
         std::string(20000, 'x')},
        {"chunked document",
         {chunked + "5\r\nhello\r\n6;name=value\r\n world\r\n0\r\nX-Sum: 1\r\n\r\n"},
         "",
         "hello world"},
        {"chunked, split anywhere", {chunked + "5\r", "\nhel", "lo\r\n0\r\n", "\r\n"}, "", "hello"},
        {"chunk size not a number",
         {chunked + "zz\r\nhello\r\n0\r\n\r\n"},
         "Invalid chunked document from the server: Invalid chunk size",
         ""},
        {"chunk too large",
         {chunked + "FFFFFFFFFFFF\r\nhello"},
         "Invalid chunked document from the server: Chunk too large",
         ""},
        {"chunk longer than its size",
         {chunked + "2\r\nhello\r\n0\r\n\r\n"},
         "Invalid chunked document from the server: Chunk longer than its size",
         ""},
        {"chunked document cut short",
         {chunked + "5\r\nhel"},
         "Connection closed before the end of the chunked document",
         "hel"},
        {"unknown transfer encoding",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nbody"},
         "Unsupported transfer encoding from the server",
         ""},
        {"invalid content length, body after it",
         {ok + "Content-Length: lots\r\n\r\nbody"},
         "Invalid content length from the server",
         ""},
        {"invalid status line, body after it", {"SMTP ready\r\n\r\nbody"}, "Invalid reply from the server", ""},
    };
    for (const Case& c : cases) {
        document.SetSize(0);
        int32_t docEvents = 0;
        http.OnDocBegin = http.OnDocEnd = [&](TObject*) { ++docEvents; };
        http.OnDocData = [&](TObject*, const char*, int32_t) { ++docEvents; };
        ScriptedServer server({c.reply, {"HTTP/1.0 200 OK\r\n\r\nsecond request"}});
        EXPECT_EQ(RunGet(Url(server, "/")), c.reason) << c.name;
        EXPECT_EQ(document.DataString(), c.document) << c.name;
        EXPECT_EQ(docEvents > 0, !c.document.empty()) << c.name;
        EXPECT_EQ(server.Requests().size(), 1u) << c.name;
        EXPECT_EQ(http.RequestState(), hsIdle) << c.name;
    }
}

// A document past 2^31 bytes, streamed and counted rather than stored: the
// length, the document's count and the socket's count are 64-bit.
TEST_F(HttpCliTest, ThreeGibibyteDocumentIsCountedIn64Bits)
{
    constexpr int64_t kSize = int64_t(3) << 30;
    const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kSize) + "\r\n\r\n";
    const std::string unit(64 << 10, 'b');
    ScriptedServer server({{header, ScriptedServer::Piece::Repeated(unit, uint64_t(kSize) / unit.size())}});
    http.DocumentStream = nullptr;
    int64_t socketCount = 0;
    http.OnDocEnd = [&](TObject*) { socketCount = http.CtrlSocket().ReadCount(); };
    EXPECT_EQ(RunGet(Url(server, "/big")), "");
    EXPECT_EQ(http.ContentLength(), kSize);
    EXPECT_EQ(http.DocBytesReceived(), kSize);
    EXPECT_EQ(socketCount, kSize + int64_t(header.size()));
}

TEST_F(HttpCliTest, ReasonPhraseStartsEmptyForEachRequest)
{
    ScriptedServer first({{"HTTP/1.0 200 Old Reason\r\n\r\n"}});
    RunGet(Url(first, "/"));
    ScriptedServer second({{"HTTP/1.0 200\r\n\r\n"}});
    RunGet(Url(second, "/"));
    EXPECT_EQ(http.ReasonPhrase(), "");
}

TEST_F(HttpCliTest, PostSendsTheBodyAndItsLength)
{
    ScriptedServer server({{"HTTP/1.0 200 OK\r\n\r\nposted"}});
    std::string body = "cmd=cddb+query&hello=x";
    TStringStream bodyStream(body);
    http.BodyStream = &bodyStream;
    http.URL = Url(server, "/cgi");
    http.Post();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              "POST /cgi HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nUser-Agent: Test/1.0\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(server.Port()) + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                  body);
    EXPECT_EQ(http.BodyBytesSent(), int32_t(body.size()));
    EXPECT_EQ(document.DataString(), "posted");
}

TEST_F(HttpCliTest, BusyAndNothingToPost)
{
    try {
        http.Post();
        FAIL();
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.Message(), "HTTP component has nothing to post");
        EXPECT_EQ(e.ErrorCode(), 2);
    }
    ScriptedServer server({{"HTTP/1.0 200 OK\r\n\r\n"}});
    http.URL = Url(server, "/");
    http.StartRequest(httpGET);
    try {
        http.StartRequest(httpGET);
        FAIL();
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.Message(), "HTTP component is busy");
        EXPECT_EQ(e.ErrorCode(), 1);
    }
    http.Abort();
}

TEST_F(HttpCliTest, RelocationsAreFollowedWithinTheLimit)
{
    ScriptedServer target({{"HTTP/1.0 200 OK\r\n\r\nthere"}});
    ScriptedServer server({{"HTTP/1.0 302 Moved\r\nLocation: /second\r\n\r\n"},
                           {"HTTP/1.0 301 Moved\r\nLocation: " + Url(target, "/third") + "\r\n\r\n"}});
    int changes = 0;
    http.OnLocationChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(RunGet(Url(server, "/first")), "");
    EXPECT_EQ(document.DataString(), "there");
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].substr(0, 24), "GET /second HTTP/1.0\r\nUs");
    ASSERT_EQ(target.Requests().size(), 1u);
    EXPECT_EQ(target.Requests()[0].substr(0, 19), "GET /third HTTP/1.0");

    ScriptedServer loop(
        std::vector<ScriptedServer::Reply>(7, ScriptedServer::Reply{"HTTP/1.0 302 Moved\r\nLocation: /again\r\n\r\n"}));
    EXPECT_EQ(RunGet(Url(loop, "/")), "Too many relocations");
    EXPECT_EQ(loop.Requests().size(), size_t(THttpCli::kMaxRelocations + 1));
}

TEST_F(HttpCliTest, AFailureAfterARelocationIsNotTheStaleRelocation)
{
    ScriptedServer silent({ScriptedServer::Reply{}});
    ScriptedServer server({{"HTTP/1.0 302 Found\r\nLocation: " + Url(silent, "/gone") + "\r\n\r\n"}});
    EXPECT_EQ(RunGet(Url(server, "/")), "Connection closed before any reply");
    EXPECT_EQ(http.StatusCode(), 404);
    EXPECT_EQ(silent.Requests().size(), 1u);
}

TEST_F(HttpCliTest, PostRelocatedBy303IsRepeatedAsGet)
{
    ScriptedServer server({{"HTTP/1.0 303 See Other\r\nLocation: /result\r\n\r\n"}, {"HTTP/1.0 200 OK\r\n\r\ndone"}});
    TStringStream bodyStream("a=1");
    http.BodyStream = &bodyStream;
    http.URL = Url(server, "/form");
    http.Post();
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].substr(0, 20), "GET /result HTTP/1.0");
    EXPECT_EQ(document.DataString(), "done");
}

TEST_F(HttpCliTest, CredentialsOfAUrlServeOnlyItsRequest)
{
    ScriptedServer server({{"HTTP/1.0 200 OK\r\n\r\n"}, {"HTTP/1.0 200 OK\r\n\r\n"}});
    RunGet("http://Aladdin:open sesame@127.0.0.1:" + std::to_string(server.Port()) + "/");
    RunGet(Url(server, "/"));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_NE(server.Requests()[0].find("\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"), std::string::npos);
    EXPECT_EQ(server.Requests()[1].find("Authorization"), std::string::npos);
}

TEST_F(HttpCliTest, ProxyRequestsCarryTheAbsoluteUrlWithItsPort)
{
    ScriptedServer proxy({{"HTTP/1.0 200 OK\r\n\r\nvia proxy"}});
    http.Proxy = "127.0.0.1:" + std::to_string(proxy.Port());
    http.ProxyUsername = "me";
    http.ProxyPassword = "pw";
    EXPECT_EQ(RunGet("http://cddb.example:8880/~cddb/cddb.cgi"), "");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0],
              "GET http://cddb.example:8880/~cddb/cddb.cgi HTTP/1.0\r\nUser-Agent: Test/1.0\r\n"
              "Host: cddb.example:8880\r\nProxy-Authorization: Basic bWU6cHc=\r\n\r\n");
    EXPECT_EQ(document.DataString(), "via proxy");
}

TEST_F(HttpCliTest, ProxyRequestForAUrlWithoutAPathNamesJustTheHost)
{
    ScriptedServer proxy({{"HTTP/1.0 200 OK\r\n\r\n"}});
    http.Proxy = "127.0.0.1:" + std::to_string(proxy.Port());
    EXPECT_EQ(RunGet("http://cddb.example"), "");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].substr(0, 36), "GET http://cddb.example HTTP/1.0\r\nUs");
}

TEST_F(HttpCliTest, RelocationsOnTheSameServer)
{
    struct Case {
        std::string location;
        std::string requestLine; // "@" stands for the server's host and port
    } cases[] = {
        {"/moved", "GET /moved HTTP/1.0"},
        {"http:/moved", "GET http://@/moved HTTP/1.0"},
        {"moved.html", "GET http://@/moved.html HTTP/1.0"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(
            {{"HTTP/1.0 302 Found\r\nLocation: " + c.location + "\r\n\r\n"}, {"HTTP/1.0 200 OK\r\n\r\n"}});
        EXPECT_EQ(RunGet(Url(server, "/first")), "") << c.location;
        ASSERT_EQ(server.Requests().size(), 2u) << c.location;
        std::string expected = c.requestLine;
        if (size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, "127.0.0.1:" + std::to_string(server.Port()));
        EXPECT_EQ(server.Requests()[1].substr(0, expected.size() + 2), expected + "\r\n") << c.location;
    }
}

TEST_F(HttpCliTest, RelocationThroughAProxyToAnotherHostMovesTheHostHeader)
{
    ScriptedServer proxy(
        {{"HTTP/1.0 302 Found\r\nLocation: http://other.example/x\r\n\r\n"}, {"HTTP/1.0 200 OK\r\n\r\n"}});
    http.Proxy = "127.0.0.1:" + std::to_string(proxy.Port());
    EXPECT_EQ(RunGet("http://cddb.example/first"), "");
    ASSERT_EQ(proxy.Requests().size(), 2u);
    EXPECT_EQ(proxy.Requests()[1],
              "GET http://other.example/x HTTP/1.0\r\nUser-Agent: Test/1.0\r\n"
              "Host: other.example\r\n\r\n");
}

TEST_F(HttpCliTest, AuthenticateValuesStayWhenTheNextRequestStarts)
{
    ScriptedServer server(
        {{"HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cddb\"\r\n\r\n"}, {"HTTP/1.0 200 OK\r\n\r\n"}});
    EXPECT_EQ(RunGet(Url(server, "/")), "Unauthorized");
    EXPECT_EQ(RunGet(Url(server, "/")), "");
    EXPECT_EQ(http.AuthenticateValues().Text(), "Basic realm=\"cddb\"\r\n");
    EXPECT_EQ(http.ReplyHeaderLines().Count(), 1) << "the reply lines are those of the last request";
}

TEST_F(HttpCliTest, MultiThreadedRequestsWaitThroughTheSocketsPump)
{
    ScriptedServer server({{"HTTP/1.0 200 OK\r\n\r\nhello"}});
    http.MultiThreaded = true;
    EXPECT_EQ(RunGet(Url(server, "/")), "");
    EXPECT_TRUE(http.CtrlSocket().MultiThreaded());
    EXPECT_EQ(document.DataString(), "hello");
}

// Closing the program while a server keeps silent: the wait ends at the quit
// and the request fails as aborted, whichever way it pumps; the quit stays
// for the program's own loop.
TEST_F(HttpCliTest, AQuitAbortsTheRequestWaitingForItsReply)
{
    for (const bool multiThreaded : {false, true}) {
        ScriptedServer server({{""}});
        http.MultiThreaded = multiThreaded;
        http.Timeout = 2;
        PostQuitMessage(0);
        EXPECT_EQ(RunGet(Url(server, "/")), "Connection aborted on request") << multiThreaded;
        MSG quit;
        const bool queued = PeekMessageA(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
        EXPECT_TRUE(multiThreaded ? queued : Application->Terminated()) << multiThreaded;
        // The aborted request ends with its own message, as it would in the
        // loop the quit reaches.
        http.CtrlSocket().PumpUntil([this] { return http.RequestState() == hsIdle; });
    }
}

TEST_F(HttpCliTest, LinesOutsideARequestAreReportedAsUnexpected)
{
    ScriptedServer server({{"HTTP/1.0 200 OK\r\nX: y\r\n\r\n"}});
    std::vector<std::string> unexpected;
    http.OnUnexpectedData = [&](TObject*, const std::string& line, uint16_t error) {
        EXPECT_EQ(error, 0);
        unexpected.push_back(line);
    };
    TWSocket& socket = http.CtrlSocket();
    socket.OnSessionConnected = nullptr; // the connection is not a request of the client's
    socket.SetAddr("127.0.0.1");
    socket.SetPort(std::to_string(server.Port()));
    socket.Connect();
    bool closed = false;
    http.OnRequestDone = [&](TObject*, THttpRequest, uint16_t) { closed = true; };
    MSG msg;
    while (socket.State() != wsConnected && GetMessageA(&msg, 0, 0, 0) > 0)
        DispatchMessageA(&msg);
    socket.SendStr("GET / HTTP/1.0\r\n\r\n");
    while (!closed && GetMessageA(&msg, 0, 0, 0) > 0)
        DispatchMessageA(&msg);
    EXPECT_EQ(unexpected, (std::vector<std::string>{"HTTP/1.0 200 OK", "X: y", ""}));
    EXPECT_EQ(http.RequestState(), hsIdle);
}

TEST_F(HttpCliTest, IfModifiedSinceNamesTheDate)
{
    ScriptedServer server({{"HTTP/1.0 304 Not Modified\r\n\r\n"}});
    http.ModifiedSince = EncodeDate(1994, 11, 6) + EncodeTime(8, 49, 37, 0);
    RunGet(Url(server, "/"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("\r\nIf-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"), std::string::npos);
    EXPECT_EQ(http.StatusCode(), 304);
}

TEST_F(HttpCliTest, FailuresToReachTheServer)
{
    EXPECT_EQ(RunGet("http://127.0.0.1:1/"), "Connection refused (Error #10061)");
    EXPECT_EQ(RunGet("http://no-such-host.invalid/"), "can't resolve hostname to IP address");
}

TEST_F(HttpCliTest, AbortEndsASlowReply)
{
    ScriptedServer server({ScriptedServer::Reply{"HTTP/1.0 200 OK\r\n\r\nfirst part", ""}});
    int done = 0;
    http.OnDocData = [&](TObject*, const char*, int32_t) { http.Abort(); };
    http.OnRequestDone = [&](TObject*, THttpRequest, uint16_t error) {
        EXPECT_EQ(error, 3);
        ++done;
    };
    EXPECT_EQ(RunGet(Url(server, "/")), "Connection aborted on request");
    MSG msg;
    while (done == 0 && GetMessageA(&msg, 0, 0, 0) > 0)
        DispatchMessageA(&msg);
    EXPECT_EQ(done, 1);
}

TEST_F(HttpCliTest, ASilentServerTimesOut)
{
    ScopedManualClock clock(1000);
    ScriptedServer server({ScriptedServer::Reply{""}});
    http.Timeout = 30;
    EXPECT_EQ(RunGet(Url(server, "/")), "No reply from the server within 30 seconds");
    EXPECT_EQ(http.RequestState(), hsIdle);
}

// A server that sends for ever, faster than its data is handled: the socket
// goes back to the message loop between its reads, so the request's time
// limit and a user's Abort (handed over from another thread) still end it.
TEST_F(HttpCliTest, AnEndlessFastReplyStillEndsByTimeLimitOrAbort)
{
    struct Case {
        const char* name;
        int32_t timeLimit;
        bool userAborts;
        std::string reason;
    } cases[] = {
        {"time limit", 1, false, "No complete reply from the server within 1 seconds"},
        {"abort", 0, true, "Connection aborted on request"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(
            {{"HTTP/1.0 200 OK\r\n\r\n", ScriptedServer::Piece::Repeated(std::string(4096, 'x'), uint64_t(1) << 40)}});
        http.DocumentStream = nullptr;
        http.OnDocData = [](TObject*, const char*, int32_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        http.RequestTimeLimit = c.timeLimit;
        std::thread user;
        if (c.userAborts)
            user = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                Synchronize([this] { http.Abort(); });
            });
        EXPECT_EQ(RunGet(Url(server, "/")), c.reason) << c.name;
        if (user.joinable())
            user.join();
        EXPECT_GT(http.DocBytesReceived(), 0) << c.name;
    }
}

TEST(ParseURLTest, Parts)
{
    struct Case {
        const char* url;
        THttpUrlParts parts;
    } cases[] = {
        {"http://u:p@host:81/a/b", {"http", "u", "p", "host", "81", "/a/b"}},
        {"host", {"", "", "", "host", "", ""}},
        {"/only/path", {"http", "", "", "", "", "/only/path"}},
        {"http:/relative", {"http", "", "", "", "", "/relative"}},
        {"ftp://h/x", {"ftp", "", "", "h", "", "/x"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        THttpUrlParts parts = ParseURL(c.url);
        EXPECT_EQ(parts.Proto, c.parts.Proto) << c.url;
        EXPECT_EQ(parts.User, c.parts.User) << c.url;
        EXPECT_EQ(parts.Pass, c.parts.Pass) << c.url;
        EXPECT_EQ(parts.Host, c.parts.Host) << c.url;
        EXPECT_EQ(parts.Port, c.parts.Port) << c.url;
        EXPECT_EQ(parts.Path, c.parts.Path) << c.url;
    }
}

} // namespace

namespace {

TEST_F(HttpCliTest, RequestThroughTinyproxy)
{
    ScriptedServer server({{"HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nvia proxy"}});
    TinyProxy proxy;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = std::to_string(proxy.Port());
    EXPECT_EQ(RunGet(Url(server, "/~cddb/cddb.cgi?cmd=motd")), "");
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(document.DataString(), "via proxy");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    EXPECT_EQ(request.substr(0, 36), "GET /~cddb/cddb.cgi?cmd=motd HTTP/1.") << request;
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"), std::string::npos)
        << request;
    EXPECT_NE(request.find("\r\nUser-Agent: Test/1.0\r\n"), std::string::npos) << request;
}

} // namespace
