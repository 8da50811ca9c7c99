// From `velmachine insert` in another process to the main window showing the
// new disc, on the real clock (target: under 100 ms). The window waits as a
// removal leaves it: shown, the drive empty and the update timer off, so the
// arrival event alone brings the disc in.
#include "player/Cdmain.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/win/mm/CdDrawer.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/Velmachine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

constexpr char kMachine[] = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n";
constexpr char kNoDisc[] = " No Disc!";

// Runs velmachine with the arguments as a process of its own, without the
// window thread's process table; the time it was started.
TClock::time_point SpawnVelmachine(std::vector<std::string> Arguments)
{
    const std::string Program = std::string(VELMORIN_BINARY_DIR) + "/tools/velmachine/velmachine";
    Arguments.insert(Arguments.begin(), Program);
    std::vector<char*> Argv;
    for (std::string& Argument : Arguments)
        Argv.push_back(Argument.data());
    Argv.push_back(nullptr);
    const TClock::time_point Started = TClock::now();
    pid_t Child = 0;
    if (posix_spawn(&Child, Program.c_str(), nullptr, nullptr, Argv.data(), environ) == 0)
        waitpid(Child, nullptr, 0);
    return Started;
}

void HandleUntil(const std::function<bool()>& Condition)
{
    while (!Condition())
        Application->HandleMessage();
}

void DiscArrivalShown(benchmark::State& State)
{
    TTemporaryMachine Machine(kMachine);
    const std::string Image = MakeDiscImage(Machine.Folder() / "discs", {22500, 22500, 22500}).string();
    InsertDisc('D', Image);
    TApplicationScope Scope;
    Application->CreateForm(CDMainFrm);
    CDMainFrm->CommandLine.clear();
    CDMainFrm->Show();
    CDMainFrm->UpDateTmrTimer(nullptr);
    const auto Shown = [] { return CDMainFrm->TrkInfo->Caption() != kNoDisc; };
    for (auto _ : State) {
        // The disc taken out leaves the update timer off, as its event does.
        CDMainFrm->UpDateTmr->SetEnabled(false);
        RunVelmachine("eject D:");
        HandleUntil([&] { return !Shown(); });
        std::atomic<TClock::time_point> Inserted{};
        std::thread User([&] { Inserted = SpawnVelmachine({"insert", "D:", Image}); });
        HandleUntil(Shown);
        const TClock::time_point Done = TClock::now();
        User.join();
        State.SetIterationTime(std::chrono::duration<double>(Done - Inserted.load()).count());
    }
    delete CDMainFrm;
}
BENCHMARK(DiscArrivalShown)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
