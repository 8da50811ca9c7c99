/*
 * Tests the named mutexes across handles, threads, forked processes and separate temporary
 * machines. A name is shared by the processes of one machine, keeps its case, and lasts while any
 * handle on it is open, including one held by a child until that child is killed. Each live mutex
 * has a file in the machine's run/mutexes folder, and the tests check that no file is left once
 * the last handle is gone, even after holders are killed. TLaterProcess is forked before this
 * process holds any handle, so its child inherits none and can only see a mutex kept alive by
 * others.
 */
#include "tests/support/HeldByChild.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Mutex.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/MachineState.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace {

// Shared by most tests; each test runs on its own TTemporaryMachine, so a mutex one test leaves
// behind never reaches the next.
constexpr const char* kName = "Velmorin32_1perDrive";

// CreateMutexA's handle and last error, the handle closed again.
DWORD ErrorOfCreating(const char* name)
{
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    // Read straight after CreateMutexA, before CloseHandle can overwrite it. Closing drops this
    // process's handle, so afterwards the mutex survives only if another handle on it is open.
    const DWORD error = GetLastError();
    EXPECT_NE(mutex, 0u);
    CloseHandle(mutex);
    return error;
}

// The files in the machine's folder of mutexes.
std::vector<std::string> MutexFiles(const TTemporaryMachine& machine)
{
    // An empty list means no mutex has left its file behind.
    return FolderEntries(machine.Folder() / "run" / "mutexes");
}

// A process forked now, before this one has a handle on any mutex, that
// makes a mutex when asked and tells whether it existed.
class TLaterProcess {
public:
    // The child blocks on the pipe until FindsItExisting writes a byte. It then creates the mutex
    // and exits with 1 if the mutex already existed, else 0.
    explicit TLaterProcess(const char* name)
    {
        if (pipe(go_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            char go = 0;
            (void)!read(go_[0], &go, 1);
            CreateMutexA(nullptr, FALSE, name);
            // _exit keeps the forked copy from running the atexit handlers and stdio flushing it
            // inherited from the test process.
            _exit(GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0);
        }
        close(go_[0]);
    }
    ~TLaterProcess()
    {
        // Closing the write end gives the child end of file if FindsItExisting was never called,
        // so the child still goes on and exits and waitpid can reap it.
        close(go_[1]);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    TLaterProcess(const TLaterProcess&) = delete;
    TLaterProcess& operator=(const TLaterProcess&) = delete;

    bool FindsItExisting()
    {
        (void)!write(go_[1], "x", 1);
        int status = 0;
        const bool ended = waitpid(pid_, &status, 0) == pid_;
        // Cleared so the destructor does not wait a second time on a child already reaped.
        pid_ = -1;
        // True only for a normal exit with status 1, so a crash or signal also reads as not found.
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }

private:
    // The child reads go_[0] and the parent writes go_[1].
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

} // namespace

TEST(Mutex, AnotherProcessSeesTheMutexUntilItsHolderDies)
{
    TTemporaryMachine machine;
    THeldByChild holder([] { CreateMutexA(nullptr, FALSE, kName); });
    // The holder child made the mutex first, so creating it here joins the existing one.
    EXPECT_EQ(ErrorOfCreating(kName), ERROR_ALREADY_EXISTS);
    const HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kName);
    EXPECT_NE(opened, 0u);
    CloseHandle(opened);
    EXPECT_EQ(ErrorOfCreating("velmorin32_1perdrive"), ERROR_SUCCESS) << "names keep their case";
    holder.Kill();
    // Once the only other holder is dead and this process has closed its handles, the name no
    // longer exists.
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kName), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS);
}

TEST(Mutex, HandlesOfOneProcessShareTheMutex)
{
    TTemporaryMachine machine;
    // TRUE makes this thread the owner at once, with a count of 1.
    const HANDLE first = CreateMutexA(nullptr, TRUE, kName);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    const HANDLE second = CreateMutexA(nullptr, FALSE, kName);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Taking it again through the second handle raises the count to 2. Two releases bring it to 0,
    // and the third must fail with ERROR_NOT_OWNER.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "the owner takes it again";
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(first);
    CloseHandle(second);
    EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS) << "the last handle closed, the mutex is gone";
}

TEST(Mutex, ANameBelongsToItsMachine)
{
    HANDLE first = 0;
    {
        TTemporaryMachine one;
        // This handle stays open after machine one is destroyed, yet on the other machine the same
        // name starts free.
        first = CreateMutexA(nullptr, FALSE, kName);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    }
    TTemporaryMachine other;
    EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS) << "a handle kept on another machine";
    CloseHandle(first);
}

TEST(Mutex, OwnershipPassesBetweenThreadsAndProcesses)
{
    TTemporaryMachine machine;
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, "Owned");
    // The test thread now owns the mutex, so the other thread's 20 ms wait must time out and its
    // release must fail.
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    DWORD otherThread = 0;
    std::thread([&] { otherThread = WaitForSingleObject(mutex, 20); }).join();
    EXPECT_EQ(otherThread, WAIT_TIMEOUT);
    // otherThread is reused to hold the BOOL from ReleaseMutex.
    std::thread([&] { otherThread = ReleaseMutex(mutex); }).join();
    EXPECT_FALSE(otherThread) << "only the owner releases";
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);

    THeldByChild owner([] { CreateMutexA(nullptr, TRUE, "Owned elsewhere"); });
    // The mutex already exists and the child owns it, so the TRUE here does not grant ownership;
    // that is why the 30 ms wait times out.
    const HANDLE waiting = CreateMutexA(nullptr, TRUE, "Owned elsewhere");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(waiting, 30), WAIT_TIMEOUT);
    owner.Kill();
    // Waiting forever is safe only because killing the owner must free the mutex; otherwise this
    // line would hang the test.
    EXPECT_EQ(WaitForSingleObject(waiting, INFINITE), WAIT_OBJECT_0) << "a dead owner frees it";
    EXPECT_TRUE(ReleaseMutex(waiting));
    CloseHandle(waiting);
}

TEST(Mutex, NamesAndErrors)
{
    TTemporaryMachine machine;
    const HANDLE unnamed = CreateMutexA(nullptr, FALSE, nullptr);
    EXPECT_NE(unnamed, 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(ErrorOfCreating(""), ERROR_SUCCESS) << "an empty name is a mutex of its own";
    // Characters that are special in host paths are still accepted in a name.
    EXPECT_EQ(ErrorOfCreating("Global\\A/B:C*%"), ERROR_SUCCESS);
    // A name one character over MAX_PATH is refused.
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, std::string(MAX_PATH + 1, 'x').c_str()), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(ReleaseMutex(12345));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(unnamed);
}

// A mutex lives while any process has a handle on it, not only its maker.
TEST(Mutex, AJoinedMutexOutlivesItsMaker)
{
    // Order matters. later is forked before any handle exists and maker dies before later asks, so
    // ERROR_ALREADY_EXISTS can come only from this process's joined handle keeping the mutex
    // alive.
    TTemporaryMachine machine;
    TLaterProcess later(kName);
    THeldByChild maker([] { CreateMutexA(nullptr, FALSE, kName); });
    const HANDLE joined = CreateMutexA(nullptr, FALSE, kName);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    maker.Kill();
    EXPECT_TRUE(later.FindsItExisting());
    CloseHandle(joined);
}

// The mutex's file goes with the last handle on it, wherever that was; one
// left by a killed holder goes when a mutex is next looked for.
TEST(Mutex, NoMutexFileOutlivesItsHandles)
{
    // The steps run in order on one machine, and the folder must be empty after each, so a file
    // leaked by a step fails under that step's name. The last two steps expect a file left by a
    // killed holder to be removed by any later lookup, even for another name.
    TTemporaryMachine machine;
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"made and closed", [] { EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS); }},
        {"owned, released and closed",
         [] {
             const HANDLE owned = CreateMutexA(nullptr, TRUE, kName);
             EXPECT_TRUE(ReleaseMutex(owned));
             CloseHandle(owned);
         }},
        {"looked for while missing", [] { EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kName), 0u); }},
        {"closed here after another process",
         [] {
             THeldByChild other([] { CreateMutexA(nullptr, FALSE, kName); });
             const HANDLE mine = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kName);
             other.Kill();
             CloseHandle(mine);
         }},
        {"left by a killed holder, then made and closed",
         [] {
             THeldByChild killed([] { CreateMutexA(nullptr, FALSE, kName); });
             killed.Kill();
             EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS);
         }},
        {"left by a killed holder, then another made and closed",
         [] {
             THeldByChild killed([] { CreateMutexA(nullptr, FALSE, "Never again"); });
             killed.Kill();
             EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS);
         }},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(MutexFiles(machine), std::vector<std::string>{}) << s.what;
    }
}

// Processes that each make the mutex, own it a moment and close it, over
// and over, so that its file comes and goes: never do two own it at once.
TEST(Mutex, ProcessesMakingAndClosingItOwnItInTurn)
{
    TTemporaryMachine machine;
    // The counter lives in shared anonymous memory so all four forked children update the same
    // one. It is above 1 only if two processes own the mutex at once.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* owners = new (shared) std::atomic<int>(0);
    RunInChildProcesses(4, [&](int) {
        bool alone = true;
        for (int i = 0; i < 100; ++i) {
            const HANDLE mutex = CreateMutexA(nullptr, FALSE, kName);
            if (!mutex || WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0)
                return false;
            // The increment comes first so it always happens; once alone turns false it stays
            // false.
            alone = ++*owners == 1 && alone;
            std::this_thread::yield();
            --*owners;
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
        return alone;
    });
    munmap(shared, sizeof(std::atomic<int>));
    // Checked after every child has finished, so the file must have gone with the very last close.
    EXPECT_EQ(MutexFiles(machine), std::vector<std::string>{});
}
