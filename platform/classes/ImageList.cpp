/*
 * Keeps a list of same-sized pictures, each with a mask, cut from bitmaps into Width-wide pieces.
 * They are drawn onto canvases masked, on a background colour, or embossed when disabled. Changing
 * Width or Height empties the list, and changes to the list, Masked or BkColor fire OnChange.
 */
#include "platform/classes/ImageList.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/MaskedDraw.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/GdiObjects.h"

using detail::TSurface;
using detail::TSurfaceFormat;

namespace {

// One-bit surface format used for every mask.
TSurfaceFormat MaskFormat() { return TSurfaceFormat{1, false, {}}; }

// A piece of a surface; parts past its edges are 0.
TSurface Piece(const TSurface& from, int32_t left, int32_t width, int32_t height, const TSurfaceFormat& format)
{
    // Each pixel passes through its COLORREF, so any source format converts to the piece's format.
    TSurface piece(width, height, format);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (from.Contains(left + x, y))
                piece.SetValue(x, y, piece.ValueOf(from.ColorOf(from.Value(left + x, y))));
    return piece;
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

TImageList::TImageList(TComponent* Owner) : TComponent(Owner) {}

const TMetaClass& TImageList::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TImageList>("TImageList", &TComponent::StaticClass())
        .Integer("BkColor", &TImageList::BkColor, &TImageList::SetBkColor).Idents(ColorToIdent, IdentToColor).Default(clNone)
        .Integer("Height", &TImageList::Height, &TImageList::SetHeight).Default(16)
        .Boolean("Masked", &TImageList::Masked, &TImageList::SetMasked).Default(true)
        .Integer("Width", &TImageList::Width, &TImageList::SetWidth).Default(16)
        .Event("OnChange", &TImageList::OnChange)
        .Build();
    return Class;
}

void TImageList::SetWidth(int32_t Value)
{
    // Zero, negative or unchanged sizes are ignored. A new size drops all images, since their
    // pieces no longer fit.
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
    // A mask bitmap is turned into a mask by MaskOfColour against white. Without a usable one, the
    // mask is a blank surface of the picture's size.
    const TSurface mask = Mask && !Mask->Empty() ? MaskOfColour(Mask->Surface(), RGB(255, 255, 255))
                                                 : TSurface(picture.Width(), picture.Height(), MaskFormat());
    return AddPieces(picture, mask);
}

int32_t TImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    if (!Image || Image->Empty())
        return -1;
    // The mask comes from the picture itself, keyed on MaskColor converted to RGB.
    return AddPieces(Image->Surface(), MaskOfColour(Image->Surface(), ColorToRGB(MaskColor)));
}

int32_t TImageList::AddPieces(const TSurface& Picture, const TSurface& Mask)
{
    const int32_t first = Count();
    // Example with Width 16: a 48-pixel-wide bitmap adds three images, and a 40-wide one adds two,
    // dropping the last 8 columns. A 10-wide one adds a single image filled out with 0. Only the
    // top Height rows are used.
    const int32_t pieces = std::max(1, Picture.Width() / FWidth);
    for (int32_t i = 0; i < pieces; ++i)
        FImages.push_back(TImage{Piece(Picture, i * FWidth, FWidth, FHeight, detail::DisplayFormat()),
                                 Piece(Mask, i * FWidth, FWidth, FHeight, MaskFormat())});
    Changed();
    // Returns the index of the first added image; the rest follow it in order.
    return first;
}

void TImageList::Delete(int32_t Index)
{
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
    if (!Canvas || Index < 0 || Index >= Count())
        return;
    const TImage& image = FImages[size_t(Index)];
    const TRect rect = Rect(X, Y, X + FWidth, Y + FHeight);
    // Disabled: the mask shape is drawn in the highlight colour one pixel down and right, then in
    // the shadow colour over it, which embosses it.
    if (!Enabled) {
        DrawShape(Canvas, Rect(X + 1, Y + 1, X + 1 + FWidth, Y + 1 + FHeight), image, clBtnHighlight);
        DrawShape(Canvas, rect, image, clBtnShadow);
        return;
    }
    if (FMasked && FBkColor == clNone) {
        DrawMasked(Canvas, rect, image.picture, image.mask);
        return;
    }
    // Blank mask, used for the background fill and for lists that are not masked.
    const TSurface none(FWidth, FHeight, MaskFormat());
    // Masked with a background colour: the colour is laid down first and the picture drawn over it
    // through its mask.
    if (FMasked)
        DrawMasked(Canvas, rect, Filled(FWidth, FHeight, ColorToRGB(FBkColor)), none);
    DrawMasked(Canvas, rect, image.picture, FMasked ? image.mask : none);
}

void TImageList::DrawShape(TCanvas* Canvas, const TRect& Rect, const TImage& Image, TColor Colour)
{
    DrawMasked(Canvas, Rect, Filled(FWidth, FHeight, ColorToRGB(Colour)), Image.mask);
}

void TImageList::GetBitmap(int32_t Index, TBitmap* Image)
{
    if (!Image || Index < 0 || Index >= Count())
        return;
    const TSurface& picture = FImages[size_t(Index)].picture;
    // The bitmap gets its own converted surface, so later changes to either side do not reach the
    // other.
    Image->SetHandle(detail::AddBitmap(std::make_shared<TSurface>(detail::ConvertSurface(picture, picture.Format()))));
}

void TImageList::Changed()
{
    if (OnChange)
        OnChange(this);
}
