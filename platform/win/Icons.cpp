#include "platform/win/Icons.h"

#include "platform/win/DeviceContext.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Raster.h"

#include <map>
#include <memory>

namespace detail {

namespace {

std::map<HICON, TIconImage>& Icons()
{
    static std::map<HICON, TIconImage> icons;
    return icons;
}

TSurface Copy(const TSurface& surface) { return ConvertSurface(surface, surface.Format()); }

} // namespace

HICON AddIcon(TIconImage image)
{
    const HICON handle = NewGdiHandle();
    Icons().emplace(handle, std::move(image));
    return handle;
}

const TIconImage* FindIcon(HICON icon)
{
    auto it = Icons().find(icon);
    return it == Icons().end() ? nullptr : &it->second;
}

} // namespace detail

using namespace detail;

HICON CreateIconIndirect(const ICONINFO* info)
{
    const TBitmapObject* colour = info ? FindBitmap(info->hbmColor) : nullptr;
    const TBitmapObject* mask = info ? FindBitmap(info->hbmMask) : nullptr;
    if (!colour || !mask || mask->surface->Width() != colour->surface->Width() ||
        mask->surface->Height() < colour->surface->Height())
        return 0;
    return AddIcon(TIconImage{Copy(*colour->surface), ConvertSurface(*mask->surface, TSurfaceFormat{1, false, {}})});
}

BOOL DestroyIcon(HICON icon) { return Icons().erase(icon) ? TRUE : FALSE; }

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    const TIconImage* image = FindIcon(icon);
    if (!image || !info)
        return FALSE;
    *info = ICONINFO{};
    info->xHotspot = DWORD(image->colour.Width() / 2);
    info->yHotspot = DWORD(image->colour.Height() / 2);
    info->hbmColor = AddBitmap(std::make_shared<TSurface>(Copy(image->colour)));
    info->hbmMask = AddBitmap(std::make_shared<TSurface>(Copy(image->mask)));
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int32_t x, int32_t y, HICON icon, int32_t width, int32_t height, UINT, HBRUSH, UINT flags)
{
    const TIconImage* image = FindIcon(icon);
    if (!image || !FindDC(dc))
        return FALSE;
    const int32_t w = image->colour.Width(), h = image->colour.Height();
    width = width ? width : w;
    height = height ? height : h;
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    if (flags & DI_MASK) {
        const TSurfaceDC mask(std::make_shared<TSurface>(Copy(image->mask)));
        StretchBlt(dc, x, y, width, height, mask.Dc(), 0, 0, w, h, (flags & DI_IMAGE) ? SRCAND : SRCCOPY);
    }
    if (flags & DI_IMAGE) {
        const TSurfaceDC colour(std::make_shared<TSurface>(Copy(image->colour)));
        StretchBlt(dc, x, y, width, height, colour.Dc(), 0, 0, w, h, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int32_t x, int32_t y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, 0, DI_NORMAL); }
