// Lines, rectangles (square or rounded), ellipses and single pixels, drawn with the context's pen
// and brush. Right and bottom edges are exclusive, and a line leaves out its
// last point, as in Windows.
#pragma once

#include "platform/win/gdi/GdiTypes.h"

int32_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-pixel frame painted with the brush.
int32_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// A rectangle whose corners are quarters of a width x height ellipse.
BOOL RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height);
BOOL MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
BOOL LineTo(HDC dc, int32_t x, int32_t y);
BOOL Polyline(HDC dc, const POINT* points, int32_t count);
// The colour actually set; CLR_INVALID outside the drawable part.
COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF color);
COLORREF GetPixel(HDC dc, int32_t x, int32_t y);
