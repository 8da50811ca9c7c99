// Runs a step in a forked child process that then stays alive, holding what
// the step took (open files, mutexes), until the test kills it.
#pragma once

#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class THeldByChild {
public:
    // Returns once the step has run in the child.
    explicit THeldByChild(const std::function<void()>& step)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            step();
            const char done = 1;
            (void)!write(ready[1], &done, 1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char done = 0;
        (void)!read(ready[0], &done, 1);
        close(ready[0]);
    }
    ~THeldByChild() { Kill(); }
    THeldByChild(const THeldByChild&) = delete;
    THeldByChild& operator=(const THeldByChild&) = delete;

    void Kill()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};
