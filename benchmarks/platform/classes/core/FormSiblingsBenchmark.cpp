// Reading a form whose root holds many sibling components (10,000 and
// 100,000 widgets side by side): the time per component stays the same as
// the count grows. Destroying the form is not timed.
#include "platform/classes/core/FormReader.h"

#include "tests/support/TestClasses.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::string SiblingWidgets(int64_t Count)
{
    std::string Text = "object Main: TTestForm\n";
    for (int64_t Number = 0; Number < Count; ++Number) {
        const std::string N = std::to_string(Number);
        Text += "  object Widget" + N + ": TTestWidget\n    Left = " + N + "\n  end\n";
    }
    return Text + "end\n";
}

void LoadFormOfSiblings(benchmark::State& State)
{
    RegisterTestClasses();
    const std::string Text = SiblingWidgets(State.range(0));
    for (auto _ : State) {
        auto Form = std::make_unique<TTestForm>(nullptr);
        ReadFormText(Form.get(), Text);
        benchmark::DoNotOptimize(Form->ComponentCount());
        State.PauseTiming();
        Form.reset();
        LoadLog().clear();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(LoadFormOfSiblings)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
