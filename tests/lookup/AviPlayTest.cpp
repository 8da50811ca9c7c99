// The animation control: frame timing on the manual clock, passes and
// stopping, seeking, files that do not open, and stretched and transparent
// drawing as pixels.
#include "lookup/AviPlay.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/mm/SoundDevice.h"
#include "platform/win/user/WindowPaint.h"
#include "tests/support/ManualClock.h"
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
        TAviClipSpec Clip{Width, Height, 1, Rate, std::move(Frames), {}};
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

// The sound device, recording what is written to it.
class TRecordedSound : public TSoundSink {
public:
    explicit TRecordedSound(std::string& Played) : played_(Played) {}
    void Write(const char* Pcm, size_t Bytes) override { played_.append(Pcm, Bytes); }
    void Reset() override {}

private:
    std::string& played_;
};

class AviSoundTest : public AviPlayTest {
protected:
    AviSoundTest()
    {
        detail::SetSoundDeviceOpener([this](const TPcmFormat& Format) {
            Formats.push_back(Format);
            return std::make_unique<TRecordedSound>(Played);
        });
    }
    ~AviSoundTest() override { detail::SetSoundDeviceOpener(nullptr); }

    // Ten frames at 10 a second with 8 kHz mono 8-bit sound: the 800
    // samples of frame k are all k + 1.
    std::string ClipWithSound()
    {
        TAviClipSpec Clip{2, 2, 1, 10, std::vector<std::vector<uint8_t>>(10, std::vector<uint8_t>(12)), {}};
        for (char k = 0; k < 10; ++k)
            Clip.Audio.Pcm.append(800, char(k + 1));
        const std::string Bytes = AviFileBytes(Clip);
        std::ofstream(machine.DriveC() / "sound.avi", std::ios::binary).write(Bytes.data(), std::streamsize(Bytes.size()));
        return "C:\\sound.avi";
    }
    static std::string Frames(std::initializer_list<char> Ks)
    {
        std::string Pcm;
        for (char k : Ks)
            Pcm.append(800, char(k + 1));
        return Pcm;
    }

    std::string Played;
    std::vector<TPcmFormat> Formats;
};

TEST_F(AviSoundTest, EachPassPlaysTheSoundFromItsFirstFrameToItsStopFrame)
{
    const struct {
        const char* Row;
        bool PlaySound;
        int32_t Passes;
        std::string Played;
    } Rows[] = {
        {"one pass", true, 1, Frames({2, 3, 4})},
        {"the sound starts again with the second pass", true, 2, Frames({2, 3, 4, 2, 3, 4})},
        {"PlaySound off, as on the lookup form", false, 1, ""},
    };
    for (const auto& Row : Rows) {
        Played.clear();
        Avi->SetFileName("");
        Avi->SetFileName(ClipWithSound());
        ASSERT_TRUE(Avi->Opened()) << Avi->OpenError();
        Avi->SetPlaySound(Row.PlaySound);
        Avi->Play(2, 5, Row.Passes);
        RunUntil([&] { return !Avi->Active(); });
        EXPECT_EQ(Played.size(), Row.Played.size()) << Row.Row;
        EXPECT_TRUE(Played == Row.Played) << Row.Row;
    }
    ASSERT_FALSE(Formats.empty());
    EXPECT_EQ(Formats[0].samplesPerSec, 8000u);
    EXPECT_EQ(Formats[0].channels, 1);
    EXPECT_EQ(Formats[0].bitsPerSample, 8);
}

TEST_F(AviSoundTest, StoppingOrSwitchingTheSoundOffSilencesIt)
{
    Avi->SetFileName(ClipWithSound());
    Avi->SetRepetitions(0);
    Avi->SetActive(true);
    EXPECT_FALSE(Played.empty());
    Avi->SetPlaySound(false);
    const size_t Before = Played.size();
    clock.Advance(2000);
    Application->ProcessMessages();
    EXPECT_EQ(Played.size(), Before) << "no pass starts the sound again";
    Avi->SetPlaySound(true);
    EXPECT_GT(Played.size(), Before);
    Avi->SetActive(false);
}

// An 8 x 8 control on a yellow panel, with an aqua shape under its left
// half; the shape is returned.
TShape* ShapeBehind(TForm& Host, TDCAVIPlay& Avi)
{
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
    Avi.SetParent(Panel);
    Avi.SetAutoSize(false);
    Avi.SetBounds(0, 0, 8, 8);
    return Shape;
}

void Recolour(TShape& Shape, TColor Colour)
{
    Shape.Brush()->SetColor(Colour);
    Shape.Pen()->SetColor(Colour);
}

TEST_F(AviPlayTest, TransparentFrameShowsThePartsOfItsParentBehindIt)
{
    TShape* Shape = ShapeBehind(Host, *Avi);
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

    // The shape changed behind the idle control: the parent paints it, and
    // the control, painted over its parent again, shows it.
    Recolour(*Shape, clFuchsia);
    EXPECT_EQ(PixelAt(3, 4), 0xFF00FFu);
}

// While the clip plays its saved background is reused, until a window under
// it paints: then it is taken again.
TEST_F(AviPlayTest, APlayingTransparentControlShowsAChangeBehindIt)
{
    TShape* Shape = ShapeBehind(Host, *Avi);
    Avi->SetFileName(WriteClip(2, 2, {Quadrants(), Quadrants()}));
    Avi->SetActive(true);
    Application->ProcessMessages();
    EXPECT_EQ(PixelAt(3, 4), 0x00FFFFu);
    Recolour(*Shape, clFuchsia);
    Application->ProcessMessages();
    EXPECT_EQ(PixelAt(3, 4), 0xFF00FFu) << "the shape's new colour behind the frame";
    EXPECT_EQ(PixelAt(0, 0), 0xFF00FFu) << "the shape's new colour beside the frame";
    Avi->SetActive(false);
}

} // namespace
