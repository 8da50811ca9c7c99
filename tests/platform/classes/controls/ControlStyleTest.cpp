// A graphic control marked opaque (csOpaque) is repainted without its
// parent erasing what lies behind it first.
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/Form.h"
#include "platform/win/kernel/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

// Counts each WM_ERASEBKGND that reaches the form before passing it on.
class TErasesCounted : public TForm {
public:
    using TForm::TForm;
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_ERASEBKGND)
            ++Erases;
        TForm::WndProc(Message);
    }
    int Erases = 0;
};

TEST(ControlStyleTest, AnOpaqueControlIsRepaintedWithoutErasingBehindIt)
{
    TTemporaryMachine Machine;
    ScopedManualClock Clock{1000};
    TApplicationScope Scope;
    TErasesCounted Form(nullptr);
    Form.SetBounds(0, 0, 200, 200);
    auto* Shape = new TShape(&Form);
    Shape->SetBounds(10, 10, 50, 50);
    Shape->SetParent(&Form);
    Form.Show();
    // Pumped once so the erases of the first paint fall before any count is taken.
    Application->ProcessMessages();
    // The first round keeps the style as it is and expects one erase of the form; the second adds
    // csOpaque and expects none.
    for (const bool Opaque : {false, true}) {
        TControlStyle Style = Shape->ControlStyle();
        if (Opaque)
            Style.Include(csOpaque);
        Shape->SetControlStyle(Style);
        // The count before this round's invalidation, so only its own erases are compared.
        const int Before = Form.Erases;
        Shape->Invalidate();
        Application->ProcessMessages();
        EXPECT_EQ(Form.Erases - Before, Opaque ? 0 : 1) << (Opaque ? "opaque" : "not opaque");
    }
}

} // namespace
