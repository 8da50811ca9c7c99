// A memory device context over a fresh bitmap, and its pixels as rows of
// letters, so that pixel tests read as small pictures.
#pragma once

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"

#include <map>
#include <string>
#include <vector>

class TGdiCanvas {
public:
    // bitsPerPixel 1 gives a monochrome bitmap; 4 and 8 the standard colours.
    TGdiCanvas(int32_t width, int32_t height, int32_t bitsPerPixel = 32);
    ~TGdiCanvas();
    TGdiCanvas(const TGdiCanvas&) = delete;
    TGdiCanvas& operator=(const TGdiCanvas&) = delete;

    HDC Dc() const { return FDc; }
    HBITMAP Bitmap() const { return FBitmap; }
    void Fill(COLORREF color);
    // Each pixel as the letter the legend gives its colour ('?' if none).
    std::vector<std::string> Rows(const std::map<COLORREF, char>& legend) const;
    std::vector<std::string> Rows() const { return Rows(DefaultLegend()); }
    // '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'y' yellow.
    static const std::map<COLORREF, char>& DefaultLegend();

private:
    HDC FDc = 0;
    HBITMAP FBitmap = 0;
    HGDIOBJ FPrevious = 0;
};

// Every pixel's colour, row by row.
std::vector<COLORREF> Colours(const detail::TSurface& surface);

// A copy of a file's bytes with some overwritten at an offset.
std::vector<uint8_t> Patched(std::vector<uint8_t> file, size_t at, const std::vector<uint8_t>& bytes);

// Selects an object for a scope and deletes it after.
class TSelected {
public:
    TSelected(HDC dc, HGDIOBJ object) : FDc(dc), FObject(object), FPrevious(SelectObject(dc, object)) {}
    ~TSelected()
    {
        SelectObject(FDc, FPrevious);
        DeleteObject(FObject);
    }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC FDc;
    HGDIOBJ FObject;
    HGDIOBJ FPrevious;
};
