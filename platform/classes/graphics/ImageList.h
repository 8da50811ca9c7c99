// TImageList: images of one size, each with a mask, drawn by index. Images
// wider than the list are cut into pieces of its width. A mask's white pixels
// are transparent; AddMasked makes the mask from one colour.
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/classes/graphics/Bitmap.h"

#include <vector>

class TMetaClass;

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* Owner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    int32_t Width() const { return FWidth; }
    // A new size empties the list, as Windows does.
    void SetWidth(int32_t Value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value);
    bool Masked() const { return FMasked; }
    void SetMasked(bool Value);
    // clNone: masked pixels keep what is under them; a colour fills them.
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    int32_t Count() const { return int32_t(FImages.size()); }

    // The index of the first image added.
    int32_t Add(TBitmap* Image, TBitmap* Mask);
    int32_t AddMasked(TBitmap* Image, TColor MaskColor);
    // EInvalidOperation "Invalid ImageList Index" for an index not in the list.
    void Delete(int32_t Index);
    void Clear();
    // Disabled images are drawn embossed in the highlight and shadow colours.
    // An index not in the list draws nothing.
    void Draw(TCanvas* Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled = true);
    void GetBitmap(int32_t Index, TBitmap* Image);

    TNotifyEvent OnChange;

protected:
    // The images go into form files as "Bitmap": the image list stream of
    // the common controls (an "IL" header, the images four to a row as one
    // bitmap file, then their masks as a monochrome one).
    void DefineProperties(TFiler* Filer) override;

private:
    struct TImage {
        detail::TSurface picture;
        detail::TSurface mask;
    };

    int32_t AddPieces(const detail::TSurface& Picture, const detail::TSurface& Mask);
    void DrawShape(TCanvas* Canvas, const TRect& Rect, const TImage& Image, TColor Colour);
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);
    void Changed();

    int32_t FWidth = 16;
    int32_t FHeight = 16;
    bool FMasked = true;
    TColor FBkColor = clNone;
    std::vector<TImage> FImages;
};
