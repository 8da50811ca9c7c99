/*
 * Plays a GIF's frames one after another onto a canvas rectangle. The constructor picks a
 * background colour and builds off-screen surfaces only when some frame's disposal is 2 or 3.
 * Animate runs passes over the frames. ShowFrame waits each frame's delay, then paints it on the
 * window thread and reads the loop extension and the next delay. PaintFrame composes frames on
 * those surfaces and copies the result to the canvas. A threaded painter runs Execute on a
 * detached thread, which then detaches on the window thread and deletes the painter.
 */
#include "pictures/GIFImagePainter.h"

#include "pictures/GIFImage.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Synchronize.h"

#include <algorithm>
#include <set>

namespace {

// Frame delays are in hundredths, each scaled to 12 ms, so a delay of 10 waits 120 ms.
constexpr int32_t DelayUnit = 12; // milliseconds per hundredth in the file
constexpr int32_t DefaultDelay = 10;
// ShowFrame raises every delay to at least 4 and caps a painter without thread at 1000 (12 s).
constexpr int32_t MinimumDelay = 4;
constexpr int32_t LongestCallerDelay = 1000;
constexpr int32_t MessageSleep = 100;

// A frame without a graphic control extension counts as disposal 1, so alone it never makes
// MakeSurfaces build surfaces.
uint8_t DisposalOf(const TGIFSubImage& Frame)
{
    const TGIFGraphicControlExtension* control = Frame.GraphicControlExtension();
    return control ? control->Disposal() : 1;
}

TGIFAppExtNSLoop* LoopExtensionOf(TGIFSubImage& Frame)
{
    for (int32_t i = 0; i < Frame.Extensions().Count(); ++i)
        if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(Frame.Extensions().Extensions(i)))
            return loop;
    return nullptr;
}

// The surface is only sized and its brush set to the background, so a later FillRect paints that
// colour; the pixels are not filled here.
std::unique_ptr<TBitmap> NewSurface(const TRect& Rect, TColor Brush)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Rect.right - Rect.left, Rect.bottom - Rect.top);
    bitmap->Canvas()->Brush()->SetColor(Brush);
    return bitmap;
}

TRect Whole(TBitmap& Bitmap)
{
    return TRect{0, 0, Bitmap.Width(), Bitmap.Height()};
}

} // namespace

// The state of the passes over the frames.
struct TGIFPainter::TPass {
    int32_t Count = 1;
    bool Endless = false;
    bool LoopFound = false;
    int32_t LoopStart = 0;
    uint64_t Shown = 0;
};

// The reference is published at once. The background is the image's own colour unless clNone, else
// clWindow when the header has no colour map, else the header's background colour.
TGIFPainter::TGIFPainter(TGIFImage* Image, TCanvas* Canvas, const TRect& Rect, uint16_t Options, TGIFPainter** Reference)
    : FImage(Image), FCanvas(Canvas), FRect(Rect), FOptions(Options), FReference(Reference),
      FThreaded(Options & goAsync)
{
    if (FReference)
        *FReference = this;
    const TColor chosen = Image->BackgroundColor();
    if (chosen != clNone)
        FBackground = chosen;
    else if (Image->Header().ColorMap().Count() == 0)
        FBackground = clWindow;
    else
        FBackground = Image->Header().BackgroundColor();
    MakeSurfaces();
}

TGIFPainter::~TGIFPainter() = default;

void TGIFPainter::MakeSurfaces()
{
    // Surfaces depend on the disposals of all frames. FBackgroundBitmap keeps what lay under the
    // rectangle so disposal 2 on a transparent painter restores it rather than a flat fill. FWork
    // starts as a copy of the canvas; FPrevious is blank.
    std::set<uint8_t> disposals;
    for (int32_t i = 0; i < FImage->Images().Count(); ++i)
        disposals.insert(DisposalOf(*FImage->Images().SubImages(i)));
    if (disposals.count(2) && (FOptions & goTransparent)) {
        FBackgroundBitmap = NewSurface(FRect, FBackground);
        FBackgroundBitmap->Canvas()->CopyRect(Whole(*FBackgroundBitmap), FCanvas, FRect);
    }
    if (disposals.count(2) || disposals.count(3)) {
        FWork = NewSurface(FRect, FBackground);
        FWork->Canvas()->CopyRect(Whole(*FWork), FCanvas, FRect);
        FPrevious = NewSurface(FRect, FBackground);
    }
}

void TGIFPainter::Start()
{
    // This is a no-op for a painter without thread and on a second call. After the thread ends the
    // painter is deleted, so nothing may use it then.
    if (!FThreaded || FStarted)
        return;
    FStarted = true;
    std::thread([this] {
        Execute();
        Synchronize([this] { Detach(); });
        delete this;
    }).detach();
}

void TGIFPainter::Stop()
{
    // FStopSignalled ends a WaitInThread at once through Wake's predicate; FTerminated ends the
    // loops in Animate and ShowFrame.
    FTerminated = true;
    FStopSignalled = true;
    CurrentClock().Wake();
    // A painter that never ran starts, to end and free itself.
    Start();
}

void TGIFPainter::Execute()
{
    try {
        Animate();
    } catch (...) {
        // An exception ends the painter as terminated; ActiveImage is -1 before OnEndPaint so the
        // handler sees no frame.
        FTerminated = true;
    }
    FActiveImage = -1;
    Fire(OnEndPaint);
}

void TGIFPainter::Animate()
{
    if (FOptions & goValidateCanvas)
        OnWindowThread([this] { FCanvasHandle = FCanvas->Handle(); });
    Fire(OnStartPaint);
    TPass pass;
    // A threaded painter shows its first frame without waiting. Otherwise a delay of 1 prepares
    // the bitmap and waits about 12 ms.
    int32_t delay = FThreaded ? 0 : 1;
    pass.Shown = CurrentClock().Now();
    // Without a thread the painter ends: it plays an endless animation once.
    const bool endlessAllowed = FThreaded && (FOptions & goLoopContinously);
    // Count starts at 1, so one pass plays. A loop extension with Loops 3 sets Count to 3, which
    // each pass decrements: 3 to 2, 2 to 1, 1 to 0, so three passes in all.
    while ((pass.Count != 0 || pass.Endless || endlessAllowed) && !FTerminated) {
        if (FPainted)
            Fire(OnLoop);
        // Passes after the first begin at the frame that held the loop extension, so earlier
        // frames play once.
        for (int32_t index = pass.LoopStart; !FTerminated; ++index)
            if (!ShowFrame(index, delay, pass))
                break;
        if (pass.Count > 0)
            --pass.Count;
        if ((FOptions & (goAnimate | goLoop)) != (goAnimate | goLoop))
            break;
    }
}

// Shows the frame Index; false when the pass ends before or with it.
bool TGIFPainter::ShowFrame(int32_t Index, int32_t& Delay, TPass& Pass)
{
    // The frame is looked up on the window thread. An index past the end, an empty frame or a
    // forgotten image ends the pass.
    TGIFSubImage* frame = nullptr;
    OnWindowThread([&] {
        if (FImage && Index < FImage->Images().Count() && !FImage->Images().SubImages(Index)->Empty())
            frame = FImage->Images().SubImages(Index);
        if (frame && Delay >= 1)
            frame->Bitmap();
    });
    if (!frame)
        return false;
    // Bitmap preparation happened before this, so its time counts against the delay. With Delay 10
    // and 30 ms spent, the wait is 90 ms.
    if (Delay < 1)
        std::this_thread::yield();
    else if (!Wait(int64_t{Delay} * DelayUnit - static_cast<int64_t>(CurrentClock().Now() - Pass.Shown)))
        return false;
    // The next delay is measured from this moment.
    Pass.Shown = CurrentClock().Now();
    bool more = true;
    OnWindowThread([&] {
        if (!FImage) {
            FTerminated = true;
            return;
        }
        FActiveImage = Index;
        const uint8_t disposal = DisposalOf(*frame);
        // Only the first loop extension met is used. Loops 0 means endless, but only for a
        // threaded painter.
        if (!Pass.LoopFound) {
            if (TGIFAppExtNSLoop* loop = LoopExtensionOf(*frame)) {
                Pass.LoopFound = true;
                Pass.Count = loop->Loops();
                Pass.Endless = FThreaded && (loop->Loops() == 0 || (FOptions & goLoopContinously));
                Pass.LoopStart = Index;
            }
        }
        Fire(OnPaint);
        // The device context captured in Animate must still exist, else the painter stops before
        // drawing.
        if ((FOptions & goValidateCanvas) && CanvasGone()) {
            FTerminated = true;
            return;
        }
        PaintFrame(*frame, disposal);
        FPainted = true;
        // PaintFrame reads this for the next frame's disposal 3.
        FPreviousDisposal = disposal;
        const TGIFGraphicControlExtension* control = frame->GraphicControlExtension();
        // A missing or 0 delay becomes 10. A delay of 2 is raised to 4, giving 48 ms.
        Delay = std::max<int32_t>(control && control->Delay() != 0 ? control->Delay() : DefaultDelay, MinimumDelay);
        if (!FThreaded)
            Delay = std::min(Delay, LongestCallerDelay);
        // Without goAnimate only the first frame is shown.
        more = FOptions & goAnimate;
    });
    return more && !FTerminated;
}

void TGIFPainter::OnWindowThread(const std::function<void()>& Work)
{
    if (FThreaded)
        Synchronize(Work);
    else
        Work();
}

void TGIFPainter::Fire(const TNotifyEvent& Event)
{
    if (Event)
        OnWindowThread([&] { Event(this); });
}

bool TGIFPainter::Wait(int64_t Milliseconds)
{
    // The caller's wait lasts at least 1 ms so messages are pumped even when a frame is overdue.
    return FThreaded ? WaitInThread(Milliseconds) : WaitHandlingMessages(std::max<int64_t>(Milliseconds, 1));
}

bool TGIFPainter::WaitInThread(int64_t Milliseconds)
{
    if (Milliseconds <= 0)
        return !FTerminated;
    Clock& clock = CurrentClock();
    const uint64_t due = clock.Now() + static_cast<uint64_t>(Milliseconds);
    clock.WaitUntil(due, [this] { return FStopSignalled.load(); });
    // exchange clears the signal and turns it into termination.
    if (FStopSignalled.exchange(false))
        FTerminated = true;
    return !FTerminated;
}

bool TGIFPainter::WaitHandlingMessages(int64_t Milliseconds)
{
    const uint64_t due = CurrentClock().Now() + static_cast<uint64_t>(Milliseconds);
    while (!FTerminated && CurrentClock().Now() < due) {
        // The wait sleeps in slices of at most 100 ms, then drains the queue. WM_QUIT is posted
        // again so the caller's own loop also sees it.
        Sleep(static_cast<DWORD>(std::min<uint64_t>(MessageSleep, due - CurrentClock().Now())));
        MSG msg;
        while (!FTerminated && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int32_t>(msg.wParam));
                FTerminated = true;
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    return !FTerminated;
}

bool TGIFPainter::CanvasGone()
{
    return !detail::FindDC(FCanvasHandle);
}

void TGIFPainter::PaintFrame(TGIFSubImage& Frame, int32_t Disposal)
{
    const bool transparent = FOptions & goTransparent;
    if (!FWork) {
        Frame.Draw(FCanvas, FRect, transparent);
        return;
    }
    // A disposal-3 frame after one that was neither 2 nor 3 draws straight to the canvas, leaving
    // FWork as it was.
    if (Disposal == 3 && FPreviousDisposal != 2 && FPreviousDisposal != 3) {
        Frame.Draw(FCanvas, FRect, transparent);
    } else if (Disposal == 3) {
        // Drawing on a copy in FPrevious leaves FWork untouched, so the next frame starts from the
        // state before this one.
        FPrevious->Canvas()->CopyRect(Whole(*FPrevious), FWork->Canvas(), Whole(*FWork));
        DrawFrameOn(Frame, *FPrevious);
        CopyToTarget(*FPrevious);
    } else {
        DrawFrameOn(Frame, *FWork);
        CopyToTarget(*FWork);
        // Disposal 2 clears the frame's area in FWork after it is shown, with the saved canvas or
        // the background brush.
        if (Disposal == 2) {
            const TRect area = Frame.ScaledRect(Whole(*FWork));
            if (FBackgroundBitmap)
                FWork->Canvas()->CopyRect(area, FBackgroundBitmap->Canvas(), area);
            else
                FWork->Canvas()->FillRect(area);
        }
    }
}

void TGIFPainter::DrawFrameOn(TGIFSubImage& Frame, TBitmap& Target)
{
    Frame.Draw(Target.Canvas(), Whole(Target), FOptions & goTransparent);
}

void TGIFPainter::CopyToTarget(TBitmap& Source)
{
    FCanvas->CopyRect(FRect, Source.Canvas(), Whole(Source));
}

// For a threaded painter this runs on the window thread, just before the painter is deleted.
void TGIFPainter::Detach()
{
    if (FReference)
        *FReference = nullptr;
    if (FImage)
        FImage->Painters().Remove(this);
    FBackgroundBitmap.reset();
    FWork.reset();
    FPrevious.reset();
}
