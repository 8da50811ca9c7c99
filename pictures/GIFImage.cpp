/*
 * Implements the GIF graphic. Loading reads the header, the frame list and the trailer in that
 * order, then sizes a zero logical screen to fit the frames. Saving writes them back, passing each
 * frame the largest colour depth that any map has. Changing the size or the palette frees the
 * cached screen bitmap, and freeing that bitmap first stops the painter that Draw started.
 * Animation runs through painters kept in a locked list, so Clear and the destructor can stop them
 * all. Loops that wait for threaded painters pump painter work messages.
 */
#include "pictures/GIFImage.h"

#include "pictures/GIFImageRender.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Clipboard.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/kernel/GlobalMemory.h"
#include "platform/win/user/ClipboardApi.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowPaint.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

namespace {

// The message value that waiting loops handle, so that painters' work on the
// window thread runs while other input waits.
constexpr UINT PainterWorkMessage = 0x8FFF;

// True when the screen shows at most 256 colours, that is when bits per pixel times planes is 8 or
// less (for example 8 × 1). The screen is measured on the first call and the answer is kept for
// the process.
bool PaletteDevice()
{
    static const bool palette = [] {
        const HDC screen = GetDC(0);
        const int32_t bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        ReleaseDC(0, screen);
        return bits <= 8;
    }();
    return palette;
}

// Handles painter work once; false when a quit message came (it is posted
// again for the loop that waits for it).
bool HandlePainterWork()
{
    MSG msg;
    // Only the painter work message is removed. With none waiting, the thread yields, so a polling
    // loop doesn't spin at full speed.
    if (!PeekMessageA(&msg, 0, PainterWorkMessage, PainterWorkMessage, PM_REMOVE)) {
        std::this_thread::yield();
        return true;
    }
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int32_t>(msg.wParam));
        return false;
    }
    DispatchMessageA(&msg);
    return true;
}

// A static instance registers the class with TPicture for the "GIF" extension and the CF_GIF
// clipboard format when the module's statics initialise. On teardown it unregisters the class by
// name.
struct TRegistration {
    TRegistration()
    {
        TPicture::RegisterFileFormat("GIF", "GIF Image", GraphicClassOf<TGIFImage>());
        TPicture::RegisterClipboardFormat(CF_GIF(), GraphicClassOf<TGIFImage>());
    }
    ~TRegistration() { TPicture::UnregisterGraphicClass("TGIFImage"); }
};

const TRegistration Registration;

} // namespace

// The format is registered on the first call and kept. Windows gives the same number for the same
// name in every process, so other programs can exchange data under it.
uint16_t CF_GIF()
{
    static const auto format = static_cast<uint16_t>(RegisterClipboardFormatA("GIF Image"));
    return format;
}

TGIFImage::TGIFImage() : FHeader(this), FImages(this)
{
}

// Painters are stopped first. Any still listed are then told to forget the image, so none of them
// reaches it after the frames are freed. The list is locked while it is walked because painter
// threads share it.
TGIFImage::~TGIFImage()
{
    PaintStop();
    TList* painters = FPainters.LockList();
    for (int32_t i = 0; i < painters->Count(); ++i)
        static_cast<TGIFPainter*>(painters->Items(i))->ForgetImage();
    FPainters.UnlockList();
    FImages.Clear();
    if (FPalette)
        DeleteObject(FPalette);
}

// Painters stop before the frames they read are freed. Clearing the global map fires its Changed,
// which resets the palette through GlobalColorsChanged.
void TGIFImage::Clear()
{
    PaintStop();
    FImages.Clear();
    FHeader.ColorMap().Clear();
    FHeader.SetWidth(0);
    FHeader.SetHeight(0);
    FHeader.Prepare();
    SetPalette(0);
}

// Every frame is checked before anything changes, so a throw leaves the image as it was. For
// example, a frame at Left 10 with Width 50 rejects any Value below 60. Values past 0xFFFF are
// clamped to the 16-bit header field.
void TGIFImage::SetWidth(int32_t Value)
{
    for (int32_t i = 0; i < FImages.Count(); ++i)
        if (FImages.SubImages(i)->Left() + FImages.SubImages(i)->Width() > Value)
            throw GIFException("Image width too small for contained frames");
    FHeader.SetWidth(static_cast<uint16_t>(std::clamp(Value, 0, 0xFFFF)));
    // The cached bitmap has the old size, so it goes.
    FreeBitmap();
    Changed(this);
}

void TGIFImage::SetHeight(int32_t Value)
{
    for (int32_t i = 0; i < FImages.Count(); ++i)
        if (FImages.SubImages(i)->Top() + FImages.SubImages(i)->Height() > Value)
            throw GIFException("Image height too small for contained frames");
    FHeader.SetHeight(static_cast<uint16_t>(std::clamp(Value, 0, 0xFFFF)));
    FreeBitmap();
    Changed(this);
}

HPALETTE TGIFImage::Palette()
{
    // If asking the first frame for its palette leads back here, the nested call finds
    // FPaletteBusy set and throws instead of recursing.
    if (FPaletteBusy)
        throw GIFException("No global or local color table defined");
    if (FBitmap && FBitmap->Palette())
        return FBitmap->Palette();
    if (FPalette)
        return FPalette;
    if (Dithering()) {
        // Made once and kept in FPalette, so later calls return it at the check above.
        FPalette = detail::CreateCubePalette();
    } else if (FHeader.ColorMap().Count() > 0) {
        FPalette = FHeader.ColorMap().ExportPalette();
    } else if (!Empty()) {
        FPaletteBusy = true;
        // The first frame's palette is returned but not kept in FPalette.
        const HPALETTE first = FImages.SubImages(0)->Palette();
        FPaletteBusy = false;
        return first;
    }
    return FPalette;
}

void TGIFImage::SetPalette(HPALETTE Value)
{
    // detail::TakePalette decides whether Value replaces the kept palette. Only then is the bitmap
    // dropped and the change flagged.
    if (detail::TakePalette(FPalette, Value, FBitmap.get())) {
        FreeBitmap();
        FPaletteModified = true;
        Changed(this);
    }
}

bool TGIFImage::Dithering() const
{
    // The default options 0x018F include both goDither and goAutoDither, so by default dithering
    // happens only on a palette display.
    return (FDrawOptions & goDither) && (!(FDrawOptions & goAutoDither) || PaletteDevice());
}

// A TGIFSubImage passed in is taken over: the list owns it afterwards, so the caller must not
// delete it. A bitmap becomes a new frame owned by this image.
int32_t TGIFImage::Add(TPersistent* Source)
{
    std::unique_ptr<TGIFSubImage> frame;
    if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        frame = std::make_unique<TGIFSubImage>(this);
        frame->Assign(bitmap);
    } else if (auto* given = dynamic_cast<TGIFSubImage*>(Source)) {
        frame.reset(given);
    } else {
        throw GIFException("Object type not supported for operation");
    }
    TGIFSubImage* added = frame.get();
    const int32_t index = FImages.Add(std::move(frame));
    bool grown = false;
    // The screen grows to fit the frame rather than rejecting it. For example, a frame at Left 100
    // with Width 300 on a 320-wide screen makes the width 400, and both the image and the frame
    // warn.
    if (added->Left() + added->Width() > Width()) {
        FHeader.SetWidth(static_cast<uint16_t>(std::min(added->Left() + added->Width(), 0xFFFF)));
        Warning(this, 1, "Image width too small for contained frames");
        grown = true;
    }
    if (added->Top() + added->Height() > Height()) {
        FHeader.SetHeight(static_cast<uint16_t>(std::min(added->Top() + added->Height(), 0xFFFF)));
        Warning(this, 1, "Image height too small for contained frames");
        grown = true;
    }
    if (grown) {
        added->Warning(1, "Image exceeds Logical Screen size");
        FreeBitmap();
        Changed(this);
    }
    return index;
}

TBitmap* TGIFImage::Bitmap()
{
    if (Empty())
        return nullptr;
    if (FBitmap)
        return FBitmap.get();
    TGIFSubImage* first = FImages.SubImages(0);
    // A first frame that covers the whole screen and has a bitmap of its own is copied. Otherwise
    // a screen-sized bitmap is made and the first frame is drawn on it at its place. Either way,
    // changes to the bitmap are reported as changes of the image.
    if (first->Width() == Width() && first->Height() == Height() && first->Bitmap()) {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(first->Bitmap());
        FBitmap->OnChange = [this](TObject*) { Changed(this); };
    } else {
        NewScreenBitmap();
        first->Draw(FBitmap->Canvas(), TRect{0, 0, Width(), Height()}, false);
    }
    return FBitmap.get();
}

// A cached bitmap of the screen's size: under the image palette on a palette
// display, else in the display's colours, so that frames with colour maps of
// their own keep their colours.
TBitmap* TGIFImage::NewScreenBitmap()
{
    detail::CheckBitmapSize(Width(), Height());
    FBitmap = std::make_unique<TBitmap>();
    const HPALETTE palette = PaletteDevice() ? Palette() : 0;
    if (palette) {
        FBitmap->SetPixelFormat(pf8bit);
        FBitmap->SetPalette(palette);
    }
    FBitmap->SetSize(Width(), Height());
    FBitmap->OnChange = [this](TObject*) { Changed(this); };
    return FBitmap.get();
}

// The Draw painter may be rendering into the bitmap, so it is stopped before the bitmap is freed.
void TGIFImage::FreeBitmap()
{
    StopDraw();
    FBitmap.reset();
}

void TGIFImage::LoadFromStream(TStream* Stream)
{
    // Clear runs first and nothing is rolled back, so a failure part-way leaves the items read so
    // far. The ending progress then reports 0.
    WithProgress("Loading...", true, [&] {
        Clear();
        FHeader.LoadFromStream(Stream);
        FImages.LoadFromStream(Stream, this);
        TGIFTrailer(this).LoadFromStream(Stream);
        // Only a zero width or height from the header is replaced. For example, frames spanning
        // 0..40 and 20..60 give a width of 60.
        FitScreenToFrames();
    });
}

void TGIFImage::SaveToStream(TStream* Stream)
{
    WithProgress("Saving...", true, [&] {
        FHeader.SaveToStream(Stream);
        // Every frame gets the same bit count, the largest of any map. For example, a 16-colour
        // global map and a 200-colour local map give 8.
        const int32_t bits = LargestBitsPerPixel();
        for (int32_t i = 0; i < FImages.Count(); ++i) {
            FImages.SubImages(i)->SaveToStream(Stream, bits);
            // With 4 frames this reports 25, 50, 75 and 100.
            Progress(this, psRunning, static_cast<uint8_t>((i + 1) * 100 / FImages.Count()), false, "Saving...");
        }
        TGIFTrailer(this).SaveToStream(Stream);
    });
}

void TGIFImage::LoadFromClipboardFormat(uint16_t Format, HANDLE Data, HPALETTE Palette)
{
    // The CF_GIF block is copied into a string stream and unlocked before parsing, so the global
    // memory isn't held locked while loading.
    if (Format == CF_GIF()) {
        const auto* bytes = static_cast<const char*>(GlobalLock(Data));
        if (!bytes)
            throw GIFException("Premature end of data");
        TStringStream stream(std::string(bytes, GlobalSize(Data)));
        GlobalUnlock(Data);
        LoadFromStream(&stream);
        return;
    }
    // Any other format becomes a bitmap, and assigning that makes a one-frame image.
    TBitmap bitmap;
    bitmap.LoadFromClipboardFormat(Format, Data, Palette);
    Assign(&bitmap);
}

// The bitmap's format goes back through the out-parameters, while the GIF file is placed on the
// clipboard directly. If the allocation fails, only the bitmap format is given.
void TGIFImage::SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& Palette)
{
    if (Empty())
        return;
    Bitmap()->SaveToClipboardFormat(Format, Data, Palette);
    TStringStream stream("");
    SaveToStream(&stream);
    const std::string& bytes = stream.DataString();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<uint32_t>(bytes.size()));
    if (!memory)
        return;
    // The guard frees the block if copying or SetAsHandle throws. Once the clipboard holds the
    // handle it owns it, so the guard is dismissed.
    DismissableScopeGuard release([memory] { GlobalFree(memory); });
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    Clipboard()->SetAsHandle(CF_GIF(), memory);
    release.Dismiss();
}

void TGIFImage::Assign(TPersistent* Source)
{
    if (auto* image = dynamic_cast<TGIFImage*>(Source)) {
        // Self-assignment is skipped because AssignImage clears first and would empty the source.
        if (image != this)
            AssignImage(*image);
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        Clear();
        Add(bitmap);
    } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        // Any other graphic is rendered into a temporary bitmap, so the result has one frame.
        TBitmap bitmap;
        bitmap.Assign(graphic);
        Clear();
        Add(&bitmap);
    } else {
        TGraphic::Assign(Source);
    }
}

// The copy keeps its own handlers, so that it tells its own holder.
void TGIFImage::AssignImage(TGIFImage& Source)
{
    // Clear runs outside the progress scope, so the reported progress covers only the copying.
    // Each frame is copied into a new sub-image and added through Add, so the screen still grows
    // to fit.
    Clear();
    WithProgress("Copying...", true, [&] {
        FHeader.Assign(&Source.FHeader);
        FThreadPriority = Source.FThreadPriority;
        FBackgroundColor = Source.FBackgroundColor;
        FDrawOptions = Source.FDrawOptions;
        const int32_t count = Source.FImages.Count();
        for (int32_t i = 0; i < count; ++i) {
            auto frame = std::make_unique<TGIFSubImage>(this);
            frame->Assign(Source.FImages.SubImages(i));
            Add(frame.release());
            Progress(this, psRunning, static_cast<uint8_t>((i + 1) * 100 / count), false, "Copying...");
        }
    });
}

void TGIFImage::AssignTo(TPersistent* Dest)
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
        bitmap->Assign(Bitmap());
        return;
    }
    TGraphic::AssignTo(Dest);
}

void TGIFImage::WithProgress(const std::string& Msg, bool RedrawNow, const std::function<void()>& Work)
{
    Progress(this, psStarting, 0, false, Msg);
    bool done = false;
    // The guard fires even when Work throws. In that case done is still false, so the ending
    // reports 0 instead of 100.
    ScopeGuard ending([&] { Progress(this, psEnding, done ? 100 : 0, RedrawNow, Msg); });
    Work();
    done = true;
}

void TGIFImage::FitScreenToFrames()
{
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t i = 0; i < FImages.Count(); ++i) {
        const TGIFSubImage* frame = FImages.SubImages(i);
        right = std::max(right, frame->Left() + frame->Width());
        bottom = std::max(bottom, frame->Top() + frame->Height());
    }
    if (FHeader.Width() == 0)
        FHeader.SetWidth(static_cast<uint16_t>(std::min(right, 0xFFFF)));
    if (FHeader.Height() == 0)
        FHeader.SetHeight(static_cast<uint16_t>(std::min(bottom, 0xFFFF)));
}

void TGIFImage::GlobalColorsChanged()
{
    // Only frames without a local map are told. For example, with three frames where only the
    // second has a local map, the first and third drop their renderings.
    SetPalette(0);
    for (int32_t i = 0; i < FImages.Count(); ++i)
        if (std::as_const(*FImages.SubImages(i)).ColorMap().Count() == 0)
            FImages.SubImages(i)->ColorsChanged();
}

void TGIFImage::MakeRoomToRender(const TGIFSubImage& Frame)
{
    // Renderings are measured in pixels and stored data in held pixel bytes. Example: on a 100×100
    // screen with 4000 bytes held, the budget is 10000. If Frame is 80×80 (6400) and two other
    // rendered frames are 50×50 each, rendered is 11400, so the first of those two is freed,
    // leaving 8900. Sixty-four-bit sums keep 65535×65535 from overflowing.
    const auto area = [](const TGIFSubImage& Each) { return int64_t{Each.Width()} * Each.Height(); };
    int64_t stored = 0;
    int64_t rendered = area(Frame);
    for (int32_t i = 0; i < FImages.Count(); ++i) {
        const TGIFSubImage& each = *FImages.SubImages(i);
        stored += static_cast<int64_t>(each.Data().Held());
        if (&each != &Frame && each.Rendered())
            rendered += area(each);
    }
    const int64_t budget = std::max(int64_t{Width()} * Height(), stored);
    for (int32_t i = 0; i < FImages.Count() && rendered > budget; ++i) {
        TGIFSubImage& each = *FImages.SubImages(i);
        if (&each != &Frame && each.Rendered()) {
            rendered -= area(each);
            each.FreeRendering();
        }
    }
}

int32_t TGIFImage::LargestBitsPerPixel() const
{
    // Starts from the global map's bits, so an image whose maps are all empty gives 0.
    int32_t bits = FHeader.ColorMap().BitsPerPixel();
    for (int32_t i = 0; i < FImages.Count(); ++i)
        bits = std::max(bits, FImages.SubImages(i)->ColorMap().BitsPerPixel());
    return bits;
}

void TGIFImage::Warning(TObject* Sender, int32_t Severity, const std::string& Message)
{
    // Without a handler the warning is dropped.
    if (OnWarning)
        OnWarning(Sender, Severity, Message);
}

void TGIFImage::Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                         const std::string& Msg)
{
    // The rectangle is always empty, because progress here is not tied to a region.
    TGraphic::Progress(Sender, Stage, PercentDone, RedrawNow, TRect{}, Msg);
}

void TGIFImage::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    // FDrawing makes a nested Draw on the same image do nothing.
    if (Empty() || FDrawing)
        return;
    FDrawing = true;
    ScopeGuard endDrawing([this] { FDrawing = false; });
    // A single frame, or no animation, draws frame 0 directly. An animation without a cached
    // bitmap, or with goDirectDraw, starts a painter. Otherwise the bitmap that a painter already
    // rendered is stretched onto the canvas.
    if (FImages.Count() == 1 || !(FDrawOptions & goAnimate))
        FImages.SubImages(0)->Draw(ACanvas, Rect, FDrawOptions & goTransparent);
    else if (!FBitmap || (FDrawOptions & goDirectDraw))
        DrawAnimated(ACanvas, Rect);
    else
        ACanvas->StretchDraw(Rect, FBitmap.get());
}

void TGIFImage::DrawAnimated(TCanvas* ACanvas, const TRect& Rect)
{
    // The own painter goes on when it already paints there.
    if (FPainter && FPainter->Canvas() == ACanvas && EqualRect(&FPainter->Rect(), &Rect))
        return;
    // Without goDirectDraw, the painter renders into a screen-sized bitmap seeded with the canvas
    // pixels under Rect, so transparent parts show what was behind. With goDirectDraw it paints on
    // the canvas itself and this returns at once.
    StopDraw();
    const bool direct = FDrawOptions & goDirectDraw;
    TCanvas* target = ACanvas;
    TRect place = Rect;
    if (!direct) {
        NewScreenBitmap();
        place = TRect{0, 0, Width(), Height()};
        FBitmap->Canvas()->CopyRect(place, ACanvas, Rect);
        target = FBitmap->Canvas();
    }
    // Paint stores the painter in FPainter through the reference. A non-threaded painter has
    // already run and comes back as null.
    TGIFPainter* painter = Paint(&FPainter, target, FDrawOptions, place);
    if (painter)
        painter->Start();
    if (direct)
        return;
    // Painter work is pumped until the painter has painted once or ended. A quit message ends the
    // wait without drawing.
    while (FPainter && !FPainter->Painted() && !FPainter->Terminated())
        if (!HandlePainterWork())
            return;
    ACanvas->StretchDraw(Rect, Bitmap());
}

TGIFPainter* TGIFImage::Paint(TGIFPainter** Reference, TCanvas* Canvas, uint16_t Options, const TRect& Rect)
{
    if (Empty() || Rect.right <= Rect.left || Rect.bottom <= Rect.top) {
        if (Reference)
            *Reference = nullptr;
        return nullptr;
    }
    // A single frame never needs a thread, so goAsync is cleared.
    if (FImages.Count() == 1)
        Options &= ~goAsync;
    auto* painter = new TGIFPainter(this, Canvas, Rect, Options, Reference);
    FPainters.Add(painter);
    painter->OnStartPaint = OnStartPaint;
    painter->OnPaint = OnPaint;
    painter->OnLoop = OnLoop;
    painter->OnEndPaint = OnEndPaint;
    if (painter->Threaded()) {
        painter->SetPriority(FThreadPriority);
        return painter;
    }
    // A non-threaded painter runs to its end here and is deleted when this returns.
    std::unique_ptr<TGIFPainter> owned(painter);
    painter->Execute();
    painter->Detach();
    return nullptr;
}

void TGIFImage::StopDraw()
{
    if (!FPainter)
        return;
    // A non-threaded painter is only told to stop. A threaded one is stopped repeatedly while
    // painter work is pumped, until FPainter becomes null through the reference given to Paint. A
    // quit message abandons the wait and keeps the bitmap.
    if (!FPainter->Threaded()) {
        FPainter->Stop();
        return;
    }
    while (FPainter) {
        FPainter->Stop();
        if (!HandlePainterWork())
            return;
    }
    // The bitmap the thread rendered into is freed only after the thread is gone.
    FBitmap.reset();
}

void TGIFImage::PaintStop()
{
    // Each round stops every listed painter, newest first, and counts the threaded ones. While any
    // remain, the lock is released and painter work is handled before the next round.
    for (;;) {
        int32_t threaded = 0;
        TList* painters = FPainters.LockList();
        for (int32_t i = painters->Count() - 1; i >= 0; --i) {
            auto* painter = static_cast<TGIFPainter*>(painters->Items(i));
            painter->Stop();
            threaded += painter->Threaded() ? 1 : 0;
        }
        FPainters.UnlockList();
        if (threaded == 0 || !HandlePainterWork())
            break;
    }
    FreeBitmap();
}
