// Animation on the manual clock: delays, loops, disposal compositing against
// ImageMagick's coalesced frames, threaded painters stopped while they run.
#include "GIFTestSupport.h"
#include "tests/support/TemporaryMachine.h"

#include "platform/classes/graphics/Bitmap.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/MessageQueue.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace giftest;

namespace {

// TColor keeps red in its low byte, as capture unpacks it, so this backdrop is the blue that the
// ImageMagick comparison flattens transparency onto with '#0000FF'.
constexpr TColor Backdrop = 0xFF0000;

// One frame for MakeAnimation: its rectangle on the 4 x 4 screen, the global-map index that fills
// it, and the values copied onto its graphic control extension.
struct TFramePlan {
    uint16_t Left, Top, Width, Height;
    uint8_t Colour; // index into the global map
    uint16_t Delay; // hundredths; 0 for none
    uint8_t Disposal;
    int32_t Transparent; // index, or -1
};

// Attaches a new graphic control extension to Frame; the frame's extension list takes ownership,
// and the returned pointer is usable while the frame holds it.
TGIFGraphicControlExtension* ControlOf(TGIFSubImage* Frame)
{
    auto* control = new TGIFGraphicControlExtension(Frame);
    Frame->Extensions().Add(std::unique_ptr<TGIFItem>(control));
    return control;
}

// An animation on a 4 x 4 screen; each frame filled with its colour, its
// first pixel 0 when it has a transparent index.
void MakeAnimation(TGIFImage& Image, const std::vector<TFramePlan>& Frames, int32_t Loops = -1)
{
    Image.Header().SetWidth(4);
    Image.Header().SetHeight(4);
    // Five global entries make plan colours and transparent indices 0 to 4 valid; with red in the
    // low byte, index 1 (0x0000FF) is the colour later pixel checks expect from frame 0.
    for (TColor color : {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFFFFFF})
        Image.Header().ColorMap().Add(static_cast<TColor>(color));
    for (const TFramePlan& plan : Frames) {
        std::vector<uint8_t> pixels(static_cast<size_t>(plan.Width) * plan.Height, plan.Colour);
        if (plan.Transparent >= 0)
            pixels[0] = static_cast<uint8_t>(plan.Transparent);
        TGIFSubImage* frame = AddFrame(Image, plan.Width, plan.Height, pixels);
        frame->SetLeft(plan.Left);
        frame->SetTop(plan.Top);
        // Count is 1 right after the first AddFrame, so only the first frame carries the loop
        // extension, and Loops -1 leaves it out.
        if (Loops >= 0 && Image.Images().Count() == 1) {
            auto* loop = new TGIFAppExtNSLoop(frame);
            loop->SetLoops(static_cast<uint16_t>(Loops));
            frame->Extensions().Add(std::unique_ptr<TGIFItem>(loop));
        }
        TGIFGraphicControlExtension* control = ControlOf(frame);
        control->SetDelay(plan.Delay);
        control->SetDisposal(plan.Disposal);
        if (plan.Transparent >= 0) {
            control->SetTransparentColorIndex(static_cast<uint8_t>(plan.Transparent));
            control->SetTransparent(true);
        }
    }
}

std::vector<TFramePlan> ThreeFrames(uint16_t LastDelay = 0)
{
    // Frame 0 fills the screen in colour 1, frame 1 covers the top-left 2 x 2 in colour 2 and
    // frame 2 the bottom-right 2 x 2 in colour 3; all use disposal 1, so pixel (0,3) is only ever
    // painted by frame 0.
    return {{0, 0, 4, 4, 1, 1, 1, -1}, {0, 0, 2, 2, 2, 0, 1, -1}, {2, 2, 2, 2, 3, LastDelay, 1, -1}};
}

// The lambdas set up by Watch hold this, so a record must not be moved or copied once Watch has
// run.
struct TRecord {
    std::vector<std::pair<int32_t, DWORD>> Paints; // frame, clock
    int32_t Loops = 0;
    int32_t Starts = 0;
    int32_t Ends = 0;

    void Watch(TGIFImage& Image)
    {
        Image.OnStartPaint = [this](TObject*) { ++Starts; };
        Image.OnPaint = [this](TObject* Sender) {
            // Each paint is logged with the painter's active frame and GetTickCount, which the
            // expected times show follows the manual clock.
            Paints.push_back({static_cast<TGIFPainter*>(Sender)->ActiveImage(), GetTickCount()});
        };
        Image.OnLoop = [this](TObject*) { ++Loops; };
        Image.OnEndPaint = [this](TObject*) { ++Ends; };
    }
};

// Tests declare it before the image, and locals are destroyed in reverse order, so the bitmap goes
// last.
std::unique_ptr<TBitmap> Target()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(4, 4);
    bitmap->Canvas()->Brush()->SetColor(Backdrop);
    bitmap->Canvas()->FillRect(TRect{0, 0, 4, 4});
    return bitmap;
}

// Lets time pass and the window thread do the painters' work until Done.
template <typename Done>
bool PumpUntil(ManualClock& Clock, Done IsDone)
{
    // At most 20000 rounds of 6 ms, 120000 ms of manual time; each round moves the clock, runs
    // queued window messages and sleeps briefly so a painter thread gets its turn.
    for (int i = 0; i < 20000 && !IsDone(); ++i) {
        Clock.Advance(6);
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Checked again after the loop, so a condition met in the last round still counts.
    return IsDone();
}

int32_t PainterCount(TGIFImage& Image)
{
    // The painter list is shared with painter threads, so it is counted under its lock, and every
    // LockList must be paired with UnlockList.
    const int32_t count = Image.Painters().LockList()->Count();
    Image.Painters().UnlockList();
    return count;
}

// Each test runs on a machine of its own: drawing reads the machine's screen.
class GIFPainter : public ::testing::Test {
    TTemporaryMachine Machine;
};

} // namespace

TEST_F(GIFPainter, DelaysAndLoopsWithoutAThread)
{
    // Delays 1 (raised to 4), none (10) and 5000 (lowered to 1000 without a
    // thread), two passes from the loop extension; times in 12 ms units.
    ScopedManualClock clock(1000);
    auto target = Target(); // outlives the image and its painters
    TGIFImage image;
    MakeAnimation(image, ThreeFrames(5000), 2);
    TRecord record;
    record.Watch(image);
    TGIFPainter* painter = nullptr;
    // Without goAsync, Paint plays the whole animation before it returns and hands back no
    // painter.
    EXPECT_EQ(image.Paint(&painter, target->Canvas(), goAnimate | goLoop, TRect{0, 0, 4, 4}), nullptr);
    EXPECT_EQ(painter, nullptr);
    // Start 1000 plus one 12 ms unit gives 1012; the gaps of 48, 120 and 12000 ms are 4, 10 and
    // 1000 units, so the second pass begins at 1180 + 12000 = 13180.
    const std::vector<std::pair<int32_t, DWORD>> expected{{0, 1012},  {1, 1060},  {2, 1180},
                                                          {0, 13180}, {1, 13228}, {2, 13348}};
    EXPECT_EQ(record.Paints, expected);
    // Two passes report one loop between them, while start and end fire once for the whole run.
    EXPECT_EQ(record.Loops, 1);
    EXPECT_EQ(record.Starts, 1);
    EXPECT_EQ(record.Ends, 1);
    EXPECT_EQ(PainterCount(image), 0);
}

TEST_F(GIFPainter, PassesByOptionsAndLoopCount)
{
    struct Case {
        const char* Name;
        uint16_t Options;
        int32_t Loops; // -1: no loop extension
        size_t Paints;
    };
    // Paints counts the frames shown, three per pass, so 9 means three passes from a loop count of
    // 3.
    const Case cases[] = {
        {"first frame only without animation", goLoop, -1, 1},
        {"once without a loop extension", goAnimate | goLoop, -1, 3},
        {"once without looping", goAnimate, 3, 3},
        {"three passes", goAnimate | goLoop, 3, 9},
        // Without a thread, endless animations play once instead of never
        // returning.
        {"endless count, no thread", goAnimate | goLoop, 0, 3},
        {"loop for ever, no thread", goAnimate | goLoop | goLoopContinously, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScopedManualClock clock(0);
        auto target = Target(); // outlives the image and its painters
        TGIFImage image;
        MakeAnimation(image, ThreeFrames(), c.Loops);
        TRecord record;
        record.Watch(image);
        TGIFPainter* painter = nullptr;
        image.Paint(&painter, target->Canvas(), c.Options, TRect{0, 0, 4, 4});
        EXPECT_EQ(record.Paints.size(), c.Paints);
    }
}

TEST_F(GIFPainter, StopsWhenTheCanvasIsNoDeviceContextAnyMore)
{
    ScopedManualClock clock(0);
    TGIFImage image;
    MakeAnimation(image, ThreeFrames());
    // The test owns this memory DC; the second paint detaches it from the canvas and deletes it,
    // and goValidateCanvas must then end the animation before a third paint.
    const HDC dc = CreateCompatibleDC(0);
    TCanvas canvas;
    canvas.SetHandle(dc);
    int paints = 0;
    image.OnPaint = [&](TObject*) {
        if (++paints == 2) {
            canvas.SetHandle(0);
            DeleteDC(dc);
        }
    };
    TGIFPainter* painter = nullptr;
    image.Paint(&painter, &canvas, goAnimate | goValidateCanvas, TRect{0, 0, 4, 4});
    EXPECT_EQ(paints, 2);
}

TEST_F(GIFPainter, DisposalCompositingMatchesImageMagick)
{
    TScratch scratch;
    // Keep, restore to background, restore to previous (with a transparent
    // pixel), unspecified (kept), then again over what is left.
    auto target = Target(); // outlives the image and its painters
    TGIFImage image;
    MakeAnimation(image,
                  {{0, 0, 4, 4, 1, 5, 1, -1},
                   {0, 0, 2, 2, 2, 5, 2, -1},
                   {2, 1, 2, 3, 3, 5, 3, 4},
                   {1, 0, 1, 4, 4, 5, 0, -1},
                   {0, 3, 4, 1, 2, 5, 2, -1},
                   {3, 0, 1, 2, 3, 5, 1, -1}});
    std::ofstream(scratch.Path("anim.gif"), std::ios::binary) << SaveToString(image);
    // ImageMagick writes each coalesced frame as raw 8-bit RGB, frame-0.rgb to frame-5.rgb, with
    // transparency flattened onto the same blue as Backdrop.
    ASSERT_TRUE(scratch.Run("convert anim.gif -coalesce -background '#0000FF' -alpha remove -alpha off +adjoin "
                            "-depth 8 rgb:frame-%d.rgb"));

    ScopedManualClock clock(0);
    std::vector<std::string> shown;
    // Reads the canvas row by row and unpacks each TColor into red, green and blue bytes, the
    // layout of ImageMagick's rgb output.
    auto capture = [&] {
        std::string rgb;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                const TColor color = target->Canvas()->Pixels(x, y);
                rgb += static_cast<char>(color & 0xFF);
                rgb += static_cast<char>((color >> 8) & 0xFF);
                rgb += static_cast<char>((color >> 16) & 0xFF);
            }
        shown.push_back(rgb);
    };
    // shown[i] is matched with coalesced frame i, so the capture taken when the painter reports
    // frame i + 1 must hold frame i's picture, and the end-of-paint capture holds frame 5.
    image.OnPaint = [&](TObject* Sender) {
        if (static_cast<TGIFPainter*>(Sender)->ActiveImage() > 0)
            capture();
    };
    image.OnEndPaint = [&](TObject*) { capture(); };
    TGIFPainter* painter = nullptr;
    // goTransparent lets the backdrop show through frame 2's transparent first pixel.
    image.Paint(&painter, target->Canvas(), goAnimate | goTransparent, TRect{0, 0, 4, 4});
    ASSERT_EQ(shown.size(), 6u);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i], scratch.Read("frame-" + std::to_string(i) + ".rgb"));
    }
}

TEST_F(GIFPainter, ThreadedPainterLoopsUntilStopped)
{
    ScopedManualClock clock(0);
    auto target = Target(); // outlives the image and its painters
    TGIFImage image;
    // Loop count 0 in the extension; with a thread, the test expects passes to keep coming until
    // it stops them.
    MakeAnimation(image, ThreeFrames(), 0);
    TRecord record;
    record.Watch(image);
    TGIFPainter* painter = nullptr;
    TGIFPainter* made = image.Paint(&painter, target->Canvas(), goAsync | goAnimate | goLoop, TRect{0, 0, 4, 4});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(painter, made);
    EXPECT_TRUE(made->Threaded());
    made->Start();
    ASSERT_TRUE(PumpUntil(clock, [&] { return record.Paints.size() >= 8; }));
    // The fourth paint is frame 0 again, so the three-frame pass wrapped around.
    EXPECT_EQ(record.Paints[3].first, 0);
    EXPECT_GE(record.Loops, 2);
    // PaintStop is expected to clear the caller's pointer, empty the painter list and fire
    // OnEndPaint once.
    image.PaintStop();
    EXPECT_EQ(painter, nullptr);
    EXPECT_EQ(PainterCount(image), 0);
    EXPECT_EQ(record.Ends, 1);
}

TEST_F(GIFPainter, ImageDestroyedWithPaintersRunning)
{
    ScopedManualClock clock(0);
    auto target = Target();
    TGIFPainter* first = nullptr;
    TGIFPainter* second = nullptr;
    int paints = 0;
    {
        // Leaving this scope destroys the image with both painters alive; the image must null both
        // caller pointers, which outlive it.
        TGIFImage image;
        MakeAnimation(image, ThreeFrames(), 0);
        image.OnPaint = [&](TObject*) { ++paints; };
        image.Paint(&first, target->Canvas(), goAsync | goAnimate | goLoop, TRect{0, 0, 4, 4})->Start();
        // A painter never started is stopped too.
        image.Paint(&second, target->Canvas(), goAsync | goAnimate | goLoop, TRect{0, 0, 2, 2});
        ASSERT_TRUE(PumpUntil(clock, [&] { return paints >= 2; }));
    }
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}

TEST_F(GIFPainter, DrawingTwiceKeepsOnePainter)
{
    ScopedManualClock clock(0);
    auto target = Target(); // outlives the image and its painters
    TGIFImage image;
    MakeAnimation(image, ThreeFrames(), 0);
    // Drawing the animation starts a painter of its own, and a second Draw reuses it rather than
    // adding another.
    target->Canvas()->Draw(0, 0, &image);
    EXPECT_EQ(PainterCount(image), 1);
    // The first frame is on the canvas once Draw returns.
    EXPECT_EQ(target->Canvas()->Pixels(3, 3), static_cast<TColor>(0x0000FF));
    target->Canvas()->Draw(0, 0, &image);
    EXPECT_EQ(PainterCount(image), 1);

    // With goDirectDraw set and the earlier painter stopped, repeated draws still leave a single
    // painter.
    image.SetDrawOptions(image.DrawOptions() | goDirectDraw);
    image.StopDraw();
    target->Canvas()->Draw(0, 0, &image);
    target->Canvas()->Draw(0, 0, &image);
    EXPECT_EQ(PainterCount(image), 1);
}

TEST_F(GIFPainter, DrawnAnimationKeepsTheColoursOfLocalMaps)
{
    // Painted into the image's own bitmap: the last frame's own colour is not
    // squeezed into the global map's.
    ScopedManualClock clock(0);
    auto target = Target(); // outlives the image and its painters
    TGIFImage image;
    MakeAnimation(image, ThreeFrames());
    // The last frame gets a one-entry local map and all its pixels set to index 0, so (3,3) must
    // show 0x123456, while (0,3), painted only by frame 0, keeps 0x0000FF.
    TGIFSubImage* last = image.Images().SubImages(2);
    last->ColorMap().Add(static_cast<TColor>(0x123456));
    std::fill(last->Data().begin(), last->Data().end(), 0);
    image.SetDrawOptions(goAnimate);
    target->Canvas()->Draw(0, 0, &image);
    EXPECT_EQ(target->Canvas()->Pixels(3, 3), static_cast<TColor>(0x123456));
    EXPECT_EQ(target->Canvas()->Pixels(0, 3), static_cast<TColor>(0x0000FF));
}

TEST_F(GIFPainter, SingleFrameDrawsWithoutAPainter)
{
    auto target = Target(); // outlives the image and its painters
    TGIFImage image;
    // One frame in colour 3 (0x00FFFF): Draw paints it directly, with no painter and no start
    // event.
    MakeAnimation(image, {{0, 0, 4, 4, 3, 0, 1, -1}});
    bool painted = false;
    image.OnStartPaint = [&](TObject*) { painted = true; };
    target->Canvas()->Draw(0, 0, &image);
    EXPECT_EQ(target->Canvas()->Pixels(1, 1), static_cast<TColor>(0x00FFFF));
    EXPECT_FALSE(painted);
    EXPECT_EQ(PainterCount(image), 0);
}
