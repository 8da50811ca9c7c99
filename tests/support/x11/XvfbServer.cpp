#include "tests/support/x11/XvfbServer.h"

#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Whether a window manager holds the screen: it owns the selection WM_S0.
bool ManagerOwnsScreen(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    const bool owned = XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False)) != None;
    XCloseDisplay(display);
    return owned;
}

// Whether the manager has begun to manage windows: it owns the screen's
// selection early in its start and may drop a window mapped before it is
// ready, so a probe window is mapped (again each time) until the manager
// takes it into a frame of its own.
bool ManagerManagesWindows(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    bool managed = false;
    for (int tries = 0; tries < 200 && !managed; ++tries) {
        XMapWindow(display, probe);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        Window parentRoot = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, probe, &parentRoot, &parent, &children, &count)) {
            managed = parent != root;
            if (children)
                XFree(children);
        }
    }
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return managed;
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

bool TXvfbServer::OnPath(const char* program)
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');)
        if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

bool TXvfbServer::Run(const std::string& command) const
{
    const std::string line = "DISPLAY=" + name_ + " " + command + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

bool TXvfbServer::Installed()
{
    return OnPath("Xvfb") && OnPath("openbox");
}

TXvfbServer::TXvfbServer(int width, int height, TWindowManager manager)
{
    int channel[2];
    if (pipe(channel) != 0)
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        // The server ends with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(channel[0]);
        const std::string fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    // The server writes its display number and a newline once it is ready.
    std::string number;
    pollfd ready{channel[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&ready, 1, 20000) == 1 && read(channel[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(channel[0]);
    if (c == '\n' && !number.empty())
        name_ = ":" + number;
    if (!name_.empty() && manager == TWindowManager::Openbox && !StartWindowManager())
        name_.clear();
}

bool TXvfbServer::StartWindowManager()
{
    std::string folder = (std::filesystem::temp_directory_path() / "velmorin-wm-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return false;
    managerHome_ = folder;
    managerPid_ = fork();
    if (managerPid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("DISPLAY", name_.c_str(), 1);
        // Settings and log of its own, so the user's settings never reach a
        // test and the manager writes nothing into the user's home.
        setenv("XDG_CONFIG_HOME", managerHome_.c_str(), 1);
        setenv("XDG_CACHE_HOME", managerHome_.c_str(), 1);
        // Its complaints about missing menus are not the test's output.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The manager has taken the screen once it owns WM_S0.
    for (int tries = 0; tries < 200; ++tries) {
        if (ManagerOwnsScreen(name_))
            return ManagerManagesWindows(name_);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

TXvfbServer::~TXvfbServer()
{
    Stop(managerPid_);
    Stop(pid_);
    if (!managerHome_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(managerHome_, ignored);
    }
}
