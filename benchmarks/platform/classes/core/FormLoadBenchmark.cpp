// Loading a form of 100 components (target: under 5 ms) and writing it.
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"

#include "tests/support/TestClasses.h"

#include <benchmark/benchmark.h>

namespace {

// Ten panels of nine widgets each, every widget with a caption, a font, a
// collection, a reference to the next widget and an event.
std::string HundredComponents()
{
    std::string Text = "object Main: TTestForm\n";
    int Number = 0;
    // Ten panels of nine widgets each: 90 widgets plus 10 panels gives the 100 components.
    for (int Panel = 0; Panel < 10; ++Panel) {
        Text += "  object Panel" + std::to_string(Panel) + ": TTestPanel\n    Left = " + std::to_string(Panel) + "\n";
        for (int Widget = 0; Widget < 9; ++Widget, ++Number) {
            const std::string N = std::to_string(Number);
            // Number runs from 0 to 89 across all panels, so the names are unique across the form.
            // Buddy points at the next widget, and (Number + 1) % 90 sends Widget89 back to
            // Widget0. Most references therefore name a widget that is not read yet, and the last
            // one names the first.
            Text += "    object Widget" + N +
                ": TTestWidget\n"
                "      Caption = 'Widget number " +
                N +
                "'\n"
                "      Left = " +
                N +
                "\n"
                "      Width = 120\n"
                "      Kind = wkRaised\n"
                "      Options = [woBold, woWide]\n"
                "      Ratio = 0.25\n"
                "      Font.Name = 'Arial'\n"
                "      Font.Size = 9\n"
                "      Columns = <\n        item\n          Caption = 'One'\n        end\n"
                "        item\n          Width = 20\n        end>\n"
                "      Buddy = Widget" +
                std::to_string((Number + 1) % 90) +
                "\n"
                "      OnClick = ButtonClick\n"
                "    end\n";
        }
        // Closes the panel object before the next panel starts, so each panel holds only its own
        // nine widgets.
        Text += "  end\n";
    }
    return Text + "end\n";
}

void LoadFormOf100Components(benchmark::State& State)
{
    // Called at the start of each benchmark, before any ReadFormText, so the test class names are
    // known when the text is read.
    RegisterTestClasses();
    // The text is built once outside the loop, so only reading is timed.
    const std::string Text = HundredComponents();
    for (auto _ : State) {
        // The form is made and destroyed inside the loop, so both its construction and its
        // destruction are part of each timed iteration.
        TTestForm Form(nullptr);
        ReadFormText(&Form, Text);
        benchmark::DoNotOptimize(Form.ComponentCount());
        // Cleared every iteration, so the log does not grow with the number of iterations.
        LoadLog().clear();
    }
}
BENCHMARK(LoadFormOf100Components)->Unit(benchmark::kMillisecond);

void WriteFormOf100Components(benchmark::State& State)
{
    RegisterTestClasses();
    TTestForm Form(nullptr);
    // Read once before the loop: only WriteFormText is timed, always over the same 100 components.
    ReadFormText(&Form, HundredComponents());
    for (auto _ : State)
        benchmark::DoNotOptimize(WriteFormText(&Form));
}
BENCHMARK(WriteFormOf100Components)->Unit(benchmark::kMillisecond);

} // namespace
