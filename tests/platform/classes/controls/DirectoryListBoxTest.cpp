#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/DirectoryListBox.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/user/WindowPaint.h"

#include <filesystem>

namespace {

class DirectoryListBoxTest : public TextControlsTest {
public:
    DirectoryListBoxTest()
    {
        for (const char* Folder : {"C:\\pics\\new", "C:\\pics\\old"})
            std::filesystem::create_directories(HostPathOf(Folder));
        List = Add<TDirectoryListBox>(20, 20, 200, 120);
        List->SetDirectory("C:\\pics");
        Pump();
    }
    TDirectoryListBox* List;
};

} // namespace

// Each line is indented one step under its parent, with an open folder for
// the path's levels and a closed one for the subfolders; the picture's corner
// colour lets the list's white through.
TEST_F(DirectoryListBoxTest, EachLevelIsIndentedUnderItsParentWithItsFolderPicture)
{
    ASSERT_EQ(List->Items()->Count(), 4);
    EXPECT_EQ(List->ItemIndex(), 1) << "the current folder stays selected";
    detail::TSurface Capture = detail::CaptureWindow(List->Handle());
    // A row through the lower part of each picture, from the list's left
    // edge inside its border (2 pixels) to the picture's right edge.
    const std::string Open = "KW?KWWWWWWWWWWKW";
    const std::string Closed = "KW????????????KW";
    const struct {
        int32_t Index;
        int32_t Indent;
        const std::string& Picture;
    } Lines[] = {{0, 0, Open}, {1, 1, Open}, {2, 2, Closed}, {3, 2, Closed}};
    for (const auto& Line : Lines) {
        const int32_t Left = 2 + Line.Indent * 10;
        EXPECT_EQ(PixelRow(Capture, 2 + Line.Index * 16 + 9, 2, 2 + Left + 16),
                  std::string(size_t(Left), 'W') + Line.Picture)
            << "line " << Line.Index;
    }
}

// Lines are as high as the pictures, or as the text when the font is taller
// (a form scaled up for large fonts), so that names never overlap.
TEST_F(DirectoryListBoxTest, LinesGrowWithATallFont)
{
    EXPECT_EQ(List->ItemHeight(), 16);
    List->Font()->SetSize(20);
    const int32_t TextHeight = detail::TTextMeasurer(List->Font()->Handle()).TextHeight();
    EXPECT_GT(TextHeight, 16);
    EXPECT_EQ(List->ItemHeight(), TextHeight);
}
