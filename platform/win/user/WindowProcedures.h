// Window procedures as 32-bit numbers, the way GWL_WNDPROC values and
// CallWindowProcA's first parameter carry them, and the per-window chain of
// procedures that subclassing builds.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <functional>
#include <utility>
#include <vector>

using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
using TWindowProcedure = std::function<LRESULT(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)>;

// The number of a plain function; the same function always gets the same one.
LONG WindowProcedureNumber(WNDPROC function);
// A number for a procedure bound to an object; release it when the object
// goes; a released number answers 0 from then on.
LONG RegisterWindowProcedure(TWindowProcedure procedure);
void ReleaseWindowProcedure(LONG procedure);

// Calls `procedure` for the window. When the procedure has left the window's
// chain (a subclass hook that removed itself), the call goes to whatever now
// stands in its place, so a hook that kept it as its "previous" still reaches
// the rest of the chain. An unknown number answers 0.
LRESULT CallWindowProcA(LONG procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace detail {

// A window's procedures, the class's at the bottom and the latest hook on top.
class ProcedureChain {
public:
    explicit ProcedureChain(LONG classProcedure) : procedures_{classProcedure} {}
    LONG Top() const { return procedures_.back(); }
    // GWL_WNDPROC's setter: a number already below the top removes the hook
    // directly above it (the hook restoring its saved "previous"); any other
    // number is pushed as a new hook. Returns the previous top.
    LONG Set(LONG procedure);
    // The chain member a (possibly removed) number now stands for.
    LONG Resolve(LONG procedure) const;

private:
    std::vector<LONG> procedures_;
    std::vector<std::pair<LONG, LONG>> replaced_; // removed hook -> what took its place
};

LRESULT CallProcedure(LONG procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace detail
