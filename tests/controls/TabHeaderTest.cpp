#include "tests/controls/TabBoxFixture.h"

#include "controls/RHLstHdr.h"
#include "controls/Rhcmbhdr.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/FormReader.h"

#include <utility>
#include <vector>

namespace {

class TabHeaderTest : public TabBoxTest {
protected:
    // A list of three columns 5, 0 and 7 characters of 8 pixels wide.
    TabHeaderTest() : List(AddList())
    {
        List->SetColumns(3);
        List->SetColWidthCalc(wcMaxChar);
        for (int32_t Column : {0, 1, 2})
            List->TabColumns().SetWidth(Column, uint16_t(Column == 1 ? 0 : 5 + Column));
        Header = Form.Add<TrhTabListHeader>(0, 0);
        Header->SetHeight(20);
    }
    std::vector<int32_t> SectionWidths() const
    {
        std::vector<int32_t> Widths;
        for (int32_t I = 0; I < Header->Sections()->Count(); ++I)
            Widths.push_back(Header->SectionWidth(I));
        return Widths;
    }
    std::vector<uint16_t> ColumnWidths() const
    {
        return {List->TabColumns().Width(0), List->TabColumns().Width(1), List->TabColumns().Width(2)};
    }
    void Drag(int32_t FromX, int32_t ToX)
    {
        Header->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(FromX, 5));
        Header->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ToX, 5));
        Header->Perform(WM_LBUTTONUP, 0, MAKELPARAM(ToX, 5));
    }

    TrhTabListBox* List;
    TrhTabListHeader* Header;
};

} // namespace

TEST_F(TabHeaderTest, BindingPlacesTheHeaderAboveAndMakesSectionsFromColumns)
{
    EXPECT_EQ(Header->BorderStyle(), bsNone);
    Header->SetListBox(List);
    EXPECT_EQ(Header->BoundsRect(), (RECT{10, 40 - 20 - 1, 210, 40 - 1}));
    ASSERT_EQ(Header->Sections()->Count(), 3);
    EXPECT_EQ(Header->Sections()->Strings(0), "1");
    EXPECT_EQ(Header->Sections()->Strings(2), "3");
    // 5 characters of 8 pixels; 10 pixels for a column without a width; the
    // last section keeps its own width.
    EXPECT_EQ(SectionWidths(), (std::vector<int32_t>{40, 10, 50}));
    EXPECT_EQ(ColumnWidths(), (std::vector<uint16_t>{5, 0, 7})) << "binding writes nothing back";
}

TEST_F(TabHeaderTest, SizingASectionSetsTheColumnInTheListsUnit)
{
    Header->SetListBox(List);
    Drag(40, 64);
    EXPECT_EQ(SectionWidths(), (std::vector<int32_t>{64, 10, 50}));
    EXPECT_EQ(ColumnWidths(), (std::vector<uint16_t>{8, 1, 6})) << "pixels 64, 10 and 50 in characters of 8";
    EXPECT_EQ(List->ColWidthCalc(), wcMaxChar);
    // Moving the header takes the list along, below it at its width (sizing
    // it scales the sections, see below).
    Header->SetBounds(30, 5, 200, 20);
    EXPECT_EQ(List->BoundsRect(), (RECT{30, 26, 230, 126}));
    // Assigned sections are sized from the columns, not the other way round.
    TStringList Captions;
    Captions.Add("Trk");
    Captions.Add("Length");
    Header->SetSections(&Captions);
    EXPECT_EQ(Header->Sections()->Strings(0), "Trk");
    EXPECT_EQ(SectionWidths(), (std::vector<int32_t>{64, 8}));
    EXPECT_EQ(ColumnWidths(), (std::vector<uint16_t>{8, 1, 6}));
}

namespace {

// Where each column's text starts in the list, against where its section
// starts in the header: 3 pixels in, after the columns or sections before it.
std::vector<std::pair<int32_t, int32_t>> ColumnAndSectionStarts(const TrhTabListBox& List,
                                                                const TrhTabListHeader& Header)
{
    std::vector<std::pair<int32_t, int32_t>> Starts{{3, 3}};
    for (int32_t Column = 0; Column + 1 < List.Columns(); ++Column)
        Starts.emplace_back(Starts.back().first + List.TabColumns().PixelWidth(Column),
                            Starts.back().second + Header.SectionWidth(Column));
    return Starts;
}

// Each column starts within half a character of its section.
void ExpectColumnsUnderSections(const TrhTabListBox& List, const TrhTabListHeader& Header)
{
    const double HalfCharacter = List.TabColumns().Factor() / 2;
    for (const auto& [Column, Section] : ColumnAndSectionStarts(List, Header))
        EXPECT_NEAR(Column, Section, HalfCharacter);
}

} // namespace

TEST_F(TabHeaderTest, ColumnsEndWhereTheirSectionsEndAsNearAsTheUnitAllows)
{
    Header->SetListBox(List);
    // Each 12 pixels: 1.5 characters of 8, which rounded one by one would
    // put the third column 8 pixels late.
    for (int32_t Section : {0, 1, 2})
        Header->SetSectionWidth(Section, 12);
    Header->ApplySectionWidths();
    EXPECT_EQ(ColumnAndSectionStarts(*List, *Header)[2], std::make_pair(3 + 24, 3 + 24));
    ExpectColumnsUnderSections(*List, *Header);
}

TEST_F(TabHeaderTest, SizingTheHeaderKeepsTheSectionsSharesAndTheColumnsFollow)
{
    Header->SetListBox(List);
    Drag(40, 64);
    Header->SetSectionWidth(2, 126);
    // Half as wide, then twice, then back: no rounding adds up.
    const struct {
        int32_t Width;
        std::vector<int32_t> Sections;
    } Steps[] = {{100, {32, 5, 63}}, {400, {128, 20, 252}}, {200, {64, 10, 126}}};
    for (const auto& Step : Steps) {
        SCOPED_TRACE(Step.Width);
        Header->SetBounds(Header->Left(), Header->Top(), Step.Width, Header->Height());
        EXPECT_EQ(SectionWidths(), Step.Sections);
        ExpectColumnsUnderSections(*List, *Header);
    }
    // A dragged edge is the new share.
    Drag(64, 80);
    Header->SetBounds(Header->Left(), Header->Top(), 100, Header->Height());
    EXPECT_EQ(SectionWidths(), (std::vector<int32_t>{40, 5, 63}));
}

TEST_F(TabHeaderTest, TheColumnsStayUnderTheSectionsWhenTheListsFontChanges)
{
    Header->SetListBox(List);
    Drag(40, 64);
    for (int32_t Height : {-32, -10, -16}) {
        SCOPED_TRACE(Height);
        UseTestFont(*List, Height);
        ExpectColumnsUnderSections(*List, *Header);
    }
    // A list without its header keeps its columns in characters.
    Header->SetListBox(nullptr);
    UseTestFont(*List, -32);
    EXPECT_EQ(ColumnAndSectionStarts(*List, *Header)[1].first, 3 + 8 * 16);
}

TEST_F(TabHeaderTest, AComboHeaderKeepsPixelWidthsInTheCombosUnit)
{
    TrhTabComboBox* Combo = AddCombo();
    Combo->SetColumns(2);
    Combo->SetColWidthCalc(wcAverageChar); // the test font's letters are 8 wide
    Combo->SetColWidth(4);
    auto* ComboHeader = Form.Add<TrhTabComboHeader>(0, 0);
    ComboHeader->SetListBox(Combo);
    EXPECT_EQ(ComboHeader->SectionWidth(0), 32);
    ComboHeader->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(32, 5));
    ComboHeader->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 5));
    ComboHeader->Perform(WM_LBUTTONUP, 0, MAKELPARAM(80, 5));
    EXPECT_EQ(Combo->TabColumns().Width(0), 10);
    EXPECT_EQ(Combo->TabColumns().PixelWidth(0), 80);
}

TEST_F(TabHeaderTest, ABoxThatGoesUnbindsItsHeader)
{
    Header->SetListBox(List);
    delete List;
    EXPECT_EQ(Header->ListBox(), nullptr);
    Header->SetBounds(0, 0, 100, 20);
    Header->ApplySectionWidths();
}

TEST_F(TabHeaderTest, CellsRunAtTheSectionWidthsAndTheLastToTheEnd)
{
    Header->SetBounds(10, 10, 200, 20);
    for (int32_t Width : {30, 40, 50})
        Header->SetSectionWidth(Header->Sections()->Add(""), Width);
    detail::TSurface C = Capture(*Header);
    // Highlight on the left, shadow on the right of each cell, the face
    // between; the last cell ends at the right end, not at 120.
    EXPECT_EQ(PixelRow(C, 10, 0, 3), "WFF");
    EXPECT_EQ(PixelRow(C, 10, 27, 33), "FFSWFF");
    EXPECT_EQ(PixelRow(C, 10, 67, 73), "FFSWFF");
    EXPECT_EQ(PixelRow(C, 10, 117, 123), "FFFFFF");
    EXPECT_EQ(PixelRow(C, 10, 196, 200), "FFFS");
    EXPECT_EQ(PixelColumn(C, 50, 0, 20), "W" + std::string(18, 'F') + "S");
    // A cell that ends a pixel short of the right end runs to it.
    Header->SetSectionWidth(1, 169);
    detail::TSurface Short = Capture(*Header);
    EXPECT_EQ(PixelRow(Short, 10, 196, 200), "FFFS");
}

TEST_F(TabHeaderTest, AReferenceReadFromAFormFileBindsWithoutMoving)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object TrackHeader: TrhTabListHeader\n"
                 "    Left = 5\n"
                 "    Top = 5\n"
                 "    Width = 120\n"
                 "    Height = 18\n"
                 "    ListBox = Tracks\n"
                 "    Sections.Strings = (\n"
                 "      'Trk'\n"
                 "      'Length')\n"
                 "    SectionWidths = (\n"
                 "      45\n"
                 "      57)\n"
                 "  end\n"
                 "  object Tracks: TrhTabListBox\n"
                 "    Left = 50\n"
                 "    Top = 70\n"
                 "    Width = 102\n"
                 "    Height = 80\n"
                 "    Columns = 2\n"
                 "    ColWidthCalc = wcPixels\n"
                 "    ColumnWidth = (\n"
                 "      3\n"
                 "      10)\n"
                 "    ColumnVisible = (\n"
                 "      True\n"
                 "      True)\n"
                 "  end\n"
                 "end\n");
    auto* TrackHeader = static_cast<TrhTabListHeader*>(Root.FindComponent("TrackHeader"));
    auto* Tracks = static_cast<TrhTabListBox*>(Root.FindComponent("Tracks"));
    ASSERT_TRUE(TrackHeader && Tracks);
    EXPECT_EQ(TrackHeader->ListBox(), Tracks);
    EXPECT_EQ(TrackHeader->BoundsRect(), (RECT{5, 5, 125, 23}));
    EXPECT_EQ(Tracks->BoundsRect(), (RECT{50, 70, 152, 150}));
    EXPECT_EQ(Tracks->TabColumns().Width(0), 3);
    // The form's creation hands the section widths over.
    TrackHeader->ApplySectionWidths();
    EXPECT_EQ(Tracks->TabColumns().Width(0), 45);
    EXPECT_EQ(Tracks->TabColumns().Width(1), 57);
}

TEST_F(TabHeaderTest, AFormScaledToTheScreensPixelsPerInchScalesTheSections)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  PixelsPerInch = 120\n"
                 "  object TrackHeader: TrhTabListHeader\n"
                 "    Width = 200\n"
                 "    Height = 20\n"
                 "    ListBox = Tracks\n"
                 "    Sections.Strings = (\n"
                 "      'Trk'\n"
                 "      'Length')\n"
                 "    SectionWidths = (\n"
                 "      45\n"
                 "      155)\n"
                 "  end\n"
                 "  object Tracks: TrhTabListBox\n"
                 "    Top = 21\n"
                 "    Width = 200\n"
                 "    Columns = 2\n"
                 "  end\n"
                 "end\n");
    ASSERT_EQ(Screen->PixelsPerInch(), 96);
    auto* TrackHeader = static_cast<TrhTabListHeader*>(Root.FindComponent("TrackHeader"));
    EXPECT_EQ(TrackHeader->Width(), 160);
    EXPECT_EQ(TrackHeader->SectionWidth(0), 36);
    EXPECT_EQ(TrackHeader->SectionWidth(1), 124);
}
