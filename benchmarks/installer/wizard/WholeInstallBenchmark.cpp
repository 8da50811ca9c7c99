// The installer's whole declared installation headless, every page answered
// at once by the scripted user (Enter on each page, Yes to the Audio CD
// question): from "Continue with Setup" to the end of the good-end pages
// (target: under 2 s). The distribution is built once beforehand.
#include "installer/engine/DistributionBuild.h"
#include "installer/wizard/Fendrel32sFrm.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/core/Registry.h"
#include "platform/win/kernel/RegistryHandles.h"
#include "platform/win/user/Keyboard.h"
#include "tests/installer/wizard/SetupSources.h"
#include "tests/support/PeWriter.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Enter on each of the host's pages.
void PressEnter(TCustomForm& Form, int Pages)
{
    for (int Page = 0; Page < Pages; ++Page)
        TScriptedUser::PressKeys(Form, {VK_RETURN});
}

void WholeInstallPagesAnswered(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    Registry.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion", true);
    Registry.WriteString("ProgramFilesDir", "C:\\Program Files");
    PutSetupSources();
    PutInstallerLibrary();
    WriteVersionedImage("C:\\WINDOWS\\SYSTEM\\COMCTL32.DLL", "4.71");
    TSetupFrm::Halt = [](int32_t) {};
    TScriptedUser User([](const std::string& Failure) { std::fprintf(stderr, "%s\n", Failure.c_str()); });
    bool Built = false;
    for (auto _ : State) {
        State.PauseTiming();
        Application->CreateForm(SetupFrm);
        if (!Built)
            BuildDistribution(*SetupFrm->Install1, "C:\\TOOLS\\Fendrel32.exe", "C:\\DIST", false);
        Built = true;
        SetupFrm->Install1->SetCommandLine({"-d", "-sC:\\DIST"});
        User.Work("TBaseFormContainer", "", [](TCustomForm& Form) { PressEnter(Form, 3); })
            .Answer("Confirm", "", mrYes)
            .Work("TBaseFormContainer", "", [](TCustomForm& Form) { PressEnter(Form, 1); });
        State.ResumeTiming();
        SetupFrm->SetupBtnClick(SetupFrm->SetupBtn);
        State.PauseTiming();
        if (SetupFrm->ExitCode() != 0)
            State.SkipWithError("the install did not end well");
        delete SetupFrm;
        State.ResumeTiming();
    }
    TSetupFrm::Halt = nullptr;
}
BENCHMARK(WholeInstallPagesAnswered)->Unit(benchmark::kMillisecond);

} // namespace
