// The animation control: frame timing on the manual clock, passes and
// stopping, seeking, files that do not open, and stretched and transparent
// drawing as pixels.
#include "lookup/AviPlay.h"

#include "platform/classes/Application.h"
#include "platform/classes/ExtCtrls.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/WindowPaint.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/AviWriter/AviWriter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class AviPlayTest : public ::testing::Test {
protected:
    AviPlayTest()
    {
        Host.SetBounds(0, 0, 200, 200);
        Host.SetColor(clRed);
        Avi = new TDCAVIPlay(&Host);
        Avi->SetParent(&Host);
        Avi->OnStop = [this](TObject*) { ++Stops; };
        Host.Show();
    }

    // Writes a clip of the frames (each Width x Height, blue-green-red,
    // top row first) at Rate frames a second; returns its Windows path.
    std::string WriteClip(int32_t Width, int32_t Height, std::vector<std::vector<uint8_t>> Frames, uint32_t Rate = 15)
    {
        TAviClipSpec Clip{Width, Height, 1, Rate, std::move(Frames)};
        const std::string Bytes = AviFileBytes(Clip);
        std::ofstream(machine.DriveC() / "clip.avi", std::ios::binary).write(Bytes.data(), std::streamsize(Bytes.size()));
        return "C:\\clip.avi";
    }
    std::string ThirtyFrames()
    {
        return WriteClip(2, 2, std::vector<std::vector<uint8_t>>(30, std::vector<uint8_t>(12)));
    }

    // Handles messages until Condition holds; the manual clock jumps to the
    // control's timer whenever nothing else is queued.
    void RunUntil(const std::function<bool()>& Condition)
    {
        for (int i = 0; i < 100000 && !Condition(); ++i)
            Application->HandleMessage();
        ASSERT_TRUE(Condition());
    }

    uint32_t PixelAt(int32_t X, int32_t Y)
    {
        detail::TSurface Pixels = detail::CaptureWindow(Avi->Handle());
        return Pixels.PixelRow(Y)[X] & 0xFFFFFF;
    }

    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    TApplicationScope scope;
    TForm Host{nullptr};
    TDCAVIPlay* Avi = nullptr;
    int Stops = 0;
};

TEST_F(AviPlayTest, CountedPassesTakeTheirFramePeriodsThenStop)
{
    Avi->SetFileName(ThirtyFrames());
    ASSERT_TRUE(Avi->Opened()) << Avi->OpenError();
    EXPECT_EQ(Avi->FramePeriod(), 67u);
    EXPECT_EQ(Avi->StopFrame(), 29);
    Avi->SetRepetitions(2);
    const uint32_t Started = GetTickCount();
    Avi->SetActive(true);
    RunUntil([&] { return !Avi->Active(); });
    // Two passes of 29 steps each and the step back to the start between
    // them, then one more period ends the second pass.
    EXPECT_EQ(GetTickCount() - Started, 60u * 67u);
    EXPECT_EQ(Stops, 1);
    EXPECT_EQ(Avi->CurrentFrame(), 29);
}

TEST_F(AviPlayTest, EndlessPlayLoopsUntilStopped)
{
    Avi->SetFileName(ThirtyFrames());
    Avi->SetStartFrame(10);
    Avi->SetStopFrame(12);
    Avi->SetActive(true);
    const uint32_t Started = GetTickCount();
    RunUntil([&] { return GetTickCount() - Started >= 67u * 7; });
    Application->ProcessMessages(); // the timer message now due
    EXPECT_TRUE(Avi->Active());
    EXPECT_EQ(Avi->CurrentFrame(), 11); // 10 11 12 10 11 12 10 11
    Avi->SetActive(false);
    EXPECT_EQ(Stops, 1);
}

TEST_F(AviPlayTest, SeekAndFilesThatDoNotOpen)
{
    Avi->SetFileName(ThirtyFrames());
    Avi->Seek(Avi->CurrentFrame());
    Avi->Seek(500);
    EXPECT_EQ(Avi->CurrentFrame(), 29);

    Avi->SetFileName("C:\\missing.avi");
    EXPECT_FALSE(Avi->Opened());
    EXPECT_FALSE(Avi->OpenError().empty());
    Avi->SetActive(true);
    EXPECT_FALSE(Avi->Active());

    Avi->SetFileName(WriteClip(2, 2, {std::vector<uint8_t>(12)}, 0));
    EXPECT_FALSE(Avi->Opened());
    EXPECT_NE(Avi->OpenError().find("frame rate is zero"), std::string::npos);
}

// A 2 x 2 frame: blue, green on top; red-ish (the transparent colour, at
// the bottom left) and white below.
std::vector<uint8_t> Quadrants()
{
    return {255, 0, 0, 0, 255, 0, 10, 20, 200, 255, 255, 255};
}

TEST_F(AviPlayTest, StretchedFrameFillsTheControl)
{
    Avi->SetAutoSize(false);
    Avi->SetBounds(0, 0, 8, 8);
    Avi->SetTransparent(false);
    Avi->SetStretch(true);
    Avi->SetFileName(WriteClip(2, 2, {Quadrants()}));
    Avi->Seek(0);
    EXPECT_EQ(PixelAt(1, 1), 0x0000FFu);
    EXPECT_EQ(PixelAt(6, 1), 0x00FF00u);
    EXPECT_EQ(PixelAt(1, 6), 0xC8140Au);
    EXPECT_EQ(PixelAt(6, 6), 0xFFFFFFu);
}

TEST_F(AviPlayTest, TransparentFrameLeavesItsBottomLeftColourOut)
{
    Avi->SetAutoSize(false);
    Avi->SetBounds(0, 0, 8, 8);
    Avi->SetStretch(false);
    Avi->SetCenter(true);
    Avi->SetFileName(WriteClip(2, 2, {Quadrants()}));
    Avi->Seek(0);
    EXPECT_EQ(PixelAt(0, 0), 0xFF0000u) << "around the centred frame: the parent's red";
    EXPECT_EQ(PixelAt(3, 3), 0x0000FFu);
    EXPECT_EQ(PixelAt(4, 3), 0x00FF00u);
    EXPECT_EQ(PixelAt(3, 4), 0xFF0000u) << "the transparent colour shows the parent";
    EXPECT_EQ(PixelAt(4, 4), 0xFFFFFFu);
}

TEST_F(AviPlayTest, TransparentFrameShowsThePartsOfItsParentBehindIt)
{
    // A yellow panel with an aqua shape under the left half of the control.
    auto* Panel = new TPanel(&Host);
    Panel->SetBevelOuter(bvNone);
    Panel->SetBounds(0, 0, 100, 100);
    Panel->SetColor(clYellow);
    Panel->SetParent(&Host);
    auto* Shape = new TShape(&Host);
    Shape->SetBounds(0, 0, 4, 8);
    Shape->Brush()->SetColor(clAqua);
    Shape->Pen()->SetColor(clAqua);
    Shape->SetParent(Panel);
    Avi->SetParent(Panel);
    Avi->SetAutoSize(false);
    Avi->SetBounds(0, 0, 8, 8);
    Avi->SetFileName(WriteClip(2, 2, {Quadrants()}));
    Avi->Seek(0);
    const struct {
        int32_t X, Y;
        uint32_t Colour;
        const char* Where;
    } Pixels[] = {
        {0, 0, 0x00FFFF, "beside the frame, over the shape"},
        {7, 0, 0xFFFF00, "beside the frame, over the panel"},
        {3, 4, 0x00FFFF, "the frame's transparent colour over the shape"},
        {3, 3, 0x0000FF, "the frame"},
        {4, 4, 0xFFFFFF, "the frame"},
    };
    for (const auto& P : Pixels)
        EXPECT_EQ(PixelAt(P.X, P.Y), P.Colour) << P.Where;

    // The shape changed behind the idle control shows at its next paint.
    Shape->Brush()->SetColor(clFuchsia);
    Shape->Pen()->SetColor(clFuchsia);
    Avi->Invalidate();
    EXPECT_EQ(PixelAt(3, 4), 0xFF00FFu);
}

} // namespace
