// A host program of the project started as a process of its own, as a user
// starts it from a shell: on a given X display and machine folder, in a
// process group of its own that is ended with the object when still running.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

class TStartedProgram {
public:
    // Starts Program (a host path) with Arguments; Display empty leaves
    // $DISPLAY unset (the headless display).
    TStartedProgram(const std::string& Program, const std::vector<std::string>& Arguments, const std::string& Display,
                    const std::string& Machine);
    ~TStartedProgram();
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // The exit code once the program ended within Limit; -1 when it is
    // still running then or ended by a signal.
    int ExitCode(std::chrono::milliseconds Limit = std::chrono::minutes(1));
    // Ends the program and everything it started.
    void Kill();

private:
    pid_t pid_ = -1;
    int status_ = -1;
};
