/*
 * Tests TListBox selection, sorting, scrolling, owner drawing and drag and drop by sending clicks
 * and keys to a focused owner-drawn list of six 16-pixel rows. Selection tests walk tables of
 * steps, each step building on the state the one before left. Each step is checked against a mark
 * string and the focus ItemIndex. ListDragTest adds a second list as drop target and logs drag
 * events in order to check the threshold and where drops land.
 */
#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/ListBox.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowPaint.h"

namespace {

class ListBoxTest : public TextControlsTest {
public:
    ListBoxTest()
    {
        List = Add<TListBox>(20, 20, 150, 120);
        List->SetStyle(lbOwnerDrawFixed);
        List->SetItemHeight(16);
        for (const char* S : {"zero", "one", "two", "three", "four", "five"})
            List->Items()->Add(S);
        List->OnClick = [this](TObject*) { ++Clicks; };
        List->SetFocus();
        Pump();
    }
    // Click on item Index with keys held.
    void ClickItem(int32_t Index, std::initializer_list<WORD> Held = {}) { ClickAt(*List, 10, Index * 16 + 8, Held); }
    // One mark per item, x if selected and . if not, so the whole selection compares as one
    // string.
    std::string SelectedItems() const
    {
        std::string Marks;
        for (int32_t I = 0; I < List->Items()->Count(); ++I)
            Marks += List->Selected(I) ? 'x' : '.';
        return Marks;
    }
    TListBox* List;
    int Clicks = 0;
};

} // namespace

TEST_F(ListBoxTest, ExtendedSelectionWithShiftAndCtrl)
{
    List->SetMultiSelect(true);
    struct Step {
        const char* Name;
        std::function<void(ListBoxTest&)> Act;
        const char* Selected;
        int32_t Focus;
    };
    // Plain clicks, Ctrl+clicks and plain arrows set the anchor, and Shift actions select
    // anchor..target. After Ctrl+click on 0 the anchor is 0, so Ctrl+Shift+click on 2 adds 0..2
    // beside item 4. After Down alone the anchor is 4, so Shift+Home selects 0..4.
    const Step Steps[] = {
        {"click", [](ListBoxTest& T) { T.ClickItem(1); }, ".x....", 1},
        {"shift+click takes the range", [](ListBoxTest& T) { T.ClickItem(3, {VK_SHIFT}); }, ".xxx..", 3},
        {"shift+click from the same anchor", [](ListBoxTest& T) { T.ClickItem(0, {VK_SHIFT}); }, "xx....", 0},
        {"ctrl+click adds", [](ListBoxTest& T) { T.ClickItem(4, {VK_CONTROL}); }, "xx..x.", 4},
        {"ctrl+click removes", [](ListBoxTest& T) { T.ClickItem(0, {VK_CONTROL}); }, ".x..x.", 0},
        {"ctrl+shift+click adds the range",
         [](ListBoxTest& T) {
             T.ClickItem(2, {VK_CONTROL, VK_SHIFT});
         },
         "xxx.x.", 2},
        {"shift+down extends from the anchor", [](ListBoxTest& T) { T.Press(VK_DOWN, {VK_SHIFT}); }, "xxxx..", 3},
        {"down alone selects one", [](ListBoxTest& T) { T.Press(VK_DOWN); }, "....x.", 4},
        {"ctrl+down moves the focus only", [](ListBoxTest& T) { T.Press(VK_DOWN, {VK_CONTROL}); }, "....x.", 5},
        {"shift+home", [](ListBoxTest& T) { T.Press(VK_HOME, {VK_SHIFT}); }, "xxxxx.", 0},
    };
    for (const Step& S : Steps) {
        S.Act(*this);
        EXPECT_EQ(SelectedItems(), S.Selected) << S.Name;
        EXPECT_EQ(List->ItemIndex(), S.Focus) << S.Name;
    }
    EXPECT_EQ(List->SelCount(), 5);
}

TEST_F(ListBoxTest, MultipleSelectionTogglesAndSingleSelectionMoves)
{
    List->SetMultiSelect(true);
    List->SetExtendedSelect(false);
    // Without extended selection each click toggles: 1 on, 3 on, 1 off. Focus stays on the last
    // clicked item 1, so Up moves it to 0 and Space toggles 0.
    ClickItem(1);
    ClickItem(3);
    ClickItem(1);
    EXPECT_EQ(SelectedItems(), "...x..");
    Press(VK_UP);
    Press(VK_SPACE);
    EXPECT_EQ(SelectedItems(), "x..x..");

    List->SetMultiSelect(false);
    List->SetItemIndex(-1);
    EXPECT_EQ(List->SelCount(), -1);
    Clicks = 0;
    ClickItem(2);
    EXPECT_EQ(List->ItemIndex(), 2);
    Press(VK_DOWN);
    Press(VK_END);
    EXPECT_EQ(List->ItemIndex(), 5);
    // The search starts after the focus and wraps: from 5 it finds "two" at 2, and from 2 "three"
    // at 3.
    Type("t"); // the next item starting with the letter
    EXPECT_EQ(List->ItemIndex(), 2);
    Type("t");
    EXPECT_EQ(List->ItemIndex(), 3);
    EXPECT_EQ(Clicks, 5); // one per change, none for the mouse's release
}

TEST_F(ListBoxTest, SortedAddsInPlaceAndKeepsSelectionWithTheItems)
{
    List->SetMultiSelect(true);
    List->SetSelected(1, true); // "one"
    List->SetSorted(true);
    std::vector<std::string> Items;
    for (int32_t I = 0; I < List->Items()->Count(); ++I)
        Items.push_back(List->Items()->Strings(I));
    EXPECT_EQ(Items, (std::vector<std::string>{"five", "four", "one", "three", "two", "zero"}));
    EXPECT_EQ(SelectedItems(), "..x...");
    // "Six" lands at 3, between "one" and "three", so the order ignores letter case; the selected
    // "one" keeps index 2.
    EXPECT_EQ(List->Items()->Add("Six"), 3);
    EXPECT_EQ(SelectedItems(), "..x....");
    List->Items()->Delete(0);
    // Deleting item 0 shifts the selection down to 1, and with six items left index 6 is out of
    // range.
    EXPECT_EQ(SelectedItems(), ".x....");
    EXPECT_THROW(List->Selected(6), EListError);
}

TEST_F(ListBoxTest, ScrollsToTheFocusItemAndShowsAScrollBar)
{
    for (int I = 0; I < 20; ++I)
        List->Items()->Add("more");
    // With 26 items, focusing the last scrolls until its row lies wholly inside the client area.
    List->SetItemIndex(25);
    EXPECT_GT(List->TopIndex(), 0);
    const TRect R = List->ItemRect(25);
    EXPECT_LE(R.bottom, List->ClientHeight());
    EXPECT_GE(R.top, 0);
    EXPECT_EQ(List->ClientWidth(), 150 - 4 - 16); // edges and the scroll bar
    Press(VK_HOME);
    EXPECT_EQ(List->TopIndex(), 0);
}

// A list filled before its form has a window (a dialog made at start-up
// and shown later) gets its scroll bar with its window.
TEST_F(ListBoxTest, AListFilledBeforeItsWindowGetsItsScrollBarWithIt)
{
    TForm Later{nullptr};
    auto* Late = new TListBox(&Later);
    Late->SetBounds(10, 10, 100, 60);
    Late->SetParent(&Later);
    for (int I = 0; I < 20; ++I)
        Late->Items()->Add("item");
    // Confirms the list was filled before its window existed, so the scroll bar must come with
    // handle creation.
    ASSERT_FALSE(Late->HandleAllocated());
    Later.Show();
    Pump();
    EXPECT_EQ(Late->ClientWidth(), 100 - 4 - 16);
}

TEST_F(ListBoxTest, OwnerDrawGetsTheHighlightColoursAndAFocusFrame)
{
    std::vector<std::string> Drawn;
    List->OnDrawItem = [&](TWinControl*, int32_t Index, TRect Rect, TOwnerDrawState State) {
        Drawn.push_back(std::to_string(Index) + (State.Contains(odSelected) ? "s" : "") +
                        (State.Contains(odFocused) ? "f" : ""));
        // Fill as a row of the track lists does: the brush the box prepared.
        List->Canvas()->FillRect(Rect);
    };
    List->SetItemIndex(1);
    Pump();
    detail::TSurface Capture = detail::CaptureWindow(List->Handle());
    // These indices rely on the paint visiting items in order from 0; only the focused item 1 is
    // drawn selected and focused.
    EXPECT_EQ(Drawn[1], "1sf");
    EXPECT_EQ(Drawn[2], "2");
    // Row 0: the window colour inside the sunken edge; row 1: highlight
    // framed by the focus dots (every other pixel inverted).
    EXPECT_EQ(PixelRow(Capture, 2 + 8, 0, 8), "SKWWWWWW");
    EXPECT_EQ(PixelRow(Capture, 2 + 16 + 8, 0, 8), "SK?NNNNN");
    EXPECT_EQ(PixelRow(Capture, 2 + 16, 2, 10), "?N?N?N?N");
}

TEST_F(ListBoxTest, VariableHeightsComeFromOnMeasureItem)
{
    auto* Variable = Add<TListBox>(200, 20, 150, 120);
    Variable->SetStyle(lbOwnerDrawVariable);
    Variable->OnMeasureItem = [](TWinControl*, int32_t Index, int32_t& Height) { Height = 10 + Index * 5; };
    for (const char* S : {"a", "b", "c"})
        Variable->Items()->Add(S);
    // Heights are 10, 15 and 20, so item 2 spans 10 + 15 = 25 to 45. The width 146 is 150 less the
    // 4 edge pixels.
    EXPECT_EQ(Variable->ItemRect(2), (TRect{0, 25, 146, 45}));
    // y 24 falls in item 1 (10 to 25). y 50 is past the end, giving -1 with the flag true and the
    // item count 3 with it false.
    EXPECT_EQ(Variable->ItemAtPos({5, 24}, true), 1);
    EXPECT_EQ(Variable->ItemAtPos({5, 50}, true), -1);
    EXPECT_EQ(Variable->ItemAtPos({5, 50}, false), 3);
}

class ListDragTest : public ListBoxTest {
protected:
    ListDragTest()
    {
        Target = Add<TListBox>(220, 20, 150, 120);
        // BeginDrag(false) waits for the pointer to pass the threshold; Ctrl+clicks skip it so
        // they only select.
        List->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int32_t, int32_t) {
            if (Button == mbLeft && !Shift.Contains(ssCtrl))
                List->BeginDrag(false);
        };
        List->OnStartDrag = [this](TObject*, TDragObject*&) { Events.push_back("start"); };
        List->OnEndDrag = [this](TObject*, TObject* To, int32_t, int32_t) {
            Events.push_back(To == Target ? "end on target" : "end on nothing");
        };
        Target->OnDragOver = [this](TObject*, TObject* Source, int32_t, int32_t, TDragState State, bool& Accept) {
            static const char* Names[] = {"enter", "leave", "move"};
            Events.push_back(std::string("over ") + Names[State]);
            Accept = Source == List;
        };
        Target->OnDragDrop = [this](TObject*, TObject* Source, int32_t X, int32_t Y) {
            // The drop copies the source's focused item, so a drag carries whatever the press
            // selected.
            auto* From = static_cast<TListBox*>(Source);
            Target->Items()->Add(From->Items()->Strings(From->ItemIndex()));
            Events.push_back("drop at " + std::to_string(X) + "," + std::to_string(Y));
        };
    }
    TListBox* Target;
    std::vector<std::string> Events;
};

TEST_F(ListDragTest, DragAndDropBetweenTwoListsPastTheThreshold)
{
    Mouse(*List, WM_LBUTTONDOWN, 10, 2 * 16 + 8);
    Mouse(*List, WM_MOUSEMOVE, 14, 2 * 16 + 8); // 4 pixels: still a click
    EXPECT_TRUE(Events.empty());
    Mouse(*List, WM_MOUSEMOVE, 15, 2 * 16 + 8);
    EXPECT_EQ(Events, (std::vector<std::string>{"start"}));
    // List sits left of Target, so its origin has a negative x in Target's coordinates; the moves
    // below go to Target in its own coordinates.
    const POINT Over = Target->ScreenToClient(List->ClientToScreen({0, 0}));
    Mouse(*Target, WM_MOUSEMOVE, 30, 30);
    Mouse(*Target, WM_MOUSEMOVE, 31, 30);
    Mouse(*Target, WM_LBUTTONUP, 31, 30);
    EXPECT_EQ(
        Events,
        (std::vector<std::string>{"start", "over enter", "over move", "over move", "drop at 31,30", "end on target"}));
    EXPECT_EQ(Target->Items()->Count(), 1);
    EXPECT_EQ(Target->Items()->Strings(0), "two");
    EXPECT_EQ(List->ItemIndex(), 2);
    EXPECT_LT(Over.x, 0);
}

TEST_F(ListDragTest, ReleasedBeforeTheThresholdOrOffTargetNothingDrops)
{
    Mouse(*List, WM_LBUTTONDOWN, 10, 8);
    Mouse(*List, WM_MOUSEMOVE, 12, 11);
    Mouse(*List, WM_LBUTTONUP, 12, 11);
    // Released before the threshold, no start is logged but OnEndDrag still reports ending on
    // nothing, and the press has selected item 0.
    EXPECT_EQ(Events, (std::vector<std::string>{"end on nothing"}));
    EXPECT_EQ(List->ItemIndex(), 0);
    // A drag let go over the form itself, which takes nothing.
    Events.clear();
    Mouse(*List, WM_LBUTTONDOWN, 10, 8);
    Mouse(*List, WM_MOUSEMOVE, 10, 200);
    Mouse(*List, WM_LBUTTONUP, 10, 200);
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "end on nothing"}));
    EXPECT_EQ(Target->Items()->Count(), 0);
    // Ctrl+click only selects.
    Events.clear();
    ClickItem(3, {VK_CONTROL});
    EXPECT_TRUE(Events.empty());
}
