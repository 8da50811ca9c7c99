/*
 * Keeps every icon as a colour image and a mask in one map keyed by handle. LoadIconA caches its
 * handles by instance and by upper-cased name or "#id", so repeated loads share one handle, and
 * DestroyIcon leaves those alone. Creating an icon and GetIconInfo pass the surfaces through Copy.
 * Drawing blits the mask and then the colour image onto the device context.
 */
#include "platform/win/user/Icons.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Raster.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/user/StockIcons.h"

#include <map>
#include <memory>

namespace detail {

namespace {

std::map<HICON, TIconImage>& Icons()
{
    static std::map<HICON, TIconImage> icons;
    return icons;
}

TSurface Copy(const TSurface& surface)
{
    return ConvertSurface(surface, surface.Format());
}

// Icons loaded by instance and name, each once.
std::map<std::pair<HINSTANCE, std::string>, HICON>& LoadedIcons()
{
    static std::map<std::pair<HINSTANCE, std::string>, HICON> loaded;
    return loaded;
}

HICON LoadIconResource(HINSTANCE instance, const TResourceName& name)
{
    // If either lookup fails, handle 0 is returned and the icon map is left untouched.
    HRSRC resource = FindResourceA(instance, name, RT_ICON);
    HGLOBAL data = resource ? LoadResource(instance, resource) : 0;
    if (!data)
        return 0;
    try {
        // The resource bytes are parsed as a whole icon file, and the preferred image among them
        // is copied into a new icon.
        const std::vector<TIconImage> images = ReadIconFile(
            std::span(static_cast<const uint8_t*>(LockResource(data)), SizeofResource(instance, resource)));
        const TIconImage& preferred = PreferredIconImage(images);
        return AddIcon(TIconImage{Copy(preferred.colour), Copy(preferred.mask)});
    } catch (const EInvalidGraphic&) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
}

HICON LoadStockIcon(const TResourceName& name)
{
    // Only numeric names can be stock icons; a text name with instance 0 fails with
    // ERROR_RESOURCE_NAME_NOT_FOUND.
    std::optional<TIconImage> image = name.IsId() ? StockIconImage(name.Id()) : std::nullopt;
    if (!image) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    return AddIcon(std::move(*image));
}

// Whether the icon came from LoadIconA: it lives as long as the program.
bool IsShared(HICON icon)
{
    // A linear search through every cached load.
    for (const auto& [name, loaded] : LoadedIcons())
        if (loaded == icon)
            return true;
    return false;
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
    // Both bitmaps must exist, and the mask must be exactly as wide as the colour image and at
    // least as tall.
    if (!colour || !mask || mask->surface->Width() != colour->surface->Width() ||
        mask->surface->Height() < colour->surface->Height())
        return 0;
    return AddIcon(TIconImage{Copy(*colour->surface), ConvertSurface(*mask->surface, TSurfaceFormat{1, false, {}})});
}

BOOL DestroyIcon(HICON icon)
{
    // A shared icon reports success but stays in the map, so later LoadIconA calls still get a
    // live handle.
    if (IsShared(icon))
        return TRUE;
    // An unknown or already destroyed handle gives FALSE.
    return Icons().erase(icon) ? TRUE : FALSE;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    const TIconImage* image = FindIcon(icon);
    if (!image || !info)
        return FALSE;
    *info = ICONINFO{};
    // The hotspot is the image centre: a 32 x 32 icon gives 16, 16.
    info->xHotspot = DWORD(image->colour.Width() / 2);
    info->yHotspot = DWORD(image->colour.Height() / 2);
    // Each call makes new bitmaps, which the caller must delete.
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
    // 0 keeps the icon's own size; other values stretch it, so width 64 doubles a 32-wide icon.
    width = width ? width : w;
    height = height ? height : h;
    // For a one-bit source, GDI maps 0 bits to the text colour and 1 bits to the background
    // colour, so black and white keep the mask's meaning; both colours are restored at the end.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    // With both flags the mask is ANDed in and then the colour XORed on top; with one flag, that
    // image alone is copied.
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

BOOL DrawIcon(HDC dc, int32_t x, int32_t y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, 0, DI_NORMAL);
}

HICON LoadIconA(HINSTANCE instance, const TResourceName& name)
{
    // Numbers key as "#id" and names upper-cased, so names that differ only in case share one
    // handle.
    const std::string key = name.IsId() ? "#" + std::to_string(name.Id()) : UpperCase(name.Text());
    // operator[] inserts a 0 entry on first use; a failed load leaves 0 there, so the next call
    // tries again.
    HICON& icon = LoadedIcons()[{instance, key}];
    if (!icon)
        icon = instance == 0 ? LoadStockIcon(name) : LoadIconResource(instance, name);
    return icon;
}
