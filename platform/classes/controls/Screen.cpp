/*
 * Fills the cursor table from the system's standard cursors at construction. Keeps the forms in
 * the order AddForm gave them. Finds the active form and control by asking the window system for
 * its active and focus windows.
 */
#include "platform/classes/controls/Screen.h"

#include "platform/classes/controls/Form.h"
#include "platform/win/user/Cursors.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowFocus.h"

#include <algorithm>

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner)
{
    const std::pair<TCursor, WORD> Standard[] = {
        {crDefault, IDC_ARROW},
        {crArrow, IDC_ARROW},
        {crCross, IDC_CROSS},
        {crIBeam, IDC_IBEAM},
        {crSizeNESW, IDC_SIZENESW},
        {crSizeNS, IDC_SIZENS},
        {crSizeNWSE, IDC_SIZENWSE},
        {crSizeWE, IDC_SIZEWE},
        {crUpArrow, IDC_UPARROW},
        {crHourGlass, IDC_WAIT},
        {crNo, IDC_NO},
        {crAppStart, IDC_APPSTARTING},
        {crHelp, IDC_HELP},
        // The split cursors take the two-headed sizing arrows.
        {crHSplit, IDC_SIZEWE},
        {crVSplit, IDC_SIZENS},
    };
    // crDefault and crArrow get the same handle, and the crArrow entry is the fallback Cursors
    // uses.
    for (const auto& [Cursor, Id] : Standard)
        cursors_[Cursor] = LoadCursorA(0, MAKEINTRESOURCEA(Id));
}

void TScreen::SetCursor(TCursor Value)
{
    cursor_ = Value;
    ::SetCursor(Cursors(Value));
}

int32_t TScreen::Width() const
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int32_t TScreen::Height() const
{
    return GetSystemMetrics(SM_CYSCREEN);
}

int32_t TScreen::PixelsPerInch() const
{
    return ScreenPixelsPerInch();
}

HCURSOR TScreen::Cursors(TCursor Index) const
{
    auto Found = cursors_.find(Index);
    // A number whose entry is missing or null gives the arrow, e.g. Cursors(5) before any
    // SetCursors(5, ...) returns the crArrow handle.
    return Found != cursors_.end() && Found->second ? Found->second : cursors_.at(crArrow);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle)
{
    cursors_[Index] = Handle;
    // Replacing the handle of the cursor now in use shows the new one at once.
    if (Index == cursor_)
        SetCursor(cursor_);
}

TCustomForm* TScreen::ActiveForm() const
{
    const HWND Active = GetActiveWindow();
    // Only forms that have a window can match, and with no active window the result is null.
    for (TCustomForm* Form : forms_)
        if (Active && Form->HandleAllocated() && Form->Handle() == Active)
            return Form;
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const
{
    return FindControl(GetFocus());
}

void TScreen::RemoveForm(TCustomForm* Form)
{
    std::erase(forms_, Form);
}
