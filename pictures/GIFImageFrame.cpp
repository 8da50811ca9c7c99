/*
 * Holds one GIF frame: its image descriptor, an optional local colour map, its extension list and
 * its index pixels in a TGIFPixels buffer. It also keeps a cache of the rendered bitmap, mask and
 * palette, made when first needed. Loading reads extensions, then the descriptor, the local table
 * and the LZW data, and saving writes them in the same order. Bitmap, HasMask and Palette fill the
 * cache on demand, while FreeBitmap, ColorsChanged and DropRendering empty it. A frame can be
 * assigned from another frame, which is saved and reloaded through a memory stream, or from a
 * bitmap, which is converted. TGIFImageList reads frames one after another until the trailer.
 */
#include "pictures/GIFImageFrame.h"

#include "pictures/GIFImage.h"
#include "pictures/GIFImageConvert.h"
#include "pictures/GIFImageLzw.h"
#include "pictures/GIFImageRender.h"
#include "pictures/GIFImageStream.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/MaskedDraw.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr uint8_t LocalTableFlag = 0x80;
constexpr uint8_t InterlaceFlag = 0x40;
constexpr uint8_t SortFlag = 0x20;
// Bits 3 and 4 of the packed byte are reserved and are kept when no local table is written.
constexpr uint8_t ReservedBits = 0x18;
constexpr uint8_t TrailerByte = ';';

// The fewest bits that hold every pixel value: those of all values or-ed
// together (the highest bit set is the highest value's), 8 pixels at a time.
int32_t PixelBits(const TGIFPixels& Data)
{
    const uint8_t* bytes = Data.data();
    const size_t held = Data.Held();
    uint64_t words = 0;
    size_t i = 0;
    // Whole 8-byte words are or-ed together; memcpy reads them without any alignment need.
    for (; i + 8 <= held; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        words |= word;
    }
    uint32_t all = 0;
    // Folding the or-ed word byte by byte gives the same result in any byte order, since every
    // byte is or-ed in.
    for (; words != 0; words >>= 8)
        all |= static_cast<uint32_t>(words & 0xFF);
    for (; i < held; ++i)
        all |= bytes[i];
    int32_t bits = 0;
    // With 5 as the or of all pixels, 1, 2 and 4 are at most 5 and 8 is not, so 3 bits are needed;
    // all pixels 0 give 0 bits.
    while ((1u << bits) <= all)
        ++bits;
    return bits;
}

} // namespace

TGIFPixels::TGIFPixels(size_t Size)
{
    // Rejecting sizes above MaxPixels here keeps FSize within uint32.
    if (Size > size_t(TGIFSubImage::MaxPixels))
        throw std::bad_alloc();
    FSize = uint32_t(Size);
}

void TGIFPixels::Store(size_t Count)
{
    // Store only ever grows the held part, up to FSize at most, and zeroes the new bytes, so
    // pixels not yet held read as index 0.
    const size_t wanted = std::min<size_t>(Count, FSize);
    if (wanted <= FHeld)
        return;
    if (!Inline()) {
        auto* bytes = static_cast<uint8_t*>(std::realloc(Heap(), wanted));
        if (!bytes)
            throw std::bad_alloc();
        SetHeap(bytes);
    }
    std::memset(Bytes() + FHeld, 0, wanted - FHeld);
    FHeld = uint32_t(wanted);
}

void TGIFPixels::SetHeld(size_t Count)
{
    // Only shrinking is handled. If a smaller realloc fails, the larger block is kept, and FHeld
    // has already been lowered.
    if (Count >= FHeld)
        return;
    FHeld = uint32_t(Count);
    if (Inline())
        return;
    if (Count == 0) {
        std::free(Heap());
        SetHeap(nullptr);
    } else if (auto* bytes = static_cast<uint8_t*>(std::realloc(Heap(), Count))) {
        SetHeap(bytes);
    }
}

TGIFPixels::~TGIFPixels()
{
    if (!Inline())
        std::free(Heap());
}

TGIFPixels::TGIFPixels(TGIFPixels&& Other) noexcept
{
    TakeFrom(Other);
}

TGIFPixels& TGIFPixels::operator=(TGIFPixels&& Other) noexcept
{
    if (this != &Other) {
        if (!Inline())
            std::free(Heap());
        TakeFrom(Other);
    }
    return *this;
}

void TGIFPixels::TakeFrom(TGIFPixels& Other) noexcept
{
    // The storage bytes, inline pixels or the heap pointer, are copied over, and Other is zeroed.
    std::memcpy(FStorage, Other.FStorage, InlineSize);
    FSize = std::exchange(Other.FSize, 0);
    FHeld = std::exchange(Other.FHeld, 0);
    std::memset(Other.FStorage, 0, InlineSize);
}

bool TGIFPixels::operator==(const TGIFPixels& Other) const
{
    // Sizes must match. Bytes held by both must be equal, and bytes held by only one must be 0,
    // matching Store's zero fill: {1,2,0,0} equals {1,2}.
    if (FSize != Other.FSize)
        return false;
    const size_t common = std::min(FHeld, Other.FHeld);
    const auto zero = [](uint8_t Byte) { return Byte == 0; };
    return (common == 0 || std::equal(Bytes(), Bytes() + common, Other.Bytes())) &&
        std::all_of(Bytes() + common, Bytes() + FHeld, zero) &&
        std::all_of(Other.Bytes() + common, Other.Bytes() + Other.FHeld, zero);
}

TGIFSubImage::TGIFSubImage(TGIFImage* GIFImage) : TGIFImageItem(GIFImage), FExtensions(this)
{
}

TGIFSubImage::~TGIFSubImage()
{
    // Extensions tell the frame of their going.
    FExtensions.Clear();
    FreeBitmap();
    // The cache owns any palette it created, so it is deleted with the frame.
    if (FCache && FCache->Palette)
        DeleteObject(FCache->Palette);
}

TGIFLocalColorMap& TGIFSubImage::ColorMap()
{
    if (!FColorMap)
        FColorMap = std::make_unique<TGIFLocalColorMap>(this);
    return *FColorMap;
}

const TGIFLocalColorMap& TGIFSubImage::ColorMap() const
{
    // Const access never creates a map; a frame without one answers with an empty shared map.
    static const TGIFLocalColorMap None(nullptr);
    return FColorMap ? *FColorMap : None;
}

uint16_t TGIFSubImage::Left() const
{
    // Descriptor bytes are: 0 separator, 1-2 left, 3-4 top, 5-6 width, 7-8 height, 9 packed flags.
    return detail::GIFWord(&FDescriptor[1]);
}

void TGIFSubImage::SetLeft(uint16_t Value)
{
    detail::GIFSetWord(&FDescriptor[1], Value);
}

uint16_t TGIFSubImage::Top() const
{
    return detail::GIFWord(&FDescriptor[3]);
}

void TGIFSubImage::SetTop(uint16_t Value)
{
    detail::GIFSetWord(&FDescriptor[3], Value);
}

uint16_t TGIFSubImage::Width() const
{
    return detail::GIFWord(&FDescriptor[5]);
}

uint16_t TGIFSubImage::Height() const
{
    return detail::GIFWord(&FDescriptor[7]);
}

void TGIFSubImage::SetSize(uint16_t AWidth, uint16_t AHeight)
{
    // The product is taken in 64 bits because 65535 by 65535 passes the int32 range. The
    // descriptor is untouched when this throws, and on success the old pixels are replaced.
    if (int64_t{AWidth} * AHeight > MaxPixels)
        throw GIFException("Image is too large");
    detail::GIFSetWord(&FDescriptor[5], AWidth);
    detail::GIFSetWord(&FDescriptor[7], AHeight);
    FData = TGIFPixels(static_cast<size_t>(AWidth) * AHeight);
}

void TGIFSubImage::SetInterlaced(bool Value)
{
    FDescriptor[9] = static_cast<uint8_t>((FDescriptor[9] & ~InterlaceFlag) | (Value ? InterlaceFlag : 0));
}

TGIFColorMap& TGIFSubImage::ActiveColorMap()
{
    // A frame with no local colours uses the global map when that map has any; otherwise it falls
    // back to its own local map, made if need be.
    if (std::as_const(*this).ColorMap().Count() == 0 && Image() && Image()->Header().ColorMap().Count() > 0)
        return Image()->Header().ColorMap();
    return ColorMap();
}

void TGIFSubImage::RemapPixels(const std::array<uint8_t, 256>& NewIndex)
{
    // Every pixel goes through NewIndex, and the transparent index is mapped the same way so it
    // keeps naming the same colour.
    for (uint8_t& pixel : FData)
        pixel = NewIndex[pixel];
    if (FTransparent && FGraphicControlExtension)
        FGraphicControlExtension->SetTransparentColorIndex(NewIndex[FGraphicControlExtension->TransparentColorIndex()]);
}

TGIFVersion TGIFSubImage::GetVersion() const
{
    // A sorted local map or any extension needs version 89a.
    return std::as_const(*this).ColorMap().Optimized() || FExtensions.Count() > 0 ? gv89a : gv87a;
}

void TGIFSubImage::Clear()
{
    FreeBitmap();
    FExtensions.Clear();
    if (FColorMap)
        FColorMap->Clear();
    FData = TGIFPixels();
    detail::GIFSetWord(&FDescriptor[5], 0);
    detail::GIFSetWord(&FDescriptor[7], 0);
    FTransparent = false;
    FGraphicControlExtension = nullptr;
}

TBitmap* TGIFSubImage::Bitmap()
{
    // The bitmap is rendered on first request; an empty frame gives null.
    if (!Cache().Bitmap && !Empty())
        Render();
    return Cache().Bitmap.get();
}

bool TGIFSubImage::HasMask()
{
    // FNeedMask is set again by FreeBitmap, so a transparent frame re-renders once to build its
    // mask.
    if (FNeedMask && FTransparent) {
        FreeBitmap();
        Render();
    }
    return Cache().Mask != 0;
}

void TGIFSubImage::Render()
{
    TGIFImage* image = Image();
    // A mask is only built for a transparent frame with a linked graphic control extension.
    const bool wantMask = FNeedMask && FTransparent && FGraphicControlExtension;
    FNeedMask = false;
    const int32_t maskIndex = wantMask ? FGraphicControlExtension->TransparentColorIndex() : -1;
    const detail::TRenderProgress progress = [&](int32_t Row) {
        // Progress is Row*100/Height: row 64 of 128 gives 50.
        image->Progress(image, psRunning, static_cast<uint8_t>(Row * 100 / Height()), false, "Rendering...");
    };
    image->MakeRoomToRender(*this);
    image->WithProgress("Rendering...", image->PaletteModified(), [&] {
        const HPALETTE palette = Palette();
        // With dithering on, the frame is rendered against its active colour map; otherwise a
        // plain rendering is made.
        detail::TGIFRendering rendering = image->Dithering()
            ? detail::RenderDithered(*this, ActiveColorMap(), palette, maskIndex, progress)
            : detail::RenderPlain(*this, palette, maskIndex, progress);
        Cache().Bitmap = std::move(rendering.Bitmap);
        Cache().Mask = rendering.Mask;
    });
}

void TGIFSubImage::FreeBitmap()
{
    FNeedMask = true;
    if (!FCache)
        return;
    FCache->Bitmap.reset();
    if (FCache->Mask)
        DeleteObject(FCache->Mask);
    FCache->Mask = 0;
}

TGIFSubImage::TCache& TGIFSubImage::Cache()
{
    if (!FCache)
        FCache = std::make_unique<TCache>();
    return *FCache;
}

HPALETTE TGIFSubImage::Palette()
{
    // The palette is taken in this order: the bitmap's, the cached one, then a new cube palette
    // when dithering, one from the local map, greys when there is no global map either, and
    // otherwise the image's palette, which is not cached here.
    if (Cache().Bitmap && Cache().Bitmap->Palette())
        return Cache().Bitmap->Palette();
    if (Cache().Palette)
        return Cache().Palette;
    if (Image()->Dithering())
        Cache().Palette = detail::CreateCubePalette();
    else if (std::as_const(*this).ColorMap().Count() > 0)
        Cache().Palette = FColorMap->ExportPalette();
    else if (Image()->Header().ColorMap().Count() == 0)
        Cache().Palette = DefaultPalette();
    else
        return Image()->Palette();
    return Cache().Palette;
}

// A frame of a file without colour maps shows its indices as greys.
HPALETTE TGIFSubImage::DefaultPalette()
{
    Warning(1, "No global or local color table defined");
    // The grey count is 2 to the bits the pixels need, and at least 2: a highest index of 5 needs
    // 3 bits and gives 8 greys.
    const int32_t count = 1 << std::max(PixelBits(FData), 1);
    LOGPALETTE log;
    log.palNumEntries = static_cast<WORD>(count);
    for (int32_t i = 0; i < count; ++i) {
        // With 8 greys this gives 0, 36, 72 and so on up to 255.
        const auto grey = static_cast<uint8_t>(i * 255 / (count - 1));
        log.palPalEntry[i] = PALETTEENTRY{grey, grey, grey, 0};
    }
    return CreatePalette(&log);
}

void TGIFSubImage::SetPalette(HPALETTE Value)
{
    // A frame never drawn keeps no palette.
    if (!FCache && !Value)
        return;
    // When TakePalette reports a change, the rendering is dropped and the image is told.
    if (detail::TakePalette(Cache().Palette, Value, Cache().Bitmap.get()))
        DropRendering();
}

void TGIFSubImage::ColorsChanged()
{
    // The frame's palette is let go first, then any rendered bitmap is dropped.
    SetPalette(0);
    if (FCache && FCache->Bitmap)
        DropRendering();
}

void TGIFSubImage::DropRendering()
{
    FreeBitmap();
    Image()->SetPaletteModified(true);
    Image()->Changed(Image());
}

TRect TGIFSubImage::ScaledRect(const TRect& Rect) const
{
    // A logical screen of 0 takes the frame's own extent.
    const int32_t screenWidth = Image()->Width() > 0 ? Image()->Width() : Left() + Width();
    const int32_t screenHeight = Image()->Height() > 0 ? Image()->Height() : Top() + Height();
    const int32_t width = Rect.right - Rect.left;
    const int32_t height = Rect.bottom - Rect.top;
    // Frame edges scale with the rectangle: with a screen 200 wide, a rectangle 400 wide and Left
    // 50, the frame starts 100 in.
    return TRect{Rect.left + MulDiv(Left(), width, screenWidth), Rect.top + MulDiv(Top(), height, screenHeight),
                 Rect.left + MulDiv(Left() + Width(), width, screenWidth),
                 Rect.top + MulDiv(Top() + Height(), height, screenHeight)};
}

void TGIFSubImage::Draw(TCanvas* ACanvas, const TRect& Rect, bool DoTransparent)
{
    TBitmap* bitmap = Bitmap();
    if (!bitmap)
        return;
    const TRect place = ScaledRect(Rect);
    // The masked path needs the caller's request, a transparent frame and a mask, which HasMask
    // may render.
    if (DoTransparent && FTransparent && HasMask()) {
        DrawMasked(ACanvas, place, Bitmap()->Surface(), *detail::FindBitmap(Cache().Mask)->surface);
    } else {
        ACanvas->StretchDraw(place, bitmap);
    }
}

void TGIFSubImage::Assign(TPersistent* Source)
{
    if (auto* frame = dynamic_cast<TGIFSubImage*>(Source)) {
        // Assigning a frame to itself is skipped, because Clear would first wipe the source.
        if (frame != this)
            AssignFrame(*frame);
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        AssignBitmap(*bitmap);
    } else {
        TGIFItem::Assign(Source);
    }
}

void TGIFSubImage::AssignTo(TPersistent* Dest)
{
    Dest->Assign(Bitmap());
}

void TGIFSubImage::AssignFrame(TGIFSubImage& Source)
{
    Clear();
    if (Source.Empty())
        return;
    TMemoryStream stream;
    // Any code size that holds the pixels gives them back.
    Source.SaveToStream(&stream, 0);
    stream.SetPosition(0);
    LoadFromStream(&stream);
    // The source's rendered bitmap is copied too, so the new frame need not render again.
    if (Source.Cache().Bitmap) {
        Cache().Bitmap = std::make_unique<TBitmap>();
        Cache().Bitmap->Assign(Source.Cache().Bitmap.get());
    }
}

void TGIFSubImage::AssignBitmap(TBitmap& Source)
{
    Clear();
    if (Source.Empty())
        return;
    // Converting a copy leaves the caller's bitmap in its own pixel format, because ConvertBitmap
    // may change the format.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(&Source);
    TGIFImage* image = Image();
    // Half a conversion is no frame.
    DismissableScopeGuard clear([this] { Clear(); });
    image->WithProgress("Converting...", image->PaletteModified(), [&] {
        detail::ConvertBitmap(*this, *copy, [&](int32_t Row) {
            image->Progress(image, psRunning, static_cast<uint8_t>(Row * 100 / Height()), false, "Converting...");
        });
    });
    clear.Dismiss();
    // The converted copy is kept as the frame's rendering.
    Cache().Bitmap = std::move(copy);
}

void TGIFSubImage::PrepareDescriptor()
{
    FDescriptor[0] = bsImageSeparator;
    const TGIFLocalColorMap& Map = std::as_const(*this).ColorMap();
    if (Map.Count() > 0) {
        // Example: a local map of 4 bits, not optimized, gives 0x80 | 3 = 0x83.
        FDescriptor[9] = static_cast<uint8_t>(LocalTableFlag | (Map.Optimized() ? SortFlag : 0) |
                                              ((Map.BitsPerPixel() - 1) & 7));
    } else {
        // With no local map, only the interlace and reserved bits are kept; the table flag, sort
        // flag and size field are cleared.
        FDescriptor[9] &= InterlaceFlag | ReservedBits;
    }
}

void TGIFSubImage::SaveToStream(TStream* Stream)
{
    SaveToStream(Stream, Image()->LargestBitsPerPixel());
}

void TGIFSubImage::SaveToStream(TStream* Stream, int32_t ImageBits)
{
    // Extensions are written even for an empty frame, which then writes nothing more.
    FExtensions.SaveToStream(Stream);
    if (Empty())
        return;
    // The pixel buffer must match the descriptor size before anything of the image is written.
    if (FData.size() != static_cast<size_t>(Width()) * Height())
        throw GIFException("Invalid GIF data");
    PrepareDescriptor();
    Stream->WriteBuffer(FDescriptor.data(), static_cast<int32_t>(FDescriptor.size()));
    const TGIFLocalColorMap& Map = std::as_const(*this).ColorMap();
    Map.SaveToStream(Stream);
    // The code size is the local map's bits, or ImageBits without one, raised to the bits the
    // pixels need. ImageBits 0 with a highest index of 5 gives 3.
    const int32_t mapBits = Map.Count() > 0 ? Map.BitsPerPixel() : ImageBits;
    detail::EncodeLzw(*this, std::max(mapBits, PixelBits(FData)), Stream);
}

void TGIFSubImage::LoadFromStream(TStream* Stream)
{
    FExtensions.LoadFromStream(Stream, this);
    const std::optional<uint8_t> next = detail::GIFPeekByte(Stream);
    // Anything but a separator is left for the frame list to judge.
    if (!next || *next != bsImageSeparator)
        return;
    LoadImage(Stream);
}

void TGIFSubImage::LoadImage(TStream* Stream)
{
    detail::GIFReadCheck(Stream, FDescriptor.data(), static_cast<int32_t>(FDescriptor.size()));
    uint16_t width = Width();
    uint16_t height = Height();
    // A zero width or height is replaced by the logical screen size, with a warning.
    if (width == 0 || height == 0) {
        width = Image()->Header().Width();
        height = Image()->Header().Height();
        Warning(1, "Image exceeds Logical Screen size");
    }
    if (FDescriptor[9] & LocalTableFlag)
        ColorMap().LoadFromStream(Stream, 2 << (FDescriptor[9] & 7));
    // The buffer is sized only after the local table is read, just before the LZW data fills it.
    SetSize(width, height);
    detail::DecodeLzw(*this, Stream);
}

void TGIFSubImage::LoadFromFile(const std::string& FileName)
{
    TFileStream stream(FileName, fmOpenRead);
    LoadFromStream(&stream);
}

void TGIFImageList::LoadFromStream(TStream* Stream, TObject*)
{
    // A floor of 1 keeps the percentage from dividing by zero on an empty stream.
    const int32_t size = std::max(Stream->Size(), 1);
    for (std::optional<uint8_t> next = detail::GIFReadByte(Stream); next; next = detail::GIFReadByte(Stream)) {
        // Zero bytes between blocks are passed over.
        if (*next == 0)
            continue;
        if (*next == TrailerByte) {
            // The trailer is put back for the reader of the whole image.
            detail::GIFPutBack(Stream);
            return;
        }
        if (*next != bsExtensionIntroducer && *next != bsImageSeparator) {
            Warning(1, "Unknown GIF block type");
            return;
        }
        // The byte is put back so the frame reads its own extensions and separator.
        detail::GIFPutBack(Stream);
        auto frame = std::make_unique<TGIFSubImage>(Image());
        frame->LoadFromStream(Stream);
        Image()->Progress(Image(), psRunning,
                          static_cast<uint8_t>(std::clamp<int64_t>(int64_t{Stream->Position()} * 100 / size, 0, 100)),
                          false, "Loading...");
        Add(std::move(frame));
    }
}
