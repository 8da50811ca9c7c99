/*
 * Tests downloads by TNetInstallLocation over HTTP and FTP against local servers. THttpScript is a
 * thread that answers each accepted connection with the next scripted reply, sent in pieces with a
 * pause between them, and records each request it reads. TFtpServer spawns an FTP server process
 * on a free loopback port and waits until it accepts connections. NetLocationTest makes each
 * location on the rig's form and clears the shared DownloadAborted flag. The checks cover login
 * validity and folder mapping, judging HTTP status, a Cancel part way through, reading the remote
 * file list, FTP login and folder changes, and whole binary transfers compared with curl.
 */
#include "InstallRig.h"
#include "TestScripts.h"

#include "installer/engine/NetFileList.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "platform/rtl/FileRoutines.h"
#include "tools/HttpTestServer/HttpRequestReader.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

// Passed to posix_spawn so the FTP server gets the test's environment.
extern char** environ;

namespace {

// The address's port is left 0, so bind takes a free loopback port, which getsockname then reads
// back into Port.
int ListeningSocket(uint16_t& Port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 8);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    Port = ntohs(address.sin_port);
    return fd;
}

// An HTTP server that answers each connection with the next reply, sent in
// its pieces with Pause between them, and records the requests.
class THttpScript {
public:
    // port_ is declared before socket_, so it is already 0 when ListeningSocket writes the chosen
    // port into it; the thread starts only once every member is set.
    THttpScript(std::vector<std::vector<std::string>> Replies, std::chrono::milliseconds Pause = {})
        : replies_(std::move(Replies)), pause_(Pause), socket_(ListeningSocket(port_))
    {
        thread_ = std::thread([this] { Serve(); });
    }
    ~THttpScript()
    {
        // Shutting down and closing the socket wakes an accept the thread is blocked in, which
        // then fails, ends Serve and lets join return.
        stop_ = true;
        shutdown(socket_, SHUT_RDWR);
        close(socket_);
        thread_.join();
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> Requests;

private:
    // One reply per accepted connection, in order; once the replies are used up the thread ends
    // and no further connection is answered.
    void Serve()
    {
        for (const std::vector<std::string>& reply : replies_) {
            const int client = accept(socket_, nullptr, nullptr);
            if (client < 0)
                return;
            Requests.push_back(ReadHttpRequest(client, [](int) { return true; }));
            for (const std::string& piece : reply) {
                // MSG_NOSIGNAL turns a client that has already closed into a send error instead of
                // a SIGPIPE that would end the test process.
                if (stop_ || send(client, piece.data(), piece.size(), MSG_NOSIGNAL) < 0)
                    break;
                std::this_thread::sleep_for(pause_);
            }
            // Closing the connection ends the body, which is the only end a reply without
            // Content-Length has.
            close(client);
        }
    }

    std::vector<std::vector<std::string>> replies_;
    std::chrono::milliseconds pause_;
    uint16_t port_ = 0;
    int socket_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// With WithLength false the body is delimited only by the connection closing.
std::string Reply(const std::string& Status, const std::string& Body, bool WithLength = true)
{
    std::string head = "HTTP/1.1 " + Status + "\r\nConnection: close\r\n";
    if (WithLength)
        head += "Content-Length: " + std::to_string(Body.size()) + "\r\n";
    return head + "\r\n" + Body;
}

class NetLocationTest : public ::testing::Test {
protected:
    NetLocationTest() { DownloadAborted() = false; }

    TNetInstallLocation* Location(TInternetProtocol Protocol, const std::string& Host, const std::string& Directory)
    {
        auto* location = new TNetInstallLocation(rig.Form());
        location->SetName("NetLocation");
        location->LoginInformation()->SetProtocol(Protocol);
        location->LoginInformation()->SetHostname(Host);
        location->LoginInformation()->SetDirectory(Directory);
        return location;
    }

    TInstallRig rig;
    // Each download in these tests writes here and is read back through the rig.
    const std::string local = "C:\\download.bin";
};

// Each check sees the fields set so far: a username alone makes no valid login while anonymous,
// and after the username becomes " " a hostname makes the login valid again.
TEST(NetLocationRules, ValidityAndDirectories)
{
    TLoginInformation login;
    EXPECT_FALSE(login.Valid());
    login.SetUsername("me");
    EXPECT_FALSE(login.Valid()) << "anonymous: the user counts for nothing";
    login.SetAnonymous(false);
    EXPECT_TRUE(login.Valid());
    login.SetUsername(" ");
    EXPECT_FALSE(login.Valid());
    login.SetHostname("host");
    EXPECT_TRUE(login.Valid());
    EXPECT_EQ(ServerDirectory(""), "/");
    // Backslashes become slashes and a path without a leading slash stays relative; an empty
    // folder maps to "/".
    EXPECT_EQ(ServerDirectory("pub\\files"), "pub/files") << "below the login folder";
    EXPECT_EQ(ServerDirectory("/pub/a b"), "/pub/a b");
    EXPECT_EQ(InternetErrorName(12002), "ERROR_INTERNET_TIMEOUT");
    EXPECT_EQ(InternetErrorName(12150), "ERROR_HTTP_HEADER_NOT_FOUND");
    // Codes without a name, such as 99, give the fallback text.
    EXPECT_EQ(InternetErrorName(99), "Unregistered error code");
}

TEST_F(NetLocationTest, HttpGetsTheFileFromTheFolder)
{
    THttpScript server({{Reply("200 OK", "abc")}});
    TNetInstallLocation* location = Location(ipHTTP, server.Host(), "pub\\files");
    std::vector<int32_t> totals;
    location->OnDataReceived = [&](TObject*, const std::string&, int32_t, int32_t Total, int32_t Size, const char*) {
        totals.push_back(Total);
        EXPECT_EQ(Size, 3);
    };
    bool aborted = true;
    location->OnAfterDownload = [&](TObject*, bool Aborted) { aborted = Aborted; };
    location->Download("setup.1", local);
    EXPECT_EQ(rig.Read(local), "abc");
    EXPECT_EQ(totals, std::vector<int32_t>{3});
    EXPECT_FALSE(aborted);
    ASSERT_EQ(server.Requests.size(), 1u);
    EXPECT_EQ(server.Requests[0].substr(0, 29), "GET /pub/files/setup.1 HTTP/1");
    EXPECT_NE(server.Requests[0].find("\r\nAccept: */*\r\n"), std::string::npos) << server.Requests[0];
}

TEST_F(NetLocationTest, HttpIsJudgedByItsStatus)
{
    struct TCase {
        const char* What;
        std::string Reply;
        const char* Message; // empty: the file arrives whole
    };
    const std::string notFound = "Could not find the file x.bin on the server";
    // The status decides: 404 and an empty 200 body count as not found, 403 and 500 as unopenable,
    // while a 200 whose body holds "404" or has no length is saved as sent.
    const TCase cases[] = {
        {"a 404 page", Reply("404 Not Found", "<html>" + std::string(100, ' ') + "404</html>"), notFound.c_str()},
        {"a 403 page", Reply("403 Forbidden", "<html>denied</html>"), "Cannot open file x.bin on server"},
        {"a 500 page", Reply("500 Oops", "<html>late 404</html>"), "Cannot open file x.bin on server"},
        {"an empty file", Reply("200 OK", ""), notFound.c_str()},
        {"a body holding 404", Reply("200 OK", "HTTP 404 404 404"), ""},
        {"no Content-Length", Reply("200 OK", "no length", false), ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        THttpScript server({{c.Reply}});
        TNetInstallLocation* location = Location(ipHTTP, server.Host(), "");
        if (!*c.Message) {
            location->Download("x.bin", local);
            // The expected file is everything after the blank line that ends the headers.
            EXPECT_EQ(rig.Read(local), c.Reply.substr(c.Reply.find("\r\n\r\n") + 4));
        } else {
            try {
                location->Download("x.bin", local);
                ADD_FAILURE() << "no exception";
            } catch (const ENIL& E) {
                EXPECT_EQ(E.Message().substr(0, std::string(c.Message).size()), c.Message);
                // Every failure message also names the server and its response.
                EXPECT_NE(E.Message().find(". Server " + server.Host() + ". Response from server "), std::string::npos)
                    << E.Message();
            }
        }
        delete location;
    }
}

TEST_F(NetLocationTest, CancelKeepsThePartialFileAndReportsIt)
{
    const std::string body(64 * 1024, 'x');
    // The header is one piece and the 64 KiB body eight pieces of 8192 bytes, 20 ms apart, so the
    // download is still running when the handler cancels at 32 KiB.
    std::vector<std::string> pieces{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"};
    for (size_t at = 0; at < body.size(); at += 8192)
        pieces.push_back(body.substr(at, 8192));
    THttpScript server({pieces}, std::chrono::milliseconds(20));
    TNetInstallLocation* location = Location(ipHTTP, server.Host(), "");
    int32_t received = 0;
    location->OnDataReceived = [&](TObject*, const std::string&, int32_t, int32_t Total, int32_t, const char*) {
        received = Total;
        if (Total >= 32 * 1024)
            DownloadAborted() = true;
    };
    bool aborted = false;
    location->OnAfterDownload = [&](TObject*, bool Aborted) { aborted = Aborted; };
    // A Cancel does not throw here: it is reported through OnAfterDownload and the partial file is
    // kept.
    location->Download("slow.bin", local);
    EXPECT_TRUE(aborted);
    EXPECT_LT(received, static_cast<int32_t>(body.size()));
    const std::string partial = rig.Read(local);
    EXPECT_GT(partial.size(), 0u);
    EXPECT_LT(partial.size(), body.size());
}

TEST_F(NetLocationTest, TheRemoteFileListGivesTheFilesTheirFacts)
{
    TInstallFile* first = rig.AddFile("app.exe", 1);
    TInstallFile* second = rig.AddFile("readme.txt", 2);
    // The record named FILE1 supplies the first file's size, date and version; the record Unknown
    // matches neither file, so the second keeps size 0.
    const std::string list = NetFileListBytes({{1234, 45000.5, "FILE1", "2.0.0.0"}, {9, 1, "Unknown", "x"}});
    // The second connection gets only the list's first 40 bytes, which must make the second read
    // fail.
    THttpScript server({{Reply("200 OK", list)}, {Reply("200 OK", list.substr(0, 40))}});
    TNetInstallLocation* location = Location(ipHTTP, server.Host(), "dist");
    ReadRemoteFileList(*location);
    EXPECT_EQ(first->ArchiveSize(), 1234);
    EXPECT_EQ(first->ArchiveDate(), 45000.5);
    EXPECT_EQ(first->ArchiveVersion(), "2.0.0.0");
    EXPECT_EQ(second->ArchiveSize(), 0);
    EXPECT_EQ(server.Requests[0].substr(0, 26), "GET /dist/filelist.lst HTT");
    try {
        ReadRemoteFileList(*location);
        FAIL() << "no exception";
    } catch (const IENetFileList& E) {
        EXPECT_EQ(E.Message(), "Cannot read the remote list of files: filelist.lst");
    }
}

// Debian's FTP server (python3-pyftpdlib) on the loopback interface whose
// "/" is Root, with one user "setup" (password "secret") who logs in to the
// folder Home below it.
class TFtpServer {
public:
    explicit TFtpServer(const std::filesystem::path& Root, const std::string& Home = "/")
    {
        // Takes a free port and closes it again so the spawned server can bind it.
        close(ListeningSocket(port_));
        std::vector<std::string> arguments{"/usr/bin/python3",
                                           TestScriptPath("ftp_server.py"),
                                           std::to_string(port_),
                                           Root.string(),
                                           Home,
                                           "setup",
                                           "secret"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's standard error goes to /dev/null so its log does not fill the test output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        WaitUntilListening();
    }
    ~TFtpServer()
    {
        // Stops the server and waits for it, so no process outlives the test.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    uint16_t Port() const { return port_; }

private:
    // Tries a connection up to 200 times, 25 ms apart, about five seconds in all; if none succeeds
    // it returns anyway and the test fails at its first download.
    void WaitUntilListening() const
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(port_);
            const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (up)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }

    uint16_t port_ = 0;
    pid_t pid_ = 0;
};

TEST_F(NetLocationTest, FtpLogsInChangesFolderAndFetchesBinaryFilesWhole)
{
    const std::filesystem::path root = rig.Host("C:\\FTPROOT");
    std::filesystem::create_directories(root / "pub" / "files");
    // Five MiB of seeded random bytes, zeros and line ends among them, which a text-mode transfer
    // would alter.
    std::string content(5 * 1024 * 1024, '\0');
    std::mt19937 random(7);
    for (char& c : content)
        c = static_cast<char>(random());
    std::ofstream(root / "pub" / "files" / "big.bin", std::ios::binary) << content;
    TFtpServer server(root);

    TNetInstallLocation* location = Location(ipFTP, server.Host(), "pub\\files");
    location->LoginInformation()->SetAnonymous(false);
    location->LoginInformation()->SetUsername("setup");
    location->LoginInformation()->SetPassword("secret");
    int32_t sizeSeen = 0;
    location->OnDataReceived = [&](TObject*, const std::string&, int32_t, int32_t, int32_t Size, const char*) {
        sizeSeen = Size;
    };
    location->Download("big.bin", local);
    // The size reported is the one the server gives for the file.
    EXPECT_EQ(sizeSeen, static_cast<int32_t>(content.size())) << "the size the server gives, not what is there";

    const std::filesystem::path fetched = rig.Host("C:\\curl.bin");
    const std::string command = "curl -s -o '" + fetched.string() + "' ftp://setup:secret@" + server.Host() +
        "/pub/files/big.bin";
    // curl's own copy of the file is a second reference for the bytes the location fetched.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(rig.Read(local) == rig.Read("C:\\curl.bin"));
    EXPECT_TRUE(rig.Read(local) == content);

    try {
        location->Download("missing.bin", local);
        FAIL() << "no exception";
    } catch (const ENIL_FTPOpenFile& E) {
        // A missing file is reported with the server's 550 reply.
        EXPECT_NE(E.Message().find("Response from server 550"), std::string::npos) << E.Message();
    }
}

TEST_F(NetLocationTest, FtpRefusesAWrongLoginAndAMissingFolder)
{
    const std::filesystem::path root = rig.Host("C:\\FTPROOT");
    std::filesystem::create_directories(root);
    TFtpServer server(root);
    TNetInstallLocation* location = Location(ipFTP, server.Host(), "nothing\\here");
    location->LoginInformation()->SetAnonymous(false);
    location->LoginInformation()->SetUsername("setup");
    location->LoginInformation()->SetPassword("wrong");
    // A wrong password fails at login, before any folder is set.
    EXPECT_THROW(location->Connect(), ENIL_OpenService);
    location->LoginInformation()->SetPassword("secret");
    try {
        location->Connect();
        FAIL() << "no exception";
    } catch (const ENIL_FTPSetDir& E) {
        EXPECT_EQ(E.Message().substr(0, 47), "Cannot set directory on server to nothing/here.");
    }
    // A second Connect fails in the same way, so a connection whose folder could not be set is not
    // reused as if it were good.
    EXPECT_THROW(location->Connect(), ENIL_FTPSetDir) << "the folder is set at every connect, not only the first";
    std::ofstream(root / "here.bin") << "found";
    // With no folder, the file at the login folder, here the root, is found.
    location->LoginInformation()->SetDirectory("");
    location->Download("here.bin", local);
    EXPECT_EQ(rig.Read(local), "found");
}

// The login folder is /home/setup; a folder without a leading slash or backslash is taken from
// there each time, not from the folder the last download left.
TEST_F(NetLocationTest, AnFtpFolderIsTakenFromTheLoginFolderUnlessItStartsAtTheRoot)
{
    const std::filesystem::path root = rig.Host("C:\\FTPROOT");
    for (const char* folder : {"home/setup/files", "files"}) {
        std::filesystem::create_directories(root / folder);
        std::ofstream(root / folder / "where.txt") << folder;
    }
    TFtpServer server(root, "/home/setup");
    TNetInstallLocation* location = Location(ipFTP, server.Host(), "");
    location->LoginInformation()->SetAnonymous(false);
    location->LoginInformation()->SetUsername("setup");
    location->LoginInformation()->SetPassword("secret");
    // One connection for all, its folder changed from case to case.
    const struct {
        const char* Directory;
        const char* Remote;
        const char* Found; // the folder whose file comes
    } cases[] = {
        {"files", "where.txt", "home/setup/files"},
        {"files", "where.txt", "home/setup/files"}, // again: not "files" below "files"
        {"\\files", "where.txt", "files"},
        {"/home/setup/files", "where.txt", "home/setup/files"},
        {"files", "where.txt", "home/setup/files"},
        {"", "files/where.txt", "files"}, // none: the root
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Directory);
        location->LoginInformation()->SetDirectory(c.Directory);
        location->Download(c.Remote, local);
        EXPECT_EQ(rig.Read(local), c.Found);
    }
}

} // namespace
