/*
 * Starts tinyproxy as a child process for one test and stops it again. The constructor checks that
 * the program can run and picks a free loopback port by binding port 0 and closing the socket. It
 * writes a configuration into a fresh temporary folder, forks and execs the program with that
 * configuration, then polls until the port accepts connections. The destructor sends SIGTERM,
 * waits a while, kills the proxy if it is still there, reaps it and removes the folder.
 */
#include "TinyProxy.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kProgram = "/usr/bin/tinyproxy";

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// The port is read back after the system assigns one to the port-0 bind; the socket is closed at
// once, so the port is free again for the proxy's own bind.
uint16_t FreePort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// A successful connect means something listens on the port; the probe connection is closed at
// once.
bool Accepts(uint16_t port)
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

} // namespace

TinyProxy::TinyProxy()
{
    if (::access(kProgram, X_OK) != 0)
        throw std::runtime_error("tinyproxy is missing: run scripts/deps.sh");
    // mkdtemp fills in the X's in place, so the template must be a writable array; the resulting
    // path becomes folder_, which the destructor removes.
    char folder[] = "/tmp/velmorin-tinyproxy-XXXXXX";
    folder_ = ::mkdtemp(folder);
    port_ = FreePort();
    std::string config = folder_ + "/tinyproxy.conf";
    std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 8\n"
                          << "Allow 127.0.0.1\nLogLevel Error\nLogFile \"" << folder_ << "/tinyproxy.log\"\n";
    pid_ = ::fork();
    if (pid_ == 0) {
        // Dies with the test; its output would hold the test's pipes open.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Standard output and error go to /dev/null. If execl returns, the child leaves with
        // status 127 through _exit, which skips the exit handlers and stdio flushing copied from
        // the test process.
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(kProgram, kProgram, "-d", "-c", config.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid_ < 0)
        throw std::runtime_error("tinyproxy did not start");
    // Waits at most 500 × 10 ms, about 5 s; if the port never accepts, the constructor returns
    // anyway and the test's own connections fail.
    for (int tries = 0; tries < 500 && !Accepts(port_); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TinyProxy::~TinyProxy()
{
    // The proxy may miss or sit on a SIGTERM that comes while it starts or
    // serves: it gets a moment to end, then is killed.
    ::kill(pid_, SIGTERM);
    bool ended = false;
    for (int tries = 0; tries < 200 && !ended; ++tries) {
        // With WNOHANG, waitpid returns at once; it returns pid_ only after the child has ended,
        // and that call also reaps it.
        ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After about 2 s without an end, SIGKILL cannot be ignored, and the blocking waitpid then
    // reaps the child so none is left behind.
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
}
