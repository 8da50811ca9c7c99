// The settings dialog headless, opened for the first time: created from its
// stored form, loaded from "Velmorin.ini", shown and painted (target: under
// 30 ms).
#include "player/setfrm.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/win/user/WindowPaint.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

namespace {

void SettingsDialogFirstOpening(benchmark::State& State)
{
    TTemporaryMachine Machine("[Drives]\r\nC=fixed,drives/c\r\nZ=fixed,/\r\n");
    {
        // Settings as a plug-in leaves them, so the samples have work to do.
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kCD2WavApp, "C:\\WINDOWS\\Velmorin.ini");
        WriteSetting(Ini, kTrkParam, "-t");
        WriteSetting(Ini, kFileNameParam, "-o");
        WriteSetting(Ini, kWav2MP3App, "C:\\WINDOWS\\Velmorin.ini");
        WriteSetting(Ini, kNoSrcFileParamNeeded, true);
        WriteSetting(Ini, kNoDestFileParamNeeded, true);
    }
    TApplicationScope Scope;
    for (auto _ : State) {
        Application->CreateForm(SettingsDlg);
        SettingsDlg->Show();
        UpdateWindow(SettingsDlg->Handle());
        State.PauseTiming();
        delete SettingsDlg;
        State.ResumeTiming();
    }
}
BENCHMARK(SettingsDialogFirstOpening)->Unit(benchmark::kMillisecond);

} // namespace
