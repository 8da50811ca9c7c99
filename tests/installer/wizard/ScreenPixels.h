// What a test form shows: its client pixels after every pending paint.
#pragma once

#include "platform/classes/controls/Application.h"
#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/user/WindowPaint.h"

#include <cstdint>

class TScreenPixels {
public:
    explicit TScreenPixels(HWND Window) : surface_((Application->ProcessMessages(), detail::CaptureWindow(Window))) {}
    int32_t Width() const { return surface_.Width(); }
    int32_t Height() const { return surface_.Height(); }
    // The colour at a point, as a COLORREF.
    COLORREF At(int32_t X, int32_t Y)
    {
        const uint32_t Pixel = surface_.PixelRow(Y)[X];
        return RGB((Pixel >> 16) & 0xFF, (Pixel >> 8) & 0xFF, Pixel & 0xFF);
    }

private:
    detail::TSurface surface_;
};
