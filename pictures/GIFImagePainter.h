// The painter of an animated GIF image: shows its frames one after another on
// a canvas, with their delays, disposal methods and loops. A threaded painter
// waits on its own thread and paints on the window thread (Synchronize);
// another runs in its caller, handling window messages while it waits.
#pragma once

#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/rtl/Object.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class TBitmap;
class TCanvas;
class TGIFImage;
class TGIFSubImage;

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TGIFPainter : public TObject {
public:
    // Reference is set to the painter now and to none when it goes.
    TGIFPainter(TGIFImage* Image, TCanvas* Canvas, const TRect& Rect, uint16_t Options, TGIFPainter** Reference);
    ~TGIFPainter() override;
    TGIFPainter(const TGIFPainter&) = delete;
    TGIFPainter& operator=(const TGIFPainter&) = delete;
    std::string ClassName() const override { return "TGIFPainter"; }

    // Starts the thread of a threaded painter; it frees itself at its end.
    void Start();
    // Asks the painter to end: at once from a wait, else after this frame.
    void Stop();
    // Shows the animation, to its end or until stopped.
    void Execute();

    bool Threaded() const { return FThreaded; }
    bool Terminated() const { return FTerminated; }
    bool Painted() const { return FPainted; }
    // The frame being shown, -1 when none.
    int32_t ActiveImage() const { return FActiveImage; }
    TCanvas* Canvas() const { return FCanvas; }
    const TRect& Rect() const { return FRect; }
    uint16_t DrawOptions() const { return FOptions; }
    TGIFImage* Image() const { return FImage; }
    // The image goes first: the painter touches it no more.
    void ForgetImage() { FImage = nullptr; }
    void SetPriority(int32_t Value) { FPriority = Value; }
    // Clears the reference, leaves the image's painter list and frees the
    // drawing surfaces (on the window thread).
    void Detach();

    TNotifyEvent OnStartPaint;
    TNotifyEvent OnPaint;
    TNotifyEvent OnLoop;
    TNotifyEvent OnEndPaint;

private:
    // What a pass over the frames found.
    struct TPass;

    void Animate();
    bool ShowFrame(int32_t Index, int32_t& Delay, TPass& Pass);
    // Work on the window thread (inline for a painter without thread).
    void OnWindowThread(const std::function<void()>& Work);
    void Fire(const TNotifyEvent& Event);
    // Waits Milliseconds on the clock; false when the painter was stopped.
    bool Wait(int64_t Milliseconds);
    bool WaitInThread(int64_t Milliseconds);
    bool WaitHandlingMessages(int64_t Milliseconds);
    void MakeSurfaces();
    void PaintFrame(TGIFSubImage& Frame, int32_t Disposal);
    void DrawFrameOn(TGIFSubImage& Frame, TBitmap& Target);
    void CopyToTarget(TBitmap& Source);
    bool CanvasGone();

    TGIFImage* FImage;
    TCanvas* FCanvas;
    TRect FRect;
    uint16_t FOptions;
    TGIFPainter** FReference;
    bool FThreaded;
    bool FStarted = false;
    int32_t FPriority = 0;
    std::atomic<bool> FTerminated{false};
    bool FPainted = false;
    int32_t FActiveImage = -1;
    int32_t FPreviousDisposal = 1;
    TColor FBackground = clWhite;
    std::unique_ptr<TBitmap> FBackgroundBitmap;
    std::unique_ptr<TBitmap> FWork;
    std::unique_ptr<TBitmap> FPrevious;
    uint32_t FCanvasHandle = 0;
    std::atomic<bool> FStopSignalled{false};
};
