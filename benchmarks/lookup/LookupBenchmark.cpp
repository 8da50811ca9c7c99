// A whole disc lookup against the project's CDDB test server (query, read,
// the entry stored and the main form told to reload), with the connections it
// opened; and the busy animation playing on the real clock, as the share of
// one core it takes.
#include "lookup/AviPlay.h"
#include "lookup/HttpProt.h"
#include "lookup/cddbpost.h"
#include "platform/classes/Application.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/user/MessageQueue.h"
#include "player/shared/DiscDatabase.h"
#include "player/shared/Globalv.h"
#include "player/shared/Mplayer_TQ_Win32.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/CDDBTestServer/CDDBTestServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

constexpr char kMachineIni[] = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n";

double CpuSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) / 1e9;
}

void WholeLookup(benchmark::State& State)
{
    TTemporaryMachine Machine(kMachineIni);
    TApplicationScope Scope;
    InsertDisc('D', MakeDiscImage(Machine.Folder() / "discs", {300, 450, 900}).string());
    TCDDBTestServer Server({{"rock", "0b001603", {"DTITLE=Artist / Title", "TTITLE0=One", "TTITLE1=Two"}}});
    ProgramVersion = "1.0"; // a hello of four parts
    const std::string SavedSite = DefaultCDDBSite;
    DefaultCDDBSite = Server.Url();
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    auto* Player = new TQuenmarkMediaPlayer(Main);
    Player->SetParent(Main);
    Player->SetDeviceType(dtCDAudio);
    Player->SetCDbyDrive(true);
    Player->SetFileName("D:");
    Player->Open();
    Application->CreateForm(CDDBpostFrm);
    CDDBpostFrm->FMediaPlayer = Player;
    CDDBpostFrm->FDiscSection = DiscSectionName(ComputeDiscKey(*Player));
    CDDBpostFrm->EMailEdit->SetText("bench@example.org");
    int32_t Reloads = 0;
    for (auto _ : State) {
        CDDBpostFrm->Show();
        CDDBpostFrm->SendButtonClick(nullptr);
        MSG Msg;
        while (PeekMessageA(&Msg, Main->Handle(), WM_USER + 3, WM_USER + 3, PM_REMOVE))
            ++Reloads;
    }
    State.counters["connections_per_lookup"] = double(Server.Connections()) / double(State.iterations());
    State.counters["reloads_per_lookup"] = double(Reloads) / double(State.iterations());
    DefaultCDDBSite = SavedSite;
    CDDBpostFrm = nullptr;
}
BENCHMARK(WholeLookup)->Unit(benchmark::kMillisecond);

void AnimationCpuShare(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    TForm* Host = nullptr;
    Application->CreateForm(Host);
    Host->Show();
    auto* Avi = new TDCAVIPlay(Host);
    Avi->SetParent(Host);
    Application->CreateForm(CDDBpostFrm); // writes the program's clip
    Avi->SetStretch(true);
    Avi->SetFileName(CDDBpostFrm->Browsing->FileName());
    for (auto _ : State) {
        Avi->SetActive(true);
        const auto Start = std::chrono::steady_clock::now();
        const double CpuStart = CpuSeconds();
        while (std::chrono::steady_clock::now() - Start < std::chrono::seconds(3))
            Application->HandleMessage();
        const double Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        State.counters["cpu_percent_of_one_core"] = 100.0 * (CpuSeconds() - CpuStart) / Wall;
        Avi->SetActive(false);
    }
    CDDBpostFrm = nullptr;
}
BENCHMARK(AnimationCpuShare)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
