// A whole disc lookup against the project's CDDB test server (query, read,
// the entry stored and the main form told to reload), with the connections it
// opened, for a usual entry and for one of 16,000 comment lines; the lookup
// window's memo filled with 16,000 lines; and the busy animation playing on
// the real clock, as the share of one core it takes.
#include "cdcommon/DiscDatabase.h"
#include "cdcommon/Globalv.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "lookup/AviPlay.h"
#include "lookup/HttpProt.h"
#include "lookup/cddbpost.h"
#include "platform/classes/controls/Application.h"
#include "platform/rtl/UpdateScope.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/user/MessageQueue.h"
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

// Lines "# 1" to "# Count" (a 16,000-line reply is about 128 KB).
std::vector<std::string> CommentLines(int64_t Count)
{
    std::vector<std::string> Lines;
    for (int64_t i = 1; i <= Count; ++i)
        Lines.push_back("# " + std::to_string(i));
    return Lines;
}

// Arg: comment lines in the entry before its keys.
void WholeLookup(benchmark::State& State)
{
    TTemporaryMachine Machine(kMachineIni);
    TApplicationScope Scope;
    InsertDisc('D', MakeDiscImage(Machine.Folder() / "discs", {300, 450, 900}).string());
    std::vector<std::string> Entry = CommentLines(State.range(0));
    Entry.insert(Entry.end(), {"DTITLE=Artist / Title", "TTITLE0=One", "TTITLE1=Two"});
    TCDDBTestServer Server({{"rock", "0b001603", Entry}});
    ProgramVersion = "1.0"; // a hello of four parts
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
    CDDBpostFrm->FDisc = ReadDiscIdentity(*Player);
    CDDBpostFrm->Addresses.DefaultCDDBSite = Server.Url();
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
    CDDBpostFrm = nullptr;
}
BENCHMARK(WholeLookup)->Arg(0)->Arg(16000)->Unit(benchmark::kMillisecond);

// The lookup window's memo (word wrap, its own width) given 16,000 lines in
// one update, as a reply is shown.
void MemoFilledWith16000Lines(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    Application->CreateForm(CDDBpostFrm);
    CDDBpostFrm->Show();
    TStrings& Lines = *CDDBpostFrm->DisplayMemo->Lines();
    const std::vector<std::string> Reply = CommentLines(16000);
    for (auto _ : State) {
        const TUpdateScope Update(Lines);
        Lines.Clear();
        for (const std::string& Line : Reply)
            Lines.Add(Line);
    }
    if (Lines.Count() != 16000)
        State.SkipWithError("lines lost");
    CDDBpostFrm = nullptr;
}
BENCHMARK(MemoFilledWith16000Lines)->Unit(benchmark::kMillisecond);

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
