/*
 * Drives a drop-down box with keys and the mouse, then checks its choice, its list window, the
 * events its handlers record and captured pixels. The fixture adds a focused box of five names and
 * logs every change with the text it produced, so each test compares a whole event sequence. A
 * derived box widens its list when the list asks for its colours.
 */
#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/ComboBox.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

// The Windows virtual-key code of F4.
constexpr WORD F4 = 0x73;

class ComboBoxTest : public TextControlsTest {
protected:
    ComboBoxTest()
    {
        Combo = Add<TComboBox>(20, 20, 150, 21);
        for (const char* S : {"Apple", "Banana", "Cherry", "Damson", "Elder"})
            Combo->Items()->Add(S);
        // The text is read inside the handler, so each entry shows what the change left.
        Combo->OnChange = [this](TObject*) { Events.push_back("change " + Combo->Text()); };
        Combo->OnClick = [this](TObject*) { Events.push_back("click"); };
        Combo->OnDropDown = [this](TObject*) { Events.push_back("drop down"); };
        Combo->SetFocus();
        Pump();
    }
    bool ListShown() const { return IsWindowVisible(Combo->ListControl()->Handle()); }
    TComboBox* Combo;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(ComboBoxTest, TheDropDownIsChosenByKeys)
{
    Combo->SetStyle(csDropDownList);
    Press(F4);
    EXPECT_TRUE(Combo->DroppedDown());
    EXPECT_TRUE(ListShown());
    // From no choice, the first Down takes row 0 and the second takes row 1, each firing click
    // then change; Enter only closes the list.
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    Press(VK_RETURN);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Combo->Text(), "Banana");
    EXPECT_EQ(Events, (std::vector<std::string>{"drop down", "click", "change Apple", "click", "change Banana"}));
    // Alt+Down opens and Alt+Up closes; a letter chooses the next item with it.
    Events.clear();
    Press(VK_DOWN, {VK_MENU});
    EXPECT_TRUE(Combo->DroppedDown());
    Press(VK_UP, {VK_MENU});
    EXPECT_FALSE(Combo->DroppedDown());
    // A letter typed in the closed list jumps to the next item that starts with it.
    Type("d");
    EXPECT_EQ(Combo->Text(), "Damson");
    Press(VK_HOME);
    EXPECT_EQ(Combo->ItemIndex(), 0);
    EXPECT_EQ(Events, (std::vector<std::string>{"drop down", "click", "change Damson", "click", "change Apple"}));
}

TEST_F(ComboBoxTest, EscapeAndAClickOutsideCloseWithoutWhatTheMousePointedAt)
{
    Combo->SetStyle(csDropDownList);
    Combo->SetItemIndex(2);
    EXPECT_TRUE(Events.empty()); // set by code: no events
    Press(F4);
    TControl& List = *Combo->ListControl();
    Mouse(List, WM_MOUSEMOVE, 10, 8); // over "Apple"
    Press(VK_ESCAPE);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->ItemIndex(), 2);
    // Opened by the mouse: the list stays open after the release, a click
    // on an item chooses it.
    Mouse(*Combo, WM_LBUTTONDOWN, 140, 8);
    Mouse(*Combo, WM_LBUTTONUP, 140, 8);
    // The press and release land toward the right end of the 150-wide box.
    ASSERT_TRUE(Combo->DroppedDown());
    const TRect Damson = Combo->ListControl()->ItemRect(3);
    ClickAt(List, 10, (Damson.top + Damson.bottom) / 2);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->Text(), "Damson");
    Press(F4);
    ClickAt(*Combo->Parent(), 300, 250);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->Text(), "Damson");
}

namespace {

// A box that widens its drop-down list when told that the list paints, as
// boxes with a wider list than themselves do.
class TWideCombo : public TComboBox {
public:
    using TComboBox::TComboBox;
    // LParam carries the list's handle; the list is made 250 wide at its own place and height
    // before the base handler runs.
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_CTLCOLORLISTBOX) {
            const HWND List = HWND(Message.LParam);
            RECT R;
            GetWindowRect(List, &R);
            SetWindowPos(List, 0, R.left, R.top, 250, R.bottom - R.top, SWP_NOZORDER | SWP_NOACTIVATE);
            ++Told;
        }
        TComboBox::WndProc(Message);
    }
    int Told = 0;
};

} // namespace

TEST_F(ComboBoxTest, TheListIsAPopupBelowTheBoxThatTheBoxMayWiden)
{
    auto* Wide = Add<TWideCombo>(20, 60, 150, 21);
    // Three shown rows of four items bring a scroll bar; each row is only filled, so captures see
    // colours, not text.
    Wide->SetStyle(csOwnerDrawFixed);
    Wide->SetDropDownCount(3);
    for (const char* S : {"one", "two", "three", "four"})
        Wide->Items()->Add(S);
    Wide->SetItemIndex(1);
    Wide->OnDrawItem = [Wide](TWinControl*, int32_t, TRect Rect, TOwnerDrawState) { Wide->Canvas()->FillRect(Rect); };
    Wide->SetFocus();
    Press(F4);
    RECT Box, List;
    GetWindowRect(Wide->Handle(), &Box);
    GetWindowRect(Wide->ListControl()->Handle(), &List);
    EXPECT_EQ(Wide->Told, 1);
    EXPECT_EQ(List.left, Box.left);
    EXPECT_EQ(List.top, Box.bottom);
    EXPECT_EQ(List.right - List.left, 250);
    // Three 16-pixel rows plus a 1-pixel border above and below.
    EXPECT_EQ(List.bottom - List.top, 3 * 16 + 2);
    // The open list: a black border, the rows in the window colour, the
    // chosen one in the highlight colour up to the scroll bar (four items,
    // three rows).
    detail::TSurface Capture = detail::CaptureWindow(Wide->ListControl()->Handle());
    // y 9 and y 25 are the middles of rows 0 and 1 below the border; row 1 is the chosen one, and
    // column 249 is the list's right edge.
    EXPECT_EQ(PixelRow(Capture, 0, 0, 6), "KKKKKK");
    EXPECT_EQ(PixelRow(Capture, 1 + 8, 0, 6), "KWWWWW");
    EXPECT_EQ(PixelRow(Capture, 1 + 16 + 8, 0, 6), "KNNNNN");
    EXPECT_EQ(PixelRow(Capture, 1 + 16 + 8, 229, 233), "NNNN");
    EXPECT_EQ(PixelRow(Capture, 1 + 16 + 8, 249, 250), "K");
    // The box itself: the drop-down button pushed in while the list shows.
    detail::TSurface BoxCapture = detail::CaptureWindow(Wide->Handle());
    EXPECT_EQ(PixelRow(BoxCapture, 2, 130, 136), "WWSSSS");
}

TEST_F(ComboBoxTest, TheEditFieldTakesTypingAndTheSimpleListChoosesByClick)
{
    // Left puts the caret between i and g, so backspace removes i, giving Fg with the caret at 1.
    Type("Fig");
    Press(VK_LEFT);
    Type("\b");
    EXPECT_EQ(Combo->Text(), "Fg");
    EXPECT_EQ(Combo->SelStart(), 1);
    // Down in the closed box takes row 0 over the typed text.
    Press(VK_DOWN);
    EXPECT_EQ(Combo->Text(), "Apple");
    EXPECT_EQ(Events,
              (std::vector<std::string>{"change F", "change Fi", "change Fig", "change Fg", "click", "change Apple"}));
    Events.clear();
    Combo->SetHeight(120);
    // With room from the new height, the simple style shows its list as a child of the box.
    Combo->SetStyle(csSimple);
    Pump();
    detail::TComboList& List = *Combo->ListControl();
    ASSERT_EQ(List.Parent(), Combo);
    EXPECT_TRUE(IsWindowVisible(List.Handle()));
    const TRect Cherry = List.ItemRect(2);
    ClickAt(List, 10, (Cherry.top + Cherry.bottom) / 2);
    EXPECT_EQ(Combo->Text(), "Cherry");
    EXPECT_TRUE(Combo->Focused());
    Press(F4);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Events, (std::vector<std::string>{"click", "change Cherry"}));
}
