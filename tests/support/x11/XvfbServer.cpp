#include "tests/support/x11/XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

bool TXvfbServer::Installed()
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');)
        if (!folder.empty() && access((std::filesystem::path(folder) / "Xvfb").c_str(), X_OK) == 0)
            return true;
    return false;
}

TXvfbServer::TXvfbServer(int width, int height)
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
}

TXvfbServer::~TXvfbServer()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
