/*
 * Starts a program with fork and execv, in a process group of its own, with VELMORIN_MACHINE and
 * DISPLAY set in the child. ExitCode polls without blocking until the child has been reaped, while
 * Kill and the destructor send SIGKILL to the whole group and then reap it.
 */
#include "tests/programs/StartedProgram.h"

#include "tests/support/Eventually.h"

#include <csignal>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

TStartedProgram::TStartedProgram(const std::string& Program, const std::vector<std::string>& Arguments,
                                 const std::string& Display, const std::string& Machine)
{
    // The argv pointers point into words, so words must outlive the execv call.
    std::vector<std::string> words{Program};
    words.insert(words.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ != 0) {
        // Both sides set the group, so Kill() reaches it whichever runs first.
        if (pid_ > 0)
            setpgid(pid_, pid_);
        return;
    }
    setpgid(0, 0);
    setenv("VELMORIN_MACHINE", Machine.c_str(), 1);
    if (Display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", Display.c_str(), 1);
    execv(Program.c_str(), argv.data());
    // 127 is the exit code when execv fails.
    _exit(127);
}

TStartedProgram::~TStartedProgram()
{
    Kill();
}

int TStartedProgram::ExitCode(std::chrono::milliseconds Limit)
{
    if (pid_ > 0)
        Eventually([this] { return waitpid(pid_, &status_, WNOHANG) == pid_; }, Limit);
    if (pid_ > 0 && status_ != -1)
        pid_ = 0;
    return status_ != -1 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void TStartedProgram::Kill()
{
    if (pid_ <= 0)
        return;
    // A negative pid sends the signal to the whole group, including any children of the program.
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    pid_ = 0;
}
