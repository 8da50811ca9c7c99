/*
 * Tests a scrolling page control in a form built like a settings dialog. The fixture creates three
 * sheets in a fixed order, each holding a focusable test box. It shows the form and pumps messages
 * before any test runs. Tests then drive the control through its setters, by deleting or
 * reparenting sheets, by loading a form file, and with keystrokes injected through the platform
 * input layer. Helpers pump the message queue after keys so the control has handled them before
 * results are checked. Sheets[i] and Boxes[i] always share the page index i they were created
 * with.
 */
#include "controls/scrollPageCtrl.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowFocus.h"

#include <string>
#include <vector>

namespace {

// The settings dialog's three scrolling pages, each with a box that takes
// the focus.
class ScrollingPagesTest : public FormTest {
protected:
    // The page control gets its parent before any sheet joins it, and the sheets join in the order
    // General, CD2Wav, Wav2MP3, so their page indices are 0, 1 and 2. Showing the form and pumping
    // once gives every window its handle and lets the first page become active before a test
    // starts.
    ScrollingPagesTest()
    {
        Form.SetBounds(0, 0, 320, 240);
        Pages->SetBounds(8, 8, 280, 180);
        Pages->SetParent(&Form);
        for (const char* Caption : {"General", "CD2Wav", "Wav2MP3"}) {
            auto* Sheet = new TScrollingTabSheet(&Form);
            Sheet->SetCaption(Caption);
            Sheet->SetPageControl(Pages);
            auto* Box = new TTestBox(&Form);
            Box->SetBounds(10, 10, 40, 20);
            Box->SetParent(Sheet);
            Sheets.push_back(Sheet);
            Boxes.push_back(Box);
        }
        Form.Show();
        Pump();
    }
    // A sheet whose tab is hidden has TabIndex -1. The result therefore lists captions in page
    // order, skipping hidden tabs, which is the row of tabs a user would see.
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> Texts;
        for (int32_t I = 0; I < Pages->PageCount(); ++I)
            if (Pages->Pages(I)->TabIndex() >= 0)
                Texts.push_back(Pages->Pages(I)->Caption());
        return Texts;
    }
    // Each pair is a virtual key and whether it goes down (true) or up (false). The queue is
    // pumped only once, after the whole sequence has been injected.
    void Keys(std::initializer_list<std::pair<WORD, bool>> Strokes)
    {
        for (auto [Key, Down] : Strokes)
            InjectKey(Key, Down);
        Pump();
    }
    // With Shift, Shift goes down after Control and comes up before it, so the control sees
    // Ctrl+Shift+Tab, not a Shift+Tab.
    void CtrlTab(bool Shift = false)
    {
        if (Shift)
            Keys({{VK_CONTROL, true},
                  {VK_SHIFT, true},
                  {VK_TAB, true},
                  {VK_TAB, false},
                  {VK_SHIFT, false},
                  {VK_CONTROL, false}});
        else
            Keys({{VK_CONTROL, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_CONTROL, false}});
    }

    // Form must be declared before Pages, because members are initialised in declaration order and
    // Pages's initialiser passes &Form as the owner.
    TForm Form{nullptr};
    TScrollingPageControl* Pages = new TScrollingPageControl(&Form);
    std::vector<TScrollingTabSheet*> Sheets;
    std::vector<TTestBox*> Boxes;
};

TEST_F(ScrollingPagesTest, FirstShownTabIsSelectedAndItsPageActive)
{
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Pages->TabIndex(), 0);
    EXPECT_TRUE(Sheets[0]->Visible());
    EXPECT_FALSE(Sheets[1]->Visible());
    EXPECT_EQ(Pages->PageCount(), 3);
}

// 3 is one past the last index and -1 is one below the first, so both bounds are checked. Every
// rejected value must leave the sheet where it was.
TEST_F(ScrollingPagesTest, PageIndexOutsideTheListIsAListError)
{
    for (int32_t Value : {5, 3, -1, -7}) {
        try {
            Sheets[0]->SetPageIndex(Value);
            FAIL() << Value;
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(),
                      std::to_string(Value) + " is an invalid PageIndex value.  PageIndex must be between 0 and 2");
        }
    }
    EXPECT_EQ(Sheets[0]->PageIndex(), 0) << "nothing moved";
}

// Pages end up as CD2Wav, Wav2MP3, General. CD2Wav's tab is hidden, so only Wav2MP3 and General
// are shown, and General's tab index is 1 although its page index is 2. Tab indices count visible
// tabs only.
TEST_F(ScrollingPagesTest, PageIndexMovesTheSheetAndItsTab)
{
    Sheets[1]->SetTabVisible(false);
    Sheets[0]->SetPageIndex(2);
    EXPECT_EQ(Pages->Pages(2), Sheets[0]);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Wav2MP3", "General"}));
    EXPECT_EQ(Sheets[0]->TabIndex(), 1);
    EXPECT_EQ(Sheets[1]->TabIndex(), -1);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]) << "the active page keeps its tab selected";
    EXPECT_EQ(Pages->TabIndex(), 1);
}

// The replacement is the tab that now sits at the hidden tab's position. When no tab follows, as
// after hiding Wav2MP3, the tab before it is chosen.
TEST_F(ScrollingPagesTest, HidingTheActiveTabShowsThePageOfTheTabThenSelected)
{
    Pages->SetActivePage(Sheets[1]);
    Sheets[1]->SetTabVisible(false);
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]) << "the tab that took its place";
    EXPECT_TRUE(Sheets[2]->Visible());
    EXPECT_FALSE(Sheets[1]->Visible());
    Sheets[2]->SetTabVisible(false);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]) << "the last tab gone: the one before it";
    Sheets[1]->SetTabVisible(true);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]) << "a tab shown elsewhere leaves the active page";
    EXPECT_EQ(Pages->TabIndex(), 0);
}

// With CD2Wav hidden, Ctrl+Tab goes General → Wav2MP3 → General, and Ctrl+Shift+Tab goes back to
// Wav2MP3. OnChange fires once per turn and records the newly active caption. Once OnChanging
// clears Allow, a further Ctrl+Tab leaves the page as it was.
TEST_F(ScrollingPagesTest, CtrlTabTurnsPagesInACircleSkippingHiddenTabs)
{
    Sheets[1]->SetTabVisible(false);
    Boxes[0]->SetFocus();
    std::vector<std::string> Changes;
    Pages->OnChange = [&](TObject*) { Changes.push_back(Pages->ActivePage()->Caption()); };
    CtrlTab();
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    EXPECT_EQ(GetFocus(), Boxes[2]->Handle()) << "the focus moves onto the new page";
    CtrlTab();
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]) << "after the last comes the first";
    CtrlTab(true);
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]) << "before the first comes the last";
    EXPECT_EQ(Changes, (std::vector<std::string>{"Wav2MP3", "General", "Wav2MP3"}));

    Pages->OnChanging = [](TObject*, bool& Allow) { Allow = false; };
    CtrlTab();
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]) << "OnChanging refuses";
}

TEST_F(ScrollingPagesTest, ShowingAControlOnAnotherPageTurnsToIt)
{
    // Hide then Show makes the box become visible again while its page is hidden, and that is what
    // makes the control turn to its page.
    Boxes[2]->Hide();
    Boxes[2]->Show();
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    EXPECT_EQ(Pages->TabIndex(), 2);
    EXPECT_TRUE(Boxes[2]->Showing());
    Sheets[1]->Show();
    EXPECT_EQ(Pages->ActivePage(), Sheets[1]) << "a sheet shown itself";
}

// A control that takes the focus back when it loses it (a check of what was
// typed) keeps its page in front.
TEST_F(ScrollingPagesTest, AControlThatKeepsTheFocusKeepsItsPage)
{
    // While Refuse is true, OnExit puts the focus back on the first box. The page change triggered
    // by Ctrl+Tab must then be undone, both the tab selection and which sheet is visible.
    Boxes[0]->SetFocus();
    bool Refuse = true;
    Boxes[0]->OnExit = [&](TObject*) {
        if (Refuse)
            Boxes[0]->SetFocus();
    };
    Keys({{VK_CONTROL, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_CONTROL, false}});
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Pages->TabIndex(), 0) << "its tab selected again";
    EXPECT_TRUE(Sheets[0]->Visible());
    EXPECT_FALSE(Sheets[1]->Visible());
    EXPECT_EQ(GetFocus(), Boxes[0]->Handle());
    Refuse = false;
    Pages->SetActivePage(Sheets[1]);
    EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
    EXPECT_EQ(GetFocus(), Boxes[1]->Handle()) << "let go: the focus moves to the new page";
}

// The foreign sheet belongs to a different page control, so making it active here changes nothing.
// Passing nullptr, by contrast, is accepted and leaves no tab selected.
TEST_F(ScrollingPagesTest, ActivePageOfAnotherControlIsIgnored)
{
    auto* Other = new TScrollingPageControl(&Form);
    Other->SetParent(&Form);
    auto* Foreign = new TScrollingTabSheet(&Form);
    Foreign->SetPageControl(Other);
    Pages->SetActivePage(Sheets[2]);
    Pages->SetActivePage(Foreign);
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    EXPECT_EQ(Pages->TabIndex(), 2);
    Pages->SetActivePage(nullptr);
    EXPECT_EQ(Pages->TabIndex(), -1) << "no page: no tab selected";
}

// A new caption shows at once in Tabs(). Deleting the active sheet makes the next sheet active.
// Moving Sheets[2] to the form detaches it, giving it page index -1, and hands activation to the
// remaining sheet.
TEST_F(ScrollingPagesTest, SheetsThatLeaveOrAreFreedLeaveNoTraces)
{
    Sheets[0]->SetCaption("Allgemein");
    EXPECT_EQ(Tabs().front(), "Allgemein");
    Pages->SetActivePage(Sheets[1]);
    delete Sheets[1];
    EXPECT_EQ(Pages->PageCount(), 2);
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    Sheets[2]->SetParent(&Form);
    EXPECT_EQ(Sheets[2]->PageIndex(), -1);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    Sheets[2]->SetPageControl(Pages);
    EXPECT_EQ(Sheets[2]->PageIndex(), 1) << "attached again at the end";
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Allgemein", "Wav2MP3"}));
}

// The page control is 180 pixels high, so a box at y=600 lies outside the first sheet's client
// area and gives only that sheet a vertical scroll bar.
TEST_F(ScrollingPagesTest, CrowdedPageScrolls)
{
    auto* Far = new TTestBox(&Form);
    Far->SetBounds(10, 600, 40, 20);
    Far->SetParent(Sheets[0]);
    Pump();
    EXPECT_TRUE(Sheets[0]->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(Sheets[1]->VertScrollBar()->IsScrollBarVisible());
}

// A sheet keeps its pixels when its page control widens: only the strip the
// resize uncovers waits to be painted, where a window of the library's
// default class waits whole.
TEST_F(ScrollingPagesTest, AWidenedSheetPaintsOnlyWhatItUncovers)
{
    // The panel is placed below the page control so the two resizes do not overlap. GetUpdateRect
    // is called with FALSE so that reading the invalid area does not erase it. Both rectangles are
    // read before any pumping, so no paint can consume them first.
    auto* Plain = new TPanel(&Form);
    Plain->SetBounds(8, 196, 100, 30);
    Plain->SetParent(&Form);
    Pump();
    const int32_t Before = Sheets[0]->ClientWidth();
    Pages->SetWidth(Pages->Width() + 20);
    Plain->SetWidth(Plain->Width() + 20);
    RECT Sheet{}, Panel{};
    GetUpdateRect(Sheets[0]->Handle(), &Sheet, FALSE);
    GetUpdateRect(Plain->Handle(), &Panel, FALSE);
    // The sheet's invalid area runs from its old client width to its new one, across its full
    // height. The panel's invalid area is its whole client rectangle.
    EXPECT_EQ(Sheet, (RECT{Before, 0, Sheets[0]->ClientWidth(), Sheets[0]->ClientHeight()}));
    EXPECT_EQ(Panel, (RECT{0, 0, Plain->ClientWidth(), Plain->ClientHeight()}));
}

// The loaded file has three sheets with the middle tab hidden, and ActivePage names the third
// sheet. Its page index is 2 but its tab index is 1, because the hidden tab is not counted.
TEST_F(ScrollingPagesTest, FormFileKeepsTheSheetsInOrder)
{
    TForm Root(nullptr);
    ReadFormText(&Root, R"(object SetForm: TForm
  object Settings: TScrollingPageControl
    Width = 200
    Height = 120
    ActivePage = Encoder
    object General: TScrollingTabSheet
      Caption = 'General'
    end
    object Hidden: TScrollingTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
    object Encoder: TScrollingTabSheet
      Caption = 'Wav2MP3'
    end
  end
end
)");
    auto* Loaded = static_cast<TScrollingPageControl*>(Root.FindComponent("Settings"));
    ASSERT_EQ(Loaded->PageCount(), 3);
    EXPECT_EQ(Loaded->Pages(1)->Name(), "Hidden");
    EXPECT_EQ(Loaded->Pages(1)->TabIndex(), -1);
    EXPECT_EQ(Loaded->ActivePage(), Loaded->Pages(2));
    EXPECT_EQ(Loaded->TabIndex(), 1);
}

} // namespace
