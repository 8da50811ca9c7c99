// Icon handles: a colour image and its AND mask. DrawIconEx clears the
// destination through the mask and inverts the colour image in (the way icon
// images are made: black where transparent).
#pragma once

#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/gdi/IconFile.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/user/StockIcons.h"

using HICON = uint32_t;

struct ICONINFO {
    BOOL fIcon = TRUE;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = 0;
    HBITMAP hbmColor = 0;
};

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;

// Copies the bitmaps; the mask must be monochrome-sized like the colour one.
HICON CreateIconIndirect(const ICONINFO* info);
BOOL DestroyIcon(HICON icon);
// New copies of the mask and colour bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
// Width or height 0: the icon's own size. The brush and step are not used.
BOOL DrawIconEx(HDC dc, int32_t x, int32_t y, HICON icon, int32_t width, int32_t height, UINT step, HBRUSH brush,
                UINT flags);
BOOL DrawIcon(HDC dc, int32_t x, int32_t y, HICON icon);

// A stock icon (instance 0, IDI_ numbers), or the image nearest 32 x 32 of an
// icon resource. Loading one name again gives the same handle; such a shared
// icon outlives DestroyIcon, which leaves it alone.
HICON LoadIconA(HINSTANCE instance, const TResourceName& name);

namespace detail {

HICON AddIcon(TIconImage image);
const TIconImage* FindIcon(HICON icon);

} // namespace detail
