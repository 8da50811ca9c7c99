/*
 * A memory device context with a fresh bitmap selected into it and filled white. Rows reads the
 * bitmap back with GetPixel and maps each colour through a legend. The destructor selects the old
 * object back before it deletes the bitmap and the DC. The free functions flatten a surface's
 * colours and patch bytes in a copy of a file.
 */
#include "tests/support/GdiCanvas.h"

#include "platform/win/gdi/Shapes.h"

#include <algorithm>

TGdiCanvas::TGdiCanvas(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    FDc = CreateCompatibleDC(0);
    // At 32 bits the bitmap is compatible with the screen (DC 0); other depths use CreateBitmap
    // with one plane and no initial bits.
    FBitmap = bitsPerPixel == 32 ? CreateCompatibleBitmap(0, width, height)
                                 : CreateBitmap(width, height, 1, UINT(bitsPerPixel), nullptr);
    // The previous object is kept so the destructor can select it back, because a bitmap still
    // selected into a DC cannot be deleted.
    FPrevious = SelectObject(FDc, FBitmap);
    Fill(RGB(255, 255, 255));
}

TGdiCanvas::~TGdiCanvas()
{
    SelectObject(FDc, FPrevious);
    DeleteObject(FBitmap);
    DeleteDC(FDc);
}

void TGdiCanvas::Fill(COLORREF color)
{
    BITMAP info;
    // The size comes from the bitmap itself, so Fill covers all of it, whatever depth was asked
    // for.
    GetObjectA(FBitmap, sizeof(info), &info);
    const HBRUSH brush = CreateSolidBrush(color);
    const RECT all{0, 0, info.bmWidth, info.bmHeight};
    FillRect(FDc, &all, brush);
    DeleteObject(brush);
}

std::vector<std::string> TGdiCanvas::Rows(const std::map<COLORREF, char>& legend) const
{
    BITMAP info;
    GetObjectA(FBitmap, sizeof(info), &info);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < info.bmHeight; ++y) {
        std::string row;
        for (int32_t x = 0; x < info.bmWidth; ++x) {
            // GetPixel gives the colour the DC reports for the pixel; any colour missing from the
            // legend shows as '?'.
            auto it = legend.find(GetPixel(FDc, x, y));
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

const std::map<COLORREF, char>& TGdiCanvas::DefaultLegend()
{
    static const std::map<COLORREF, char> legend = {{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'},
                                                    {RGB(255, 0, 0), 'r'},     {RGB(0, 255, 0), 'g'},
                                                    {RGB(0, 0, 255), 'b'},     {RGB(255, 255, 0), 'y'}};
    return legend;
}

std::vector<COLORREF> Colours(const detail::TSurface& surface)
{
    std::vector<COLORREF> colours;
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            colours.push_back(surface.ColorOf(surface.Value(x, y)));
    return colours;
}

std::vector<uint8_t> Patched(std::vector<uint8_t> file, size_t at, const std::vector<uint8_t>& bytes)
{
    // The bytes overwrite in place: at plus bytes.size() must not exceed the file's size, since
    // copy does not grow the vector.
    std::copy(bytes.begin(), bytes.end(), file.begin() + long(at));
    return file;
}
