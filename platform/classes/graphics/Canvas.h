// TCanvas: drawing with a pen, a brush and a font on a device context. The
// handle comes from SetHandle or from a descendant's CreateHandle (a bitmap's
// memory context, a control's window context). Reading Handle or drawing
// selects the current pen, brush and font and sets the colours: the text
// colour is the font's, the background the brush's, and a clear brush makes
// text transparent. A change of the pen, brush or font takes the old object
// out of the context before it goes.
#pragma once

#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/graphics/Pen.h"

#include <mutex>
#include <span>
#include <string>

class TGraphic;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    std::string ClassName() const override { return "TCanvas"; }

    HDC Handle();
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != 0; }

    TFont* Font() { return &FFont; }
    void SetFont(TFont* Value) { FFont.Assign(Value); }
    TPen* Pen() { return &FPen; }
    void SetPen(TPen* Value) { FPen.Assign(Value); }
    TBrush* Brush() { return &FBrush; }
    void SetBrush(TBrush* Value) { FBrush.Assign(Value); }
    TPoint PenPos();
    void SetPenPos(TPoint Value) { MoveTo(Value.x, Value.y); }
    DWORD CopyMode() const { return FCopyMode; }
    void SetCopyMode(DWORD Value) { FCopyMode = Value; }
    TRect ClipRect();

    void MoveTo(int32_t X, int32_t Y);
    void LineTo(int32_t X, int32_t Y);
    void Polyline(std::span<const TPoint> Points);
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const TRect& R) { Rectangle(R.left, R.top, R.right, R.bottom); }
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void FillRect(const TRect& R);
    void FrameRect(const TRect& R);
    void DrawFocusRect(const TRect& R);
    void TextOut(int32_t X, int32_t Y, const std::string& Text);
    // The text at (X, Y), clipped to R (and on the brush's background when
    // the brush is not clear).
    void TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text);
    SIZE TextExtent(const std::string& Text);
    int32_t TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
    int32_t TextHeight(const std::string& Text) { return TextExtent(Text).cy; }
    void Draw(int32_t X, int32_t Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // Copies Source's SourceRect into Dest with CopyMode, stretching.
    void CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect);
    TColor Pixels(int32_t X, int32_t Y);
    void SetPixels(int32_t X, int32_t Y, TColor Value);
    void Refresh();

    // Other threads wait while one holds the lock; it may be taken again by
    // the thread that holds it.
    void Lock();
    void Unlock();
    bool TryLock();
    int32_t LockCount() const { return FLockCount; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void CreateHandle() {}
    void Changing();
    void Changed();

private:
    void Select();
    void Deselect();

    HDC FHandle = 0;
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    DWORD FCopyMode = SRCCOPY;
    bool FSelected = false;
    HGDIOBJ FOldPen = 0;
    HGDIOBJ FOldBrush = 0;
    HGDIOBJ FOldFont = 0;
    std::recursive_mutex FLock;
    int32_t FLockCount = 0;
};
