/*
 * Collects what a user could not see or reach on a shown form. LayoutFaults first checks the
 * form's shown rectangle against the screen, then CheckChildren walks the control tree depth
 * first. It checks that each showing control with a positive size lies in its parent's client
 * area, and after each parent's children CheckCovered compares its windowed siblings pair by pair.
 * Every rectangle in a fault is in screen coordinates. ExpectWholeOnScreen shows the form and
 * pumps messages before measuring, turns each fault into a test failure, then hides the form
 * again.
 */
#include "tests/support/FormLayout.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/ScrollBox.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"

#include <sstream>

namespace {

std::string Text(const RECT& R)
{
    std::ostringstream Out;
    Out << "(" << R.left << "," << R.top << ")-(" << R.right << "," << R.bottom << ")";
    return Out.str();
}

bool Inside(const RECT& Inner, const RECT& Outer)
{
    return Inner.left >= Outer.left && Inner.top >= Outer.top && Inner.right <= Outer.right &&
        Inner.bottom <= Outer.bottom;
}

RECT ClientOnScreen(TWinControl& Control)
{
    RECT Client;
    GetClientRect(Control.Handle(), &Client);
    // MapWindowPoints with a count of 2 treats the RECT as its two corner POINTs and maps both
    // from the control's client coordinates to the screen (window 0 is the desktop).
    MapWindowPoints(Control.Handle(), 0, reinterpret_cast<POINT*>(&Client), 2);
    return Client;
}

RECT BoundsOnScreen(TControl& Control)
{
    const RECT Bounds = Control.BoundsRect();
    RECT OnScreen = Bounds;
    // BoundsRect is in the parent's client coordinates, so it is mapped from the parent's window
    // to reach screen coordinates.
    MapWindowPoints(Control.Parent()->Handle(), 0, reinterpret_cast<POINT*>(&OnScreen), 2);
    return OnScreen;
}

std::string NameOf(const TControl& Control)
{
    return (Control.Name().empty() ? std::string("(unnamed)") : Control.Name()) + ": " + Control.ClassName();
}

bool Windowed(const TControl& Control)
{
    return dynamic_cast<const TWinControl*>(&Control) != nullptr;
}

// More than a pixel shared each way: a form scaled to the screen rounds each
// control's edges on its own, so neighbours may share one.
bool Overlap(const RECT& A, const RECT& B)
{
    RECT Common;
    // For example, A (0,0)-(10,10) and B (9,0)-(20,10) share a strip one pixel wide, which is not
    // counted; B starting at 8 shares two pixels and counts.
    return IntersectRect(&Common, &A, &B) && Common.right - Common.left > 1 && Common.bottom - Common.top > 1;
}

// Windowed siblings clip each other: where two overlap, one hides the other.
void CheckCovered(TWinControl& Parent, std::vector<std::string>& Faults)
{
    // J starts after I, so each pair of siblings is compared once; non-windowed controls are never
    // compared.
    for (int32_t I = 0; I < Parent.ControlCount(); ++I) {
        TControl& Lower = *Parent.Controls(I);
        if (!Lower.Showing() || !Windowed(Lower))
            continue;
        for (int32_t J = I + 1; J < Parent.ControlCount(); ++J) {
            TControl& Upper = *Parent.Controls(J);
            // Siblings share the parent's coordinates, so their BoundsRects are compared directly;
            // only the message maps them to the screen.
            if (Upper.Showing() && Windowed(Upper) && Overlap(Lower.BoundsRect(), Upper.BoundsRect()))
                Faults.push_back(NameOf(Lower) + " at " + Text(BoundsOnScreen(Lower)) + " and " + NameOf(Upper) +
                                 " at " + Text(BoundsOnScreen(Upper)) + " cover each other");
        }
    }
}

void CheckChildren(TWinControl& Parent, std::vector<std::string>& Faults)
{
    // The user scrolls to what a scrolling container holds; what lies
    // inside its controls is checked all the same.
    const bool Scrolls = dynamic_cast<TScrollingWinControl*>(&Parent) && !dynamic_cast<TCustomForm*>(&Parent);
    const RECT Client = ClientOnScreen(Parent);
    for (int32_t I = 0; I < Parent.ControlCount(); ++I) {
        TControl& Control = *Parent.Controls(I);
        // Hidden and empty controls are skipped together with everything inside them.
        if (!Control.Showing() || Control.Width() <= 0 || Control.Height() <= 0)
            continue;
        const RECT Bounds = BoundsOnScreen(Control);
        // Inside lets a control's edge lie on the client edge; one pixel past it is a fault.
        if (!Scrolls && !Inside(Bounds, Client)) {
            const bool Button = dynamic_cast<TButtonControl*>(&Control) != nullptr;
            Faults.push_back(NameOf(Control) + (Button ? " (a button)" : "") + " at " + Text(Bounds) +
                             " lies outside " + NameOf(Parent) + "'s client area " + Text(Client));
        }
        // A scrolling child is still descended into: its own children are then exempt from the
        // client-area check, but its siblings are still checked for covering.
        if (auto* Inner = dynamic_cast<TWinControl*>(&Control))
            CheckChildren(*Inner, Faults);
    }
    CheckCovered(Parent, Faults);
}

} // namespace

std::vector<std::string> LayoutFaults(TCustomForm& Form, RECT Screen)
{
    std::vector<std::string> Faults;
    RECT Window;
    GetWindowRect(Form.Handle(), &Window);
    // For a maximized form, only its client area on screen is compared with the screen, leaving
    // out the window frame.
    const RECT Shown = IsZoomed(Form.Handle()) ? ClientOnScreen(Form) : Window;
    if (!Inside(Shown, Screen))
        Faults.push_back(Form.Name() + " at " + Text(Shown) + " runs past the screen " + Text(Screen));
    CheckChildren(Form, Faults);
    return Faults;
}

void ExpectWholeOnScreen(TCustomForm& Form, SIZE Screen)
{
    Form.Show();
    // Pumping after Show lets the pending messages run, so the controls are measured where they
    // end up.
    Application->ProcessMessages();
    // The screen is taken to start at the origin, for example (0,0)-(1024,768).
    for (const std::string& Fault : LayoutFaults(Form, RECT{0, 0, Screen.cx, Screen.cy}))
        ADD_FAILURE() << Screen.cx << " x " << Screen.cy << ", " << Form.Caption() << ": " << Fault;
    Form.Hide();
    Application->ProcessMessages();
}

std::string ScreenSizeName(const ::testing::TestParamInfo<SIZE>& Info)
{
    // For the parameter {1024, 768} this gives "1024x768".
    return std::to_string(Info.param.cx) + "x" + std::to_string(Info.param.cy);
}
