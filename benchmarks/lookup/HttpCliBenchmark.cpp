// The HTTP client side by side with Debian's curl in the same run, against
// one local server: a 50 MB body, in this process and as a process of its own
// (HttpFetch, process against process, each writing to /dev/null), and a
// small POST with its small reply (the size of a disc lookup).
#include "lookup/HttpProt.h"
#include "platform/classes/controls/Application.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/HttpTestServer/HttpRequestReader.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t kBigBody = 50u << 20;
constexpr const char* kPostBody =
    "cmd=cddb+query+7a0a9d0b+11+150+17972+35045+52875+70127+88657+106517+124085+141867+159855+177262+2719"
    "&hello=user+localhost+Velmorin32+1.0&proto=1";
constexpr const char* kSmallReply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n"
                                    "200 rock 7a0a9d0b Some Artist / Some Album Title Of A Usual Length\r\n";

// Answers one connection after the other: "/big" with the 50 MB body,
// anything else with the small reply.
class LocalServer {
public:
    LocalServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LocalServer()
    {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Run()
    {
        while (!stopping_) {
            pollfd entry{listener_, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0)
                continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            Answer(fd, ReadHttpRequest(fd, [](int) { return true; }));
            ::close(fd);
        }
    }

    static void Answer(int fd, const std::string& request)
    {
        if (request.find(" /big ") == std::string::npos) {
            ::send(fd, kSmallReply, std::char_traits<char>::length(kSmallReply), MSG_NOSIGNAL);
            return;
        }
        std::string header = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kBigBody) + "\r\n\r\n";
        ::send(fd, header.data(), header.size(), MSG_NOSIGNAL);
        static const std::string chunk(256 << 10, 'b');
        for (size_t sent = 0; sent < kBigBody;) {
            ssize_t n = ::send(fd, chunk.data(), std::min(chunk.size(), kBigBody - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += size_t(n);
        }
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

LocalServer& Server()
{
    static LocalServer server;
    return server;
}

// Runs a program (looked up in PATH when it has no "/") and waits for it.
void RunProcess(benchmark::State& state, std::vector<std::string> args, const char* failure)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || status != 0)
        state.SkipWithError(failure);
}

// Runs curl with the arguments and waits for it.
void RunCurl(benchmark::State& state, std::vector<std::string> args)
{
    args.insert(args.begin(), {"curl", "-s", "-o", "/dev/null", "--http1.0"});
    RunProcess(state, std::move(args), "curl failed (scripts/deps.sh installs it)");
}

// The HttpFetch program built beside this benchmark.
std::string HttpFetchProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "benchmarks_lookup_HttpFetch";
}

void Fetch50MB_HttpCli(benchmark::State& state)
{
    TTemporaryMachine machine;
    TApplicationScope application; // the client's wait handles the application's messages
    THttpCli http(nullptr);
    http.URL = Server().Url("/big");
    for (auto _ : state) {
        http.Get();
        if (http.DocBytesReceived() != int64_t(kBigBody))
            state.SkipWithError("short body");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBigBody));
}

void Fetch50MB_HttpFetchProcess(benchmark::State& state)
{
    TTemporaryMachine machine; // the process's machine, passed on in its environment
    for (auto _ : state)
        RunProcess(state, {HttpFetchProgram(), Server().Url("/big"), "/dev/null"}, "HttpFetch failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBigBody));
}

void Fetch50MB_Curl(benchmark::State& state)
{
    for (auto _ : state)
        RunCurl(state, {Server().Url("/big")});
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBigBody));
}

void SmallPost_HttpCli(benchmark::State& state)
{
    TTemporaryMachine machine;
    TApplicationScope application; // the client's wait handles the application's messages
    THttpCli http(nullptr);
    TStringStream document("");
    http.DocumentStream = &document;
    http.URL = Server().Url("/~cddb/cddb.cgi");
    for (auto _ : state) {
        TStringStream body(kPostBody);
        http.BodyStream = &body;
        document.SetSize(0);
        http.Post();
    }
}

void SmallPost_Curl(benchmark::State& state)
{
    for (auto _ : state)
        RunCurl(state, {"--data", kPostBody, Server().Url("/~cddb/cddb.cgi")});
}

} // namespace

BENCHMARK(Fetch50MB_HttpCli)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Fetch50MB_HttpFetchProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Fetch50MB_Curl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SmallPost_HttpCli)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SmallPost_Curl)->Unit(benchmark::kMicrosecond)->UseRealTime();
