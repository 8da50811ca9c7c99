/*
 * Drives THeader with synthetic mouse messages and checks how section edges are found, dragged and
 * clamped, and which OnSizing and OnSized events fire. The fixture shows a 200x20 header with two
 * sections, the first set to 45 pixels. It records each event as a string so whole sequences
 * compare at once. Further tests cover bad indices, painting and a round trip through form text.
 */
#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/Header.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

class HeaderTest : public FormTest {
protected:
    HeaderTest()
    {
        Form.SetBounds(0, 0, 300, 200);
        Header = new THeader(&Form);
        Header->SetBounds(10, 10, 200, 20);
        Header->SetParent(&Form);
        Header->Sections()->Add("Trk");
        Header->Sections()->Add("Length");
        Header->SetSectionWidth(0, 45);
        Header->OnSizing = [this](TObject*, int32_t Section, int32_t Width) {
            Events.push_back("sizing " + std::to_string(Section) + " " + std::to_string(Width));
        };
        Header->OnSized = [this](TObject*, int32_t Section, int32_t Width) {
            Events.push_back("sized " + std::to_string(Section) + " " + std::to_string(Width));
        };
        Form.Show();
        Pump();
    }
    // Presses at From, moves through each of To and lets go at the last.
    void Drag(int32_t From, std::initializer_list<int32_t> To)
    {
        Header->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(From, 5));
        // Last follows the final move so the button comes up where the pointer ended; with an
        // empty To list it comes up at From.
        int32_t Last = From;
        for (int32_t X : To)
            Header->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(Last = X, 5));
        Header->Perform(WM_LBUTTONUP, 0, MAKELPARAM(Last, 5));
    }
    TForm Form{nullptr};
    THeader* Header;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(HeaderTest, DraggingASectionEdgeSizesIt)
{
    // The first section's right edge: the frame's pixel and 45.
    EXPECT_EQ(Header->SectionEdgeAt(46), 0);
    // The grab zone spans x 46 to 48; the second edge sits at 1 + 45 + 50 = 96.
    EXPECT_EQ(Header->SectionEdgeAt(48), 0);
    EXPECT_EQ(Header->SectionEdgeAt(49), -1);
    EXPECT_EQ(Header->SectionEdgeAt(96), 1);
    // Width is the pointer minus the section's left at x 1: 60 gives 59 and 70 gives 69, each
    // reported by OnSizing. OnSized fires once on release.
    Drag(47, {60, 70});
    EXPECT_EQ(Header->SectionWidth(0), 69);
    EXPECT_EQ(Events, (std::vector<std::string>{"sizing 0 59", "sizing 0 69", "sized 0 69"}));
    EXPECT_EQ(Header->SectionWidth(1), 50) << "the next section keeps its width";
}

TEST_F(HeaderTest, ASectionCannotGetNegativeWidth)
{
    // At -20 the width would be -21, which is clamped to 0.
    Drag(46, {-20});
    EXPECT_EQ(Header->SectionWidth(0), 0);
    EXPECT_EQ(Events.back(), "sized 0 0");
}

TEST_F(HeaderTest, NothingSizesAwayFromAnEdgeOrWithoutAllowResize)
{
    Drag(20, {60});
    Header->SetAllowResize(false);
    Drag(46, {60});
    EXPECT_EQ(Header->SectionWidth(0), 45);
    EXPECT_TRUE(Events.empty());
}

TEST_F(HeaderTest, WidthsOfMissingSectionsAreNone)
{
    // Index 5 is past the two sections, so the write is ignored and the read gives 0.
    Header->SetSectionWidth(5, 10);
    EXPECT_EQ(Header->SectionWidth(5), 0);
    EXPECT_EQ(Header->SectionWidth(-1), 0);
    Header->Sections()->Add("Third");
    EXPECT_EQ(Header->SectionWidth(2), 50);
}

TEST_F(HeaderTest, CellsAreRaisedAndTheLastRunsToTheEnd)
{
    detail::TSurface Capture = detail::CaptureWindow(Form.Handle());
    const POINT Origin = Header->ClientToScreen(POINT{0, 0});
    RECT Window;
    GetWindowRect(Form.Handle(), &Window);
    // The capture covers the whole form window, so the header's client origin is turned from
    // screen coordinates into offsets within it.
    const int32_t X = Origin.x - Window.left;
    const int32_t Y = Origin.y - Window.top;
    EXPECT_EQ(PixelRow(Capture, Y, X, X + 4), "KKKK") << "the single border";
    EXPECT_EQ(PixelRow(Capture, Y + 1, X, X + 4), "KWWW");
    EXPECT_EQ(PixelRow(Capture, Y + 5, X + 44, X + 48), "FSWF") << "the first cell's right edge, the second's left";
    EXPECT_EQ(PixelRow(Capture, Y + 18, X + 44, X + 48), "SSSS");
    EXPECT_EQ(PixelRow(Capture, Y + 5, X + 196, X + 200), "FFSK") << "the last cell reaches the border";
}

TEST_F(HeaderTest, SectionsAndWidthsGoThroughFormFiles)
{
    const std::string Text = WriteFormText(Header);
    EXPECT_NE(Text.find("SectionWidths = (\n"), std::string::npos) << Text;
    TForm Root(nullptr);
    ReadFormText(&Root, R"(object Root: TForm
  object Head: THeader
    Sections.Strings = ('Genre' 'Title' 'Id')
    SectionWidths = (140 280 60 99)
    AllowResize = False
  end
end
)");
    auto* Read = static_cast<THeader*>(Root.FindComponent("Head"));
    // Four widths are given for three sections; the count stays three, so the extra width makes no
    // section.
    ASSERT_EQ(Read->Sections()->Count(), 3);
    EXPECT_EQ(Read->SectionWidth(1), 280);
    EXPECT_EQ(Read->SectionWidth(2), 60);
    EXPECT_FALSE(Read->AllowResize());
}
