/*
 * Keeps a bitmap's pixels in one shared surface and builds the rest from it on demand: the
 * registered GDI bitmap (Handle), a memory-context canvas with that bitmap selected, and a palette
 * made from the colour table. Every change of pixels or format goes through Replace, which drops
 * the canvas context, handle and palette, installs the new surface and fires Changed. Loading,
 * clipboard reads and format conversion all make a new surface and hand it to Replace.
 */
#include "platform/classes/graphics/Bitmap.h"

#include "platform/classes/graphics/MaskedDraw.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/BmpFile.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Raster.h"
#include "platform/win/kernel/GlobalMemory.h"
#include "platform/win/user/ClipboardApi.h"

#include <algorithm>
#include <cstring>
#include <set>

using detail::TSurface;
using detail::TSurfaceFormat;

namespace {

TSurfaceFormat DeviceFormat()
{
    return detail::DisplayFormat();
}

std::shared_ptr<TSurface> EmptySurface()
{
    return std::make_shared<TSurface>(0, 0, DeviceFormat());
}

TPixelFormat PixelFormatOf(const TSurface& surface)
{
    // Maps depth back to a format tag. A 16-bit depth reads the rgb565 flag, and any depth not
    // listed, 32 included, gives pf32bit.
    switch (surface.BitsPerPixel()) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return surface.Format().rgb565 ? pf16bit : pf15bit;
    case 24: return pf24bit;
    default: return pf32bit;
    }
}

// The colours of a surface, in order of first use; empty when there are
// more than `limit`.
std::vector<RGBQUAD> OwnColours(const TSurface& surface, size_t limit)
{
    std::vector<RGBQUAD> colours;
    std::set<COLORREF> seen;
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x) {
            const COLORREF color = surface.ColorOf(surface.Value(x, y));
            // Only a colour not seen before counts. With limit 16, the 17th distinct colour
            // returns the empty list, while exactly 16 are kept.
            if (seen.insert(color).second) {
                if (seen.size() > limit)
                    return {};
                colours.push_back(detail::QuadOfColor(color));
            }
        }
    return colours;
}

TSurfaceFormat FormatFor(TPixelFormat format, const TSurface& surface)
{
    switch (format) {
    case pf1bit:
    case pf4bit:
    case pf8bit: {
        // The bitmap's own colours first (when they fit), the standard ones
        // of the depth after them, so that later drawing finds its colours.
        const int32_t bits = format == pf1bit ? 1 : format == pf4bit ? 4 : 8;
        // Example: pf4bit gives size 16. A bitmap using 3 colours keeps them as entries 0 to 2,
        // and standard 4-bit colours not among them fill the rest up to 16. With 20 colours the
        // own list is empty, so only standard colours go in.
        const size_t size = size_t(1) << bits;
        std::vector<RGBQUAD> colours = OwnColours(surface, size);
        for (const RGBQUAD& standard : detail::StandardColours(bits)) {
            if (colours.size() == size)
                break;
            const bool present = std::any_of(colours.begin(), colours.end(), [&](const RGBQUAD& quad) {
                return detail::ColorOfQuad(quad) == detail::ColorOfQuad(standard);
            });
            if (!present)
                colours.push_back(standard);
        }
        return TSurfaceFormat{bits, false, colours};
    }
    case pf15bit: return TSurfaceFormat{16, false, {}};
    case pf16bit: return TSurfaceFormat{16, true, {}};
    case pf24bit: return TSurfaceFormat{24, false, {}};
    // pf32bit, pfDevice and any other tag use the display's format.
    default: return DeviceFormat();
    }
}

} // namespace

// A memory context made on first use, with the bitmap's GDI bitmap selected into it.
class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override { Free(); }

    void Free()
    {
        if (!FDc)
            return;
        // Handing the context back first puts the canvas's original objects into it before it is
        // deleted.
        SetHandle(0);
        DeleteDC(FDc);
        FDc = 0;
    }

protected:
    void CreateHandle() override
    {
        FDc = CreateCompatibleDC(0);
        // Handle() registers the surface when needed, so drawing here reaches the shared pixels.
        SelectObject(FDc, FBitmap.Handle());
        SetHandle(FDc);
    }

private:
    TBitmap& FBitmap;
    HDC FDc = 0;
};

TBitmap::TBitmap() : FSurface(EmptySurface())
{
}

TBitmap::~TBitmap()
{
    DropHandle();
}

void TBitmap::Assign(TPersistent* Source)
{
    // Null empties the bitmap; assigning a bitmap to itself changes nothing.
    if (!Source) {
        Replace(EmptySurface(), pfDevice);
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        if (bitmap == this)
            return;
        FTransparentColor = bitmap->FTransparentColor;
        FTransparentMode = bitmap->FTransparentMode;
        // The pixels are copied into a surface of the same format, so the two bitmaps are
        // independent afterwards. The transparency fields are set before Replace, so its Changed
        // already sees them.
        Replace(std::make_shared<TSurface>(detail::ConvertSurface(*bitmap->FSurface, bitmap->FSurface->Format())),
                bitmap->FPixelFormat);
        SetTransparent(bitmap->Transparent());
        return;
    }
    TGraphic::Assign(Source);
}

bool TBitmap::Empty() const
{
    return Width() == 0 || Height() == 0;
}

void TBitmap::SetSize(int32_t NewWidth, int32_t NewHeight)
{
    if (NewWidth == Width() && NewHeight == Height())
        return;
    // A size the surface layer refuses throws before anything changes.
    if (!detail::SurfaceSizeAllowed(NewWidth, NewHeight))
        throw EInvalidGraphic("Bitmap image is not valid");
    auto resized = std::make_shared<TSurface>(NewWidth, NewHeight, FSurface->Format());
    // Only the overlap is copied. Going from 10x10 to 5x20 moves the left 5 columns of all 10 old
    // rows. The format is kept.
    for (int32_t y = 0; y < std::min(NewHeight, Height()); ++y)
        for (int32_t x = 0; x < std::min(NewWidth, Width()); ++x)
            resized->SetValue(x, y, FSurface->Value(x, y));
    Replace(std::move(resized), FPixelFormat);
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == FPixelFormat || Value == pfCustom)
        return;
    const TSurfaceFormat format = FormatFor(Value, *FSurface);
    // When the surface already has the format, only the tag is recorded, and the handle and
    // palette stay.
    if (format == FSurface->Format()) {
        FPixelFormat = Value;
        return;
    }
    Replace(std::make_shared<TSurface>(detail::ConvertSurface(*FSurface, format)), Value);
}

void TBitmap::SetMonochrome(bool Value)
{
    if (Value == Monochrome())
        return;
    // 1-bit with an empty colour table, or back to the display format.
    const TSurfaceFormat format = Value ? TSurfaceFormat{1, false, {}} : DeviceFormat();
    Replace(std::make_shared<TSurface>(detail::ConvertSurface(*FSurface, format)), Value ? pf1bit : pfDevice);
}

uint8_t* TBitmap::ScanLine(int32_t Row)
{
    if (Row < 0 || Row >= Height())
        throw EInvalidGraphic("Scan line index out of range");
    // The pointer is into the current surface. Anything that goes through Replace installs another
    // surface, so take the pointer again after such calls.
    return FSurface->Row(Row);
}

HPALETTE TBitmap::Palette()
{
    const std::vector<RGBQUAD>& colours = FSurface->Format().colours;
    // Built once from the colour table and cached until DropHandle or SetPalette clears it. A
    // surface without a table gives 0.
    if (!FPalette && !colours.empty()) {
        LOGPALETTE log;
        log.palNumEntries = WORD(colours.size());
        for (size_t i = 0; i < colours.size(); ++i)
            log.palPalEntry[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
        FPalette = CreatePalette(&log);
    }
    return FPalette;
}

void TBitmap::SetPalette(HPALETTE Value)
{
    // A first call with no buffer only counts the entries.
    const UINT count = GetPaletteEntries(Value, 0, 0, nullptr);
    if (!FSurface->Format().Indexed() || count == 0)
        return;
    std::vector<PALETTEENTRY> entries(count);
    GetPaletteEntries(Value, 0, count, entries.data());
    std::vector<RGBQUAD>& colours = FSurface->Colours();
    colours.clear();
    // Entries past the depth's range are dropped: a 256-entry palette on a 4-bit bitmap keeps its
    // first 16.
    for (size_t i = 0; i < entries.size() && i < (size_t(1) << FSurface->BitsPerPixel()); ++i)
        colours.push_back(RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
    // The cached palette came from the old table, so it is deleted for Palette to rebuild. The
    // handle stays, since it shares the edited surface.
    if (FPalette)
        DeleteObject(FPalette);
    FPalette = 0;
    Changed(this);
}

HBITMAP TBitmap::Handle()
{
    if (!FHandle)
        FHandle = detail::AddBitmap(FSurface);
    return FHandle;
}

void TBitmap::SetHandle(HBITMAP Value)
{
    if (Value == FHandle)
        return;
    const detail::TBitmapObject* object = detail::FindBitmap(Value);
    // A handle the bitmap layer does not know empties this bitmap.
    if (!object) {
        Replace(EmptySurface(), pfDevice);
        return;
    }
    std::shared_ptr<TSurface> surface = object->surface;
    Replace(std::move(surface), PixelFormatOf(*object->surface));
    // Set after Replace, which clears FHandle. The bitmap now shares the handle's surface rather
    // than copying it.
    FHandle = Value;
}

HBITMAP TBitmap::ReleaseHandle()
{
    // Handle() makes sure there is one to give away even when none was made yet.
    const HBITMAP released = Handle();
    if (FCanvas)
        FCanvas->Free();
    // Zeroing the field keeps DropHandle from deleting the released bitmap. The pixels are then
    // copied, so later changes here stay off it.
    FHandle = 0;
    FSurface = std::make_shared<TSurface>(detail::ConvertSurface(*FSurface, FSurface->Format()));
    return released;
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(*this);
        // Drawing on the canvas fires the bitmap's own Changed.
        FCanvas->OnChange = [this](TObject*) { Changed(this); };
    }
    return FCanvas.get();
}

TColor TBitmap::TransparentColor()
{
    // An empty bitmap has no pixel to read, so even in tmAuto it returns the stored colour.
    if (FTransparentMode == tmFixed || Empty())
        return FTransparentColor;
    // Row Height-1 is the bottom row, since rows run top-down.
    return TColor(FSurface->ColorOf(FSurface->Value(0, Height() - 1)));
}

void TBitmap::SetTransparentColor(TColor Value)
{
    FTransparentColor = Value;
    // clDefault switches back to automatic mode; any other colour fixes it.
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == FTransparentMode)
        return;
    FTransparentMode = Value;
    if (Value == tmAuto)
        FTransparentColor = clDefault;
    Changed(this);
}

void TBitmap::LoadFromStream(TStream* Stream)
{
    // Everything from the position to the end is read, or nothing when the position is past the
    // end.
    const int32_t available = Stream->Size() - Stream->Position();
    std::vector<uint8_t> bytes(size_t(std::max(0, available)));
    Stream->ReadBuffer(bytes.data(), int32_t(bytes.size()));
    // A file in a longer stream (a form's picture data) says its own length.
    if (bytes.size() >= 6 && bytes[0] == 'B' && bytes[1] == 'M') {
        const uint32_t fileSize = uint32_t(bytes[2]) | (uint32_t(bytes[3]) << 8) | (uint32_t(bytes[4]) << 16) |
            (uint32_t(bytes[5]) << 24);
        // The little-endian length in bytes 2 to 5 is used only when it is at least 14 and shorter
        // than what was read. Example: 1000 bytes read with a length of 600 seeks back 400,
        // leaving the stream just past the file, and keeps 600 bytes.
        if (fileSize >= 14 && fileSize < bytes.size()) {
            Stream->Seek(int32_t(fileSize) - int32_t(bytes.size()), soFromCurrent);
            bytes.resize(fileSize);
        }
    }
    auto surface = std::make_shared<TSurface>(detail::ReadBmp(bytes));
    const TPixelFormat format = PixelFormatOf(*surface);
    Replace(std::move(surface), format);
}

void TBitmap::SaveToStream(TStream* Stream)
{
    const std::vector<uint8_t> bytes = detail::WriteBmp(*FSurface);
    Stream->WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

void TBitmap::LoadFromClipboardFormat(uint16_t Format, HANDLE Data, HPALETTE Palette)
{
    std::shared_ptr<TSurface> surface;
    if (Format == CF_BITMAP) {
        const detail::TBitmapObject* object = detail::FindBitmap(Data);
        if (!object)
            throw EInvalidGraphic("Bitmap image is not valid");
        // Unlike SetHandle, the pixels are copied, so the clipboard's bitmap stays separate.
        surface = std::make_shared<TSurface>(detail::ConvertSurface(*object->surface, object->surface->Format()));
    } else if (Format == CF_DIB) {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(Data));
        if (!bytes)
            throw EInvalidGraphic("Bitmap image is not valid");
        // The packed DIB is read over the block's whole allocated size.
        surface = std::make_shared<TSurface>(detail::ReadPackedDib(std::span(bytes, GlobalSize(Data))));
        GlobalUnlock(Data);
    } else {
        throw EInvalidGraphic("Unsupported clipboard format");
    }
    const TPixelFormat format = PixelFormatOf(*surface);
    Replace(std::move(surface), format);
    // The palette goes in after the pixels; SetPalette ignores it for direct-colour results.
    if (Palette)
        SetPalette(Palette);
}

void TBitmap::SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& Palette)
{
    Format = CF_BITMAP;
    // The clipboard gets a newly registered bitmap over a copy of the pixels and a palette object
    // of its own, so neither is deleted with this bitmap.
    Data = detail::AddBitmap(std::make_shared<TSurface>(detail::ConvertSurface(*FSurface, FSurface->Format())));
    Palette = 0;
    if (const HPALETTE own = this->Palette()) {
        LOGPALETTE log;
        log.palNumEntries = WORD(GetPaletteEntries(own, 0, 256, log.palPalEntry));
        Palette = CreatePalette(&log);
    }
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (Empty())
        return;
    if (Transparent()) {
        // Pixels matching TransparentColor, after mapping it to RGB, are masked out.
        DrawMasked(ACanvas, Rect, *FSurface, MaskOfColour(*FSurface, ColorToRGB(TransparentColor())));
        return;
    }
    // The source is the bitmap's own canvas context, stretched to Rect with the destination
    // canvas's copy mode.
    StretchBlt(ACanvas->Handle(), Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top,
               Canvas()->Handle(), 0, 0, Width(), Height(), ACanvas->CopyMode());
}

void TBitmap::Replace(std::shared_ptr<TSurface> Surface, TPixelFormat Format)
{
    // Dropping first means the handle deleted is the one built from the old surface.
    DropHandle();
    FSurface = std::move(Surface);
    FPixelFormat = Format;
    Changed(this);
}

void TBitmap::DropHandle()
{
    // The context is freed before the bitmap is deleted, so it no longer holds that bitmap.
    if (FCanvas)
        FCanvas->Free();
    if (FHandle)
        DeleteObject(FHandle);
    if (FPalette)
        DeleteObject(FPalette);
    FHandle = 0;
    FPalette = 0;
}
