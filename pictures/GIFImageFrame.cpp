#include "pictures/GIFImageFrame.h"

#include "pictures/GIFImage.h"
#include "pictures/GIFImageConvert.h"
#include "pictures/GIFImageLzw.h"
#include "pictures/GIFImageRender.h"
#include "pictures/GIFImageStream.h"
#include "platform/classes/Bitmap.h"
#include "platform/classes/MaskedDraw.h"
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
    for (; i + 8 <= held; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        words |= word;
    }
    uint32_t all = 0;
    for (; words != 0; words >>= 8)
        all |= static_cast<uint32_t>(words & 0xFF);
    for (; i < held; ++i)
        all |= bytes[i];
    int32_t bits = 0;
    while ((1u << bits) <= all)
        ++bits;
    return bits;
}

} // namespace

TGIFPixels::TGIFPixels(size_t Size) : FBytes(static_cast<uint8_t*>(std::calloc(Size, 1))), FSize(Size)
{
    if (!FBytes && Size > 0)
        throw std::bad_alloc();
}

TGIFPixels::TGIFPixels(TGIFPixels&& Other) noexcept
    : FBytes(std::move(Other.FBytes)), FSize(std::exchange(Other.FSize, 0)), FHeld(std::exchange(Other.FHeld, 0))
{
}

TGIFPixels& TGIFPixels::operator=(TGIFPixels&& Other) noexcept
{
    FBytes = std::move(Other.FBytes);
    FSize = std::exchange(Other.FSize, 0);
    FHeld = std::exchange(Other.FHeld, 0);
    return *this;
}

bool TGIFPixels::operator==(const TGIFPixels& Other) const
{
    return std::equal(begin(), end(), Other.begin(), Other.end());
}

TGIFSubImage::TGIFSubImage(TGIFImage* GIFImage) : TGIFItem(GIFImage), FColorMap(this), FExtensions(this)
{
}

TGIFSubImage::~TGIFSubImage()
{
    // Extensions tell the frame of their going.
    FExtensions.Clear();
    FreeBitmap();
    if (FPalette)
        DeleteObject(FPalette);
}

uint16_t TGIFSubImage::Left() const
{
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
    if (FColorMap.Count() == 0 && Image() && Image()->Header().ColorMap().Count() > 0)
        return Image()->Header().ColorMap();
    return FColorMap;
}

void TGIFSubImage::RemapPixels(const std::array<uint8_t, 256>& NewIndex)
{
    for (uint8_t& pixel : FData)
        pixel = NewIndex[pixel];
    if (FTransparent && FGraphicControlExtension)
        FGraphicControlExtension->SetTransparentColorIndex(NewIndex[FGraphicControlExtension->TransparentColorIndex()]);
}

TGIFVersion TGIFSubImage::GetVersion() const
{
    return FColorMap.Optimized() || FExtensions.Count() > 0 ? gv89a : gv87a;
}

void TGIFSubImage::Clear()
{
    FreeBitmap();
    FExtensions.Clear();
    FColorMap.Clear();
    FData = TGIFPixels();
    detail::GIFSetWord(&FDescriptor[5], 0);
    detail::GIFSetWord(&FDescriptor[7], 0);
    FTransparent = false;
    FGraphicControlExtension = nullptr;
}

TBitmap* TGIFSubImage::Bitmap()
{
    if (!FBitmap && !Empty())
        Render();
    return FBitmap.get();
}

bool TGIFSubImage::HasMask()
{
    if (FNeedMask && FTransparent) {
        FreeBitmap();
        Render();
    }
    return FMask != 0;
}

void TGIFSubImage::Render()
{
    TGIFImage* image = Image();
    const bool wantMask = FNeedMask && FTransparent && FGraphicControlExtension;
    FNeedMask = false;
    const int32_t maskIndex = wantMask ? FGraphicControlExtension->TransparentColorIndex() : -1;
    const detail::TRenderProgress progress = [&](int32_t Row) {
        image->Progress(image, psRunning, static_cast<uint8_t>(Row * 100 / Height()), false, "Rendering...");
    };
    image->WithProgress("Rendering...", image->PaletteModified(), [&] {
        const HPALETTE palette = Palette();
        detail::TGIFRendering rendering = image->Dithering()
            ? detail::RenderDithered(*this, ActiveColorMap(), palette, maskIndex, progress)
            : detail::RenderPlain(*this, palette, maskIndex, progress);
        FBitmap = std::move(rendering.Bitmap);
        FMask = rendering.Mask;
    });
}

void TGIFSubImage::FreeBitmap()
{
    FBitmap.reset();
    if (FMask)
        DeleteObject(FMask);
    FMask = 0;
    FNeedMask = true;
}

HPALETTE TGIFSubImage::Palette()
{
    if (FBitmap && FBitmap->Palette())
        return FBitmap->Palette();
    if (FPalette)
        return FPalette;
    if (Image()->Dithering())
        FPalette = detail::CreateCubePalette();
    else if (FColorMap.Count() > 0)
        FPalette = FColorMap.ExportPalette();
    else if (Image()->Header().ColorMap().Count() == 0)
        FPalette = DefaultPalette();
    else
        return Image()->Palette();
    return FPalette;
}

// A frame of a file without colour maps shows its indices as greys.
HPALETTE TGIFSubImage::DefaultPalette()
{
    Warning(1, "No global or local color table defined");
    const int32_t count = 1 << std::max(PixelBits(FData), 1);
    LOGPALETTE log;
    log.palNumEntries = static_cast<WORD>(count);
    for (int32_t i = 0; i < count; ++i) {
        const auto grey = static_cast<uint8_t>(i * 255 / (count - 1));
        log.palPalEntry[i] = PALETTEENTRY{grey, grey, grey, 0};
    }
    return CreatePalette(&log);
}

void TGIFSubImage::SetPalette(HPALETTE Value)
{
    if (detail::TakePalette(FPalette, Value, FBitmap.get())) {
        FreeBitmap();
        Image()->SetPaletteModified(true);
        Image()->Changed(Image());
    }
}

TRect TGIFSubImage::ScaledRect(const TRect& Rect) const
{
    // A logical screen of 0 takes the frame's own extent.
    const int32_t screenWidth = Image()->Width() > 0 ? Image()->Width() : Left() + Width();
    const int32_t screenHeight = Image()->Height() > 0 ? Image()->Height() : Top() + Height();
    const int32_t width = Rect.right - Rect.left;
    const int32_t height = Rect.bottom - Rect.top;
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
    if (DoTransparent && FTransparent && HasMask()) {
        DrawMasked(ACanvas, place, Bitmap()->Surface(), *detail::FindBitmap(FMask)->surface);
    } else {
        ACanvas->StretchDraw(place, bitmap);
    }
}

void TGIFSubImage::Assign(TPersistent* Source)
{
    if (auto* frame = dynamic_cast<TGIFSubImage*>(Source)) {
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
    if (Source.FBitmap) {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(Source.FBitmap.get());
    }
}

void TGIFSubImage::AssignBitmap(TBitmap& Source)
{
    Clear();
    if (Source.Empty())
        return;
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
    FBitmap = std::move(copy);
}

void TGIFSubImage::PrepareDescriptor()
{
    FDescriptor[0] = bsImageSeparator;
    if (FColorMap.Count() > 0) {
        FDescriptor[9] = static_cast<uint8_t>(LocalTableFlag | (FColorMap.Optimized() ? SortFlag : 0) |
                                              ((FColorMap.BitsPerPixel() - 1) & 7));
    } else {
        FDescriptor[9] &= InterlaceFlag | ReservedBits;
    }
}

void TGIFSubImage::SaveToStream(TStream* Stream)
{
    SaveToStream(Stream, Image()->LargestBitsPerPixel());
}

void TGIFSubImage::SaveToStream(TStream* Stream, int32_t ImageBits)
{
    FExtensions.SaveToStream(Stream);
    if (Empty())
        return;
    if (FData.size() != static_cast<size_t>(Width()) * Height())
        throw GIFException("Invalid GIF data");
    PrepareDescriptor();
    Stream->WriteBuffer(FDescriptor.data(), static_cast<int32_t>(FDescriptor.size()));
    FColorMap.SaveToStream(Stream);
    const int32_t mapBits = FColorMap.Count() > 0 ? FColorMap.BitsPerPixel() : ImageBits;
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
    if (width == 0 || height == 0) {
        width = Image()->Header().Width();
        height = Image()->Header().Height();
        Warning(1, "Image exceeds Logical Screen size");
    }
    if (FDescriptor[9] & LocalTableFlag)
        FColorMap.LoadFromStream(Stream, 2 << (FDescriptor[9] & 7));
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
    const int32_t size = std::max(Stream->Size(), 1);
    for (std::optional<uint8_t> next = detail::GIFReadByte(Stream); next; next = detail::GIFReadByte(Stream)) {
        if (*next == 0)
            continue;
        if (*next == TrailerByte) {
            detail::GIFPutBack(Stream);
            return;
        }
        if (*next != bsExtensionIntroducer && *next != bsImageSeparator) {
            Warning(1, "Unknown GIF block type");
            return;
        }
        detail::GIFPutBack(Stream);
        auto frame = std::make_unique<TGIFSubImage>(Image());
        frame->LoadFromStream(Stream);
        Image()->Progress(Image(), psRunning,
                          static_cast<uint8_t>(std::clamp<int64_t>(int64_t{Stream->Position()} * 100 / size, 0, 100)),
                          false, "Loading...");
        Add(std::move(frame));
    }
}
