/*
 * Wraps a device context that a descendant supplies through CreateHandle or a caller supplies
 * through SetHandle. Handle() is the entry point for drawing: it creates the context if needed and
 * selects the pen, brush and font, saving the context's original objects so Deselect can put them
 * back. Each drawing call brackets its work with Changing and Changed.
 */
#include "platform/classes/graphics/Canvas.h"

#include "platform/classes/graphics/Graphic.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/Raster.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/TextDraw.h"

TCanvas::TCanvas()
{
    // A change to the font, pen or brush only deselects; the next Handle call selects the changed
    // objects.
    auto deselect = [this](TObject*) { Deselect(); };
    FFont.OnChange = deselect;
    FPen.OnChange = deselect;
    FBrush.OnChange = deselect;
}

TCanvas::~TCanvas()
{
    // Puts the context's original objects back before the canvas goes.
    SetHandle(0);
}

HDC TCanvas::Handle()
{
    if (!FHandle)
        CreateHandle();
    Select();
    return FHandle;
}

void TCanvas::SetHandle(HDC Value)
{
    if (FHandle == Value)
        return;
    // The original objects go back into the old context before it is replaced.
    Deselect();
    FHandle = Value;
}

void TCanvas::Select()
{
    if (!FHandle)
        return;
    // Objects are selected, and the originals saved, only once until Deselect. The colours and
    // background mode are set on every call.
    if (!FSelected) {
        FOldPen = SelectObject(FHandle, FPen.Handle());
        FOldBrush = SelectObject(FHandle, FBrush.Handle());
        FOldFont = SelectObject(FHandle, FFont.Handle());
        FSelected = true;
    }
    SetTextColor(FHandle, ColorToRGB(FFont.Color()));
    SetBkColor(FHandle, ColorToRGB(FBrush.Color()));
    SetBkMode(FHandle, FBrush.Style() == bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::Deselect()
{
    if (!FSelected)
        return;
    SelectObject(FHandle, FOldPen);
    SelectObject(FHandle, FOldBrush);
    SelectObject(FHandle, FOldFont);
    FSelected = false;
}

TPoint TCanvas::PenPos()
{
    TPoint position;
    GetCurrentPositionEx(Handle(), &position);
    return position;
}

TRect TCanvas::ClipRect()
{
    TRect clip;
    GetClipBox(Handle(), &clip);
    return clip;
}

void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TCanvas::MoveTo(int32_t X, int32_t Y)
{
    MoveToEx(Handle(), X, Y, nullptr);
}

void TCanvas::LineTo(int32_t X, int32_t Y)
{
    Changing();
    ::LineTo(Handle(), X, Y);
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    Changing();
    ::Polyline(Handle(), Points.data(), int32_t(Points.size()));
    Changed();
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Changing();
    ::Rectangle(Handle(), X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Changing();
    ::Ellipse(Handle(), X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::FillRect(const TRect& R)
{
    Changing();
    ::FillRect(Handle(), &R, FBrush.Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& R)
{
    Changing();
    ::FrameRect(Handle(), &R, FBrush.Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& R)
{
    Changing();
    ::DrawFocusRect(Handle(), &R);
    Changed();
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text)
{
    Changing();
    TextOutA(Handle(), X, Y, Text.data(), int32_t(Text.size()));
    // Leaves the pen position at the end of the text, measured with the current font.
    MoveTo(X + TextWidth(Text), Y);
    Changed();
}

void TCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text)
{
    Changing();
    // ETO_CLIPPED keeps the text inside R. ETO_OPAQUE fills R with the background colour unless
    // the brush is clear.
    const UINT options = ETO_CLIPPED | (FBrush.Style() == bsClear ? 0 : ETO_OPAQUE);
    ExtTextOutA(Handle(), X, Y, options, &R, Text.data(), UINT(Text.size()), nullptr);
    Changed();
}

SIZE TCanvas::TextExtent(const std::string& Text)
{
    SIZE size{};
    GetTextExtentPoint32A(Handle(), Text.data(), int32_t(Text.size()), &size);
    return size;
}

void TCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic)
{
    // Draws at the graphic's natural size; a null or empty graphic draws nothing.
    if (Graphic && !Graphic->Empty())
        StretchDraw(Rect(X, Y, X + Graphic->Width(), Y + Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic)
{
    if (!Graphic)
        return;
    Changing();
    // Makes the context and selects the objects before the graphic draws with it.
    Handle();
    Graphic->Draw(this, R);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect)
{
    Changing();
    StretchBlt(Handle(), Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, Source->Handle(),
               SourceRect.left, SourceRect.top, SourceRect.right - SourceRect.left, SourceRect.bottom - SourceRect.top,
               FCopyMode);
    Changed();
}

TColor TCanvas::Pixels(int32_t X, int32_t Y)
{
    return TColor(GetPixel(Handle(), X, Y));
}

void TCanvas::SetPixels(int32_t X, int32_t Y, TColor Value)
{
    Changing();
    SetPixel(Handle(), X, Y, ColorToRGB(Value));
    Changed();
}

void TCanvas::Refresh()
{
    // Takes the objects out, so the next Handle call selects them again.
    Deselect();
}

void TCanvas::Lock()
{
    FLock.lock();
    // The count changes only while the mutex is held.
    ++FLockCount;
}

void TCanvas::Unlock()
{
    --FLockCount;
    FLock.unlock();
}

bool TCanvas::TryLock()
{
    if (!FLock.try_lock())
        return false;
    ++FLockCount;
    return true;
}
