// A full drag of a splitter's bar headless: mouse down, 100 moves, each
// erasing and drawing the checkered drag rectangle, and mouse up, which
// resizes and lays out the panes (target: at most 5 ms).
#include "controls/SplitterWnd.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/win/user/Input.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

namespace {

void SplitterDrag(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    TForm Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, 640, 300);
    auto* Splitter = new TSplitterWnd(&Form);
    Splitter->SetParent(&Form);
    for (int I = 0; I < 2; ++I)
        (new TPane(&Form))->SetSplitterWnd(Splitter);
    Form.Show();
    Application->ProcessMessages();
    for (auto _ : State) {
        Splitter->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Splitter->Panes(0)->PaneSize(), 50));
        for (int X = 100; X < 300; X += 2)
            Splitter->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X, 50));
        Splitter->Perform(WM_LBUTTONUP, 0, MAKELPARAM(298, 50));
        Splitter->Panes(0)->SetPaneSize(100);
        Application->ProcessMessages();
    }
}
BENCHMARK(SplitterDrag)->Unit(benchmark::kMillisecond);

} // namespace
