/*
 * Registers the named window class if it does not exist yet and creates a zero-size tool-window
 * pop-up. It then replaces the window's procedure with the registered one. Destruction destroys
 * the window before releasing that procedure.
 */
#include "lookup/HiddenWindow.h"

#include "platform/win/user/Window.h"

THiddenWindow::THiddenWindow(const char* ClassName, TWindowProcedure Procedure)
{
    WNDCLASSA windowClass;
    if (!GetClassInfoA(0, ClassName, &windowClass)) {
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.lpszClassName = ClassName;
        RegisterClassA(&windowClass);
    }
    window_ = CreateWindowExA(WS_EX_TOOLWINDOW, ClassName, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
    procedure_ = RegisterWindowProcedure(std::move(Procedure));
    SetWindowLongA(window_, GWL_WNDPROC, procedure_);
}

THiddenWindow::~THiddenWindow()
{
    DestroyWindow(window_);
    ReleaseWindowProcedure(procedure_);
}
