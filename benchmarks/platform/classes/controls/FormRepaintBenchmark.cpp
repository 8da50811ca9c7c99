// Repainting a form of 30 standard controls headless, frame and caption
// included, as the message loop does after the whole form was invalidated
// (target: under 2 ms).
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/user/UpdateRegion.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

namespace {

// Five rows of three labels, each with a button beside it.
std::string ThirtyControls()
{
    std::string Text = "object Main: TForm\n  Width = 640\n  Height = 300\n  Caption = 'Thirty controls'\n";
    auto Control = [&Text](const std::string& Kind, int Number, int Left, int Top) {
        const std::string N = std::to_string(Number);
        Text += "  object " + Kind + N + ": T" + Kind + "\n    Left = " + std::to_string(Left) +
            "\n    Top = " + std::to_string(Top) + "\n    Caption = '" + Kind + " " + N + "'\n  end\n";
    };
    for (int Number = 0; Number < 15; ++Number) {
        Control("Label", Number, Number % 3 * 210 + 8, Number / 3 * 50 + 14);
        Control("Button", Number, Number % 3 * 210 + 90, Number / 3 * 50 + 8);
    }
    return Text + "end\n";
}

void RepaintFormOf30Controls(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    TForm Form(nullptr);
    ReadFormText(&Form, ThirtyControls());
    Form.Show();
    Application->ProcessMessages();
    for (auto _ : State) {
        InvalidateRect(Form.Handle(), nullptr, TRUE);
        Application->ProcessMessages();
    }
}

} // namespace

BENCHMARK(RepaintFormOf30Controls)->Unit(benchmark::kMillisecond);
