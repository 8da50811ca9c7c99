/*
 * Exercises the menu classes end to end: shortcut text, pop-up layout, the item tree, the form's
 * menu bar, keyboard and mouse tracking, pop-up menus, form files and the drawn look. Most tests
 * use the MenusTest fixture, which shows a TMenuForm with the focus on its box. They inject real
 * key and mouse input, pump messages, then check which captions the items' OnClick handlers
 * appended to Clicked. OpenMenus counts the visible menu windows and detail::MenuTracking tells
 * whether a menu loop still runs, so steps are checked with both. The fixture's destructor closes
 * any menu left open, so the next test starts idle.
 */
#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/MenuLook.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MenuBar.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/TemporaryMachine.h"

namespace {

// A form with a box that has the focus and a menu bar:
//   &File: &Open (Ctrl+O), -, &Recent > (&One, &Two), E&xit;  &View: &Large, &Small (a radio group);
//   &Help (disabled), &About (an item without a drop-down)
class TMenuForm : public TForm {
public:
    // Builds the tree with Add and then attaches it with SetMenu, so the bar shows all four top
    // items, including the disabled Help.
    explicit TMenuForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetCaption("Menus");
        SetBounds(20, 20, 300, 200);
        Box = new TTestBox(this);
        Box->SetParent(this);
        MainMenu = new TMainMenu(this);
        MainMenu->SetName("MainMenu1");
        TMenuItem* File = Add(MainMenu->Items(), "&File");
        Add(File, "&Open")->SetShortCut(TextToShortCut("Ctrl+O"));
        Add(File, "-");
        TMenuItem* Recent = Add(File, "&Recent");
        Add(Recent, "&One");
        Add(Recent, "&Two");
        Add(File, "E&xit");
        TMenuItem* View = Add(MainMenu->Items(), "&View");
        // Both items stay in group 0, so checking one unchecks the other, as
        // ItemsKeepTheirTreeAndRadioGroups relies on.
        for (const char* Caption : {"&Large", "&Small"})
            Add(View, Caption)->SetRadioItem(true);
        Add(MainMenu->Items(), "&Help")->SetEnabled(false);
        Add(MainMenu->Items(), "&About");
        SetMenu(MainMenu);
    }
    // Every item records its own caption, '&' included, in Clicked when clicked, so tests compare
    // against strings such as "E&xit". The name is built from the form's component count so each
    // item gets its own name for FindComponent and form files.
    TMenuItem* Add(TMenuItem* Parent, const std::string& Caption)
    {
        auto* Item = new TMenuItem(this);
        Item->SetName("Item" + std::to_string(ComponentCount()));
        Item->SetCaption(Caption);
        Item->OnClick = [this](TObject* Sender) { Clicked.push_back(static_cast<TMenuItem*>(Sender)->Caption()); };
        Parent->Add(Item);
        return Item;
    }
    // Searches depth first, testing an item before its sub-items and before its later siblings. It
    // returns the first match, or nullptr when the whole tree has none; with no In it starts at
    // the main menu's root.
    TMenuItem* Find(const std::string& Caption, TMenuItem* In = nullptr)
    {
        In = In ? In : MainMenu->Items();
        for (int32_t I = 0; I < In->Count(); ++I) {
            if (In->Items(I)->Caption() == Caption)
                return In->Items(I);
            if (TMenuItem* Found = Find(Caption, In->Items(I)))
                return Found;
        }
        return nullptr;
    }
    TTestBox* Box;
    TMainMenu* MainMenu;
    std::vector<std::string> Clicked;
};

// The menu windows open now, in the order they opened.
std::vector<HWND> OpenMenus()
{
    std::vector<HWND> Windows;
    EnumWindows(
        [&Windows](HWND Window, LPARAM) {
            // A 16-byte buffer is enough here, since the compared class name is only six
            // characters and GetClassNameA truncates longer names.
            char Name[16] = {};
            GetClassNameA(Window, Name, sizeof Name);
            // "#32768" is the system class of pop-up menu windows; hidden ones are skipped, so
            // only menus on screen count.
            if (std::string(Name) == "#32768" && IsWindowVisible(Window))
                Windows.push_back(Window);
            return TRUE;
        },
        0);
    // Sorting by handle gives a repeatable order, so Open[0] is the same window on each call while
    // one menu is open.
    std::sort(Windows.begin(), Windows.end());
    return Windows;
}

class MenusTest : public FormTest {
protected:
    // The box gets the focus before any test, so tests can check that menu use never moved it.
    MenusTest()
    {
        Form.Show();
        Form.Box->SetFocus();
        Pump();
    }
    // Closing menus here stops a test that fails mid-track from leaving a menu loop running into
    // the next test.
    ~MenusTest() override { detail::CloseMenus(); }
    // All strokes are injected before one pump, so a chord such as Ctrl+O arrives in order with
    // the modifier still down.
    void Keys(std::initializer_list<std::pair<WORD, bool>> Strokes)
    {
        for (auto [Key, Down] : Strokes)
            InjectKey(Key, Down);
        Pump();
    }
    // Each key is pressed, released and pumped before the next one, so each tap acts on the menu
    // state the previous one left.
    void Tap(std::initializer_list<WORD> Codes)
    {
        for (WORD Code : Codes)
            Keys({{Code, true}, {Code, false}});
    }
    // The cursor moves first, so a button message lands where the press is meant; for WM_MOUSEMOVE
    // the move alone is the input.
    void Mouse(UINT Message, POINT Screen)
    {
        InjectMouseMove(Screen);
        if (Message != WM_MOUSEMOVE)
            InjectMouseButton(Message, Screen);
        Pump();
    }
    // The middle of a bar item on the screen.
    POINT BarItem(int32_t Index)
    {
        // BarItemRects are relative to the window's top-left corner, not to the client area, so
        // they are offset by the window rectangle.
        const RECT Item = Form.MainMenu->BarItemRects()[std::size_t(Index)];
        RECT Window;
        GetWindowRect(Form.Handle(), &Window);
        return POINT{Window.left + (Item.left + Item.right) / 2, Window.top + (Item.top + Item.bottom) / 2};
    }
    // A point on the Row-th row of items (18 pixels each) of a menu window.
    static POINT MenuRow(HWND Window, int32_t Y)
    {
        RECT Frame;
        GetWindowRect(Window, &Frame);
        // The result is 30 pixels in from the left edge and Y pixels down. For example, Y = 3 + 18
        // + 9 = 30 is the middle of the second item under a 3-pixel frame.
        return POINT{Frame.left + 30, Frame.top + Y};
    }
    TMenuForm Form{nullptr};
};

} // namespace

TEST(ShortCutTest, TextAndShortCutsConvertBothWays)
{
    struct Case {
        TShortCut ShortCut;
        const char* Text;
    };
    // Each case is checked both ways, text to shortcut and back, so its text is also the one form
    // ShortCutToText writes.
    const Case Cases[] = {
        {TShortCut(scCtrl | 'S'), "Ctrl+S"},
        {TShortCut(scShift | VK_DELETE), "Shift+Del"},
        {TShortCut(scShift | scCtrl | scAlt | VK_F12), "Shift+Ctrl+Alt+F12"},
        {TShortCut(VK_F1 + 4), "F5"},
        {TShortCut(scAlt | VK_BACK), "Alt+BkSp"},
        {TShortCut(scCtrl | VK_NEXT), "Ctrl+PgDn"},
        {'7', "7"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(ShortCutToText(C.ShortCut), C.Text);
        EXPECT_EQ(TextToShortCut(C.Text), C.ShortCut) << C.Text;
    }
    // Parsing ignores letter case and modifier order, but writing always gives the Shift+Ctrl+Alt
    // order seen above.
    EXPECT_EQ(TextToShortCut("ctrl+shift+o"), TShortCut(scCtrl | scShift | 'O')) << "any case, any order";
    // Empty text, a missing key, an unknown key name, an unknown modifier and a two-letter key all
    // give scNone.
    for (const char* Bad : {"", "Ctrl+", "Ctrl+Nothing", "Hyper+S", "Ctrl+SS"})
        EXPECT_EQ(TextToShortCut(Bad), scNone) << Bad;
    EXPECT_EQ(ShortCutToText(scNone), "");
    EXPECT_EQ(ShortCut('S', TShiftState().Include(ssCtrl).Include(ssShift)), TShortCut(scCtrl | scShift | 'S'));
}

namespace {

// A menu item holding items with these captions.
class TItemTree {
public:
    // Items are made without an owner and only placed under Root, so layout tests need no form.
    explicit TItemTree(std::initializer_list<const char*> Captions)
    {
        for (const char* Caption : Captions) {
            auto* Item = new TMenuItem(nullptr);
            Item->SetCaption(Caption);
            Root.Add(Item);
        }
    }
    TMenuItem Root{nullptr};
};

} // namespace

TEST(MenuLookTest, DropDownsStackTheirItemsInColumns)
{
    TTemporaryMachine Machine;
    TItemTree Tree{"&One", "-", "Hidden", "&Two", "&Three"};
    // Item 2 is hidden and item 3 starts a new column with a bar, which are the two cases the test
    // measures.
    Tree.Root.Items(2)->SetVisible(false);
    Tree.Root.Items(3)->SetBreak(mbBarBreak);
    const detail::TPopupLayout Layout = detail::LayoutPopup(Tree.Root);
    const RECT &One = Layout.Items[0], &Line = Layout.Items[1], &Two = Layout.Items[3], &Three = Layout.Items[4];
    const int32_t Row = GetSystemMetrics(SM_CYMENU);
    // Items start 3 pixels in from each edge of the frame, and a plain item is SM_CYMENU high.
    EXPECT_EQ(One, (RECT{3, 3, One.right, 3 + Row})) << "inside the frame";
    EXPECT_EQ(Line, (RECT{3, One.bottom, One.right, One.bottom + 8})) << "a separator is lower";
    EXPECT_TRUE(IsRectEmpty(&Layout.Items[2])) << "a hidden item takes no room";
    EXPECT_EQ(Two, (RECT{One.right + 4, 3, Two.right, 3 + Row})) << "a break starts a column";
    EXPECT_EQ(Layout.BarBreaks, std::vector<int32_t>{One.right + 1}) << "with a line between";
    EXPECT_EQ(Three, (RECT{Two.left, Two.bottom, Two.right, Two.bottom + Row}));
    // The size adds the 3-pixel frame after the last column and below the last item.
    EXPECT_EQ(Layout.Size.cx, Two.right + 3);
    EXPECT_EQ(Layout.Size.cy, Three.bottom + 3);
}

TEST(MenuLookTest, AColumnIsAsWideAsItsWidestCaptionAndShortCut)
{
    TTemporaryMachine Machine;
    // Only the first item's width is measured; all items in a column share it, so that is the
    // column's width.
    const auto Width = [](TItemTree& Tree) {
        const RECT Item = detail::LayoutPopup(Tree.Root).Items[0];
        return Item.right - Item.left;
    };
    TItemTree Plain{"Open"}, HotKey{"&Open"}, Bold{"Open"}, Keys{"Open"}, Wider{"Open", "Open the disc"};
    Bold.Root.Items(0)->SetDefault(true);
    Keys.Root.Items(0)->SetShortCut(TextToShortCut("Ctrl+O"));
    // The '&' mark is not drawn as a character, so it adds no width.
    EXPECT_EQ(Width(HotKey), Width(Plain)) << "the hot-key mark takes no room";
    EXPECT_GT(Width(Bold), Width(Plain)) << "a default item is measured bold";
    // The shortcut text is placed after a gap, so the item grows by more than 12 pixels.
    EXPECT_GT(Width(Keys), Width(Plain) + 12) << "a gap, then the shortcut";
    EXPECT_GT(Width(Wider), Width(Plain)) << "the widest caption sets the column";
}

TEST_F(MenusTest, ItemsKeepTheirTreeAndRadioGroups)
{
    TMenuItem* Large = Form.Find("&Large");
    TMenuItem* Small = Form.Find("&Small");
    Large->SetChecked(true);
    Small->SetChecked(true);
    // Checking Small unchecked Large because both are radio items in the same group.
    EXPECT_FALSE(Large->Checked()) << "one radio item of a group is checked";
    // Once Large is in group 1, checking it leaves Small in group 0 alone.
    Large->SetGroupIndex(1);
    Large->SetChecked(true);
    EXPECT_TRUE(Small->Checked()) << "another group";

    TMenuItem* View = Small->Parent();
    // An item that already has a parent cannot be added elsewhere, and an ancestor cannot go under
    // its own descendant.
    EXPECT_THROW(Form.MainMenu->Items()->Add(Small), EMenuError);
    EXPECT_THROW(Small->Add(View), EMenuError);
    Small->SetMenuIndex(0);
    EXPECT_EQ(View->IndexOf(Small), 0);
    EXPECT_EQ(Small->GetParentMenu(), Form.MainMenu);
    delete Large;
    EXPECT_EQ(View->Count(), 1) << "a freed item leaves its parent";
    const std::string SmallName = Small->Name();
    // Freeing View must also free Small; the test checks by name, since the pointer is no longer
    // valid.
    delete View;
    EXPECT_EQ(Form.FindComponent(SmallName), nullptr) << "sub-items go with their item";
    // The bar had four items, and View is gone.
    EXPECT_EQ(Form.MainMenu->Items()->Count(), 3);
}

TEST_F(MenusTest, TheBarTakesItsRowsFromTheFormsClientArea)
{
    RECT Window;
    GetWindowRect(Form.Handle(), &Window);
    EXPECT_EQ(GetMenu(Form.Handle()), Form.MainMenu->Handle());
    // The band's coordinates are relative to the window, so its bottom equals the client origin's
    // offset from the window top.
    const RECT Bar = detail::MenuBarRect(Form.Handle());
    EXPECT_EQ(Bar.bottom - Bar.top, GetSystemMetrics(SM_CYMENU));
    POINT Origin{0, 0};
    ClientToScreen(Form.Handle(), &Origin);
    EXPECT_EQ(Origin.y - Window.top, Bar.bottom);
    // Removing the menu gives the bar's rows back to the client area.
    Form.SetMenu(nullptr);
    EXPECT_EQ(GetMenu(Form.Handle()), 0u);
    EXPECT_EQ(Form.ClientHeight(), 200 - Bar.top - 4);
}

TEST_F(MenusTest, ShortCutsClickTheirItemsWhereverTheFocusIs)
{
    Keys({{VK_CONTROL, true}, {'O', true}, {'O', false}, {VK_CONTROL, false}});
    EXPECT_EQ(Form.Clicked, (std::vector<std::string>{"&Open"}));
    // Disabling the parent File also disables Open's Ctrl+O, even though Open itself stays
    // enabled.
    Form.Find("&File")->SetEnabled(false);
    Keys({{VK_CONTROL, true}, {'O', true}, {'O', false}, {VK_CONTROL, false}});
    EXPECT_EQ(Form.Clicked.size(), 1u) << "an item under a disabled one has no shortcut";
}

TEST_F(MenusTest, AltAndAHotKeyOpenADropDownAndAnotherHotKeyChooses)
{
    // Alt+F opens File's drop-down while the keyboard focus stays on the box.
    Keys({{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}});
    ASSERT_EQ(OpenMenus().size(), 1u);
    EXPECT_TRUE(detail::MenuTracking());
    // Inside an open drop-down a hot key chooses its item without Alt, and choosing it ends
    // tracking.
    Tap({'X'});
    EXPECT_EQ(Form.Clicked, (std::vector<std::string>{"E&xit"}));
    EXPECT_FALSE(detail::MenuTracking());
    EXPECT_TRUE(OpenMenus().empty());
    EXPECT_EQ(GetFocus(), Form.Box->Handle()) << "the focus never moved";

    Keys({{VK_MENU, true}, {'A', true}, {'A', false}, {VK_MENU, false}});
    EXPECT_EQ(Form.Clicked.back(), "&About") << "a bar item without a drop-down is chosen at once";
    Keys({{VK_MENU, true}, {'H', true}, {'H', false}, {VK_MENU, false}});
    EXPECT_TRUE(OpenMenus().empty()) << "a disabled bar item opens nothing";
}

TEST_F(MenusTest, ArrowsEnterAndEscapeWorkTheBarAndItsDropDowns)
{
    // F10 only selects the bar; no drop-down opens until Down or Enter.
    Tap({VK_F10});
    EXPECT_TRUE(detail::MenuTracking()) << "F10 selects the bar's first item";
    EXPECT_TRUE(OpenMenus().empty());
    // Right moves to View and Down opens its drop-down with Large selected, so the next Down
    // selects Small.
    Tap({VK_RIGHT, VK_DOWN});
    ASSERT_EQ(OpenMenus().size(), 1u) << "View opens";
    Tap({VK_DOWN, VK_RETURN});
    EXPECT_EQ(Form.Clicked, (std::vector<std::string>{"&Small"}));

    Keys({{VK_MENU, true}, {VK_MENU, false}});
    Tap({VK_RETURN});
    ASSERT_EQ(OpenMenus().size(), 1u) << "Alt alone, then Enter opens File";
    // Down from Open skips the separator to Recent, and Right opens its sub-menu as a second
    // window.
    Tap({VK_DOWN, VK_RIGHT});
    ASSERT_EQ(OpenMenus().size(), 2u) << "the separator is passed, Recent opens";
    Tap({VK_ESCAPE});
    EXPECT_EQ(OpenMenus().size(), 1u) << "Escape closes one level";
    // After Escape, Recent is still selected in File; Up moves to Open, which has no sub-menu, so
    // Right moves to View's drop-down.
    Tap({VK_UP, VK_RIGHT});
    EXPECT_EQ(OpenMenus().size(), 1u) << "Right on an item without a sub-menu opens the next bar item's";
    Tap({VK_LEFT});
    EXPECT_EQ(OpenMenus().size(), 1u) << "Left opens the previous one's";
    Tap({VK_ESCAPE});
    EXPECT_TRUE(OpenMenus().empty());
    EXPECT_TRUE(detail::MenuTracking()) << "back on the bar";
    Tap({VK_LEFT});
    EXPECT_TRUE(OpenMenus().empty()) << "moving on the bar opens nothing";
    Tap({VK_ESCAPE});
    EXPECT_FALSE(detail::MenuTracking());
    // Only the Small choice counted; every other step only moved or closed menus.
    EXPECT_EQ(Form.Clicked.size(), 1u);
}

TEST_F(MenusTest, TheMouseOpensAndChoosesFromTheBar)
{
    // A press and release on File opens its drop-down, and tracking continues after the release.
    Mouse(WM_LBUTTONDOWN, BarItem(0));
    Mouse(WM_LBUTTONUP, BarItem(0));
    std::vector<HWND> Open = OpenMenus();
    ASSERT_EQ(Open.size(), 1u);
    Mouse(WM_MOUSEMOVE, BarItem(1));
    Open = OpenMenus();
    ASSERT_EQ(Open.size(), 1u) << "moving along the bar switches drop-downs";
    // The y value 3 + 18 + 9 = 30 is the middle of View's second row, below the 3-pixel frame and
    // one 18-pixel row, which is Small.
    Mouse(WM_LBUTTONDOWN, MenuRow(Open[0], 3 + 18 + 9));
    Mouse(WM_LBUTTONUP, MenuRow(Open[0], 3 + 18 + 9));
    EXPECT_EQ(Form.Clicked, (std::vector<std::string>{"&Small"}));
    EXPECT_FALSE(detail::MenuTracking());

    Mouse(WM_LBUTTONDOWN, BarItem(0));
    Mouse(WM_LBUTTONUP, BarItem(0));
    RECT Window;
    GetWindowRect(Form.Handle(), &Window);
    // A point inside the form but away from the bar and the drop-down, so the press closes the
    // menu without choosing anything.
    Mouse(WM_LBUTTONDOWN, POINT{Window.right - 20, Window.bottom - 20});
    EXPECT_FALSE(detail::MenuTracking()) << "a press elsewhere closes the menu";
    EXPECT_TRUE(Form.Clicked.size() == 1u);

    // Bar item 3 is About, which has no drop-down.
    Mouse(WM_LBUTTONDOWN, BarItem(3));
    Mouse(WM_LBUTTONUP, BarItem(3));
    EXPECT_EQ(Form.Clicked.back(), "&About") << "a bar item without a drop-down is chosen on release";
    EXPECT_FALSE(detail::MenuTracking());
}

TEST_F(MenusTest, PopupMenusAnswerKeysAndOpenOnARightClick)
{
    auto* Popup = new TPopupMenu(&Form);
    int Popups = 0;
    Popup->OnPopup = [&](TObject*) { ++Popups; };
    // Copy is disabled and More has a sub-menu, so the test covers both.
    Form.Add(Popup->Items(), "&Copy")->SetEnabled(false);
    Form.Add(Popup->Items(), "&Paste");
    TMenuItem* More = Form.Add(Popup->Items(), "&More");
    Form.Add(More, "&Deeper");
    // The box now opens this pop-up on a right click and becomes its PopupComponent.
    Form.Box->SetPopupMenu(Popup);

    const POINT At = Form.Box->ClientToScreen(POINT{5, 5});
    Mouse(WM_RBUTTONDOWN, At);
    Mouse(WM_RBUTTONUP, At);
    ASSERT_EQ(OpenMenus().size(), 1u);
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(Popup->PopupComponent(), Form.Box);
    RECT Frame;
    GetWindowRect(OpenMenus()[0], &Frame);
    // The pop-up's top-left corner is at the clicked point.
    EXPECT_EQ(Frame.left, At.x);
    EXPECT_EQ(Frame.top, At.y);

    // The first Down selects Copy; Enter on it is ignored and tracking goes on.
    Tap({VK_DOWN, VK_RETURN});
    EXPECT_TRUE(detail::MenuTracking()) << "Enter on a disabled item does nothing";
    // Down twice goes Paste, More, and Right opens More's sub-menu with Deeper selected, so Enter
    // chooses Deeper.
    Tap({VK_DOWN, VK_DOWN, VK_RIGHT});
    EXPECT_EQ(OpenMenus().size(), 2u);
    Tap({VK_RETURN});
    EXPECT_EQ(Form.Clicked, (std::vector<std::string>{"&Deeper"}));

    Popup->Popup(10, 10);
    // In an open pop-up, P chooses Paste without Alt.
    Tap({'P'});
    EXPECT_EQ(Form.Clicked.back(), "&Paste");
    // Opening 5 pixels from the screen's bottom-right corner would run off screen, so the window
    // is moved back until its right and bottom edges meet the screen's.
    Popup->Popup(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    GetWindowRect(OpenMenus()[0], &Frame);
    EXPECT_EQ(Frame.right, GetSystemMetrics(SM_CXSCREEN)) << "kept on the screen";
    EXPECT_EQ(Frame.bottom, GetSystemMetrics(SM_CYSCREEN));
    Tap({VK_ESCAPE});
    EXPECT_FALSE(detail::MenuTracking());
}

TEST_F(MenusTest, MenusComeFromFormFiles)
{
    TForm Root(nullptr);
    Root.SetBounds(0, 0, 200, 150);
    ReadFormText(&Root, R"(object Root: TForm
  ClientHeight = 100
  Menu = Bar
  object Bar: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32856
      end
    end
  end
  object Pop: TPopupMenu
    AutoPopup = False
    object Sort1: TMenuItem
      Caption = 'Sort'
      Checked = True
      RadioItem = True
      GroupIndex = 2
    end
  end
end
)");
    auto* Bar = static_cast<TMainMenu*>(Root.FindComponent("Bar"));
    EXPECT_EQ(Root.Menu(), Bar);
    ASSERT_EQ(Bar->Items()->Count(), 1);
    TMenuItem* Exit = Bar->Items()->Items(0)->Items(0);
    EXPECT_EQ(Exit->Name(), "Exit1");
    EXPECT_EQ(ShortCutToText(Exit->ShortCut()), "Alt+X");
    // ClientHeight is stored in the form text, and the menu makes the window taller instead of
    // shrinking the client area.
    EXPECT_EQ(Root.ClientHeight(), 100) << "the stored client size holds with the menu";
    auto* Pop = static_cast<TPopupMenu*>(Root.FindComponent("Pop"));
    EXPECT_FALSE(Pop->AutoPopup());
    // Checked, RadioItem and GroupIndex are read back on a pop-up menu's item as on a main menu's.
    EXPECT_TRUE(Pop->Items()->Items(0)->Checked());
    EXPECT_EQ(Pop->Items()->Items(0)->GroupIndex(), 2);
}

// Activating or deactivating the window repaints its frame and caption:
// the bar keeps its items (it was left an empty band until the next full
// repaint of the frame).
TEST_F(MenusTest, TheBarKeepsItsItemsWhenTheWindowIsActivatedOrDeactivated)
{
    const RECT Band = detail::MenuBarRect(Form.Handle());
    const RECT View = Form.MainMenu->BarItemRects()[1];
    // The capture completes all pending painting, so the buffer read in the loop shows only what
    // WM_NCACTIVATE itself drew.
    detail::CaptureWindow(Form.Handle()); // every paint due done
    for (const BOOL Active : {FALSE, TRUE}) {
        SendMessageA(Form.Handle(), WM_NCACTIVATE, WPARAM(Active), 0);
        // What the screen shows now, without the full repaint of a capture.
        detail::TSurface& Bar = *detail::WindowBuffer(Form.Handle());
        // The middle row of the band across View's item must still contain text pixels after each
        // activation change.
        EXPECT_NE(PixelRow(Bar, (Band.top + Band.bottom) / 2, View.left, View.right).find('K'), std::string::npos)
            << "the item's text, active " << Active;
    }
}

TEST_F(MenusTest, TheBarAndAnOpenDropDownLookAsInWindows95)
{
    Form.Find("&Open")->SetChecked(true);
    // F10 then Down opens File's drop-down with Open selected.
    Tap({VK_F10, VK_DOWN});
    const std::vector<HWND> Open = OpenMenus();
    ASSERT_EQ(Open.size(), 1u);
    detail::TSurface Bar = detail::CaptureWindow(Form.Handle());
    const RECT Band = detail::MenuBarRect(Form.Handle());
    const RECT File = Form.MainMenu->BarItemRects()[0];
    const RECT View = Form.MainMenu->BarItemRects()[1];
    // The open bar item's colour differs from View's on the rows inside the band.
    EXPECT_EQ(PixelRow(Bar, Band.top + 1, File.left, File.left + 4), "NNNN") << "the open item is selected";
    EXPECT_EQ(PixelRow(Bar, Band.top + 1, View.left, View.left + 4), "FFFF");
    EXPECT_EQ(PixelRow(Bar, Band.bottom - 1, View.left, View.left + 4), "FFFF");
    EXPECT_NE(PixelRow(Bar, (Band.top + Band.bottom) / 2, View.left, View.right).find('K'), std::string::npos);

    detail::TSurface Menu = detail::CaptureWindow(Open[0]);
    RECT Frame;
    GetWindowRect(Open[0], &Frame);
    const int32_t Right = Frame.right - Frame.left;
    const int32_t Bottom = Frame.bottom - Frame.top;
    // The form is at x = 20 and File.left is relative to the window, so the drop-down's left edge
    // is under File's item.
    EXPECT_EQ(Frame.left, 20 + File.left) << "under its bar item";
    EXPECT_EQ(PixelRow(Menu, 0, 0, 4), "LLLL") << "the raised frame";
    EXPECT_EQ(PixelRow(Menu, 1, 0, 4), "LWWW");
    EXPECT_EQ(PixelRow(Menu, 2, 0, 4), "LWFF");
    EXPECT_EQ(PixelRow(Menu, Bottom - 1, Right - 4, Right), "KKKK");
    EXPECT_EQ(PixelRow(Menu, Bottom - 2, Right - 4, Right), "SSSK");
    EXPECT_EQ(PixelRow(Menu, 3, 3, 7), "NNNN") << "the first item is selected";
    // The first item fills rows 3 to 20: 18 rows below the 3-pixel frame; row 21 is below it.
    EXPECT_EQ(PixelRow(Menu, 20, 3, 7), "NNNN");
    EXPECT_EQ(PixelRow(Menu, 21, 3, 7), "FFFF");
    // The check glyph in the selected item's colour, 7 by 7 around (12, 12).
    EXPECT_EQ(PixelRow(Menu, 9, 9, 16), "NNNNNNW");
    EXPECT_EQ(PixelRow(Menu, 13, 9, 16), "WWWWWNN");
    // The separator: shadow over highlight in the middle of its 8 rows.
    EXPECT_EQ(PixelRow(Menu, 21 + 3, 4, 8), "SSSS");
    EXPECT_EQ(PixelRow(Menu, 21 + 4, 4, 8), "WWWW");
    // Recent's arrow at the right, 4 wide and 7 high.
    EXPECT_EQ(PixelColumn(Menu, Right - 3 - 8 - 2, 29 + 5, 29 + 14), "FKKKKKKKF");
}

TEST_F(MenusTest, MenusGoBackIntoFormFilesAsTheyCame)
{
    // The form is written and read into a fresh form, then compared item by item against
    // TMenuForm's tree.
    const std::string Text = WriteFormText(&Form);
    TForm Copy(nullptr);
    ReadFormText(&Copy, Text);
    auto* Menu = dynamic_cast<TMainMenu*>(Copy.FindComponent(Form.MainMenu->Name()));
    ASSERT_NE(Menu, nullptr) << Text;
    ASSERT_EQ(Menu->Items()->Count(), 4);
    TMenuItem* File = Menu->Items()->Items(0);
    // File's four children include the separator and Recent, with Recent's sub-items kept under
    // it.
    ASSERT_EQ(File->Count(), 4);
    EXPECT_EQ(File->Items(0)->ShortCut(), TextToShortCut("Ctrl+O"));
    EXPECT_TRUE(File->Items(1)->IsLine());
    EXPECT_EQ(File->Items(2)->Items(1)->Caption(), "&Two");
    // Bar item 2 is Help, which was disabled, so Enabled = False survives the round trip.
    EXPECT_FALSE(Menu->Items()->Items(2)->Enabled());
    EXPECT_EQ(Copy.Menu(), Menu);
}
