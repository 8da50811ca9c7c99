// One frame of a GIF file (image descriptor, local colour table, extensions
// and pixels) and the list of frames.
#pragma once

#include "pictures/GIFImageColorMap.h"
#include "pictures/GIFImageExtensions.h"
#include "pictures/GIFImageItems.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/win/gdi/GdiTypes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

class TBitmap;
class TCanvas;
class TGIFGraphicControlExtension;

// A frame's pixels, of which only the first Held() are stored: the bytes past
// them are 0. A frame loaded from a file stores what its data gave, so that
// a large frame whose data end early costs only those; writable access
// stores the whole frame. A frame of a few pixels keeps them in the object
// itself.
class TGIFPixels {
public:
    TGIFPixels() = default;
    // Size zero bytes, none of them stored.
    explicit TGIFPixels(size_t Size);
    ~TGIFPixels();
    TGIFPixels(TGIFPixels&& Other) noexcept;
    TGIFPixels& operator=(TGIFPixels&& Other) noexcept;

    // Stores every byte and counts them all as held.
    uint8_t* data()
    {
        Store(FSize);
        return Bytes();
    }
    // The first Held() bytes; the rest are 0.
    const uint8_t* data() const { return Bytes(); }
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    // The byte at Index, 0 past the held ones.
    uint8_t At(size_t Index) const { return Index < FHeld ? Bytes()[Index] : 0; }
    // The bytes from Held() on are 0.
    size_t Held() const { return FHeld; }
    // Stores at least the first Count bytes (new ones 0) and holds them.
    void Store(size_t Count);
    // Tells that nothing was written from Count on: no more is stored.
    void SetHeld(size_t Count);
    // The held bytes, written in place.
    uint8_t* HeldBytes() { return Bytes(); }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + FSize; }
    bool operator==(const TGIFPixels& Other) const;

private:
    static constexpr size_t InlineSize = sizeof(uint8_t*);
    bool Inline() const { return FSize <= InlineSize; }
    uint8_t* Bytes() const { return Inline() ? const_cast<uint8_t*>(FStorage) : Heap(); }
    // The malloc'd buffer of a larger frame, kept in the storage's bytes.
    uint8_t* Heap() const
    {
        uint8_t* Bytes = nullptr;
        std::memcpy(&Bytes, FStorage, sizeof Bytes);
        return Bytes;
    }
    void SetHeap(uint8_t* Bytes) { std::memcpy(FStorage, &Bytes, sizeof Bytes); }
    // Takes Other's pixels, leaving it empty.
    void TakeFrom(TGIFPixels& Other) noexcept;

    // The pixels themselves, or where they are.
    alignas(uint8_t*) uint8_t FStorage[InlineSize] = {};
    // A frame holds at most TGIFSubImage::MaxPixels.
    uint32_t FSize = 0;
    // Past the inline storage also the bytes stored.
    uint32_t FHeld = 0;
};

constexpr uint8_t bsImageSeparator = ',';

class TGIFSubImage : public TGIFImageItem {
public:
    // Frames larger than this many pixels are refused, so a small file can't
    // ask for unbounded memory.
    static constexpr int64_t MaxPixels = int64_t{16384} * 16384;

    explicit TGIFSubImage(TGIFImage* GIFImage);
    ~TGIFSubImage() override;
    std::string ClassName() const override { return "TGIFSubImage"; }

    uint16_t Left() const;
    void SetLeft(uint16_t Value);
    uint16_t Top() const;
    void SetTop(uint16_t Value);
    uint16_t Width() const;
    uint16_t Height() const;
    // Resizes the pixel buffer (all 0, none stored yet).
    void SetSize(uint16_t AWidth, uint16_t AHeight);
    uint8_t PackedFields() const { return FDescriptor[9]; }
    bool Interlaced() const { return FDescriptor[9] & 0x40; }
    void SetInterlaced(bool Value);
    // Without pixels a frame holds only extensions.
    bool Empty() const { return Width() == 0 || Height() == 0 || FData.empty(); }

    // The local map, made when first asked for in writing: most frames of
    // an animation have none.
    TGIFLocalColorMap& ColorMap();
    const TGIFLocalColorMap& ColorMap() const;
    // The local map when it has entries, else the global one when it has,
    // else the (empty) local map.
    TGIFColorMap& ActiveColorMap();
    TGIFExtensionList& Extensions() { return FExtensions; }
    const TGIFExtensionList& Extensions() const { return FExtensions; }
    // One byte per pixel, row after row from the top.
    TGIFPixels& Data() { return FData; }
    const TGIFPixels& Data() const { return FData; }
    uint8_t Pixels(int32_t X, int32_t Y) const { return FData.At(static_cast<size_t>(Y) * Width() + X); }
    // Replaces each pixel (and a transparent frame's transparent index) by
    // its entry in NewIndex.
    void RemapPixels(const std::array<uint8_t, 256>& NewIndex);

    // The first graphic control extension made for the frame.
    TGIFGraphicControlExtension* GraphicControlExtension() const { return FGraphicControlExtension; }
    void SetGraphicControlExtension(TGIFGraphicControlExtension* Value) { FGraphicControlExtension = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }

    // The pixels as an 8-bit bitmap of the frame's size under the frame
    // palette, rendered on demand (none for a frame without pixels).
    TBitmap* Bitmap();
    // True when the frame has a mask of its transparent pixels, rendering
    // again when one may be due.
    bool HasMask();
    // True while the rendered bitmap is kept.
    bool Rendered() const { return FCache && FCache->Bitmap; }
    // Frees the rendered bitmap and mask; the next drawing renders again.
    void FreeRendering() { FreeBitmap(); }
    // 1 bits at the transparent pixels; owned by the frame.
    HBITMAP Mask() const { return FCache ? FCache->Mask : 0; }
    // The bitmap's palette; else the kept one; else, made and kept, the
    // colour cube when the image dithers, the local map's palette, or for a
    // frame without any colour map a grey ramp (with a warning); else the
    // image's palette, not kept.
    HPALETTE Palette();
    // Takes Value; a rendered bitmap under other colours goes.
    void SetPalette(HPALETTE Value);
    // The local map changed: the palette becomes none and the rendered
    // bitmap goes, also one drawn under the image's palette.
    void ColorsChanged();
    // Draws the frame at its place on the logical screen scaled to Rect,
    // through its mask when DoTransparent.
    void Draw(TCanvas* ACanvas, const TRect& Rect, bool DoTransparent);
    // The frame's part of Rect when the logical screen fills Rect.
    TRect ScaledRect(const TRect& Rect) const;

    // From another frame (through the file format) or from a TBitmap (its
    // colours become the local map: at most 256, "Color table overflow").
    void Assign(TPersistent* Source) override;

    TGIFVersion GetVersion() const override;
    void Clear();
    // Extensions, then, when the frame has pixels, descriptor, local table
    // and image data. A frame with a local table is written non-interlaced.
    void SaveToStream(TStream* Stream) override;
    // The same with the image's LargestBitsPerPixel given, so that saving
    // every frame of an image finds it once: a frame without a local table
    // codes with at least that many bits.
    void SaveToStream(TStream* Stream, int32_t ImageBits);
    void LoadFromStream(TStream* Stream) override;
    // A Windows file name, through the machine's drives.
    void LoadFromFile(const std::string& FileName);

protected:
    // The frame's bitmap goes to Dest.
    void AssignTo(TPersistent* Dest) override;

private:
    void PrepareDescriptor();
    void LoadImage(TStream* Stream);
    void Render();
    void FreeBitmap();
    // Frees the bitmap and tells the image that it changed.
    void DropRendering();
    HPALETTE DefaultPalette();
    void AssignFrame(TGIFSubImage& Source);
    void AssignBitmap(TBitmap& Source);

    // The rendered bitmap, its mask and the kept palette, made when first
    // asked for: a frame that is never drawn carries none of them.
    struct TCache {
        std::unique_ptr<TBitmap> Bitmap;
        HBITMAP Mask = 0;
        HPALETTE Palette = 0;
    };
    TCache& Cache();

    // Separator, left, top, width, height, packed flags, as in the file.
    std::array<uint8_t, 10> FDescriptor{bsImageSeparator};
    bool FTransparent = false;
    bool FNeedMask = true;
    std::unique_ptr<TGIFLocalColorMap> FColorMap;
    TGIFExtensionList FExtensions;
    TGIFPixels FData;
    TGIFGraphicControlExtension* FGraphicControlExtension = nullptr;
    std::unique_ptr<TCache> FCache;
};

class TGIFImageList : public TGIFList {
public:
    using TGIFList::TGIFList;
    std::string ClassName() const override { return "TGIFImageList"; }

    TGIFSubImage* SubImages(int32_t Index) const { return static_cast<TGIFSubImage*>(Items(Index)); }
    // Reads frames up to the trailer (given back) or the end of the stream.
    void LoadFromStream(TStream* Stream, TObject* Parent) override;
};
