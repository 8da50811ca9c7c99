// The main window headless: from creating it to its first paint (target:
// under 300 ms), and the share of one core the player uses while a disc
// plays on the real clock (target: under 1%, the counter "cpu_percent").
#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/classes/controls/Application.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/user/WindowPaint.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

// Three drives for the temporary machine: C and Z are fixed drives, and D is the CD-ROM drive that
// InsertDemoDisc loads.
constexpr char kMachine[] = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n";

// CPU time used by the whole process, all threads included, in seconds. The benchmark takes the
// difference of two readings, so the starting point of the clock does not matter.
double ProcessSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) / 1e9;
}

void InsertDemoDisc(const TTemporaryMachine& Machine)
{
    // Three tracks of five minutes.
    InsertDisc('D', MakeDiscImage(Machine.Folder() / "discs", {22500, 22500, 22500}).string());
}

void MainWindowFirstPaint(benchmark::State& State)
{
    TTemporaryMachine Machine(kMachine);
    InsertDemoDisc(Machine);
    TApplicationScope Scope;
    for (auto _ : State) {
        // Each iteration builds the form from scratch, so every sample measures a first paint.
        Application->CreateForm(CDMainFrm);
        CDMainFrm->CommandLine.clear();
        CDMainFrm->Show();
        // UpdateWindow sends the pending paint at once, so the timed span ends only after the
        // window has drawn itself.
        UpdateWindow(CDMainFrm->Handle());
        // Destroying the form is left out of the timing, so only creation, showing and painting
        // count.
        State.PauseTiming();
        delete CDMainFrm;
        State.ResumeTiming();
    }
}
BENCHMARK(MainWindowFirstPaint)->Unit(benchmark::kMillisecond);

void CpuWhilePlaying(benchmark::State& State)
{
    TTemporaryMachine Machine(kMachine);
    InsertDemoDisc(Machine);
    TApplicationScope Scope;
    Application->CreateForm(CDMainFrm);
    CDMainFrm->CommandLine.clear();
    CDMainFrm->Show();
    CDMainFrm->UpDateTmrTimer(nullptr);
    CDMainFrm->PlayClick(nullptr);
    for (auto _ : State) {
        const double CpuBefore = ProcessSeconds();
        const auto WallBefore = std::chrono::steady_clock::now();
        // The message loop runs on the real clock for five seconds, so the timers and MCI
        // notifications of the playing disc do their normal work.
        while (std::chrono::steady_clock::now() - WallBefore < std::chrono::seconds(5))
            Application->HandleMessage();
        const std::chrono::duration<double> Wall = std::chrono::steady_clock::now() - WallBefore;
        // CPU seconds over wall seconds as a percentage. For example, 0.03 s of CPU in a 5.0 s
        // window gives 0.6.
        State.counters["cpu_percent"] = 100.0 * (ProcessSeconds() - CpuBefore) / Wall.count();
    }
    delete CDMainFrm;
}
// One iteration is one five-second window, and that window is the whole measurement.
BENCHMARK(CpuWhilePlaying)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
