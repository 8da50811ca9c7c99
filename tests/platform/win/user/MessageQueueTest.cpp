/*
 * Tests the emulated message queue against a manual clock: sent and posted messages, PeekMessageA
 * filters, the quit message, destroyed windows, posts from other threads, pipe and process
 * descriptors, clock events, keyboard translation and registered message numbers. Each test builds
 * windows through the WindowTest fixture. Most tests first drain the creation messages with
 * PumpQueued, then post their own. They read what the window procedure saw through TakeMessages.
 * When only clock events or timers are due, the waits jump the manual clock to the next one, so
 * tick counts after a wait are exact.
 */
#include "tests/support/ManualClock.h"
#include "tests/support/WindowTestSupport.h"

#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/user/FdWatch.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/RegisteredMessages.h"
#include "platform/win/user/Synchronize.h"
#include "platform/win/user/Timers.h"

#include <functional>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

using MessageQueueTest = WindowTest;

// Keeps only messages at or above WM_USER and returns them as offsets from it, so WM_USER + 3
// becomes 3; creation and other system messages in the log are left out.
std::vector<UINT> UserMessages(const std::vector<LoggedMessage>& messages)
{
    std::vector<UINT> user;
    for (const LoggedMessage& entry : messages)
        if (entry.message >= WM_USER)
            user.push_back(entry.message - WM_USER);
    return user;
}

// A sent message reaches the window procedure before SendMessageA returns, even with two posts
// already queued. The posts wait for PumpQueued.
TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndSentOnesAtOnce)
{
    HWND hwnd = CreateTopLevel();
    // The log so far is taken and discarded, so only this test's messages are read later.
    TakeLog();
    // Answers only WM_USER + 3, with 33, which becomes SendMessageA's result; while handling
    // WM_USER + 1 it posts WM_USER + 4.
    react = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 1)
            PostMessageA(target, WM_USER + 4, 0, 0);
        return message == WM_USER + 3 ? std::optional<LRESULT>(33) : std::nullopt;
    };
    EXPECT_TRUE(PostMessageA(hwnd, WM_USER + 1, 0, 0));
    EXPECT_TRUE(PostMessageA(hwnd, WM_USER + 2, 0, 0));
    EXPECT_EQ(SendMessageA(hwnd, WM_USER + 3, 0, 0), 33);
    // Only 3 is logged at this point: the send ran at once and both posts are still queued.
    EXPECT_EQ(UserMessages(TakeMessages()), (std::vector<UINT>{3}));
    // Dispatches the queue; WM_USER + 4, posted while 1 was handled, lands behind 2, giving 1, 2,
    // 4.
    PumpQueued();
    EXPECT_EQ(UserMessages(TakeMessages()), (std::vector<UINT>{1, 2, 4}));
}

TEST_F(MessageQueueTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage)
{
    HWND first = CreateTopLevel();
    HWND second = CreateTopLevel();
    PumpQueued();
    PostMessageA(first, WM_USER + 1, 0, 0);
    PostMessageA(second, WM_USER + 2, 0, 0);
    PostMessageA(first, WM_USER + 3, 0, 0);
    // A zero window matches any window and a 0, 0 range matches any message. The cases run in an
    // order where each removal leaves the next case's expected message first: second's only post,
    // then the one in WM_USER + 3 to + 9 for any window, then first's remaining one.
    struct Case {
        HWND hwnd;
        UINT first;
        UINT last;
        HWND expectedWindow;
        UINT expectedMessage;
    } cases[] = {
        {second, 0, 0, second, WM_USER + 2},
        {0, WM_USER + 3, WM_USER + 9, first, WM_USER + 3},
        {first, 0, 0, first, WM_USER + 1},
    };
    // With PM_NOREMOVE the message stays, so the PM_REMOVE peek with the same filter must return
    // the same one; after the three cases all posts are gone and the final peek finds an empty
    // queue.
    for (const Case& test : cases) {
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, test.hwnd, test.first, test.last, PM_NOREMOVE));
        EXPECT_EQ(msg.hwnd, test.expectedWindow);
        EXPECT_EQ(msg.message, test.expectedMessage);
        MSG again;
        ASSERT_TRUE(PeekMessageA(&again, test.hwnd, test.first, test.last, PM_REMOVE));
        EXPECT_EQ(again.message, msg.message);
    }
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
}

// PostQuitMessage(7) made before a post still yields the post first. GetMessageA then returns
// false with WM_QUIT and 7 in wParam. The quit is consumed, leaving nothing to peek.
TEST_F(MessageQueueTest, QuitComesAfterThePostedMessagesWithItsCode)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    PostQuitMessage(7);
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessageA(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
}

// Destroying a window drops what was posted to it. Afterwards posting fails with
// ERROR_INVALID_WINDOW_HANDLE, sending returns 0, and GetMessageA filtered on the dead handle
// returns -1 instead of waiting.
TEST_F(MessageQueueTest, MessagesOfADestroyedWindowAreDroppedAndItsHandleRefused)
{
    HWND hwnd = CreateTopLevel();
    PostMessageA(hwnd, WM_USER, 0, 0);
    DestroyWindow(hwnd);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
    // Cleared first so the error code read below can only come from the failed post.
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetMessageA(&msg, hwnd, 0, 0), -1);
}

// GetMessageA on an empty queue waits until the worker's post arrives 20 ms later, and gets the
// window, message and parameters as posted.
TEST_F(MessageQueueTest, AWorkerThreadWakesAWaitingLoop)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageA(hwnd, WM_USER + 5, 1, 2);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
    worker.join();
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, WM_USER + 5);
    EXPECT_EQ(msg.lParam, 2);
}

// Four threads post 500 messages each, with their thread index in wParam and a running count in
// lParam. The loop tracks the next expected count per thread, so any loss, duplicate or reordering
// within one thread fails, while interleaving between threads is allowed.
TEST_F(MessageQueueTest, PostsFromManyThreadsAllArriveInEachThreadsOrder)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> workers;
    for (int thread = 0; thread < kThreads; ++thread)
        workers.emplace_back([=] {
            for (int i = 0; i < kEach; ++i)
                PostMessageA(hwnd, WM_USER + 10, WPARAM(thread), LPARAM(i));
        });
    std::vector<LPARAM> next(kThreads, 0);
    int received = 0;
    MSG msg;
    // Stops once all 2000 have arrived; messages of other kinds are skipped and not counted.
    while (received < kThreads * kEach && GetMessageA(&msg, 0, 0, 0)) {
        if (msg.message != WM_USER + 10)
            continue;
        // wParam is a thread index 0 to 3 here, so it indexes next directly.
        EXPECT_EQ(msg.lParam, next[msg.wParam]) << "thread " << msg.wParam;
        next[msg.wParam] = msg.lParam + 1;
        ++received;
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(received, kThreads * kEach);
}

// A worker's SendMessageA runs the handler on the window thread while the main loop dispatches,
// and returns its result, 21 * 2 = 42. An exception thrown by a function given to Synchronize
// reaches the worker's catch.
TEST_F(MessageQueueTest, WorkHandedOverRunsOnTheWindowThread)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    std::thread::id windowThread = std::this_thread::get_id();
    std::thread::id ranOn;
    react = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_USER + 6)
            return std::nullopt;
        ranOn = std::this_thread::get_id();
        return LRESULT(wParam * 2);
    };
    LRESULT answer = 0;
    bool raised = false;
    std::thread worker([&] {
        answer = SendMessageA(hwnd, WM_USER + 6, 21, 0);
        try {
            Synchronize([] { throw std::runtime_error("failed on the window thread"); });
        } catch (const std::runtime_error&) {
            raised = true;
        }
        // WM_USER + 7 ends the main loop; posting it last means the send and the Synchronize call
        // have both returned.
        PostMessageA(hwnd, WM_USER + 7, 0, 0);
    });
    MSG msg;
    // Dispatching here is what lets the worker's send and Synchronize run; the loop stops on
    // WM_USER + 7 without dispatching it.
    while (GetMessageA(&msg, 0, 0, 0) && msg.message != WM_USER + 7)
        DispatchMessageA(&msg);
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(ranOn, windowThread);
    EXPECT_TRUE(raised);
}

// The read end of a pipe is polled while GetMessageA waits. When the worker writes a byte, the
// callback reads it, unwatches and posts the byte. GetMessageA then returns that post, with the
// callback having run once.
TEST_F(MessageQueueTest, AReadyDescriptorRunsItsCallbackInsideTheWait)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FdWatchId watch = 0;
    int calls = 0;
    // watch is declared before WatchFd so the callback can capture it by reference and unwatch
    // itself; it is assigned before the worker starts writing.
    watch = WatchFd(fds[0], POLLIN, [&](short revents) {
        ++calls;
        EXPECT_TRUE(revents & POLLIN);
        char byte;
        EXPECT_EQ(read(fds[0], &byte, 1), 1);
        UnwatchFd(watch);
        PostMessageA(hwnd, WM_USER + 8, WPARAM(byte), 0);
    });
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(write(fds[1], "x", 1), 1);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
    worker.join();
    EXPECT_EQ(msg.message, WM_USER + 8);
    EXPECT_EQ(msg.wParam, WPARAM('x'));
    EXPECT_EQ(calls, 1);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(MessageQueueTest, TheEndOfAStartedProgramReachesTheLoop)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    // A writable array, because CreateProcessA takes a non-const command line.
    char commandLine[] = "sleep 0.05";
    STARTUPINFOA startup;
    PROCESS_INFORMATION started;
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    FdWatchId watch = 0;
    // The process's wait descriptor becomes readable when it ends. The callback turns that into a
    // post, so the message loop learns of the end without polling the process.
    watch = WatchFd(ProcessWaitDescriptor(started.hProcess), POLLIN, [&](short) {
        UnwatchFd(watch);
        PostMessageA(hwnd, WM_USER + 9, 0, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 9);
    DWORD exitCode = 0;
    // Read after the message has arrived, so the process has ended; sleep exits with 0.
    EXPECT_TRUE(GetExitCodeProcess(started.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
}

// Clock events are scheduled at 2000, 3000 and 6000, and the 3000 one is cancelled. GetMessageA on
// an empty queue jumps the clock to 2000, where the event posts a message. With a message queued,
// WaitMessage returns without moving the clock. Once it is taken, WaitMessage jumps to 6000 and
// runs the last event.
TEST_F(MessageQueueTest, AWaitJumpsTheManualClockToTheNextDeviceEvent)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    std::vector<uint64_t> ranAt;
    ScheduleClockEvent(6000, [&] { ranAt.push_back(clock.Now()); });
    ClockEventId cancelled = ScheduleClockEvent(3000, [&] { ranAt.push_back(0); });
    ScheduleClockEvent(2000, [&] {
        ranAt.push_back(clock.Now());
        PostMessageA(hwnd, WM_USER, 0, 0);
    });
    // Cancelled before any wait, so the clock goes straight from 2000 to 6000 and ranAt never gets
    // the 0.
    CancelClockEvent(cancelled);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(GetTickCount(), 2000u);
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    WaitMessage();
    EXPECT_EQ(GetTickCount(), 2000u) << "a queued message is no reason to wait";
    ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
    // The queue is empty now, so this wait runs the 6000 event; it posts nothing, yet WaitMessage
    // still returns.
    WaitMessage();
    EXPECT_EQ(ranAt, (std::vector<uint64_t>{2000, 6000}));
    EXPECT_EQ(GetTickCount(), 6000u);
}

// A loop such as `while (!done) Application->HandleMessage();` looks for a
// message, runs the work that is due on the way, finds no message and waits.
// When that work was what the loop waits for (a program's end seen on its
// descriptor, a device event) and posted nothing, the wait must not sleep on
// it: the loop would never look at `done` again.
TEST_F(MessageQueueTest, AWaitAfterWorkThatPostedNothingReturnsAtOnce)
{
    CreateTopLevel();
    PumpQueued();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    bool done = false;
    FdWatchId watch = WatchFd(fds[0], POLLIN, [&](short) {
        char byte;
        EXPECT_EQ(read(fds[0], &byte, 1), 1);
        done = true;
    });
    // Two ways to have work finish during the next look at the queue: a byte on the watched pipe,
    // or a clock event due now. Both set done and post nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> works = {
        {"a ready descriptor", [&] { EXPECT_EQ(write(fds[1], "x", 1), 1); }},
        {"a device event", [&] { ScheduleClockEvent(clock.Now(), [&] { done = true; }); }},
    };
    // With no handles and a 60000 ms limit, MsgWaitForMultipleObjects must report input
    // (WAIT_OBJECT_0) rather than time out.
    const std::vector<std::pair<const char*, std::function<void()>>> waits = {
        {"WaitMessage", [] { WaitMessage(); }},
        {"MsgWaitForMultipleObjects",
         [] { EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 60000, QS_ALLINPUT), WAIT_OBJECT_0); }},
    };
    for (const auto& [workName, startWork] : works)
        for (const auto& [waitName, wait] : waits) {
            SCOPED_TRACE(std::string(workName) + ", " + waitName);
            // A far event at now + 60000 gives a wrong wait something to sleep until, which would
            // show as a moved clock; it is cancelled at the end of each round.
            const ClockEventId later = ScheduleClockEvent(clock.Now() + 60000, [] {});
            done = false;
            startWork();
            MSG msg;
            // The peek runs the due work, so done becomes true, but finds no message: the state a
            // loop is in just before it waits.
            EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));
            ASSERT_TRUE(done);
            const uint64_t before = clock.Now();
            wait();
            EXPECT_EQ(clock.Now(), before) << "the wait slept until the next event";
            CancelClockEvent(later);
        }
    UnwatchFd(watch);
    close(fds[0]);
    close(fds[1]);
}

// The manual clock starts at 1000 ms. Sleep(250) advances it instead of sleeping, and GetTickCount
// and timeGetTime both read it. Adding 2^32 ms leaves the 32-bit tick count at 1250, since 1250 +
// 2^32 truncates to 1250.
TEST_F(MessageQueueTest, SleepAndTickCountFollowTheManualClock)
{
    EXPECT_EQ(GetTickCount(), 1000u);
    Sleep(250);
    EXPECT_EQ(GetTickCount(), 1250u);
    EXPECT_EQ(timeGetTime(), 1250u);
    clock.Advance(uint64_t(1) << 32);
    EXPECT_EQ(GetTickCount(), 1250u) << "the tick count wraps at 32 bits";
}

// Each case posts key downs for the held keys, then the key, then key ups for the held keys,
// pumps, and collects WM_CHAR. Shift gives 'A' and '!', and Caps Lock alone gives 'Q'. Caps Lock
// with Shift gives 'q', and Control with C gives 3. Arrows and function keys give no character.
TEST_F(MessageQueueTest, TranslateMessageTypesCharactersOfKeys)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    struct Case {
        std::vector<UINT> held;
        UINT key;
        std::optional<char> typed;
    } cases[] = {
        {{}, 'A', 'a'},
        {{VK_SHIFT}, 'A', 'A'},
        {{VK_CAPITAL}, 'Q', 'Q'},
        {{VK_CAPITAL, VK_SHIFT}, 'Q', 'q'},
        {{VK_SHIFT}, '1', '!'},
        {{}, VK_RETURN, '\r'},
        {{VK_CONTROL}, 'C', '\x03'},
        {{VK_SHIFT}, VK_OEM_2, '?'},
        {{}, VK_NUMPAD0 + 7, '7'},
        {{}, VK_LEFT, std::nullopt},
        {{}, VK_F1, std::nullopt},
    };
    for (const Case& test : cases) {
        for (UINT key : test.held)
            PostMessageA(hwnd, WM_KEYDOWN, key, 0);
        PostMessageA(hwnd, WM_KEYDOWN, test.key, 0);
        for (UINT key : test.held)
            PostMessageA(hwnd, WM_KEYUP, key, 0);
        // Caps Lock toggles on each press, so a case that pressed it presses it once more to leave
        // the next case unshifted.
        if (std::find(test.held.begin(), test.held.end(), VK_CAPITAL) != test.held.end()) {
            PostMessageA(hwnd, WM_KEYDOWN, VK_CAPITAL, 0); // Caps Lock off again
            PostMessageA(hwnd, WM_KEYUP, VK_CAPITAL, 0);
        }
        // Earlier entries are dropped, so only this case's messages are read after pumping.
        TakeLog();
        PumpQueued();
        std::vector<LoggedMessage> messages = TakeMessages();
        std::vector<WPARAM> chars;
        for (const LoggedMessage& entry : messages)
            if (entry.message == WM_CHAR)
                chars.push_back(entry.wParam);
        std::vector<WPARAM> expected;
        if (test.typed)
            expected.push_back(WPARAM(uint8_t(*test.typed)));
        EXPECT_EQ(chars, expected) << "key " << test.key;
    }
}

} // namespace

namespace {

// Registered numbers are at least 0xC000 and differ between names. Names that differ only in case
// get the same number, and a name registered again gets its old one. An empty name or one with a
// newline is refused with 0.
TEST_F(MessageQueueTest, RegisteredMessagesAreTheSameForTheSameNameInAnyCase)
{
    UINT first = RegisterWindowMessageA("VelmorinRestore");
    UINT second = RegisterWindowMessageA("OtherMessage");
    EXPECT_GE(first, 0xC000u);
    EXPECT_NE(first, second);
    EXPECT_EQ(RegisterWindowMessageA("VELMORINRESTORE"), first);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(RegisterWindowMessageA("two\nlines"), 0u);
    EXPECT_EQ(RegisterWindowMessageA("OtherMessage"), second);
}

} // namespace

// With no handles and nothing due, the wait times out after 250 ms of the manual clock. A queued
// message ends it at once without removing the message. Under INFINITE, a 100 ms timer ends it
// when due, 250 + 100 = 350 ms after start. A post from another thread also ends it. A zero handle
// makes it fail with ERROR_INVALID_PARAMETER.
TEST_F(MessageQueueTest, MsgWaitEndsWithTheFirstInputOrAfterItsTime)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    const DWORD start = GetTickCount();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 250, QS_ALLINPUT), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - start, 250u) << "the manual clock jumps over the wait";

    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 250, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount() - start, 250u) << "a queued message ends the wait at once";
    MSG msg;
    // The wait only reports the message; the peek must still find and remove it, so later waits
    // start from an empty queue.
    EXPECT_TRUE(PeekMessageA(&msg, hwnd, WM_USER + 1, WM_USER + 1, PM_REMOVE)) << "and stays queued";

    SetTimer(hwnd, 1, 100, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount() - start, 350u) << "a timer coming due ends it";
    KillTimer(hwnd, 1);

    std::thread poster([hwnd] { PostMessageA(hwnd, WM_USER + 2, 0, 0); });
    // Joined before the wait, so the message is already queued when the wait begins.
    poster.join();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0)
        << "a message from another thread";

    const HANDLE none = 0;
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &none, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
