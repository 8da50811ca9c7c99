// Rescaling an elastic form of 40 controls when its size changes, headless:
// every control moved and sized and its font scaled (target: at most 2 ms a
// resize). The repaint that follows is left out.
#include "controls/ElastFrm.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kControls = 40;

void ElasticFormResize(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    TForm Form(nullptr);
    Form.SetName("JobForm");
    Form.SetBorderStyle(bsSizeable);
    Form.SetBounds(100, 100, 400, 300);
    for (int I = 0; I < kControls; ++I) {
        TControl* Control = I % 2 ? static_cast<TControl*>(new TEdit(&Form)) : new TLabel(&Form);
        Control->SetName("Control" + std::to_string(I));
        Control->SetBounds(10 + (I % 4) * 90, 10 + (I / 4) * 25, 80, 20);
        Control->SetParent(&Form);
    }
    new TElasticForm(&Form);
    Form.Show();
    Application->ProcessMessages();
    const int32_t Width = Form.ClientWidth();
    bool Wide = false;
    for (auto _ : State) {
        Wide = !Wide;
        Form.SetClientWidth(Wide ? Width + 120 : Width);
        // Painting the moved controls is not part of the rescale.
        State.PauseTiming();
        Application->ProcessMessages();
        State.ResumeTiming();
    }
}
BENCHMARK(ElasticFormResize)->Unit(benchmark::kMillisecond);

} // namespace
