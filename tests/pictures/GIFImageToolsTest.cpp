// Files made by Debian's image tools (ImageMagick, gifsicle) read as giflib
// reads them, and written back so that giflib reads the same again.
#include "GIFTestSupport.h"

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// The frames as we hold them, in the oracle's form (frames without pixels
// are not frames to giflib).
TOracleImage Ours(TGIFImage& Image)
{
    // Skipping empty frames keeps frame i here aligned with the oracle's frame i.
    TOracleImage result{Image.Width(), Image.Height(), MapBytes(Image.Header().ColorMap()), {}};
    for (int32_t i = 0; i < Image.Images().Count(); ++i) {
        TGIFSubImage* f = Image.Images().SubImages(i);
        if (!f->Empty())
            result.Frames.push_back(
                {f->Left(), f->Top(), f->Width(), f->Height(), MapBytes(f->ColorMap()), PixelsOf(f)});
    }
    return result;
}

// Maps compared over our entries: a map we write is padded with zero entries.
void ExpectSame(const TOracleImage& Oracle, const TOracleImage& Image)
{
    EXPECT_EQ(Oracle.Width, Image.Width);
    EXPECT_EQ(Oracle.Height, Image.Height);
    // The left side is the oracle's map cut to the shorter length and the right side is ours in
    // full, so the check passes only when our map is a prefix of the oracle's; 4 entries against a
    // written 8 compare 12 bytes.
    EXPECT_EQ(std::vector<uint8_t>(
                  Oracle.GlobalMap.begin(),
                  Oracle.GlobalMap.begin() +
                      static_cast<std::ptrdiff_t>(std::min(Oracle.GlobalMap.size(), Image.GlobalMap.size()))),
              Image.GlobalMap);
    // On a frame count mismatch the ASSERT returns from this helper before the frame loop, and the
    // calling test goes on.
    ASSERT_EQ(Oracle.Frames.size(), Image.Frames.size());
    for (size_t i = 0; i < Oracle.Frames.size(); ++i) {
        SCOPED_TRACE(i);
        const TOracleFrame& a = Oracle.Frames[i];
        const TOracleFrame& b = Image.Frames[i];
        EXPECT_EQ(a.Left, b.Left);
        EXPECT_EQ(a.Top, b.Top);
        EXPECT_EQ(a.Width, b.Width);
        EXPECT_EQ(a.Height, b.Height);
        EXPECT_EQ(std::vector<uint8_t>(a.LocalMap.begin(),
                                       a.LocalMap.begin() +
                                           static_cast<std::ptrdiff_t>(std::min(a.LocalMap.size(), b.LocalMap.size()))),
                  b.LocalMap);
        EXPECT_EQ(a.Pixels, b.Pixels);
    }
}

// A shell command run in a scratch folder that must leave its result in out.gif.
struct TFixture {
    const char* Name;
    const char* Command;
};

// Order matters: ExtensionsFromGifsicle takes entry 7 by index.
const TFixture Fixtures[] = {
    {"two colours", "convert -size 37x23 gradient:black-white -colors 2 out.gif"},
    {"four colours", "convert -size 40x30 gradient:red-blue -colors 4 out.gif"},
    {"sixteen colours interlaced", "convert -size 61x47 gradient:yellow-navy -colors 16 -interlace GIF out.gif"},
    {"256 colours", "convert -seed 3 -size 160x120 plasma:fractal -colors 256 out.gif"},
    {"256 colours interlaced", "convert -seed 4 -size 97x65 plasma:fractal -colors 256 -interlace GIF out.gif"},
    {"transparent", "convert -size 30x20 gradient:white-green -colors 8 -transparent white out.gif"},
    {"animation with local maps",
     "convert -size 32x24 gradient:red-yellow -colors 8 a.gif && "
     "convert -size 32x24 gradient:blue-cyan -colors 32 b.gif && "
     "convert -delay 7 -dispose Background a.gif -dispose Previous b.gif -loop 3 out.gif"},
    {"gifsicle with comments, loops and every disposal",
     "convert -size 20x10 gradient:black-red -colors 4 a.gif && "
     "convert -size 20x10 gradient:green-white -colors 16 b.gif && "
     "gifsicle --comment 'made in a test' --loopcount=5 --disposal=none -d 3 a.gif --disposal=asis b.gif "
     "--disposal=background a.gif --disposal=previous b.gif > out.gif"},
    {"gifsicle interlaced and cropped",
     "convert -seed 9 -size 50x40 plasma:fractal -colors 64 a.gif && "
     "gifsicle -i --crop 5,7+30x20 a.gif > out.gif"},
    {"gifsicle optimised animation",
     "convert -size 40x40 gradient:black-white -colors 16 a.gif && "
     "convert a.gif -fill red -draw 'rectangle 5,5 15,15' b.gif && "
     "gifsicle -O3 --loopcount=forever a.gif b.gif a.gif > out.gif"},
};

} // namespace

TEST(GIFTools, DecodedAsGiflibDecodes)
{
    for (const TFixture& fixture : Fixtures) {
        SCOPED_TRACE(fixture.Name);
        // Each fixture gets a fresh folder, removed when scratch leaves scope.
        TScratch scratch;
        ASSERT_TRUE(scratch.Run(fixture.Command)) << fixture.Command;
        const std::string file = scratch.Read("out.gif");
        TRecordingImage image;
        LoadFromString(image, file);
        // The message is streamed only when the expectation fails, so front() is read only when
        // there is at least one warning.
        EXPECT_TRUE(image.Warnings.empty()) << image.Warnings.front().Message;
        ExpectSame(GiflibDecode(file), Ours(image));
    }
}

TEST(GIFTools, WrittenBackAndReadAgainByGiflibAndUs)
{
    for (const TFixture& fixture : Fixtures) {
        SCOPED_TRACE(fixture.Name);
        TScratch scratch;
        ASSERT_TRUE(scratch.Run(fixture.Command)) << fixture.Command;
        TRecordingImage image;
        LoadFromString(image, scratch.Read("out.gif"));
        // Three checks: giflib reads our file as we hold it, our reader reads it the same way, and
        // saving the reloaded image gives identical bytes.
        const std::string saved = SaveToString(image);
        ExpectSame(GiflibDecode(saved), Ours(image));
        TRecordingImage again;
        LoadFromString(again, saved);
        ExpectSame(Ours(image), Ours(again));
        EXPECT_EQ(SaveToString(again), saved);
    }
}

TEST(GIFTools, ExtensionsFromGifsicle)
{
    TScratch scratch;
    ASSERT_TRUE(scratch.Run(Fixtures[7].Command));
    TRecordingImage image;
    LoadFromString(image, scratch.Read("out.gif"));
    // The four gifsicle inputs become four frames with the disposal options in order, so frame i
    // is expected to have disposal i and the shared delay of 3.
    ASSERT_EQ(image.Images().Count(), 4);
    bool comment = false;
    bool loop = false;
    for (int32_t i = 0; i < image.Images().Count(); ++i) {
        TGIFSubImage* frame = image.Images().SubImages(i);
        ASSERT_NE(frame->GraphicControlExtension(), nullptr);
        EXPECT_EQ(frame->GraphicControlExtension()->Disposal(), i) << i;
        EXPECT_EQ(frame->GraphicControlExtension()->Delay(), 3);
        // The comment and loop extensions may sit on any frame's list, so every frame is searched
        // and each flag needs only one match.
        for (int32_t e = 0; e < frame->Extensions().Count(); ++e) {
            TGIFExtension* extension = frame->Extensions().Extensions(e);
            if (auto* c = dynamic_cast<TGIFCommentExtension*>(extension))
                comment = comment || c->Text().Strings(0) == "made in a test";
            if (auto* l = dynamic_cast<TGIFAppExtNSLoop*>(extension))
                loop = loop || l->Loops() == 5;
        }
    }
    EXPECT_TRUE(comment);
    EXPECT_TRUE(loop);
}
