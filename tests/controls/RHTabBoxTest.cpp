/*
 * Tests the tab-column list and combo boxes. It covers splitting an item's text at tabs and
 * converting column widths between pixels and character units, with halves rounded to even. It
 * also covers drawing each field at its column's offset, editing the column list, fitting the item
 * height to the font, and writing and reading the columns in form text. The free functions are
 * tested directly. The fixture tests build boxes on a shown form in the test font and compare
 * captured pixel rows.
 */
#include "tests/controls/TabBoxFixture.h"

#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"

#include <cmath>
#include <string>
#include <vector>

// Fields are counted from zero. A column past the last tab, a negative column or an empty text
// gives an empty field. Adjacent tabs hold an empty field between them, so "a\t\tc" has "c" in
// column 2.
TEST(TabColumnText, OneFieldCountedFromZero)
{
    struct Case {
        const char* Text;
        int32_t Column;
        const char* Field;
    };
    const std::vector<Case> Cases = {
        {"a\tb", 0, "a"}, {"a\tb", 1, "b"}, {"a\tb", 2, ""},   {"abc", 0, "abc"},  {"abc", 1, ""}, {"\tb", 0, ""},
        {"\tb", 1, "b"},  {"a\t", 1, ""},   {"a\t\tc", 1, ""}, {"a\t\tc", 2, "c"}, {"", 0, ""},    {"a\tb", -1, ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(SplitTabColumn(C.Text, C.Column), C.Field) << C.Text << " column " << C.Column;
}

// The pixel width is width times factor, rounded with halves to even: 3 * 6.5 = 19.5 gives 20, 5 *
// 6.5 = 32.5 gives 32, 1 * 0.5 = 0.5 gives 0 and 3 * 0.5 = 1.5 gives 2.
TEST(TabColumnUnits, WidthsRoundHalvesToEven)
{
    struct Case {
        int32_t Width;
        long double Factor;
        int32_t Pixels;
    };
    for (const Case& C :
         std::vector<Case>{{3, 6.5L, 20}, {5, 6.5L, 32}, {1, 0.5L, 0}, {3, 0.5L, 2}, {20, 10, 200}, {7, 1, 7}})
        EXPECT_EQ(ColumnPixels(C.Width, C.Factor), C.Pixels) << C.Width << " x " << double(C.Factor);
}

// The width goes from the From unit to the To unit as Width * From / To, for example 20 * 10 / 1 =
// 200. A zero factor on either side returns the width unchanged, and 60000 * 10 = 600000 is held
// to 65535.
TEST(TabColumnUnits, ConversionKeepsThePixelWidth)
{
    struct Case {
        uint16_t Width;
        long double From, To;
        uint16_t Converted;
    };
    const std::vector<Case> Cases = {
        {20, 10, 1, 200},                        // characters of 10 pixels to pixels
        {200, 1, 10, 20},                        // and back
        {5, 1, 2, 2},                            // 2.5: halves to even
        {7, 1, 2, 4},                            // 3.5
        {20, 10, 0, 20},                         // a zero factor changes nothing
        {20, 0, 10, 20},  {60000, 10, 1, 65535}, // held to a Word
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ConvertColumnWidth(C.Width, C.From, C.To), C.Converted)
            << C.Width << " from " << double(C.From) << " to " << double(C.To);
}

TEST_F(TabBoxTest, ColumnsAreDrawnAtTheirPositions)
{
    TrhTabListBox* List = AddList();
    List->SetColumns(2);
    // Column 1 starts at 29, so its text starts at 29 + 3 = 32, and the two columns together end
    // at 29 + 79 = 108.
    List->TabColumns().SetWidth(0, 29);
    List->TabColumns().SetWidth(1, 79);
    for (const char* Item : {"1\t5:54", "R&B\tx", "a\t", "ab\tcd\tef"})
        List->Items()->Add(Item);
    // Item 2 is selected, so its row, the third one at y 32, is drawn in the highlight colours.
    List->SetItemIndex(2);
    detail::TSurface C = Capture(*List);
    // "1" from x = 3, "5:54" from x = 32 (each glyph a block of 7 and a gap).
    const std::string Gap(21, 'W');
    EXPECT_EQ(PixelRow(C, 6, 0, 48), "WWWKKKKKKKW" + Gap + "KKKKKKKWKKKKKKKW");
    // "&" is drawn, not taken for an accelerator.
    EXPECT_EQ(PixelRow(C, 16 + 6, 0, 27), "WWWKKKKKKKWKKKKKKKWKKKKKKKW");
    // The selected row in the highlight colours.
    EXPECT_EQ(PixelRow(C, 32 + 6, 0, 12), "NNNWWWWWWWNN");
    // Fields past the columns are not drawn.
    EXPECT_EQ(PixelRow(C, 48 + 6, 29, 60), "WWWKKKKKKKWKKKKKKKW" + std::string(12, 'W'));
    // The third field "ef" would fall at 108 or beyond, past both columns, and nothing is drawn
    // there.
    EXPECT_EQ(PixelRow(C, 48 + 6, 108, 140), std::string(32, 'W'));
}

TEST_F(TabBoxTest, HiddenColumnsKeepTheirSpaceAndTextIsCentred)
{
    TrhTabListBox* List = AddList(24);
    List->SetColumns(3);
    for (int32_t Column : {0, 1, 2})
        List->TabColumns().SetWidth(Column, uint16_t(30 + 10 * Column));
    List->TabColumns().SetVisible(1, false);
    List->Items()->Add("a\tb\tc");
    detail::TSurface C = Capture(*List);
    // "a" at 3, "b" hidden at 33, "c" at 33 + 40.
    EXPECT_EQ(PixelRow(C, 12, 0, 82), "WWWKKKKKKKW" + std::string(62, 'W') + "KKKKKKKWW");
    // 16-pixel cells in 24-pixel rows: the glyph (11 high below a 1-pixel
    // line) starts 4 + 1 down.
    EXPECT_EQ(PixelColumn(C, 5, 0, 24), "WWWWW" + std::string(11, 'K') + "WWWWWWWW");
}

TEST_F(TabBoxTest, ColumnCountCurrentColumnAndOutOfRangeColumns)
{
    TrhTabListBox* List = AddList();
    EXPECT_EQ(List->Columns(), 1);
    EXPECT_EQ(List->ColWidth(), 121 - 8) << "a new box's column fills it but for 8 pixels";
    List->SetColumns(3);
    List->SetColumn(2);
    List->SetColWidth(44);
    List->SetColVisible(false);
    List->SetColumn(3); // not below Columns: refused
    EXPECT_EQ(List->Column(), 2);
    List->SetColumns(0);
    EXPECT_EQ(List->Columns(), 3) << "no box has no columns";
    List->SetColumns(2);
    EXPECT_EQ(List->Column(), 0) << "the current column went with the third";
    // Growing to four columns keeps column 0 at 113 pixels and adds columns of width 0. Indices 4
    // and -1 fall outside 0 to 3, so reading them gives 0 or not visible and the write to index 4
    // is ignored.
    List->SetColumns(4);
    const detail::TTabColumns& Columns = List->TabColumns();
    EXPECT_EQ(Columns.Width(0), 113);
    EXPECT_EQ(Columns.Width(2), 0) << "a new column starts at 0 wide and visible";
    EXPECT_TRUE(Columns.Visible(2));
    EXPECT_EQ(Columns.Width(4), 0);
    EXPECT_FALSE(Columns.Visible(-1));
    List->TabColumns().SetWidth(4, 9);
    EXPECT_EQ(Columns.Width(4), 0);
    EXPECT_EQ(Columns.Count(), 4);
}

TEST_F(TabBoxTest, ChangingTheUnitKeepsPixelWidths)
{
    TrhTabListBox* List = AddList();
    UseTestFont(*List, -20); // cells 10 wide
    List->SetColWidthCalc(wcMaxChar);
    // Twenty characters of 10 pixels are 200 pixels. Each change of unit converts the stored width
    // so that this pixel width stays: 200 in pixels, then 20 again in characters.
    List->SetColWidth(20);
    EXPECT_EQ(List->TabColumns().PixelWidth(0), 200);
    List->SetColWidthCalc(wcPixels);
    EXPECT_EQ(List->ColWidth(), 200);
    List->SetColWidthCalc(wcMaxChar);
    EXPECT_EQ(List->ColWidth(), 20);
    // The average of the 52 letters is not rounded: MS Sans Serif's is not
    // a whole number of pixels, its widest character is.
    List->Font()->SetName("MS Sans Serif");
    List->Font()->SetHeight(-11);
    // Both factors are long doubles. The average is expected to have a fraction, the widest
    // character is not, and the widest must exceed the average.
    const long double Average = WidthFactor(wcAverageChar, List->Font());
    const long double Widest = WidthFactor(wcMaxChar, List->Font());
    EXPECT_NE(Average, std::floor(Average));
    EXPECT_EQ(Widest, std::floor(Widest));
    EXPECT_GT(Widest, Average);
}

TEST_F(TabBoxTest, AFontChangeSetsTheItemHeight)
{
    TrhTabListBox* List = AddList(16);
    UseTestFont(*List, -20);
    // The item height follows the font: 20 + 3 = 23 for the list and 16 + 3 = 19 for the combo.
    EXPECT_EQ(List->ItemHeight(), 23);
    TrhTabComboBox* Combo = AddCombo();
    EXPECT_EQ(Combo->ItemHeight(), 19);
    EXPECT_EQ(Combo->Height(), 29);
    Combo->SetItemHeight(18); // below the font's height + 3
    // A height below that minimum is raised to 19, while one above it, 22, is kept.
    EXPECT_EQ(Combo->ItemHeight(), 19);
    Combo->SetItemHeight(22);
    EXPECT_EQ(Combo->ItemHeight(), 22);
}

TEST_F(TabBoxTest, ColumnTextOfAnItem)
{
    TrhTabComboBox* Combo = AddCombo();
    Combo->Items()->Add("http://cddb.example.org/cgi\tofficial\t");
    // GetColumnText takes the item index, then the column. The trailing tab leaves column 2 empty,
    // and item 1 does not exist, so that call throws EListError.
    EXPECT_EQ(Combo->GetColumnText(0, 0), "http://cddb.example.org/cgi");
    EXPECT_EQ(Combo->GetColumnText(0, 2), "");
    EXPECT_THROW(Combo->GetColumnText(1, 0), EListError);
}

namespace {

// Tracks lists three widths for its two columns, in characters. Names is an owner-drawn combo with
// pixel widths and a drop-down as wide as its first column.
const char* const TabForm = "object Root: TForm\n"
                            "  object Tracks: TrhTabListBox\n"
                            "    Columns = 2\n"
                            "    ColWidthCalc = wcMaxChar\n"
                            "    ColumnWidth = (\n"
                            "      3\n"
                            "      30\n"
                            "      99)\n"
                            "    ColumnVisible = (\n"
                            "      True\n"
                            "      False)\n"
                            "  end\n"
                            "  object Names: TrhTabComboBox\n"
                            "    Style = csOwnerDrawFixed\n"
                            "    ItemHeight = 17\n"
                            "    Columns = 3\n"
                            "    ColWidthCalc = wcPixels\n"
                            "    ColumnWidth = (\n"
                            "      337\n"
                            "      0\n"
                            "      0)\n"
                            "    ColumnVisible = (\n"
                            "      True\n"
                            "      False\n"
                            "      False)\n"
                            "    DropDownWidth = 337\n"
                            "  end\n"
                            "end\n";

} // namespace

TEST_F(TabBoxTest, FormFilesKeepTheColumnLists)
{
    TForm Root(nullptr);
    ReadFormText(&Root, TabForm);
    auto* Tracks = static_cast<TrhTabListBox*>(Root.FindComponent("Tracks"));
    ASSERT_NE(Tracks, nullptr);
    EXPECT_EQ(Tracks->ColWidthCalc(), wcMaxChar);
    EXPECT_EQ(Tracks->TabColumns().Width(0), 3) << "read in the unit, not converted";
    EXPECT_EQ(Tracks->TabColumns().Width(1), 30) << "the entry past Columns is dropped";
    EXPECT_FALSE(Tracks->TabColumns().Visible(1));
    auto* Names = static_cast<TrhTabComboBox*>(Root.FindComponent("Names"));
    ASSERT_NE(Names, nullptr);
    EXPECT_EQ(Names->ItemHeight(), 17);
    EXPECT_EQ(Names->DropDownWidth(), 337);
    EXPECT_EQ(Names->TabColumns().Width(0), 337);

    // Each box written as a form of its own reads back the same.
    const std::string Written = WriteFormText(Tracks) + WriteFormText(Names);
    // Only the two kept column entries are written for Tracks. The current-column properties
    // ColWidth, Column and ColVisible, the About property and Style are expected to be absent from
    // the output.
    for (const char* Expected : {"ColWidthCalc = wcMaxChar", "ColumnWidth = (\n    3\n    30)",
                                 "ColumnVisible = (\n    True\n    False)", "ItemHeight = 17", "DropDownWidth = 337"})
        EXPECT_NE(Written.find(Expected), std::string::npos) << Expected << " in\n" << Written;
    for (const char* Unwritten : {"ColWidth =", "Column =", "ColVisible", "About", "Style ="})
        EXPECT_EQ(Written.find(Unwritten), std::string::npos) << Unwritten << " in\n" << Written;
    // Reading a box's own text into a fresh box and writing that box again must give back exactly
    // the same text.
    TrhTabListBox TracksAgain(nullptr);
    ReadFormText(&TracksAgain, WriteFormText(Tracks));
    EXPECT_EQ(WriteFormText(&TracksAgain), WriteFormText(Tracks));
    TrhTabComboBox NamesAgain(nullptr);
    ReadFormText(&NamesAgain, WriteFormText(Names));
    EXPECT_EQ(WriteFormText(&NamesAgain), WriteFormText(Names));
}

TEST_F(TabBoxTest, AColumnWidthOutsideAWordIsAReadError)
{
    TForm Root(nullptr);
    // -1 and 65536 lie just outside the 0 to 65535 range that a Word holds.
    for (const char* Width : {"-1", "65536"}) {
        const std::string Text =
            std::string("object Root: TForm\n  object Tracks: TrhTabListBox\n    ColumnWidth = (\n      ") + Width +
            ")\n  end\nend\n";
        try {
            ReadFormText(&Root, Text);
            ADD_FAILURE() << Width << " was taken";
        } catch (const EReadError& E) {
            EXPECT_NE(E.Message().find("line 3"), std::string::npos) << E.Message();
        }
        // A failed read leaves the form without a partly read Tracks component.
        EXPECT_EQ(Root.ComponentCount(), 0);
    }
}
