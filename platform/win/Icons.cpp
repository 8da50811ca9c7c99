/*
 * Keeps each icon as a colour surface and a mask in a process-wide map keyed by a handle from
 * NewGdiHandle; AddIcon stores, FindIcon looks up and DestroyIcon removes. Icons come from two
 * bitmaps (CreateIconIndirect), from an RT_ICON resource, or from the drawn stock application icon
 * (LoadIconA, which caches each instance and name pair). GetIconInfo hands out new bitmaps made
 * from the stored surfaces. DrawIconEx draws the mask with AND and the colour with XOR through
 * surface device contexts.
 */
#include "platform/win/Icons.h"

#include "platform/win/DeviceContext.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/LastError.h"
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

// The stock application icon: a white window with a navy caption bar and a
// black frame, its lines two pixels wide so that it keeps them at half size.
TIconImage ApplicationIconImage()
{
    TIconImage image{TSurface(32, 32, TSurfaceFormat{}), TSurface(32, 32, TSurfaceFormat{1, false, {}})};
    // The frame covers x 2..29 and y 4..27 with a two-pixel black edge. Rows 6 to 11 are the navy
    // caption (rows 4 and 5 belong to the edge) and the rest is white. Outside the frame the
    // colour is black and the mask 1, so the AND then XOR in DrawIconEx leaves the background
    // unchanged there.
    const RECT frame{2, 4, 30, 28};
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const bool inside = x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
            const bool edge = x < frame.left + 2 || x >= frame.right - 2 || y < frame.top + 2 || y >= frame.bottom - 2;
            const bool caption = y < frame.top + 8;
            const COLORREF colour = !inside || edge ? RGB(0, 0, 0) : caption ? RGB(0, 0, 128) : RGB(255, 255, 255);
            image.colour.SetValue(x, y, image.colour.ValueOf(colour));
            image.mask.SetValue(x, y, inside ? 0 : 1);
        }
    return image;
}

// Icons loaded by instance and name, each once.
std::map<std::pair<HINSTANCE, std::string>, HICON>& LoadedIcons()
{
    static std::map<std::pair<HINSTANCE, std::string>, HICON> loaded;
    return loaded;
}

HICON LoadIconResource(HINSTANCE instance, const TResourceName& name)
{
    // Parses the RT_ICON resource with ReadIconFile and stores the image PreferredIconImage picks,
    // its surfaces converted by Copy. A missing resource gives 0, and data rejected with
    // EInvalidGraphic gives 0 with ERROR_INVALID_DATA.
    HRSRC resource = FindResourceA(instance, name, RT_ICON);
    HGLOBAL data = resource ? LoadResource(instance, resource) : 0;
    if (!data)
        return 0;
    try {
        const std::vector<TIconImage> images = ReadIconFile(
            std::span(static_cast<const uint8_t*>(LockResource(data)), SizeofResource(instance, resource)));
        const TIconImage& preferred = PreferredIconImage(images);
        return AddIcon(TIconImage{Copy(preferred.colour), Copy(preferred.mask)});
    } catch (const EInvalidGraphic&) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
}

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
    // The mask must be as wide as the colour bitmap and at least as tall. Anything else, a null
    // info, or an unknown bitmap gives 0. The mask is converted to the same format the stock
    // icon's mask uses.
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
    // The hotspot is the centre: 16,16 for a 32x32 icon. Each call adds two new bitmaps for the
    // caller.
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
    // A width or height of 0 means the icon's own size.
    width = width ? width : w;
    height = height ? height : h;
    // Black text and a white background make the mask's 0 bits draw black and its 1 bits white
    // when the monochrome surface is blitted, as GDI maps such a source. Both colours are restored
    // afterwards.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    // With both flags the mask is ANDed and the colour XORed. Where the mask is 1, white keeps the
    // destination and the black colour changes nothing; where it is 0, black clears it and the
    // colour shows. Either flag alone copies its surface.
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

HICON LoadIconA(HINSTANCE instance, const TResourceName& name)
{
    // Without an instance only IDI_APPLICATION exists; every other name fails with
    // ERROR_RESOURCE_NAME_NOT_FOUND.
    if (instance == 0 && !(name.IsId() && name.Id() == IDI_APPLICATION)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // Ids are keyed as "#" plus the number and names are upper-cased, so names that differ only in
    // case share one icon. The map entry starts at 0 and a failed load leaves it at 0, so the next
    // call tries again.
    const std::string key = name.IsId() ? "#" + std::to_string(name.Id()) : UpperCase(name.Text());
    HICON& icon = LoadedIcons()[{instance, key}];
    if (!icon)
        icon = instance == 0 ? AddIcon(ApplicationIconImage()) : LoadIconResource(instance, name);
    return icon;
}
