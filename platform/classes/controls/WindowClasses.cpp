/*
 * Registers window classes for the library on demand and makes hidden popup windows of them.
 * CreateHiddenWindow registers its class first, so callers need no separate registration step.
 */
#include "platform/classes/controls/WindowClasses.h"

#include "platform/rtl/Exceptions.h"

namespace detail {

void EnsureWindowClass(const std::string& Name, WNDPROC Procedure, UINT Style, HICON Icon)
{
    WNDCLASSA Existing;
    // When GetClassInfoA finds a class of this name, nothing is registered, and Procedure, Style
    // and Icon go unused.
    if (GetClassInfoA(0, Name.c_str(), &Existing))
        return;
    WNDCLASSA Class;
    Class.style = Style;
    Class.lpfnWndProc = Procedure;
    Class.hIcon = Icon;
    Class.lpszClassName = Name.c_str();
    if (!RegisterClassA(&Class))
        throw EInvalidOperation("Cannot register the window class " + Name);
}

HWND CreateHiddenWindow(const std::string& ClassName, WNDPROC Procedure, const std::string& Title)
{
    EnsureWindowClass(ClassName, Procedure);
    return CreateWindowExA(0, ClassName.c_str(), Title.c_str(), WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

} // namespace detail
