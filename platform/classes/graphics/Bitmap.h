// TBitmap: a picture of pixels. The pixels live in one surface that its GDI
// bitmap (Handle) and its canvas share, so ScanLine, the canvas and GDI calls
// on Handle see the same pixels. Rows from ScanLine run top-down, in the
// layout of the pixel format. Bitmap files: every kind Windows writes is read
// (including RLE8 and RLE4); files are written uncompressed in the bitmap's
// format.
#pragma once

#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Graphic.h"
#include "platform/win/gdi/Surface.h"

#include <memory>

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    std::string ClassName() const override { return "TBitmap"; }
    void Assign(TPersistent* Source) override;

    bool Empty() const override;
    int32_t Width() const override { return FSurface->Width(); }
    void SetWidth(int32_t Value) override { SetSize(Value, Height()); }
    int32_t Height() const override { return FSurface->Height(); }
    void SetHeight(int32_t Value) override { SetSize(Width(), Value); }
    // A new size keeps the pixels of the top-left part both sizes share.
    void SetSize(int32_t NewWidth, int32_t NewHeight);

    // Lower depths convert by colour, to a full palette: the bitmap's own
    // colours when they fit, then the standard colours of the depth.
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);
    bool Monochrome() const { return FSurface->Monochrome(); }
    void SetMonochrome(bool Value);
    // EInvalidGraphic "Scan line index out of range" outside 0..Height-1.
    uint8_t* ScanLine(int32_t Row);
    // The colour table as a palette (0 when the bitmap has none); setting one
    // gives an 8-bit or smaller bitmap its entries.
    HPALETTE Palette() override;
    void SetPalette(HPALETTE Value) override;

    // The pixels, for the graphics classes that draw from them.
    const detail::TSurface& Surface() const { return *FSurface; }
    HBITMAP Handle();
    void SetHandle(HBITMAP Value);
    // Gives the GDI bitmap away; this bitmap keeps a copy of the pixels.
    HBITMAP ReleaseHandle();
    TCanvas* Canvas();

    // tmAuto: the colour of the bottom-left pixel.
    TColor TransparentColor();
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // CF_BITMAP (a bitmap handle) or CF_DIB (a packed DIB in global memory);
    // EInvalidGraphic "Unsupported clipboard format" for others.
    void LoadFromClipboardFormat(uint16_t Format, HANDLE Data, HPALETTE Palette) override;
    // CF_BITMAP with a copy of the pixels, and of the palette when there is one.
    void SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& Palette) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    class TBitmapCanvas;

    void Replace(std::shared_ptr<detail::TSurface> Surface, TPixelFormat Format);
    void DropHandle();

    std::shared_ptr<detail::TSurface> FSurface;
    TPixelFormat FPixelFormat = pfDevice;
    HBITMAP FHandle = 0;
    HPALETTE FPalette = 0;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
};
