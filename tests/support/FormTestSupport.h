// A fixture for control and form tests: a throwaway machine, a manual clock,
// the application and screen, and a scripted user whose failures fail the
// test. Small control classes to place on forms.
#pragma once

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/GraphicControl.h"
#include "platform/win/kernel/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A windowed control that can take the focus.
class TTestBox : public TCustomControl {
public:
    explicit TTestBox(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// A windowed container.
class TTestContainer : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// A control drawn in its parent's window.
class TTestMark : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void WndProc(TMessage& Message) override;
    std::vector<std::string> Notices; // CM_MOUSEENTER / CM_MOUSELEAVE
};

inline bool operator==(const RECT& A, const RECT& B)
{
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

inline std::ostream& operator<<(std::ostream& Out, const RECT& R)
{
    return Out << "(" << R.left << "," << R.top << ")-(" << R.right << "," << R.bottom << ")";
}

class FormTest : public ::testing::Test {
protected:
    FormTest();

    // Handles every message queued now.
    void Pump() { Application->ProcessMessages(); }
    // Handles messages (waiting, so the clock jumps to due timers) until
    // Condition holds; fails after Limit messages.
    void RunUntil(const std::function<bool()>& Condition, int Limit = 1000);

    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    TApplicationScope scope;
    TScriptedUser user{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};
