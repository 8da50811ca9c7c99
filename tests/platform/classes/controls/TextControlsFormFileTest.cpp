/*
 * Reads a stored form that holds an edit, a memo, a list box, a combo box and a scroll box with a
 * scroll bar inside it. It checks that each listed property arrived on its control. It then checks
 * that the writer's text reads back into a new form that writes the same text again. A second test
 * shows that ParentColor in a form file takes the form's colour, while a control without it keeps
 * its own.
 */
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/ListBox.h"
#include "platform/classes/controls/ScrollBox.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"

namespace {

// Each control sets several properties, so reading each one can be checked; Bar is nested inside
// Pane to test parenting from the file.
const char* const StoredForm = R"(object Stored: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object NameEdit: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    MaxLength = 20
    PasswordChar = '*'
    Text = 'secret'
  end
  object LogMemo: TMemo
    Left = 8
    Top = 40
    Width = 185
    Height = 89
    Lines.Strings = (
      'first'
      'second')
    ReadOnly = True
    ScrollBars = ssVertical
    WordWrap = False
  end
  object Tracks: TListBox
    Left = 200
    Top = 8
    Width = 121
    Height = 97
    ExtendedSelect = False
    ItemHeight = 18
    Items.Strings = (
      'b'
      'a')
    MultiSelect = True
    Style = lbOwnerDrawFixed
  end
  object Sites: TComboBox
    Left = 200
    Top = 120
    Width = 145
    Height = 21
    DropDownCount = 4
    Items.Strings = (
      'x'
      'y')
    Style = csDropDownList
  end
  object Pane: TScrollBox
    Left = 8
    Top = 150
    Width = 185
    Height = 41
    VertScrollBar.Increment = 16
    BorderStyle = bsNone
    object Bar: TScrollBar
      Left = 0
      Top = 0
      Width = 121
      Height = 16
      Kind = sbVertical
      Max = 50
      Position = 5
    end
  end
end
)";

} // namespace

TEST_F(TextControlsTest, TheControlsReadTheirPublishedPropertiesFromFormFiles)
{
    TForm Stored(nullptr);
    ReadFormText(&Stored, StoredForm);
    auto* Edit = static_cast<TEdit*>(Stored.FindComponent("NameEdit"));
    auto* Memo = static_cast<TMemo*>(Stored.FindComponent("LogMemo"));
    auto* List = static_cast<TListBox*>(Stored.FindComponent("Tracks"));
    auto* Combo = static_cast<TComboBox*>(Stored.FindComponent("Sites"));
    auto* Pane = static_cast<TScrollBox*>(Stored.FindComponent("Pane"));
    auto* Bar = static_cast<TScrollBar*>(Stored.FindComponent("Bar"));
    // If any name is not found, the test stops here before any cast pointer is used.
    ASSERT_TRUE(Edit && Memo && List && Combo && Pane && Bar);
    EXPECT_EQ(Edit->Text(), "secret");
    EXPECT_EQ(Edit->PasswordChar(), '*');
    EXPECT_EQ(Edit->MaxLength(), 20);
    // The two stored lines are joined with CRLF and have no break after the last one.
    EXPECT_EQ(Memo->Text(), "first\r\nsecond");
    EXPECT_TRUE(Memo->ReadOnly());
    EXPECT_EQ(Memo->ScrollBars(), ssVertical);
    EXPECT_FALSE(Memo->WordWrap());
    EXPECT_EQ(List->Items()->Count(), 2);
    EXPECT_EQ(List->Style(), lbOwnerDrawFixed);
    EXPECT_EQ(List->ItemHeight(), 18);
    EXPECT_TRUE(List->MultiSelect());
    EXPECT_FALSE(List->ExtendedSelect());
    EXPECT_EQ(Combo->Style(), csDropDownList);
    EXPECT_EQ(Combo->Items()->Strings(1), "y");
    EXPECT_EQ(Combo->DropDownCount(), 4);
    EXPECT_EQ(Pane->VertScrollBar()->Increment(), 16);
    EXPECT_EQ(Pane->BorderStyle(), bsNone);
    // Nesting in the text makes the scroll box the bar's parent.
    EXPECT_EQ(Bar->Parent(), Pane);
    EXPECT_EQ(Bar->Kind(), sbVertical);
    EXPECT_EQ(Bar->Position(), 5);
    EXPECT_EQ(Bar->Max(), 50);
    // What is written reads back to the same text.
    const std::string Written = WriteFormText(&Stored);
    TForm Copy(nullptr);
    ReadFormText(&Copy, Written);
    // This compares the copy's output with the first write, not with StoredForm.
    EXPECT_EQ(WriteFormText(&Copy), Written);
}

TEST_F(TextControlsTest, ParentColorFromAFormFileTakesTheParentsColour)
{
    TForm Stored(nullptr);
    ReadFormText(&Stored, R"(object Stored: TForm
  Color = clTeal
  object Link: TEdit
    ParentColor = True
  end
  object Field: TEdit
  end
end
)");
    // ParentColor gives Link the form's clTeal, while Field, lacking it, keeps clWindow, so the
    // form's colour does not spread by itself.
    EXPECT_EQ(static_cast<TControl*>(Stored.FindComponent("Link"))->Color(), clTeal);
    EXPECT_EQ(static_cast<TControl*>(Stored.FindComponent("Field"))->Color(), clWindow);
}
