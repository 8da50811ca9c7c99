// The installer's landing screen headless: from creating the main window to
// its first paint (target: under 50 ms). The program runs without arguments
// (BenchmarkMain.cpp), so the window finds no switches, as when a user starts
// the installer alone.
#include "installer/wizard/Fendrel32sFrm.h"

#include "platform/classes/controls/Application.h"
#include "platform/win/user/WindowPaint.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

namespace {

void LandingScreenFirstPaint(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    for (auto _ : State) {
        Application->CreateForm(SetupFrm);
        SetupFrm->Show();
        UpdateWindow(SetupFrm->Handle());
        State.PauseTiming();
        delete SetupFrm;
        State.ResumeTiming();
    }
}
BENCHMARK(LandingScreenFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
