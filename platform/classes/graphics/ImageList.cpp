/*
 * TImageList holds images of one width and height, each a display-format picture paired with a
 * 1-bit mask. Add and AddMasked cut a bitmap into side-by-side pieces of that size. Draw paints
 * one image through DrawMasked, with a background or a disabled look, and GetBitmap copies one
 * out. Form files store the list as a 28-byte header and two bitmap strips holding the images four
 * to a row, pictures then masks; ReadData reverses this. Every change ends in Changed, and
 * changing Width or Height clears the list.
 */
#include "platform/classes/graphics/ImageList.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/Filer.h"
#include "platform/classes/graphics/MaskedDraw.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/BmpFile.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/ByteSource.h"
#include "platform/win/kernel/LittleEndian.h"

using detail::TSurface;
using detail::TSurfaceFormat;

namespace {

// Registration runs during static initialisation; the bool exists only so the call has somewhere
// to run.
const bool Registered = (RegisterClass(TImageList::StaticClass()), true);

TSurfaceFormat MaskFormat()
{
    return TSurfaceFormat{1, false, {}};
}

// Copies a width x height area by colour; pixels past the source's edges
// stay as they are.
void CopyArea(const TSurface& from, int32_t fromX, int32_t fromY, TSurface& to, int32_t toX, int32_t toY, int32_t width,
              int32_t height)
{
    // Pixels pass through ColorOf and ValueOf, so source and target may have different formats.
    // Each pixel is checked against the bounds of both surfaces.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (from.Contains(fromX + x, fromY + y) && to.Contains(toX + x, toY + y))
                to.SetValue(toX + x, toY + y, to.ValueOf(from.ColorOf(from.Value(fromX + x, fromY + y))));
}

// A piece of a surface; parts past its edges are 0.
TSurface Piece(const TSurface& from, int32_t left, int32_t top, int32_t width, int32_t height,
               const TSurfaceFormat& format)
{
    // The piece is a fresh surface, so any pixel that CopyArea skips stays 0.
    TSurface piece(width, height, format);
    CopyArea(from, left, top, piece, 0, 0, width, height);
    return piece;
}

// The image list stream: a 28-byte header, then the strips.
constexpr uint16_t StreamMagic = 0x4C49; // "IL"
constexpr uint16_t StreamVersion = 0x0101;
constexpr uint16_t StreamGrow = 4;
// Images per row in both strips; the writer and reader must agree on this value.
constexpr int32_t ImagesPerRow = 4;
constexpr size_t StreamHeaderSize = 28;
constexpr uint16_t ILC_MASK = 0x0001;
constexpr uint16_t ILC_COLOR24 = 0x0018;
constexpr uint32_t CLR_NONE = 0xFFFFFFFF;
constexpr uint32_t CLR_DEFAULT = 0xFF000000;

uint32_t StreamColour(TColor colour)
{
    if (colour == clNone)
        return CLR_NONE;
    // clNone and clDefault have their own stream values. System colours are written as their
    // current RGB, so they read back as plain colours.
    return colour == clDefault ? CLR_DEFAULT : ColorToRGB(colour);
}

TColor ColourOfStream(uint32_t colour)
{
    if (colour == CLR_NONE)
        return clNone;
    // Ordinary colours keep only their low 24 bits.
    return colour == CLR_DEFAULT ? clDefault : TColor(colour & 0xFFFFFF);
}

[[noreturn]] void InvalidData()
{
    throw EInvalidGraphic("Image list data is not valid");
}

// One bitmap file of the stream; its header says how long it is.
TSurface ReadStrip(std::span<const uint8_t> bytes, size_t& offset)
{
    // Six bytes are needed to read the 32-bit value at offset 2, the total-length field of a
    // bitmap file header.
    if (bytes.size() - offset < 6)
        InvalidData();
    const uint32_t size = LoadU32(bytes, offset + 2);
    // A length running past the end of the buffer is rejected before the strip is parsed.
    if (size > bytes.size() - offset)
        InvalidData();
    TSurface strip = detail::ReadBmp(bytes.subspan(offset, size));
    // offset now points at the next strip.
    offset += size;
    return strip;
}

TSurface Filled(int32_t width, int32_t height, COLORREF colour)
{
    TSurface surface(width, height, detail::DisplayFormat());
    const uint32_t value = surface.ValueOf(colour);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            surface.SetValue(x, y, value);
    return surface;
}

} // namespace

TImageList::TImageList(TComponent* Owner) : TComponent(Owner)
{
}

const TMetaClass& TImageList::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TImageList>("TImageList", &TComponent::StaticClass())
                                        .Integer("BkColor", &TImageList::BkColor, &TImageList::SetBkColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(clNone)
                                        .Integer("Height", &TImageList::Height, &TImageList::SetHeight)
                                        .Default(16)
                                        .Boolean("Masked", &TImageList::Masked, &TImageList::SetMasked)
                                        .Default(true)
                                        .Integer("Width", &TImageList::Width, &TImageList::SetWidth)
                                        .Default(16)
                                        .Event("OnChange", &TImageList::OnChange)
                                        .Build();
    return Class;
}

void TImageList::SetWidth(int32_t Value)
{
    // Zero, negative and unchanged sizes are ignored. A new size clears the list, since the stored
    // images no longer fit it.
    if (Value == FWidth || Value <= 0)
        return;
    FWidth = Value;
    Clear();
}

void TImageList::SetHeight(int32_t Value)
{
    if (Value == FHeight || Value <= 0)
        return;
    FHeight = Value;
    Clear();
}

void TImageList::SetMasked(bool Value)
{
    // Notifies even when the value is unchanged.
    FMasked = Value;
    Changed();
}

void TImageList::SetBkColor(TColor Value)
{
    FBkColor = Value;
    Changed();
}

int32_t TImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    if (!Image || Image->Empty())
        return -1;
    const TSurface& picture = Image->Surface();
    // The mask is made from Mask's white pixels. Without a usable Mask it is a blank 1-bit surface
    // the size of the picture.
    const TSurface mask = Mask && !Mask->Empty() ? MaskOfColour(Mask->Surface(), RGB(255, 255, 255))
                                                 : TSurface(picture.Width(), picture.Height(), MaskFormat());
    // Returns the index of the first image added, or -1 for a missing or empty bitmap.
    return AddPieces(picture, mask);
}

int32_t TImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    if (!Image || Image->Empty())
        return -1;
    // The pixels of MaskColor make up the mask.
    return AddPieces(Image->Surface(), MaskOfColour(Image->Surface(), ColorToRGB(MaskColor)));
}

int32_t TImageList::AddPieces(const TSurface& Picture, const TSurface& Mask)
{
    const int32_t first = Count();
    // A picture 40 pixels wide with Width 16 gives 40 / 16 = 2 pieces and drops the last 8
    // columns. A picture 10 pixels wide still gives one piece, with columns 10 to 15 left 0. Rows
    // past Height are cut, and missing rows are 0.
    const int32_t pieces = std::max(1, Picture.Width() / FWidth);
    for (int32_t i = 0; i < pieces; ++i)
        FImages.push_back(TImage{Piece(Picture, i * FWidth, 0, FWidth, FHeight, detail::DisplayFormat()),
                                 Piece(Mask, i * FWidth, 0, FWidth, FHeight, MaskFormat())});
    // One Changed covers the whole batch.
    Changed();
    return first;
}

void TImageList::Delete(int32_t Index)
{
    // Images after Index move down one place.
    if (Index < 0 || Index >= Count())
        throw EInvalidOperation("Invalid ImageList Index");
    FImages.erase(FImages.begin() + Index);
    Changed();
}

void TImageList::Clear()
{
    FImages.clear();
    Changed();
}

void TImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled)
{
    // A missing canvas or an index out of range draws nothing and raises no error.
    if (!Canvas || Index < 0 || Index >= Count())
        return;
    const TImage& image = FImages[size_t(Index)];
    const TRect rect = Rect(X, Y, X + FWidth, Y + FHeight);
    if (!Enabled) {
        // Disabled images use only the mask. A highlight-coloured shape is drawn one pixel right
        // and down, then a shadow-coloured shape on top at the image's own place.
        DrawShape(Canvas, Rect(X + 1, Y + 1, X + 1 + FWidth, Y + 1 + FHeight), image, clBtnHighlight);
        DrawShape(Canvas, rect, image, clBtnShadow);
        return;
    }
    // A masked list with no background lets the canvas show through the mask.
    if (FMasked && FBkColor == clNone) {
        DrawMasked(Canvas, rect, image.picture, image.mask);
        return;
    }
    const TSurface none(FWidth, FHeight, MaskFormat());
    // With a background, the rectangle is first filled with BkColor under the all-zero mask, then
    // the image is drawn through its mask. An unmasked list draws the picture with the all-zero
    // mask.
    if (FMasked)
        DrawMasked(Canvas, rect, Filled(FWidth, FHeight, ColorToRGB(FBkColor)), none);
    DrawMasked(Canvas, rect, image.picture, FMasked ? image.mask : none);
}

void TImageList::DrawShape(TCanvas* Canvas, const TRect& Rect, const TImage& Image, TColor Colour)
{
    // The shape is a solid block of Colour cut out by the image's mask.
    DrawMasked(Canvas, Rect, Filled(FWidth, FHeight, ColorToRGB(Colour)), Image.mask);
}

void TImageList::GetBitmap(int32_t Index, TBitmap* Image)
{
    if (!Image || Index < 0 || Index >= Count())
        return;
    const TSurface& picture = FImages[size_t(Index)].picture;
    // Only the picture is copied, into a new bitmap that Image takes over; the mask is left
    // behind.
    Image->SetHandle(detail::AddBitmap(std::make_shared<TSurface>(detail::ConvertSurface(picture, picture.Format()))));
}

void TImageList::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    // The Bitmap property is written only when the list holds images; reading it goes through
    // ReadData.
    Filer->DefineBinaryProperty(
        "Bitmap", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
        Count() > 0);
}

void TImageList::WriteData(TStream* Stream)
{
    // Rows round up. Five images give 2 rows, so 16 x 16 images fill 64 x 32 strips with three
    // cells left blank.
    const int32_t rows = (Count() + ImagesPerRow - 1) / ImagesPerRow;
    TSurface pictures(FWidth * ImagesPerRow, FHeight * rows, TSurfaceFormat{24, false, {}});
    TSurface masks(FWidth * ImagesPerRow, FHeight * rows, MaskFormat());
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t x = i % ImagesPerRow * FWidth, y = i / ImagesPerRow * FHeight;
        CopyArea(FImages[size_t(i)].picture, 0, 0, pictures, x, y, FWidth, FHeight);
        CopyArea(FImages[size_t(i)].mask, 0, 0, masks, x, y, FWidth, FHeight);
    }
    std::vector<uint8_t> bytes;
    // Seven 16-bit words fill bytes 0 to 13: magic, version, the count twice, grow, width and
    // height. The background colour follows at 14, the flags at 18, and four 0xFFFF words end the
    // header at 28.
    for (uint32_t word : {uint32_t(StreamMagic), uint32_t(StreamVersion), uint32_t(Count()), uint32_t(Count()),
                          uint32_t(StreamGrow), uint32_t(FWidth), uint32_t(FHeight)})
        detail::PutU16(bytes, word);
    detail::PutU32(bytes, StreamColour(FBkColor));
    // The mask strip is written whatever Masked is; only the flag tells a reader whether to read
    // it.
    detail::PutU16(bytes, ILC_COLOR24 | (FMasked ? ILC_MASK : 0));
    for (int overlay = 0; overlay < 4; ++overlay)
        detail::PutU16(bytes, 0xFFFF);
    for (const TSurface* strip : {&pictures, &masks}) {
        // Each strip is written as a complete bitmap file, pictures first.
        const std::vector<uint8_t> file = detail::WriteBmp(*strip);
        bytes.insert(bytes.end(), file.begin(), file.end());
    }
    Stream->WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

// Images are taken only as far as both strips hold them; the list is
// replaced only when the whole stream reads.
void TImageList::ReadData(TStream* Stream)
{
    std::vector<uint8_t> bytes(size_t(std::max(0, Stream->Size() - Stream->Position())));
    Stream->ReadBuffer(bytes.data(), int32_t(bytes.size()));
    if (bytes.size() < StreamHeaderSize || LoadU16(bytes, 0) != StreamMagic || LoadU16(bytes, 2) != StreamVersion)
        InvalidData();
    // Only the first count, width and height are read; the second count, grow and overlay words
    // are ignored.
    const int32_t count = LoadU16(bytes, 4), width = LoadU16(bytes, 10), height = LoadU16(bytes, 12);
    const uint16_t flags = LoadU16(bytes, 18);
    if (width == 0 || height == 0)
        InvalidData();
    size_t offset = StreamHeaderSize;
    const TSurface pictures = ReadStrip(bytes, offset);
    // Without the mask flag a 1 x 1 placeholder is used, and Piece leaves every mask 0.
    const TSurface masks = flags & ILC_MASK ? ReadStrip(bytes, offset) : TSurface(1, 1, MaskFormat());
    // A count of 0 gives 0 rows, so any picture strip passes and the list ends up empty.
    const int32_t rows = (count + ImagesPerRow - 1) / ImagesPerRow;
    // The picture strip must cover count images laid four to a row; 5 images of 16 x 16 need at
    // least 64 x 32.
    if (pictures.Width() < width * ImagesPerRow || pictures.Height() < height * rows)
        InvalidData();
    std::vector<TImage> images;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t x = i % ImagesPerRow * width, y = i / ImagesPerRow * height;
        images.push_back(TImage{Piece(pictures, x, y, width, height, detail::DisplayFormat()),
                                Piece(masks, x, y, width, height, MaskFormat())});
    }
    // The fields are set only now, so any throw above leaves the list as it was.
    FWidth = width;
    FHeight = height;
    FMasked = flags & ILC_MASK;
    FBkColor = ColourOfStream(LoadU32(bytes, 14));
    FImages = std::move(images);
    Changed();
}

void TImageList::Changed()
{
    // Changed paints nothing itself; it only calls OnChange.
    if (OnChange)
        OnChange(this);
}
