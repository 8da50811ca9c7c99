// The conversion jobs on the real clock with the fake converter:
// - the runner's overhead per job (start, judge, log) beyond the program's own
//   run (target: at most 5 ms; the counter "overhead_ms");
// - a 10-track "CD -> .MP3" batch whose extractor and encoder each take 200 ms
//   a job: the encoding overlaps the extraction, so the wall time stays within
//   1.1 times the extraction time plus the last encoding (the counter
//   "ratio", target at most 1.1).
#include "player/Cdmain.h"
#include "player/recording/Recrddlg.h"
#include "player/recording/cd2wavfrm2.h"
#include "player/recording/mp3frm.h"
#include "player/recording/wav2mp3.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/mm/CdDrawer.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

// Drive C is a fixed folder under the temporary machine, D is the CD-ROM drive the disc image goes
// into, and Z is the host root as a fixed drive.
constexpr char kMachine[] = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n";
// Passed to the fake converter as "--delay 200" for both extraction and encoding.
constexpr int kJobMs = 200;
constexpr int kTracks = 10;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point Start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

std::string Fake()
{
    return WindowsPathOf(VELMORIN_FAKE_CONVERTER);
}

// Times one run of the fake converter started directly. Subtracting this from a job's time leaves
// only the runner's own cost.
double ProgramAloneMs()
{
    std::string Line = "\"" + Fake() + "\" --exit 0";
    const Clock::time_point Start = Clock::now();
    STARTUPINFOA Startup;
    PROCESS_INFORMATION Started;
    CreateProcessA(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &Started);
    WaitForSingleObject(Started.hProcess, INFINITE);
    CloseHandle(Started.hThread);
    CloseHandle(Started.hProcess);
    return MillisecondsSince(Start);
}

void RunnerOverheadPerJob(benchmark::State& State)
{
    TTemporaryMachine Machine(kMachine);
    TApplicationScope Scope;
    std::filesystem::create_directories(Machine.DriveC() / "Out");
    Tcd2wavfrm* Window = new Tcd2wavfrm(Application);
    TStringList Wavs;
    Window->FAppPath = Fake();
    Window->FDestDir = "C:\\Out";
    Window->FFileNameParam = "--out ";
    Window->FSuccessExitCode = "0";
    Window->FWavFiles = &Wavs;
    double Alone = 0;
    double Job = 0;
    int64_t Count = 0;
    for (auto _ : State) {
        // The direct run is measured in each iteration, next to each job, so both sums cover the
        // same 50 rounds.
        Alone += ProgramAloneMs();
        Window->ToConvertLBox->Items()->Clear();
        Window->ToConvertLBox->Items()->Add("1\tSong\t$00000001");
        Window->StatusMemo->Lines()->Clear();
        const Clock::time_point Start = Clock::now();
        // StartBatch can return before the job ends; messages are pumped until the window's state
        // reaches jsAllDone.
        Window->StartBatch();
        while (Window->FState != jsAllDone)
            Application->HandleMessage();
        Job += MillisecondsSince(Start);
        ++Count;
    }
    // The average per job of job time minus direct run time. For example, 5,500 ms of jobs against
    // 5,250 ms alone over 50 rounds gives 5 ms.
    State.counters["overhead_ms"] = (Job - Alone) / double(Count);
}
BENCHMARK(RunnerOverheadPerJob)->Iterations(50)->Unit(benchmark::kMillisecond);

// Written before the main form is created, so the batch runs both converter steps with these
// settings.
void WriteBatchSettings()
{
    TIniFile Ini(kVelmorinIni);
    const std::string Delay = "--delay " + std::to_string(kJobMs);
    WriteSetting(Ini, kCD2WavApp, Fake());
    WriteSetting(Ini, kFileNameParam, "--out");
    WriteSetting(Ini, kFileNameParamSpace, true);
    WriteSetting(Ini, kCD2WavMiscParams, Delay);
    WriteSetting(Ini, kCD2WavSuccessExitCode, "0");
    WriteSetting(Ini, kWav2MP3App, Fake());
    WriteSetting(Ini, kNoSrcFileParamNeeded, true);
    WriteSetting(Ini, kDestFileParam, "--out");
    WriteSetting(Ini, kDestFileParamSpace, true);
    WriteSetting(Ini, kWav2MP3MiscParams, Delay);
    WriteSetting(Ini, kWav2MP3SuccessExitCode, "0");
    // Encoding may run while the next track is extracted. The ratio's target of 1.1 rests on this
    // overlap.
    WriteSetting(Ini, kParallelEncode, true);
}

void TenTrackMp3Batch(benchmark::State& State)
{
    TTemporaryMachine Machine(kMachine);
    std::filesystem::create_directories(Machine.DriveC() / "Out");
    // A disc of kTracks tracks, each given 150 as its length argument, placed in drive D.
    InsertDisc('D', MakeDiscImage(Machine.Folder() / "discs", std::vector<uint32_t>(kTracks, 150)).string());
    TApplicationScope Scope;
    WriteBatchSettings();
    Application->CreateForm(CDMainFrm);
    CDMainFrm->CommandLine.clear();
    CDMainFrm->Show();
    // One tick of the update timer is run directly, so the main window handles the inserted disc
    // before the batch.
    CDMainFrm->UpDateTmrTimer(nullptr);
    // Made only if no RecordDlg exists yet.
    if (!RecordDlg)
        Application->CreateForm(RecordDlg);
    Application->CreateForm(mp3TagFrm);
    mp3TagFrm->AutoTagChkBox->SetChecked(true);
    for (auto _ : State) {
        RecordDlg->nmConvertLB->Clear();
        for (int Track = 1; Track <= kTracks; ++Track)
            RecordDlg->nmConvertLB->Items()->Add(std::to_string(Track) + "\t00:02");
        RecordDlg->DDirectoryEB->SetText("C:\\Out");
        RecordDlg->mp3ddirEB->SetText("C:\\Out");
        const Clock::time_point Start = Clock::now();
        CDMainFrm->RunConversionBatch("CD -> .MP3");
        // The denominator is 10 * 200 + 200 = 2,200 ms: ten extractions plus the last encoding. A
        // 2,420 ms run gives 1.1. The counter is overwritten each round, so it reports the third
        // round.
        State.counters["ratio"] = MillisecondsSince(Start) / double(kTracks * kJobMs + kJobMs);
    }
    // The form globals are set to null before Scope and Machine are destroyed at the end of the
    // function.
    cd2wavfrm = nullptr;
    wav2mp3frm = nullptr;
    mp3TagFrm = nullptr;
}
BENCHMARK(TenTrackMp3Batch)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
