/*
 * Registers the test control classes, each with a metaclass built once and the properties it
 * publishes, so the fixture's forms can be built from them. It also gives FormTest a message loop
 * that stops rather than block when nothing is queued or due. TTestMark records mouse enter and
 * leave messages under its name.
 */
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/ModalScript.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

TTestBox::TTestBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    // The box starts at the origin, 80 wide and 20 high, and takes tab stops, which matches the
    // Default(true) in its metaclass.
    StoreBounds(0, 0, 80, 20);
}

const TMetaClass& TTestBox::StaticClass()
{
    // The function-local static builds the metaclass once, on first call; Caption and TabStop are
    // its published properties.
    static const TMetaClass Class = TClassBuilder<TTestBox>("TTestBox", &TCustomControl::StaticClass())
                                        .String("Caption", &TTestBox::Caption, &TTestBox::SetCaption)
                                        .Boolean("TabStop", &TTestBox::TabStop, &TTestBox::SetTabStop)
                                        .Default(true)
                                        .Build();
    return Class;
}

const TMetaClass& TTestContainer::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TTestContainer>("TTestContainer", &TCustomControl::StaticClass()).Build();
    return Class;
}

const TMetaClass& TTestMark::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TTestMark>("TTestMark", &TGraphicControl::StaticClass())
                                        .String("Caption", &TTestMark::Caption, &TTestMark::SetCaption)
                                        .Build();
    return Class;
}

void TTestMark::WndProc(TMessage& Message)
{
    // The notice is recorded before the base WndProc handles the message.
    if (Message.Msg == CM_MOUSEENTER)
        Notices.push_back(Name() + " enter");
    if (Message.Msg == CM_MOUSELEAVE)
        Notices.push_back(Name() + " leave");
    TGraphicControl::WndProc(Message);
}

FormTest::FormTest()
{
    // The timer class is registered along with the test controls, so forms can hold timers too.
    RegisterClasses(
        {&TTestBox::StaticClass(), &TTestContainer::StaticClass(), &TTestMark::StaticClass(), &TTimer::StaticClass()});
}

void FormTest::RunUntil(const std::function<bool()>& Condition, int Limit)
{
    for (int I = 0; I < Limit && !Condition(); ++I) {
        // With nothing queued and no timer due, HandleMessage would wait forever, so the loop
        // gives up and leaves the failure to the check below.
        if (NothingQueuedOrDue())
            break; // a wait would never end
        Application->HandleMessage();
    }
    // Condition is called once more here, so it must give the same answer when asked twice.
    EXPECT_TRUE(Condition()) << "the condition did not come true";
}
