// Posting a message and dispatching it to its window procedure (target: under
// 2 microseconds a message).
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

namespace {

// Counts only WM_USER dispatches. It is passed to DoNotOptimize after the loop, so the increments
// stay observable.
int32_t dispatched = 0;

LRESULT CountingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        ++dispatched;
    // Every message, WM_USER included, still goes to the default procedure.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void PostAndDispatch(benchmark::State& state)
{
    TTemporaryMachine machine;
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &CountingProcedure;
    windowClass.lpszClassName = "TBenchmarkWindow";
    RegisterClassA(&windowClass);
    HWND hwnd = CreateWindowExA(0, "TBenchmarkWindow", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    MSG msg;
    for (auto _ : state) {
        PostMessageA(hwnd, WM_USER, 1, 2);
        // With no window and no message-range filter, this removes the next queued message. That
        // is the WM_USER just posted unless something else is queued first.
        PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);
        DispatchMessageA(&msg);
    }
    benchmark::DoNotOptimize(dispatched);
    DestroyWindow(hwnd);
    // Unregistered after the window is destroyed, so the class has no windows left.
    UnregisterClassA("TBenchmarkWindow", 0);
}
BENCHMARK(PostAndDispatch);

} // namespace
