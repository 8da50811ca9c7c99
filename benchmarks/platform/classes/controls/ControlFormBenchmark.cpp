// Loading a form of 100 controls (target: under 5 ms), with and without
// making their windows; destroying forms of 10,000 and 100,000 sibling
// controls, where the time per control stays the same as the count grows.
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/GraphicControl.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

namespace {

// A windowed control whose Caption the form reader can set. The metaclass from StaticClass is
// built once, and ClassType returns it, so a TBenchBox reports its own class rather than
// TCustomControl's.
class TBenchBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class = TClassBuilder<TBenchBox>("TBenchBox", &TCustomControl::StaticClass())
                                            .String("Caption", &TBenchBox::Caption, &TBenchBox::SetCaption)
                                            .Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// The windowless counterpart of TBenchBox, built on TGraphicControl, with the same Caption
// property.
class TBenchMark : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class = TClassBuilder<TBenchMark>("TBenchMark", &TGraphicControl::StaticClass())
                                            .String("Caption", &TBenchMark::Caption, &TBenchMark::SetCaption)
                                            .Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// Ten aligned panels, each with five windowed boxes and four marks.
std::string HundredControls()
{
    std::string Text = "object Main: TForm\n  Caption = 'Bench'\n  ClientWidth = 600\n  ClientHeight = 400\n";
    int Number = 0;
    // Number counts children and panels alike: panel 0's children take 0 to 8, the panel's step
    // skips 9, and panel 1's take 10 to 18, so no child name ends in 9. Ten panels and 90 children
    // make 100 controls.
    for (int Panel = 0; Panel < 10; ++Panel, ++Number) {
        Text += "  object Panel" + std::to_string(Panel) + ": TBenchBox\n    Align = alTop\n    Height = 40\n";
        for (int Child = 0; Child < 9; ++Child, ++Number) {
            const std::string N = std::to_string(Number);
            // Children 0 to 4 are boxes with windows, and 5 to 8 are windowless marks. Boxes 60
            // apart and 56 wide leave a gap of 4.
            const bool Windowed = Child < 5;
            // The boxes' tab orders run from 4 down to 0, the reverse of their reading order.
            Text += std::string("    object Child") + N + (Windowed ? ": TBenchBox\n" : ": TBenchMark\n") +
                "      Left = " + std::to_string(Child * 60) +
                "\n      Top = 4\n      Width = 56\n"
                "      Height = 30\n      Caption = 'Control " +
                N + "'\n      Font.Name = 'Arial'\n" +
                (Windowed ? "      TabOrder = " + std::to_string(4 - Child) + "\n" : "") + "    end\n";
        }
        Text += "  end\n";
    }
    return Text + "end\n";
}

void LoadForm(benchmark::State& State, bool MakeWindows)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    // The reader needs both classes registered to make objects from the class names in the text.
    RegisterClasses({&TBenchBox::StaticClass(), &TBenchMark::StaticClass()});
    const std::string Text = HundredControls();
    for (auto _ : State) {
        // The form is made and destroyed inside the loop, so its destruction is timed along with
        // the load.
        TForm Form(nullptr);
        ReadFormText(&Form, Text);
        // HandleNeeded makes the form's window after reading; without it only the objects are
        // built.
        if (MakeWindows)
            Form.HandleNeeded();
        benchmark::DoNotOptimize(Form.ComponentCount());
    }
}

void LoadFormOf100Controls(benchmark::State& State)
{
    LoadForm(State, false);
}
void LoadFormOf100ControlsWithWindows(benchmark::State& State)
{
    LoadForm(State, true);
}

// Count controls side by side on the form, windowed and not by turns, and
// as many again on a panel of the form.
std::string SiblingControls(int64_t Count)
{
    const auto Controls = [Count](const std::string& Prefix, const std::string& Indent) {
        std::string Text;
        for (int64_t Number = 0; Number < Count; ++Number)
            Text += Indent + "object " + Prefix + std::to_string(Number) +
                (Number % 2 ? ": TBenchBox\n" : ": TBenchMark\n") + Indent +
                "  Left = " + std::to_string(Number % 500) + "\n" + Indent + "end\n";
        return Text;
    };
    // A Count of 10,000 gives 20,000 controls plus the panel.
    return "object Main: TForm\n" + Controls("Child", "  ") + "  object Panel: TBenchBox\n" +
        Controls("Inner", "    ") + "  end\nend\n";
}

void DestroyFormOfSiblings(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    RegisterClasses({&TBenchBox::StaticClass(), &TBenchMark::StaticClass()});
    const std::string Text = SiblingControls(State.range(0));
    for (auto _ : State) {
        // Building the form is left out of the timing, so only the delete is measured.
        State.PauseTiming();
        auto* Form = new TForm(nullptr);
        ReadFormText(Form, Text);
        State.ResumeTiming();
        delete Form;
    }
    // Items count the 2 * Count controls per form, leaving out the panel, so items per second give
    // the time per control.
    State.SetItemsProcessed(State.iterations() * State.range(0) * 2);
}

} // namespace

BENCHMARK(DestroyFormOfSiblings)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFormOf100Controls)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFormOf100ControlsWithWindows)->Unit(benchmark::kMillisecond);
