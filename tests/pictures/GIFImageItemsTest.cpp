// The frame's small parts kept compact: a list keeps its first item apart
// from the rest, a few pixels live in the frame itself, and the local map
// exists only once written.
#include "tests/pictures/GIFTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

std::vector<std::string> Comments(const TGIFExtensionList& List)
{
    // Every item is assumed to be a comment extension, and only the first line of each one's text
    // is read.
    std::vector<std::string> Texts;
    for (int32_t Index = 0; Index < List.Count(); ++Index)
        Texts.push_back(static_cast<TGIFCommentExtension*>(List.Items(Index))->Text().Strings(0));
    return Texts;
}

TEST(GIFListTest, ItemsKeepTheirOrderThroughDeletes)
{
    const struct {
        const char* Row;
        std::vector<int32_t> Deleted;
        std::vector<std::string> Left;
    } Rows[] = {
        {"the first, the next takes its place", {0}, {"b", "c"}},
        {"a middle one", {1}, {"a", "c"}},
        {"the last", {2}, {"a", "b"}},
        {"every one from the front", {0, 0, 0}, {}},
    };
    for (const auto& Row : Rows) {
        giftest::TRecordingImage Image;
        TGIFSubImage* Frame = giftest::AddFrame(Image, 1, 1, {0});
        for (const char* Text : {"a", "b", "c"}) {
            auto Comment = std::make_unique<TGIFCommentExtension>(Frame);
            Comment->Text().Add(Text);
            Frame->Extensions().Add(std::move(Comment));
        }
        for (const int32_t Index : Row.Deleted)
            Frame->Extensions().Delete(Index);
        EXPECT_EQ(Comments(Frame->Extensions()), Row.Left) << Row.Row;
        // Asking for the index equal to Count is one past the end and throws EListError, both
        // after a delete and after the list is emptied.
        EXPECT_THROW(Frame->Extensions().Items(Frame->Extensions().Count()), EListError) << Row.Row;
        // Adding after the deletes must still work, including on a list that every delete emptied.
        Frame->Extensions().Add(std::make_unique<TGIFCommentExtension>(Frame));
        EXPECT_EQ(Frame->Extensions().Count(), int32_t(Row.Left.size()) + 1) << Row.Row;
    }
}

TEST(GIFPixelsTest, AFewPixelsOrManyReadWriteAndMoveAlike)
{
    // The sizes run from none to many; whatever the size, the pixels read, write and move in the
    // same way.
    for (const size_t Size : {size_t(0), size_t(1), size_t(8), size_t(9), size_t(4096)}) {
        TGIFPixels Pixels(Size);
        EXPECT_EQ(Pixels.size(), Size);
        // Nothing is counted as held before a write, and every pixel reads 0.
        EXPECT_EQ(Pixels.Held(), 0u);
        for (size_t Index = 0; Index < Size; ++Index)
            EXPECT_EQ(Pixels.At(Index), 0) << Size;
        for (size_t Index = 0; Index < Size; ++Index)
            Pixels.data()[Index] = uint8_t(Index + 1);
        EXPECT_EQ(Pixels.Held(), Size);
        TGIFPixels Moved(std::move(Pixels));
        // A moved-from pixel buffer is left empty.
        EXPECT_TRUE(Pixels.empty()) << Size;
        TGIFPixels Assigned(3);
        // Move assignment replaces the three pixels already held with the moved contents.
        Assigned = std::move(Moved);
        ASSERT_EQ(Assigned.size(), Size);
        for (size_t Index = 0; Index < Size; ++Index)
            EXPECT_EQ(std::as_const(Assigned).data()[Index], uint8_t(Index + 1)) << Size << " at " << Index;
    }
}

TEST(GIFSubImageTest, TheLocalMapExistsOnceWritten)
{
    giftest::TRecordingImage Image;
    TGIFSubImage* Frame = giftest::AddFrame(Image, 1, 1, {0});
    // Reading the map through a const frame gives a count of 0 before any write, and a count of 1
    // after one colour is added; Clear takes the map away again.
    EXPECT_EQ(std::as_const(*Frame).ColorMap().Count(), 0);
    Frame->ColorMap().Add(clRed);
    EXPECT_EQ(std::as_const(*Frame).ColorMap().Count(), 1);
    EXPECT_EQ(Frame->GetVersion(), gv87a);
    Frame->Clear();
    EXPECT_EQ(std::as_const(*Frame).ColorMap().Count(), 0);
}

} // namespace
