/*
 * Tests the combo box's drop-down width and the dropped list of a tab combo. The width follows the
 * box's width and style until it is set. A value read from form text keeps following when it
 * equals the width the box would follow. The list, once dropped, takes the drop-down width while
 * keeping its height, and the field and list pixels are checked.
 */
#include "tests/controls/TabBoxFixture.h"

#include "controls/RHCombo.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/user/WindowPlacement.h"

#include <vector>

namespace {

// 0x73 is the Windows virtual-key code for F4, which Tap sends to drop the list.
constexpr WORD F4 = 0x73;

} // namespace

TEST_F(TabBoxTest, TheDropDownWidthFollowsTheBoxUntilSet)
{
    struct Case {
        TComboBoxStyle Style;
        int32_t Width;
        uint16_t DropDownWidth;
    };
    // For csDropDown and csSimple the width follows at 8 less than the box, never below 0 (250
    // gives 242, 9 gives 1, 8 gives 0). For csDropDownList and the owner-drawn styles it equals
    // the box width.
    const std::vector<Case> Cases = {
        {csOwnerDrawFixed, 250, 250}, {csDropDown, 250, 242},        {csDropDown, 8, 0}, {csSimple, 9, 1},
        {csDropDownList, 8, 8},       {csOwnerDrawVariable, 60, 60},
    };
    auto* Combo = Form.Add<TrhCustomComboBox>(10, 150);
    EXPECT_EQ(Combo->DropDownWidth(), 145 - 8) << "a new box, csDropDown";
    for (const Case& C : Cases) {
        Combo->SetStyle(C.Style);
        Combo->SetWidth(C.Width);
        EXPECT_EQ(Combo->DropDownWidth(), C.DropDownWidth) << "style " << C.Style << ", width " << C.Width;
    }
    // After an explicit set, neither a width change nor a style change alters it.
    Combo->SetDropDownWidth(300);
    Combo->SetWidth(100);
    Combo->SetStyle(csDropDownList);
    EXPECT_EQ(Combo->DropDownWidth(), 300) << "once set, it no longer follows";
    EXPECT_EQ(AddCombo()->DropDownWidth(), 150) << "a tab combo is owner-drawn";
}

// Following stores 200, which equals what its csDropDownList box of width 200 would follow, so it
// still follows to 120. Fixed stores 180, not the 192 a csDropDown box of 200 follows, so it stays
// at 180.
TEST_F(TabBoxTest, AStoredDropDownWidthEqualToTheDefaultKeepsFollowing)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object Following: TrhCustomComboBox\n"
                 "    Width = 200\n"
                 "    Style = csDropDownList\n"
                 "    DropDownWidth = 200\n"
                 "  end\n"
                 "  object Fixed: TrhCustomComboBox\n"
                 "    Width = 200\n"
                 "    DropDownWidth = 180\n"
                 "  end\n"
                 "end\n");
    auto* Following = static_cast<TrhCustomComboBox*>(Root.FindComponent("Following"));
    auto* Fixed = static_cast<TrhCustomComboBox*>(Root.FindComponent("Fixed"));
    ASSERT_TRUE(Following && Fixed);
    Following->SetWidth(120);
    Fixed->SetWidth(120);
    EXPECT_EQ(Following->DropDownWidth(), 120);
    EXPECT_EQ(Fixed->DropDownWidth(), 180);
}

TEST_F(TabBoxTest, TheDropDownListTakesTheDropDownWidth)
{
    TrhTabComboBox* Combo = AddCombo();
    Combo->SetColumns(2);
    Combo->TabColumns().SetWidth(0, 29);
    Combo->TabColumns().SetWidth(1, 200);
    for (const char* Item : {"1\tFirst", "2\tSecond"})
        Combo->Items()->Add(Item);
    Combo->SetItemIndex(1);
    Combo->SetDropDownWidth(260);
    Combo->SetFocus();
    Pump();
    Tap(F4);
    ASSERT_TRUE(Combo->DroppedDown());
    RECT Box, List;
    GetWindowRect(Combo->Handle(), &Box);
    GetWindowRect(Combo->ListControl()->Handle(), &List);
    // The list opens directly below the box, aligned to its left edge.
    EXPECT_EQ(List.left, Box.left);
    EXPECT_EQ(List.top, Box.bottom);
    EXPECT_EQ(List.right - List.left, 260);
    // Two rows of 19 pixels plus 2 pixels of border.
    EXPECT_EQ(List.bottom - List.top, 2 * 19 + 2) << "the height stays";
    // The rows in the wide list: a border, then "1" from 3 pixels in and the
    // name from 3 + 29; the chosen row highlighted.
    detail::TSurface C = detail::CaptureWindow(Combo->ListControl()->Handle());
    EXPECT_EQ(PixelRow(C, 1 + 8, 0, 42), "KWWWKKKKKKKW" + std::string(21, 'W') + "KKKKKKKWK");
    EXPECT_EQ(PixelRow(C, 1 + 19 + 8, 0, 12), "KNNNWWWWWWWN");
    // The box's own field shows the chosen item's columns too.
    detail::TSurface Field = Capture(*Combo);
    // The pattern may lie anywhere in the field's first 60 pixels, so only its presence is
    // checked.
    EXPECT_NE(PixelRow(Field, 12, 0, 60).find("WKKKKKKKW"), std::string::npos);
}
