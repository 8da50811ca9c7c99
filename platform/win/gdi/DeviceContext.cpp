/*
 * Implements GDI device contexts over a process-wide map from HDC to TDeviceContext. Each context
 * holds a surface, an origin and a TDcState with the selected objects, colours, modes and a clip
 * rectangle kept in surface coordinates; SaveDC pushes copies of that state. Pens, brushes, fonts
 * and palettes are counted through AddSelection and RemoveSelection for every state that holds
 * them, including saved ones. Bitmaps are tracked through selectedInto instead. Memory contexts
 * come from CreateCompatibleDC and start on the default bitmap, while surface contexts come from
 * AddSurfaceDC with an origin and a visible rectangle.
 */
#include "platform/win/gdi/DeviceContext.h"

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/kernel/Machine.h"

#include <unordered_map>

namespace detail {

namespace {

// A function-local static, built on first use.
std::unordered_map<HDC, TDeviceContext>& Contexts()
{
    static std::unordered_map<HDC, TDeviceContext> contexts;
    return contexts;
}

RECT SurfaceBounds(const TSurface& surface)
{
    return RECT{0, 0, surface.Width(), surface.Height()};
}

// These four counts are undone by ReleaseSelections when a state is dropped.
void InitialSelections(TDcState& state)
{
    state.pen = GetStockObject(BLACK_PEN);
    state.brush = GetStockObject(WHITE_BRUSH);
    state.font = GetStockObject(SYSTEM_FONT);
    state.palette = GetStockObject(DEFAULT_PALETTE);
    for (HGDIOBJ object : {state.pen, state.brush, state.font, state.palette})
        AddSelection(object);
}

void ReleaseSelections(const TDcState& state)
{
    for (HGDIOBJ object : {state.pen, state.brush, state.font, state.palette})
        RemoveSelection(object);
}

HDC AddContext(TDeviceContext context)
{
    InitialSelections(context.state);
    const HDC handle = NewGdiHandle();
    Contexts().emplace(handle, std::move(context));
    return handle;
}

// Only memory contexts take bitmaps, and a bitmap selected into a different context is refused
// with 0. The old bitmap is freed for other contexts, and the clip resets to the new bitmap's full
// bounds.
HGDIOBJ SelectBitmap(HDC dc, TDeviceContext& context, HBITMAP bitmap)
{
    TBitmapObject* object = FindBitmap(bitmap);
    if (!context.memory || !object || (object->selectedInto && object->selectedInto != dc))
        return 0;
    const HBITMAP previous = context.state.bitmap;
    if (TBitmapObject* old = FindBitmap(previous))
        old->selectedInto = 0;
    // The stock bitmap may be in any number of contexts.
    if (bitmap != DefaultBitmap())
        object->selectedInto = dc;
    context.state.bitmap = bitmap;
    context.surface = object->surface;
    context.state.clip = SurfaceBounds(*object->surface);
    return previous;
}

// Selecting the object already in the slot leaves its count unchanged overall.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ object)
{
    const HGDIOBJ previous = slot;
    RemoveSelection(previous);
    AddSelection(object);
    slot = object;
    return previous;
}

} // namespace

// The pointer stays valid until that context is erased, since unordered_map keeps its elements in
// place across rehashing.
TDeviceContext* FindDC(HDC dc)
{
    auto it = Contexts().find(dc);
    return it == Contexts().end() ? nullptr : &it->second;
}

// The visible rectangle is in surface coordinates; a context made here refuses bitmap selection.
HDC AddSurfaceDC(std::shared_ptr<TSurface> surface, POINT origin, RECT visible)
{
    TDeviceContext context;
    context.memory = false;
    context.surface = std::move(surface);
    context.origin = origin;
    context.state.clip = Intersection(visible, SurfaceBounds(*context.surface));
    return AddContext(std::move(context));
}

BOOL ExchangePoint(HDC dc, POINT TDcState::*member, POINT value, POINT* previous)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return FALSE;
    if (previous)
        *previous = context->state.*member;
    context->state.*member = value;
    return TRUE;
}

TSurfaceFormat DisplayFormat()
{
    return TSurfaceFormat{32, false, {}};
}

// Wraps a surface as a bitmap selected into a new memory DC. The destructor reselects the old
// bitmap before deleting the DC and then the bitmap, so the bitmap is no longer selected anywhere
// when it is deleted.
TSurfaceDC::TSurfaceDC(std::shared_ptr<TSurface> surface)
    : FBitmap(AddBitmap(std::move(surface))), FDc(CreateCompatibleDC(0)), FOld(SelectObject(FDc, FBitmap))
{
}

TSurfaceDC::~TSurfaceDC()
{
    SelectObject(FDc, FOld);
    DeleteDC(FDc);
    DeleteObject(FBitmap);
}

} // namespace detail

using namespace detail;

// A 0 dc is allowed, but an unknown non-zero one fails. The new context starts on the default
// bitmap with a 1x1 clip.
HDC CreateCompatibleDC(HDC dc)
{
    if (dc && !FindDC(dc))
        return 0;
    TDeviceContext context;
    context.state.bitmap = DefaultBitmap();
    context.surface = FindBitmap(context.state.bitmap)->surface;
    context.state.clip = RECT{0, 0, 1, 1};
    return AddContext(std::move(context));
}

// Releases the counts held by the current state and by every saved state.
BOOL DeleteDC(HDC dc)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return FALSE;
    if (TBitmapObject* bitmap = FindBitmap(context->state.bitmap))
        bitmap->selectedInto = 0;
    ReleaseSelections(context->state);
    for (const TDcState& saved : context->saved)
        ReleaseSelections(saved);
    Contexts().erase(dc);
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height)
{
    TDeviceContext* context = dc ? FindDC(dc) : nullptr;
    if ((dc && !context) || width < 0 || height < 0 || !SurfaceSizeAllowed(width, height))
        return 0;
    // A memory DC passes on its surface's format; dc 0 or a surface DC gets the 32-bit display
    // format.
    TSurfaceFormat format = context && context->memory ? context->surface->Format() : DisplayFormat();
    return AddBitmap(std::make_shared<TSurface>(width, height, std::move(format)));
}

// Palettes go through SelectPalette; here they fall to the default case and return 0.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return 0;
    TDcState& state = context->state;
    switch (GetObjectType(object)) {
    case OBJ_BITMAP: return SelectBitmap(dc, *context, object);
    case OBJ_PEN: return Swap(state.pen, object);
    case OBJ_BRUSH: return Swap(state.brush, object);
    case OBJ_FONT: return Swap(state.font, object);
    default: return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    const TDeviceContext* context = FindDC(dc);
    if (!context)
        return 0;
    switch (type) {
    case OBJ_PEN: return context->state.pen;
    case OBJ_BRUSH: return context->state.brush;
    case OBJ_FONT: return context->state.font;
    case OBJ_PAL: return context->state.palette;
    case OBJ_BITMAP: return context->state.bitmap;
    default: return 0;
    }
}

namespace {

// Returns the old value, or failure for an unknown dc.
template <typename T>
T Exchange(HDC dc, T TDcState::*member, T value, T failure)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return failure;
    const T previous = context->state.*member;
    context->state.*member = value;
    return previous;
}

template <typename T>
T Read(HDC dc, T TDcState::*member, T failure)
{
    const TDeviceContext* context = FindDC(dc);
    return context ? context->state.*member : failure;
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return Exchange(dc, &TDcState::textColor, color, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc)
{
    return Read(dc, &TDcState::textColor, CLR_INVALID);
}
COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return Exchange(dc, &TDcState::bkColor, color, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc)
{
    return Read(dc, &TDcState::bkColor, CLR_INVALID);
}

// Any other mode is refused with 0 and leaves the state unchanged.
int32_t SetBkMode(HDC dc, int32_t mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(dc, &TDcState::bkMode, mode, 0);
}

int32_t GetBkMode(HDC dc)
{
    return Read(dc, &TDcState::bkMode, 0);
}

int32_t SetStretchBltMode(HDC dc, int32_t mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return Exchange(dc, &TDcState::stretchMode, mode, 0);
}

int32_t GetStretchBltMode(HDC dc)
{
    return Read(dc, &TDcState::stretchMode, 0);
}

BOOL SetBrushOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous)
{
    return ExchangePoint(dc, &TDcState::brushOrigin, POINT{x, y}, previous);
}

namespace {

// Clips are always single rectangles, so only NULLREGION or SIMPLEREGION can result.
int32_t RegionKind(const RECT& clip)
{
    return detail::Empty(clip) ? NULLREGION : SIMPLEREGION;
}

} // namespace

int32_t IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return ERROR;
    // The origin moves caller coordinates into surface coordinates. With origin (10,20), (0,0,5,5)
    // becomes (10,20,15,25); Normalized swaps inverted edges.
    const RECT limit{left + context->origin.x, top + context->origin.y, right + context->origin.x,
                     bottom + context->origin.y};
    context->state.clip = Intersection(context->state.clip, Normalized(limit));
    return RegionKind(context->state.clip);
}

int32_t GetClipBox(HDC dc, RECT* rect)
{
    const TDeviceContext* context = FindDC(dc);
    if (!context || !rect)
        return ERROR;
    *rect = context->state.clip;
    OffsetRect(rect, -context->origin.x, -context->origin.y);
    return RegionKind(context->state.clip);
}

// The saved copy takes its own counts, and the depth it returns is 1-based.
int32_t SaveDC(HDC dc)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return 0;
    const TDcState& state = context->state;
    for (HGDIOBJ object : {state.pen, state.brush, state.font, state.palette})
        AddSelection(object);
    context->saved.push_back(state);
    return int32_t(context->saved.size());
}

BOOL RestoreDC(HDC dc, int32_t saved)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return FALSE;
    const int32_t count = int32_t(context->saved.size());
    // A negative value counts back from the top: with 3 saved states, -1 means 3, -3 means 1, and
    // -4 and 0 are refused.
    const int32_t level = saved < 0 ? count + 1 + saved : saved;
    if (level < 1 || level > count)
        return FALSE;
    const HBITMAP bitmap = context->state.bitmap;
    // Deeper states are dropped first, releasing their counts, and then the target state replaces
    // the current one.
    while (int32_t(context->saved.size()) > level) {
        ReleaseSelections(context->saved.back());
        context->saved.pop_back();
    }
    ReleaseSelections(context->state);
    context->state = context->saved.back();
    context->saved.pop_back();
    // The bitmap stays as selected now; its drawable part comes with it.
    if (context->memory && context->state.bitmap != bitmap) {
        context->state.bitmap = bitmap;
        // The restored clip may belong to a bitmap of another size, so it is cut to the current
        // surface.
        context->state.clip = Intersection(context->state.clip,
                                           RECT{0, 0, context->surface->Width(), context->surface->Height()});
    }
    return TRUE;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL)
{
    if (!FindDC(dc) || GetObjectType(palette) != OBJ_PAL)
        return 0;
    return Swap(FindDC(dc)->state.palette, palette);
}

// No colours are ever mapped; an unknown dc gives CLR_INVALID.
UINT RealizePalette(HDC dc)
{
    return FindDC(dc) ? 0 : CLR_INVALID;
}

int32_t GetDeviceCaps(HDC dc, int32_t index)
{
    const TDeviceContext* context = dc ? FindDC(dc) : nullptr;
    // Only a memory DC reports its surface's depth; dc 0 and surface DCs report 32. NUMCOLORS for
    // 8 bits is 1 << 8 = 256, and -1 above 8 bits.
    const int32_t bits = context && context->memory ? context->surface->BitsPerPixel() : 32;
    switch (index) {
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMCOLORS: return bits <= 8 ? 1 << bits : -1;
    case RASTERCAPS: return 0;
    case SIZEPALETTE: return 0;
    case LOGPIXELSX:
    case LOGPIXELSY: return Machine()->Settings().pixelsPerInch;
    case HORZRES: return context ? context->surface->Width() : 0;
    case VERTRES: return context ? context->surface->Height() : 0;
    default: return 0;
    }
}
