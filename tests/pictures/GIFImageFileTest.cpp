// Whole files: the header, the order of blocks, extensions, what is accepted
// with a warning and what is refused, and round trips through our writer.
#include "GIFTestSupport.h"

#include "platform/rtl/Streams.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// A 2 x 2 frame of pixels 1, 0, 1, 0.
const std::string PixelData("\x02\x02\x0C\x5C\x00", 5);

// One comment extension holding Text as a single sub-block and then the terminator. The length is
// one byte, so Text must be at most 255 characters.
std::string Comment(const std::string& Text)
{
    return "!\xFE" + std::string(1, static_cast<char>(Text.size())) + Text + std::string(1, '\0');
}

// An application extension whose identifier block is 11 bytes, so Identifier must be 11
// characters. Data supplies the sub-blocks and their terminator.
std::string LoopBlock(const std::string& Identifier, const std::string& Data)
{
    return std::string("!\xFF\x0B", 3) + Identifier + Data;
}

// Loads the bytes and returns the GIFException message, or an empty string when the load succeeds.
std::string ErrorOf(const std::string& Bytes)
{
    TGIFImage image;
    try {
        LoadFromString(image, Bytes);
    } catch (const GIFException& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(GIFFile, HandMadeFrameLoads)
{
    TRecordingImage image;
    LoadFromString(image, FileWith(FrameBytes(2, 2, PixelData)));
    ASSERT_EQ(image.Images().Count(), 1);
    EXPECT_EQ(PixelsOf(image.Images().SubImages(0)), (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(image.Header().ColorMap().Count(), 2);
    EXPECT_EQ(image.Header().BackgroundColor(), clBlack);
    EXPECT_TRUE(image.Warnings.empty());
}

TEST(GIFFile, SignatureAndVersion)
{
    std::string lower = FileWith(FrameBytes(2, 2, PixelData));
    // Only the signature's letters are checked, case-insensitively, and the three version
    // characters are not validated.
    lower.replace(0, 6, "gif12x");
    TGIFImage image;
    LoadFromString(image, lower);
    EXPECT_EQ(image.Images().Count(), 1) << "lower-case letters and any version are read";

    std::string bad = lower;
    bad[0] = 'J';
    EXPECT_EQ(ErrorOf(bad), "Invalid GIF signature");
    // Four bytes end inside the 6-byte header.
    EXPECT_EQ(ErrorOf("GIF8"), "Premature end of data");
    // Eleven bytes end inside the 13-byte header and screen descriptor.
    EXPECT_EQ(ErrorOf(FileWith("").substr(0, 11)), "Premature end of data");
}

TEST(GIFFile, ErrorsRaised)
{
    // Bodies are written without a trailer. They are cut-short extensions and frames, application
    // blocks of 9 and 12 bytes where only 11 is taken, and a frame that announces a local map it
    // does not carry.
    const std::pair<std::string, std::string> cases[] = {
        {"!\xF9\x04\x01", "Premature end of data"},
        {LoopBlock("NETSCAPE2.0", std::string("\x03\x01\x05", 3)), "Premature end of data"},
        {LoopBlock("NETSCAPE2.0", std::string("\x03\x01\x05\x00\x07", 5)), "Invalid GIF data"},
        {std::string("!\xFF\x09") + "NETSCAPE2" + std::string("\x00", 1),
         "Unsupported Application Extension block size"},
        {std::string("!\xFF\x0C") + "NETSCAPE2.0x" + std::string("\x00", 1),
         "Unsupported Application Extension block size"},
        {FrameBytes(2, 2, "").substr(0, 6), "Premature end of data"},
        {FrameBytes(2, 2, "", 0x87), "Premature end of data"},
    };
    for (const auto& [body, message] : cases)
        EXPECT_EQ(ErrorOf(FileWith(body, false)), message) << message;
}

TEST(GIFFile, WarningsAndLoadingGoesOn)
{
    struct Case {
        const char* Name;
        std::string Body;
        bool Trailer;
        const char* Warning;
        int32_t Frames;
    };
    // Each case still yields one frame, with or without a warning. Stray zero bytes between blocks
    // and a missing trailer are taken silently.
    const Case cases[] = {
        {"stray zeros", std::string("\0\0", 2) + FrameBytes(2, 2, PixelData) + std::string("\0", 1), true, nullptr, 1},
        {"no trailer", FrameBytes(2, 2, PixelData), false, nullptr, 1},
        {"junk after an unknown block", FrameBytes(2, 2, PixelData) + "XY", false, "Invalid Image trailer", 1},
        {"unknown block", FrameBytes(2, 2, PixelData) + "X", false, "Unknown GIF block type", 1},
        {"unknown extension label",
         std::string("!\x02\x03"
                     "abc\x00",
                     7) +
             FrameBytes(2, 2, PixelData),
         true, "Unknown extension type", 1},
        {"stray byte after the extensions", Comment("c") + "Z" + FrameBytes(2, 2, PixelData), true,
         "Invalid extension introducer", 1},
        {"zero size frame", FrameBytes(0, 0, PixelData), true, "Image exceeds Logical Screen size", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingImage image;
        LoadFromString(image, FileWith(c.Body, c.Trailer));
        EXPECT_EQ(image.Images().Count(), c.Frames);
        if (c.Warning)
            EXPECT_TRUE(image.Warned(c.Warning));
        else
            EXPECT_TRUE(image.Warnings.empty());
    }
}

TEST(GIFFile, StrayByteIsNoImageDescriptor)
{
    // Without the separator check "Z" and the bytes after it would be read
    // as a frame of 0x002C x ... pixels.
    TRecordingImage image;
    LoadFromString(image, FileWith(Comment("c") + "Z" + FrameBytes(2, 2, PixelData)));
    ASSERT_EQ(image.Images().Count(), 1);
    // The frame after the stray "Z" is never read: the one frame kept holds no pixels.
    EXPECT_TRUE(image.Images().SubImages(0)->Empty());
    EXPECT_TRUE(image.Warned("Unknown GIF block type"));
}

TEST(GIFFile, GlobalMapSizes)
{
    std::string file = FileWith(FrameBytes(2, 2, PixelData));
    // Clearing the packed field drops the global map flag, and the 6 bytes of the 2-colour map are
    // removed with it.
    file[10] = 0;
    file.erase(13, 6);
    TGIFImage image;
    LoadFromString(image, file);
    EXPECT_EQ(image.Header().ColorMap().Count(), 0);

    std::string full = file;
    // 0x87 sets the flag with size 7, so 2 << 7 = 256 entries, and 768 bytes are inserted at
    // offset 13.
    full[10] = static_cast<char>(0x87);
    full.insert(13, std::string(768, '\x11'));
    // The same image object is loaded again, and its map is replaced by the new file's.
    LoadFromString(image, full);
    EXPECT_EQ(image.Header().ColorMap().Count(), 256);
}

TEST(GIFFile, ZeroLogicalScreenTakesTheFramesExtent)
{
    std::string frame = FrameBytes(2, 2, PixelData);
    frame[1] = 3; // left
    frame[3] = 5; // top
    TGIFImage image;
    // A logical screen of 0 x 0 takes the frame's far corner: left 3 plus width 2 gives 5, and top
    // 5 plus height 2 gives 7.
    LoadFromString(image, FileWith(frame, true, 0, 0));
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 7);
}

TEST(GIFFile, HugeFramesAreRefused)
{
    // 65535 x 65535 from a file of a few bytes.
    EXPECT_EQ(ErrorOf(FileWith(FrameBytes(0xFFFF, 0xFFFF, PixelData))), "Image is too large");
    // The same limit applies to a logical screen of 65535 x 65535 even when the frame is 0 x 0.
    EXPECT_EQ(ErrorOf(FileWith(FrameBytes(0, 0, PixelData), true, 0xFFFF, 0xFFFF)), "Image is too large");
}

// Frames cost what their data give, not their area: many large frames of a
// pixel each load into little memory, interlaced or not, and draw their
// pixel on zeros.
TEST(GIFFile, LargeFramesOfLittleDataTakeLittleMemory)
{
    constexpr int32_t Frames = 200;
    // Packed 0 gives plain frames and 0x40 interlaced ones.
    for (const uint8_t packed : {uint8_t{0}, uint8_t{0x40}}) {
        SCOPED_TRACE(packed);
        const std::string file = FramesOfLittleData(Frames, 400, 400, packed);
        // Measures only what loading allocates, from this point until the image is destroyed at
        // the end of the scope.
        const size_t before = AllocatedBytes();
        {
            TGIFImage image;
            LoadFromString(image, file);
            const size_t taken = AllocatedBytes() - before;
            ASSERT_EQ(image.Images().Count(), Frames);
            // 160,000 pixels a frame were 32 MB; a frame's objects are a few
            // hundred bytes.
            EXPECT_LT(taken, 1024u * Frames);
            std::vector<uint8_t> expected(400 * 400, 0);
            expected[0] = 1;
            // Only the last frame is checked: its first pixel is 1 and the remaining 159,999 are
            // 0.
            EXPECT_EQ(PixelsOf(image.Images().SubImages(Frames - 1)), expected);
        }
    }
}

TEST(GIFFile, ExtensionsAreReadIntoTheirClasses)
{
    const std::string gce("!\xF9\x04\x09\x2C\x01\x01\x00", 8);
    const std::string text = std::string("!\x01\x0C", 3) + std::string(12, '\x07') + std::string("\x02hi\x00", 4);
    // Every extension before the frame attaches to it in file order.
    const std::string body = LoopBlock("ANIMEXTS1.0", std::string("\x03\x01\x05\x00\x00", 5)) + gce + text +
        Comment("note") + FrameBytes(2, 2, PixelData);
    TRecordingImage image;
    LoadFromString(image, FileWith(body));
    ASSERT_EQ(image.Images().Count(), 1);
    TGIFSubImage* frame = image.Images().SubImages(0);
    ASSERT_EQ(frame->Extensions().Count(), 4);
    auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(frame->Extensions().Extensions(0));
    ASSERT_NE(loop, nullptr);
    // The loop block is recognised under an identifier other than NETSCAPE2.0.
    EXPECT_EQ(loop->Loops(), 5);
    auto* control = dynamic_cast<TGIFGraphicControlExtension*>(frame->Extensions().Extensions(1));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(frame->GraphicControlExtension(), control);
    EXPECT_TRUE(frame->Transparent());
    EXPECT_EQ(control->Disposal(), 2);
    // The control block's delay field is read as 300.
    EXPECT_EQ(control->Delay(), 300);
    EXPECT_EQ(control->TransparentColorIndex(), 1);
    auto* plain = dynamic_cast<TGIFTextExtension*>(frame->Extensions().Extensions(2));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Text().Strings(0), "hi");
    auto* comment = dynamic_cast<TGIFCommentExtension*>(frame->Extensions().Extensions(3));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Text().Strings(0), "note");
    EXPECT_TRUE(image.Warnings.empty());

    // Deleting the control from the list also clears the frame's link to it, so the frame stops
    // being transparent.
    frame->Extensions().Delete(1);
    EXPECT_EQ(frame->GraphicControlExtension(), nullptr);
    EXPECT_FALSE(frame->Transparent());
}

TEST(GIFFile, ExtensionsAreWrittenBackByteForByte)
{
    // Unknown application data, a loop sub-block under another id, a
    // 10-byte application block, comments and plain text.
    const std::string unknown = LoopBlock("XMP DataXMP",
                                          std::string("\x04"
                                                      "abcd\x01z\x00",
                                                      8));
    const std::string buffering = LoopBlock("NETSCAPE2.0", std::string("\x05\x02\x00\x10\x00\x00\x00", 7));
    const std::string loop = LoopBlock("NETSCAPE2.0", std::string("\x03\x01\x00\x00\x00", 5));
    const std::string text = std::string("!\x01\x0C", 3) + std::string(12, '\x03') + std::string("\x01x\x00", 3);
    const std::string gce("!\xF9\x04\x00\x0A\x00\x00\x00", 8);
    const std::string body = unknown + buffering + loop + text + Comment("two words") + gce +
        FrameBytes(2, 2, PixelData);
    TRecordingImage image;
    LoadFromString(image, FileWith(body));
    EXPECT_TRUE(image.Warnings.empty());
    ASSERT_EQ(image.Images().SubImages(0)->Extensions().Count(), 6);
    // The second block uses the loop identifier but not the loop sub-block. It is kept as an
    // unknown application extension and written back as it came.
    EXPECT_NE(dynamic_cast<TGIFUnknownAppExtension*>(image.Images().SubImages(0)->Extensions().Extensions(1)), nullptr);
    const std::string saved = SaveToString(image);
    // The written extensions start after the 13-byte header and the 6 bytes of the 2-colour global
    // map.
    const size_t start = 13 + 6;
    // Compares everything ahead of the frame, leaving out the frame's 10-byte descriptor and its
    // pixel data.
    EXPECT_EQ(saved.substr(start, body.size() - PixelData.size() - 10),
              body.substr(0, body.size() - PixelData.size() - 10));
}

TEST(GIFFile, LongCommentBecomesSubBlocksOf255)
{
    TGIFImage image;
    FillMap(image.Header().ColorMap(), 2);
    TGIFSubImage* frame = AddFrame(image, 1, 1, {0});
    auto comment = std::make_unique<TGIFCommentExtension>(frame);
    comment->Text().Add(std::string(600, 'c'));
    comment->Text().Add("");
    frame->Extensions().Add(std::move(comment));
    const std::string file = SaveToString(image);
    // 600 characters split into sub-blocks of 255, 255 and 90 (0x5A). The empty line adds no
    // sub-block, since a zero length would end the extension.
    const std::string expected = std::string("!\xFE\xFF", 3) + std::string(255, 'c') + "\xFF" + std::string(255, 'c') +
        "\x5A" + std::string(90, 'c') + std::string(1, '\0');
    EXPECT_EQ(file.substr(13 + 6, expected.size()), expected);

    TGIFImage again;
    LoadFromString(again, file);
    TStringList& text =
        dynamic_cast<TGIFCommentExtension*>(again.Images().SubImages(0)->Extensions().Extensions(0))->Text();
    // Reading back gives one line per sub-block, so the 600 characters return as three lines.
    ASSERT_EQ(text.Count(), 3);
    EXPECT_EQ(text.Strings(2), std::string(90, 'c'));
}

TEST(GIFFile, FrameWithoutPixelsWritesOnlyItsExtensions)
{
    TGIFImage image;
    FillMap(image.Header().ColorMap(), 2);
    TGIFSubImage* frame = AddFrame(image, 0, 0, {});
    auto loop = std::make_unique<TGIFAppExtNSLoop>(frame);
    loop->SetLoops(3);
    frame->Extensions().Add(std::move(loop));
    const std::string file = SaveToString(image);
    EXPECT_EQ(file.substr(0, 6), "GIF89a");
    // A 0 x 0 frame writes no descriptor or data. Only its loop extension and the trailer follow
    // the global map, and the extension makes the file GIF89a.
    EXPECT_EQ(file.substr(13 + 6), LoopBlock("NETSCAPE2.0", std::string("\x03\x01\x03\x00\x00", 5)) + ";");
}

TEST(GIFFile, InterlaceIsKeptOnlyWithoutALocalMap)
{
    for (int32_t localColors : {0, 4}) {
        TGIFImage image;
        FillMap(image.Header().ColorMap(), 4);
        const std::vector<uint8_t> pixels{0, 1, 2, 3, 3, 2, 1, 0, 1, 1};
        AddFrame(image, 2, 5, pixels, localColors)->SetInterlaced(true);
        TGIFImage again;
        LoadFromString(again, SaveToString(image));
        // The interlace flag survives only when the frame has no local map, but the pixels read
        // back the same either way.
        EXPECT_EQ(again.Images().SubImages(0)->Interlaced(), localColors == 0) << localColors;
        EXPECT_EQ(PixelsOf(again.Images().SubImages(0)), pixels);
        EXPECT_EQ(MapBytes(again.Images().SubImages(0)->ColorMap()).size(), localColors * 3u);
    }
}

TEST(GIFFile, VersionAndPackedFields)
{
    struct Case {
        const char* Name;
        int32_t GlobalColors, LocalColors;
        bool Comment;
        uint8_t Aspect;
        const char* Version;
        uint8_t Packed;
    };
    const Case cases[] = {
        {"plain", 4, 0, false, 0, "GIF87a", 0x80 | 0x10 | 0x01},
        {"extension", 4, 0, true, 0, "GIF89a", 0x80 | 0x10 | 0x01},
        {"aspect ratio", 4, 0, false, 49, "GIF89a", 0x80 | 0x10 | 0x01},
        {"no maps at all", 0, 0, false, 0, "GIF87a", 0x00},
        {"local map richer", 2, 200, false, 0, "GIF87a", 0x80 | 0x70 | 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGIFImage image;
        FillMap(image.Header().ColorMap(), c.GlobalColors);
        image.Header().SetAspectRatio(c.Aspect);
        TGIFSubImage* frame = AddFrame(image, 1, 1, {0}, c.LocalColors);
        if (c.Comment)
            frame->Extensions().Add(std::make_unique<TGIFCommentExtension>(frame));
        const std::string file = SaveToString(image);
        EXPECT_EQ(file.substr(0, 6), c.Version);
        EXPECT_EQ(static_cast<uint8_t>(file[10]), c.Packed);
        EXPECT_EQ(static_cast<uint8_t>(file[12]), c.Aspect);
    }
    // An image with no frames cannot be written, and the failure comes as an unsupported version.
    TGIFImage empty;
    try {
        SaveToString(empty);
        FAIL() << "an image without frames was written";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Unsupported GIF version");
    }
}

TEST(GIFFile, ProgressReportsLoadingAndEndsAtZeroOnFailure)
{
    TGIFImage image;
    std::vector<std::pair<TProgressStage, int>> seen;
    image.OnProgress = [&](TObject*, TProgressStage Stage, uint8_t Percent, bool, const TRect&, const std::string& Msg) {
        EXPECT_EQ(Msg, "Loading...");
        seen.emplace_back(Stage, Percent);
    };
    LoadFromString(image, FileWith(FrameBytes(2, 2, PixelData)));
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().first, psStarting);
    EXPECT_EQ(seen[1].first, psRunning);
    EXPECT_EQ(seen.back(), std::make_pair(psEnding, 100));
    seen.clear();
    EXPECT_THROW(LoadFromString(image, "GIF"), GIFException);
    // A failed load still ends the progress, but at 0 instead of 100.
    EXPECT_EQ(seen.back(), std::make_pair(psEnding, 0));
}

TEST(GIFFile, RoundTripKeepsFramesMapsAndExtensions)
{
    TGIFImage image;
    image.Header().SetWidth(10);
    image.Header().SetHeight(8);
    FillMap(image.Header().ColorMap(), 16);
    for (uint16_t i = 0; i < 3; ++i) {
        std::vector<uint8_t> pixels(static_cast<size_t>(4 + i) * 3);
        for (size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = static_cast<uint8_t>((p * (i + 3)) % 16);
        // Only frame 1 has a local map, of 16 colours. The others use the global map.
        TGIFSubImage* frame = AddFrame(image, static_cast<uint16_t>(4 + i), 3, pixels, i == 1 ? 16 : 0);
        frame->SetLeft(i);
        frame->SetTop(static_cast<uint16_t>(2 * i));
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
        control->SetDelay(static_cast<uint16_t>(10 * i));
        control->SetDisposal(static_cast<uint8_t>(i + 1));
        frame->Extensions().Add(std::move(control));
    }
    const std::string first = SaveToString(image);
    TGIFImage again;
    LoadFromString(again, first);
    ASSERT_EQ(again.Images().Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const TGIFSubImage* a = image.Images().SubImages(i);
        const TGIFSubImage* b = again.Images().SubImages(i);
        EXPECT_EQ(a->Data(), b->Data());
        EXPECT_EQ(a->Left(), b->Left());
        EXPECT_EQ(a->Top(), b->Top());
        EXPECT_EQ(b->GraphicControlExtension()->Disposal(), i + 1);
        EXPECT_EQ(MapBytes(a->ColorMap()), MapBytes(b->ColorMap()));
    }
    // Writing the loaded image again gives the first file byte for byte.
    EXPECT_EQ(SaveToString(again), first);
}

TEST(GIFFile, SubImageLoadsFromAFile)
{
    TTemporaryMachine machine;
    TScratch scratch;
    const std::string frame = FrameBytes(2, 2, PixelData);
    {
        TFileStream out("Z:" + scratch.Path("frame.bin"), fmCreate);
        out.WriteBuffer(frame.data(), static_cast<int32_t>(frame.size()));
    }
    TGIFImage image;
    // The frame is loaded on its own into a subimage of an image whose header width is 2.
    image.Header().SetWidth(2);
    TGIFSubImage sub(&image);
    sub.LoadFromFile("Z:" + scratch.Path("frame.bin"));
    EXPECT_EQ(PixelsOf(&sub), (std::vector<uint8_t>{1, 0, 1, 0}));
}

TEST(GIFFile, FramesWithoutALocalMapCodeWithTheRichestMapOfTheImage)
{
    // The global map has 2 colours, a later frame's local map 200: every
    // frame without a local map, before it and after it, codes with 8 bits.
    TGIFImage image;
    FillMap(image.Header().ColorMap(), 2);
    const std::vector<std::vector<uint8_t>> pixels{{0, 1, 1, 0}, {5, 199, 0, 7}, {1, 1, 0, 0}};
    AddFrame(image, 2, 2, pixels[0]);
    AddFrame(image, 2, 2, pixels[1], 200);
    AddFrame(image, 2, 2, pixels[2]);
    const std::string file = SaveToString(image);

    std::vector<int> codeSizes;
    // Walks each frame, assuming no extensions lie between them: a 10-byte descriptor, then an
    // optional local map of 3 << (size + 1) bytes (768 for 200 colours), then the code size byte,
    // then sub-blocks up to their zero terminator. The loop's step skips that terminator.
    for (size_t at = 13 + 6; at < file.size() && file[at] == ','; at += 1) {
        const bool local = static_cast<uint8_t>(file[at + 9]) & 0x80;
        at += 10 + (local ? 3u << ((file[at + 9] & 7) + 1) : 0);
        codeSizes.push_back(file[at]);
        for (++at; file[at] != 0; at += static_cast<uint8_t>(file[at]) + 1) {}
    }
    // Frames 0 and 2 code with 8 bits although their global map has only 2 colours, because the
    // richest map in the image has 200.
    EXPECT_EQ(codeSizes, (std::vector<int>{8, 8, 8}));

    // An independent decoder reads every frame's pixels back exactly.
    const TOracleImage oracle = GiflibDecode(file);
    ASSERT_EQ(oracle.Frames.size(), 3u);
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(oracle.Frames[i].Pixels, pixels[i]) << i;
}
