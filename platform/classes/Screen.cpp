/*
 * Answers screen-wide questions by querying the window system: the screen size, pixels per inch
 * from the machine settings, a table of cursor handles, and the active form and control. Cursors
 * returns 0 for an index that was never set, and RemoveForm drops every entry of the form.
 */
#include "platform/classes/Screen.h"

#include "platform/classes/Form.h"
#include "platform/win/Machine.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowFocus.h"

#include <algorithm>

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int32_t TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }

int32_t TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

int32_t TScreen::PixelsPerInch() const { return Machine()->Settings().pixelsPerInch; }

HCURSOR TScreen::Cursors(TCursor Index) const
{
    auto Found = cursors_.find(Index);
    return Found == cursors_.end() ? 0 : Found->second;
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) { cursors_[Index] = Handle; }

TCustomForm* TScreen::ActiveForm() const
{
    const HWND Active = GetActiveWindow();
    // Forms without a handle are skipped, and a null active window matches no form.
    for (TCustomForm* Form : forms_)
        if (Active && Form->HandleAllocated() && Form->Handle() == Active)
            return Form;
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const { return FindControl(GetFocus()); }

void TScreen::RemoveForm(TCustomForm* Form) { std::erase(forms_, Form); }
