// Repainting a form of 30 standard controls headless, frame and caption
// included, as the message loop does after the whole form was invalidated
// (target: under 2 ms).
#include "platform/classes/Application.h"
#include "platform/classes/StdCtrls.h"
#include "platform/win/TemporaryMachine.h"
#include "platform/win/UpdateRegion.h"

#include <benchmark/benchmark.h>

namespace {

// Five rows of three labels and three buttons.
class TRepaintForm : public TForm {
public:
    explicit TRepaintForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetCaption("Thirty controls");
        SetBounds(0, 0, 640, 300);
        for (int Row = 0; Row < 5; ++Row)
            for (int Column = 0; Column < 3; ++Column) {
                const std::string Number = std::to_string(Row * 3 + Column);
                Place(new TLabel(this), Column * 210 + 8, Row * 50 + 14, "Label " + Number);
                Place(new TButton(this), Column * 210 + 90, Row * 50 + 8, "Button " + Number);
            }
    }

private:
    void Place(TControl* Control, int32_t Left, int32_t Top, const std::string& Caption)
    {
        Control->SetLeft(Left);
        Control->SetTop(Top);
        Control->SetCaption(Caption);
        Control->SetParent(this);
    }
};

void RepaintFormOf30Controls(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    TRepaintForm Form(nullptr);
    Form.Show();
    Application->ProcessMessages();
    for (auto _ : State) {
        InvalidateRect(Form.Handle(), nullptr, TRUE);
        Application->ProcessMessages();
    }
}

} // namespace

BENCHMARK(RepaintFormOf30Controls)->Unit(benchmark::kMillisecond);
