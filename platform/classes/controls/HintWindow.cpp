/*
 * Sizes, places and paints the hint popup. CalcHintRect measures the text with the window's font
 * on a scratch bitmap and adds the frame and margins. ActivateHint takes that rectangle in screen
 * coordinates, shifts it onto the screen and shows it topmost without activating it. ReleaseHandle
 * only hides the window, so it can be shown again.
 */
#include "platform/classes/controls/HintWindow.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>

namespace {

constexpr UINT kTextFlags = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
// The frame and the room between it and the text.
constexpr int32_t kMarginX = 3;
constexpr int32_t kMarginY = 1;

} // namespace

const TMetaClass& THintWindow::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<THintWindow>("THintWindow", &TCustomControl::StaticClass()).Build();
    return Class;
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clInfoBk);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(clInfoText);
    SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    // A popup of its own: no parent window.
    Params.Caption = Caption();
    Params.Style = WS_POPUP | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    Params.WinClassName = ClassName();
}

RECT THintWindow::CalcHintRect(int32_t MaxWidth, const std::string& Hint)
{
    RECT R{0, 0, MaxWidth, 0};
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(Font());
    // DT_CALCRECT only measures, setting R to the extent of the text wrapped at MaxWidth. It draws
    // nothing.
    DrawTextA(Measure.Canvas()->Handle(), Hint.c_str(), -1, &R, kTextFlags | DT_CALCRECT);
    // For example, text measuring 100 by 13 becomes 106 by 17: 3 pixels on each side, 1 above and
    // 1 below, and 2 for the frame.
    R.right += 2 * kMarginX;
    R.bottom += 2 * kMarginY + 2;
    return R;
}

void THintWindow::ActivateHint(RECT Rect, const std::string& Hint)
{
    SetCaption(Hint);
    // Kept on the screen: moved left and up as far as needed.
    const int32_t ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int32_t ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    // First moves the rectangle left or up by however far it overhangs the right or bottom edge.
    // Then it moves right or down if that pushed it past 0, so a hint wider than the screen starts
    // at its left edge. For example, on a screen 1024 wide, 950–1050 becomes 924–1024.
    OffsetRect(&Rect, std::min(0, ScreenWidth - Rect.right), std::min(0, ScreenHeight - Rect.bottom));
    OffsetRect(&Rect, std::max(0, -Rect.left), std::max(0, -Rect.top));
    SetBounds(Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top);
    SetWindowPos(Handle(), HWND_TOPMOST, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ReleaseHandle()
{
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
}

void THintWindow::Paint()
{
    TCanvas& C = *Canvas();
    RECT R = ClientRect();
    C.Brush()->SetColor(clWindowFrame);
    C.FrameRect(R);
    // The area inside the one-pixel frame. After the indent below, the text starts 1 + 2 = 3
    // pixels in from the outer edge, matching kMarginX in CalcHintRect.
    InflateRect(&R, -1, -1);
    C.Brush()->SetColor(Color());
    C.FillRect(R);
    R.left += kMarginX - 1;
    R.top += kMarginY;
    C.Font()->Assign(Font());
    // A clear brush lets the filled background show through behind the glyphs.
    C.Brush()->SetStyle(bsClear);
    DrawTextA(C.Handle(), Caption().c_str(), -1, &R, kTextFlags);
}
