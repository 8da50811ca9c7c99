// GIF 87a/89a pictures: the graphic that owns a file's item tree (header,
// frames with their extensions, trailer), reads and writes whole files, draws
// its first frame or animates its frames with painters. Registered with
// TPicture for the extension "GIF" and the clipboard format "GIF Image". The
// items, colour maps, extensions, LZW coding, rendering and painters are
// units of their own (GIFImageItems, GIFImageColorMap, GIFImageExtensions,
// GIFImageLzw, GIFImageRender, GIFImagePainter ...).
#pragma once

#include "pictures/GIFImageColorMap.h"
#include "pictures/GIFImageExtensions.h"
#include "pictures/GIFImageFrame.h"
#include "pictures/GIFImageHeader.h"
#include "pictures/GIFImageItems.h"
#include "pictures/GIFImagePainter.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Graphic.h"
#include "platform/rtl/Lists.h"

#include <functional>
#include <memory>
#include <string>

using TGIFWarning = std::function<void(TObject* Sender, int32_t Severity, const std::string& Message)>;

// DrawOptions.
constexpr uint16_t goAsync = 0x0001;           // paint in a painter thread
constexpr uint16_t goTransparent = 0x0002;     // draw through the frames' masks
constexpr uint16_t goAnimate = 0x0004;         // all frames, not only the first
constexpr uint16_t goLoop = 0x0008;            // loop as the loop extension says
constexpr uint16_t goLoopContinously = 0x0010; // loop for ever
constexpr uint16_t goValidateCanvas = 0x0020;  // stop when the canvas is no device context
constexpr uint16_t goDirectDraw = 0x0040;      // paint on the target, not the own bitmap
constexpr uint16_t goDither = 0x0080;          // dither to the 216-colour cube
constexpr uint16_t goAutoDither = 0x0100;      // ... only on a palette display
constexpr uint16_t GIFDefaultDrawOptions = 0x018F;

// The clipboard format "GIF Image".
uint16_t CF_GIF();

class TGIFImage : public TGraphic {
public:
    TGIFImage();
    ~TGIFImage() override;
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;
    std::string ClassName() const override { return "TGIFImage"; }

    TGIFHeader& Header() { return FHeader; }
    const TGIFImageList& Images() const { return FImages; }
    TGIFImageList& Images() { return FImages; }

    bool Empty() const override { return FImages.Count() == 0; }
    // The logical screen.
    int32_t Width() const override { return FHeader.Width(); }
    int32_t Height() const override { return FHeader.Height(); }
    // "Image width too small for contained frames" (or height) when a frame
    // would stick out; the size is then kept.
    void SetWidth(int32_t Value) override;
    void SetHeight(int32_t Value) override;
    // The cached bitmap's palette; else the kept one; else, made and kept, the
    // colour cube when dithering or the global map's palette; else the first
    // frame's.
    HPALETTE Palette() override;
    void SetPalette(HPALETTE Value) override;

    // Stops the painters, frees every frame and empties the global map; the
    // screen becomes 0 x 0.
    void Clear();
    // Appends a TBitmap (converted) or a TGIFSubImage (taken) and widens the
    // screen to it; "Object type not supported for operation" otherwise.
    int32_t Add(TPersistent* Source);
    // The logical screen as a bitmap with the first frame on it, cached.
    TBitmap* Bitmap();

    // Replaces the image by a whole file. A logical screen of 0 takes the
    // frames' extent. Errors raise GIFException and keep what was read.
    void LoadFromStream(TStream* Stream) override;
    // Header, frames, trailer ("Unsupported GIF version" for no frames).
    void SaveToStream(TStream* Stream) override;
    // CF_GIF as a memory block of the file; other formats through TBitmap.
    void LoadFromClipboardFormat(uint16_t Format, HANDLE Data, HPALETTE Palette) override;
    // The bitmap's format and data for the caller; the file goes on the
    // clipboard as CF_GIF beside it.
    void SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& Palette) override;

    // From a TGIFImage (frames copied, handlers not), a TBitmap or any other
    // graphic (through a TBitmap).
    void Assign(TPersistent* Source) override;

    // The global map changed: the palette becomes none and the frames
    // without a local map drop their renderings.
    void GlobalColorsChanged();
    // Frees other frames' renderings when Frame's would take the frames'
    // renderings together past what their stored pixels hold (or one screen,
    // when that is more), so that frames of little data don't each keep a
    // bitmap of their area.
    void MakeRoomToRender(const TGIFSubImage& Frame);

    // The colour bits of the richest colour map, global or local.
    int32_t LargestBitsPerPixel() const;

    uint16_t DrawOptions() const { return FDrawOptions; }
    void SetDrawOptions(uint16_t Value) { FDrawOptions = Value; }
    // clNone: the header's background colour (the window colour without a
    // global map).
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor Value) { FBackgroundColor = Value; }
    // Kept and copied for painter threads; the host schedules them alike.
    TThreadPriority ThreadPriority() const { return FThreadPriority; }
    void SetThreadPriority(TThreadPriority Value) { FThreadPriority = Value; }
    // goDither, unless goAutoDither and the display shows more than 256 colours.
    bool Dithering() const;
    bool PaletteModified() const { return FPaletteModified; }
    void SetPaletteModified(bool Value) { FPaletteModified = Value; }

    // A painter of this image on Canvas; none for an empty image or an empty
    // rectangle. A threaded one comes back unstarted; another has run to its
    // end when this returns. Reference follows the painter while it lives.
    TGIFPainter* Paint(TGIFPainter** Reference, TCanvas* Canvas, uint16_t Options, const TRect& Rect);
    // Stops the painter of Draw and frees the cached bitmap.
    void StopDraw();
    // Stops every painter of this image, waiting for the threaded ones.
    void PaintStop();
    TThreadList& Painters() { return FPainters; }

    // A recoverable problem (severity 1) found by Sender; loading goes on.
    virtual void Warning(TObject* Sender, int32_t Severity, const std::string& Message);
    void Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow, const std::string& Msg);
    // Runs Work between the starting and ending progress of Msg; the ending
    // reports 0 when Work raises.
    void WithProgress(const std::string& Msg, bool RedrawNow, const std::function<void()>& Work);
    using TGraphic::Changed;

    TGIFWarning OnWarning;
    TNotifyEvent OnStartPaint;
    TNotifyEvent OnPaint;
    TNotifyEvent OnLoop;
    TNotifyEvent OnEndPaint;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    // A TBitmap receives the image's bitmap.
    void AssignTo(TPersistent* Dest) override;

private:
    void FitScreenToFrames();
    void FreeBitmap();
    void AssignImage(TGIFImage& Source);
    void DrawAnimated(TCanvas* ACanvas, const TRect& Rect);
    TBitmap* NewScreenBitmap();

    TGIFHeader FHeader;
    TGIFImageList FImages;
    HPALETTE FPalette = 0;
    std::unique_ptr<TBitmap> FBitmap;
    TThreadList FPainters;
    TGIFPainter* FPainter = nullptr;
    uint16_t FDrawOptions = GIFDefaultDrawOptions;
    TColor FBackgroundColor = clNone;
    TThreadPriority FThreadPriority = tpNormal;
    bool FPaletteModified = false;
    bool FDrawing = false;
    bool FPaletteBusy = false;
};
