/*
 * Tests the page control with its tab sheets, the tab control, the status bar and the progress
 * bar. It covers keyboard and mouse handling, events, index rules, layout rectangles, form-file
 * reading and the painted look. TPagesForm builds a page control with three sheets, each holding a
 * focusable box. The fixture shows and pumps that form before every test. Input goes in as real
 * keystrokes and mouse events through Keys and ClickClient, then the messages are pumped. Looks
 * are checked by capturing a window and reading its pixels as letters.
 */
#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/ComCtrls.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"

namespace {

// A form with a page control of three sheets, each with a box that takes
// the focus.
class TPagesForm : public TForm {
public:
    // Sheets and boxes are owned by the form itself. Each sheet joins the page control through
    // SetPageControl, and each box is parented to its sheet.
    explicit TPagesForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetCaption("Pages");
        SetBounds(0, 0, 320, 240);
        Pages = new TPageControl(this);
        Pages->SetBounds(8, 8, 280, 180);
        Pages->SetParent(this);
        for (const char* Caption : {"General", "Drives", "Tapes"}) {
            auto* Sheet = new TTabSheet(this);
            Sheet->SetCaption(Caption);
            Sheet->SetPageControl(Pages);
            auto* Box = new TTestBox(this);
            Box->SetParent(Sheet);
            Sheets.push_back(Sheet);
            Boxes.push_back(Box);
        }
        // Without this, no page would be active when the form is first shown.
        Pages->SetActivePage(Sheets[0]);
    }
    TPageControl* Pages;
    // Index-aligned with Boxes: Sheets[i] holds Boxes[i]. Both keep creation order even after a
    // sheet's PageIndex changes.
    std::vector<TTabSheet*> Sheets;
    std::vector<TTestBox*> Boxes;
};

class ComCtrlsTest : public FormTest {
protected:
    ComCtrlsTest()
    {
        // Showing and pumping in the constructor gives every test live windows, so SetFocus and
        // injected input work.
        Form.Show();
        Pump();
    }
    // Each pair is a key and whether it goes down. All strokes are injected in order before one
    // Pump. A key left down stays held into the next call, as Control does across the Ctrl+Tab
    // strokes.
    void Keys(std::initializer_list<std::pair<WORD, bool>> Strokes)
    {
        for (auto [Key, Down] : Strokes)
            InjectKey(Key, Down);
        Pump();
    }
    void ClickClient(TWinControl& Control, int32_t X, int32_t Y)
    {
        // Injected mouse input works in screen coordinates, so the client point is converted
        // first. The pointer is moved there before the press and release.
        const POINT P = Control.ClientToScreen(POINT{X, Y});
        InjectMouseMove(P);
        InjectMouseButton(WM_LBUTTONDOWN, P);
        InjectMouseButton(WM_LBUTTONUP, P);
        Pump();
    }
    TPagesForm Form{nullptr};
};

} // namespace

TEST_F(ComCtrlsTest, CtrlTabCyclesThroughPagesWithShownTabs)
{
    // The Drives sheet's tab is hidden, so Ctrl+Tab must skip Sheets[1] in both directions.
    Form.Sheets[1]->SetTabVisible(false);
    // The focus starts inside the page control, on the General box. Ctrl+Tab acts only when the
    // control holds the focus.
    Form.Boxes[0]->SetFocus();
    std::vector<std::string> Changes;
    Form.Pages->OnChange = [&](TObject*) { Changes.push_back(Form.Pages->ActivePage()->Caption()); };

    // Control stays down through the next two calls, each Tab then moving one page.
    Keys({{VK_CONTROL, true}, {VK_TAB, true}, {VK_TAB, false}});
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[2]);
    EXPECT_EQ(GetFocus(), Form.Boxes[2]->Handle()) << "the focus moves onto the new page";
    Keys({{VK_TAB, true}, {VK_TAB, false}});
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[0]) << "past the last page comes the first";
    // Shift+Ctrl+Tab goes backwards from General to Tapes, wrapping past the first page and
    // skipping hidden Drives.
    Keys({{VK_SHIFT, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_SHIFT, false}, {VK_CONTROL, false}});
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[2]);
    EXPECT_EQ(Changes, (std::vector<std::string>{"Tapes", "General", "Tapes"}));
    // Only the active sheet is visible. The one left behind is hidden.
    EXPECT_FALSE(Form.Sheets[0]->Visible());
    EXPECT_TRUE(Form.Sheets[2]->Visible());
}

TEST_F(ComCtrlsTest, CtrlTabLeavesAPageControlWithoutTheFocusAlone)
{
    auto* Outside = new TTestBox(&Form);
    Outside->SetBounds(0, 200, 20, 20);
    Outside->SetParent(&Form);
    // The focus is on a box outside the page control, so Ctrl+Tab must not change the page.
    Outside->SetFocus();
    Keys({{VK_CONTROL, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_CONTROL, false}});
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[0]);
}

TEST_F(ComCtrlsTest, ClickingATabSelectsItsPageUnlessOnChangingRefuses)
{
    bool Allow = false;
    int Changes = 0;
    // AllowChange takes whatever Allow holds at the time of the click, so the same handler first
    // refuses and later allows.
    Form.Pages->OnChanging = [&](TObject*, bool& AllowChange) { AllowChange = Allow; };
    Form.Pages->OnChange = [&](TObject*) { ++Changes; };
    // TabRect is in the page control's client coordinates, which ClickClient expects. The centre
    // of tab 2 is clicked both times.
    const RECT Tab = Form.Pages->TabRect(2);
    ClickClient(*Form.Pages, (Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2);
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[0]);
    EXPECT_EQ(Changes, 0);

    Allow = true;
    ClickClient(*Form.Pages, (Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2);
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[2]);
    EXPECT_EQ(Form.Pages->TabIndex(), 2);
    EXPECT_EQ(Changes, 1);
    // Clicking a tab also gives the page control the focus, which the arrow keys below depend on.
    EXPECT_TRUE(Form.Pages->Focused());

    // Left moves from tab 2 to tab 1 and fires OnChange a second time.
    Keys({{VK_LEFT, true}, {VK_LEFT, false}});
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[1]) << "arrows move between tabs of the focused control";
    EXPECT_EQ(Changes, 2);
}

TEST_F(ComCtrlsTest, SettingTheActivePageInCodeFiresNoEvents)
{
    int Events = 0;
    Form.Pages->OnChange = [&](TObject*) { ++Events; };
    Form.Pages->OnChanging = [&](TObject*, bool&) { ++Events; };
    Form.Pages->SetActivePage(Form.Sheets[1]);
    EXPECT_EQ(Form.Pages->TabIndex(), 1);
    // Moving only the tab does not change ActivePage, and neither setter fires OnChange or
    // OnChanging.
    Form.Pages->SetTabIndex(2);
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[1]) << "TabIndex alone moves only the tab";
    EXPECT_EQ(Events, 0);

    TPageControl Other(nullptr);
    auto* Foreign = new TTabSheet(&Other);
    Foreign->SetPageControl(&Other);
    // Foreign belongs to Other, so asking Form.Pages to show it leaves the active page as it was.
    Form.Pages->SetActivePage(Foreign);
    EXPECT_EQ(Form.Pages->ActivePage(), Form.Sheets[1]) << "a sheet of another control is ignored";
}

TEST_F(ComCtrlsTest, PageIndexAndTabIndexFollowTheSheetsOrderAndShownTabs)
{
    // Moving Tapes to index 0 gives the order Tapes, General, Drives. General becomes page 1 and,
    // being active, tab 1.
    Form.Sheets[2]->SetPageIndex(0);
    EXPECT_EQ(Form.Pages->Pages(0), Form.Sheets[2]);
    EXPECT_EQ(Form.Sheets[0]->PageIndex(), 1);
    EXPECT_EQ(Form.Sheets[0]->TabIndex(), 1);
    EXPECT_EQ(Form.Pages->TabIndex(), 1) << "the active page keeps its tab selected";

    // Hiding index 0's tab gives it TabIndex -1 and shifts the shown tabs down: General becomes
    // tab 0.
    Form.Sheets[2]->SetTabVisible(false);
    EXPECT_EQ(Form.Sheets[2]->TabIndex(), -1);
    EXPECT_EQ(Form.Sheets[0]->TabIndex(), 0);
    EXPECT_EQ(Form.Pages->TabIndex(), 0);

    // With three pages, PageIndex must be 0 to 2. Both 3 and -1 throw EListError with the range in
    // the message.
    for (int32_t Bad : {3, -1}) {
        try {
            Form.Sheets[1]->SetPageIndex(Bad);
            ADD_FAILURE() << Bad;
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(),
                      std::to_string(Bad) + " is an invalid PageIndex value.  PageIndex must be between 0 and 2");
        }
    }
    // Sheets[1] (Drives) sits at index 2 after the move above and is still there after both
    // refusals.
    EXPECT_EQ(Form.Sheets[1]->PageIndex(), 2) << "a refused place moves nothing";
}

TEST_F(ComCtrlsTest, ASheetThatLeavesStopsBeingTheActivePage)
{
    Form.Pages->SetActivePage(Form.Sheets[1]);
    // Deleting the active sheet takes it out of the control. No other page becomes active, and no
    // tab is selected.
    delete Form.Sheets[1];
    EXPECT_EQ(Form.Pages->ActivePage(), nullptr);
    EXPECT_EQ(Form.Pages->PageCount(), 2);
    EXPECT_EQ(Form.Pages->TabIndex(), -1);

    Form.Pages->SetActivePage(Form.Sheets[2]);
    // Hiding the active sheet's tab clears ActivePage and hides the sheet.
    Form.Sheets[2]->SetTabVisible(false);
    EXPECT_EQ(Form.Pages->ActivePage(), nullptr) << "a page whose tab goes is no longer shown";
    EXPECT_FALSE(Form.Sheets[2]->Visible());
}

TEST_F(ComCtrlsTest, SheetsFillTheDisplayArea)
{
    const RECT Display = Form.Pages->DisplayRect();
    // The active sheet's bounds equal DisplayRect, which lies below the tabs.
    EXPECT_EQ(Form.Sheets[0]->BoundsRect(), Display);
    EXPECT_GT(Display.top, Form.Pages->TabRect(0).bottom);
    Form.Pages->SetBounds(8, 8, 200, 150);
    // After resizing, the sheets follow the new display area, whose right edge is 4 pixels in: 196
    // for a width of 200.
    EXPECT_EQ(Form.Sheets[1]->BoundsRect(), Form.Pages->DisplayRect());
    EXPECT_EQ(Form.Pages->DisplayRect().right, 200 - 4);
}

TEST_F(ComCtrlsTest, MultiLineTabsPutTheSelectedRowNextToThePages)
{
    // Six sheets in 150 pixels, so multi-line tabs need more than one row. The single-line
    // DisplayRect is kept for comparison.
    Form.Pages->SetWidth(150);
    for (int I = 0; I < 3; ++I) {
        auto* Sheet = new TTabSheet(&Form);
        Sheet->SetCaption("More " + std::to_string(I));
        Sheet->SetPageControl(Form.Pages);
    }
    const RECT SingleLine = Form.Pages->DisplayRect();
    Form.Pages->SetMultiLine(true);
    const RECT First = Form.Pages->TabRect(0);
    const RECT Last = Form.Pages->TabRect(Form.Pages->PageCount() - 1);
    EXPECT_GT(Form.Pages->DisplayRect().top, SingleLine.top);
    // The selected first tab's row is drawn nearest the pages, below the row holding the last tab.
    // Every tab still fits within 150 pixels.
    EXPECT_LT(Last.top, First.top) << "the selected first tab's row sits lowest";
    EXPECT_LE(Last.right, 150);
    // Selecting the last page brings its row down next to the pages, so its tab now lies below tab
    // 0.
    Form.Pages->SetActivePage(Form.Pages->Pages(Form.Pages->PageCount() - 1));
    EXPECT_GT(Form.Pages->TabRect(Form.Pages->PageCount() - 1).top, Form.Pages->TabRect(0).top);
}

TEST_F(ComCtrlsTest, FormFileNestsSheetsInThePageControl)
{
    TForm Root(nullptr);
    ReadFormText(&Root, R"(object Root: TForm
  object Pages: TPageControl
    Left = 4
    Top = 4
    Width = 200
    Height = 120
    ActivePage = Second
    object First: TTabSheet
      Caption = 'First'
    end
    object Second: TTabSheet
      Caption = 'Second'
      TabVisible = True
    end
  end
  object Tabs: TTabControl
    Tabs.Strings = ('One' 'Two')
    TabIndex = 1
  end
end
)");
    auto* Pages = static_cast<TPageControl*>(Root.FindComponent("Pages"));
    ASSERT_EQ(Pages->PageCount(), 2);
    EXPECT_EQ(Pages->Pages(1)->Name(), "Second");
    // Second is active, so it is visible and First is hidden, as when set in code.
    EXPECT_EQ(Pages->ActivePage(), Pages->Pages(1));
    EXPECT_EQ(Pages->TabIndex(), 1);
    EXPECT_TRUE(Pages->Pages(1)->Visible());
    EXPECT_FALSE(Pages->Pages(0)->Visible());
    auto* Tabs = static_cast<TTabControl*>(Root.FindComponent("Tabs"));
    EXPECT_EQ(Tabs->Tabs()->Count(), 2);
    EXPECT_EQ(Tabs->TabIndex(), 1);
}

TEST_F(ComCtrlsTest, TabControlKeepsItsIndexInsideItsTabs)
{
    TTabControl Tabs(nullptr);
    Tabs.Tabs()->Add("A");
    Tabs.Tabs()->Add("B");
    // 5 lies past the two tabs, so it is refused and the index stays -1.
    Tabs.SetTabIndex(5);
    EXPECT_EQ(Tabs.TabIndex(), -1) << "an index past the tabs is ignored";
    Tabs.SetTabIndex(1);
    // Deleting the selected last tab moves the selection to the tab before it. Clear then leaves
    // nothing to select.
    Tabs.Tabs()->Delete(1);
    EXPECT_EQ(Tabs.TabIndex(), 0) << "deleting the selected last tab selects the one before";
    Tabs.Tabs()->Clear();
    EXPECT_EQ(Tabs.TabIndex(), -1);
}

TEST_F(ComCtrlsTest, StatusPanelsLieSideBySideAndTheLastRunsToTheEnd)
{
    auto* Bar = new TStatusBar(&Form);
    Bar->SetParent(&Form);
    // A status bar aligns itself to the bottom of its parent as soon as it is parented.
    EXPECT_EQ(Bar->Top() + Bar->Height(), Form.ClientHeight()) << "aligned to the bottom";
    Form.SetBorderStyle(bsSingle); // no size grip
    for (int32_t Width : {60, 40, 30})
        Bar->Panels()->Add()->SetWidth(Width);
    Bar->Panels()->Items(1)->SetText("Ready");
    // Right edges fall at the running widths, 60 and 100. Each following panel starts 2 pixels
    // past the previous right edge, the text band covers rows 2 to 18, and the last panel runs to
    // the client width. Index 3 has no panel and gives an empty RECT.
    EXPECT_EQ(Bar->PanelRect(0), (RECT{0, 2, 60, 19}));
    EXPECT_EQ(Bar->PanelRect(1), (RECT{62, 2, 100, 19}));
    EXPECT_EQ(Bar->PanelRect(2), (RECT{102, 2, Bar->ClientWidth(), 19}));
    EXPECT_EQ(Bar->PanelRect(3), (RECT{}));
    Form.SetBorderStyle(bsSizeable);
    // A sizeable form gives the bar a size grip, which takes 12 pixels from the last panel's right
    // edge.
    EXPECT_EQ(Bar->PanelRect(2).right, Bar->ClientWidth() - 12) << "the size grip keeps its corner";

    // In simple mode the one panel is asked for as -1 and spans the width less the grip. Real
    // panel indexes then give empty rects.
    Bar->SetSimplePanel(true);
    EXPECT_EQ(Bar->PanelRect(-1), (RECT{0, 2, Bar->ClientWidth() - 12, 19}));
    EXPECT_EQ(Bar->PanelRect(0), (RECT{}));
}

TEST_F(ComCtrlsTest, StatusBarReadsItsPanelsFromAFormFile)
{
    TForm Root(nullptr);
    ReadFormText(&Root, R"(object Root: TForm
  object Status: TStatusBar
    Panels = <
      item
        Text = 'Disc'
        Width = 80
      end
      item
        Alignment = taCenter
        Bevel = pbRaised
        Width = 50
      end>
    SimpleText = 'Searching'
  end
end
)");
    auto* Bar = static_cast<TStatusBar*>(Root.FindComponent("Status"));
    ASSERT_EQ(Bar->Panels()->Count(), 2);
    EXPECT_EQ(Bar->Panels()->Items(0)->Text(), "Disc");
    EXPECT_EQ(Bar->Panels()->Items(0)->Width(), 80);
    EXPECT_EQ(Bar->Panels()->Items(1)->Alignment(), taCenter);
    EXPECT_EQ(Bar->Panels()->Items(1)->Bevel(), pbRaised);
    EXPECT_EQ(Bar->SimpleText(), "Searching");
    // The form file gives no Align, yet the bar is aligned to the bottom, as it is when made in
    // code.
    EXPECT_EQ(Bar->Align(), alBottom);
}

TEST_F(ComCtrlsTest, ProgressBarStepsWithinItsRange)
{
    struct Case {
        const char* Name;
        int32_t Min, Max, Position, Step;
        std::function<void(TProgressBar&)> Act;
        int32_t Expected;
    };
    // StepIt past Max wraps by the range's size: 95 + 10 = 105 less 100 gives 5, and 18 + 5 = 23
    // less 10 gives 13. Reaching Max exactly stays at 100, and a negative step stops at Min
    // without wrapping. StepBy, SetPosition and SetMax clamp into the range instead.
    const Case Cases[] = {
        {"StepIt", 0, 100, 40, 10, [](TProgressBar& P) { P.StepIt(); }, 50},
        {"StepIt past Max starts again from Min", 0, 100, 95, 10, [](TProgressBar& P) { P.StepIt(); }, 5},
        {"StepIt onto Max", 0, 100, 90, 10, [](TProgressBar& P) { P.StepIt(); }, 100},
        {"StepIt in an offset range", 10, 20, 18, 5, [](TProgressBar& P) { P.StepIt(); }, 13},
        {"StepIt backwards stops at Min", 0, 100, 5, -10, [](TProgressBar& P) { P.StepIt(); }, 0},
        {"StepBy keeps to Max", 0, 100, 90, 10, [](TProgressBar& P) { P.StepBy(30); }, 100},
        {"StepBy keeps to Min", 0, 100, 10, 10, [](TProgressBar& P) { P.StepBy(-30); }, 0},
        {"Position below Min", 0, 100, 50, 10, [](TProgressBar& P) { P.SetPosition(-5); }, 0},
        {"Max below Position", 0, 100, 50, 10, [](TProgressBar& P) { P.SetMax(30); }, 30},
        {"empty range", 7, 7, 7, 3, [](TProgressBar& P) { P.StepIt(); }, 7},
    };
    for (const Case& C : Cases) {
        TProgressBar Bar(nullptr);
        // SetParams sets both ends at once before Position, so every case starts inside its range.
        Bar.SetParams(C.Min, C.Max);
        Bar.SetPosition(C.Position);
        Bar.SetStep(C.Step);
        C.Act(Bar);
        EXPECT_EQ(Bar.Position(), C.Expected) << C.Name;
    }
    TProgressBar Bar(nullptr);
    // In code, a Min of 200 is refused on a new bar, which leaves Min at 0.
    EXPECT_THROW(Bar.SetMin(200), EInvalidOperation);
    EXPECT_EQ(Bar.Min(), 0);
}

TEST_F(ComCtrlsTest, ProgressBarRangeFromAFormFileMayComeInAnyOrder)
{
    TForm Root(nullptr);
    ReadFormText(&Root, R"(object Root: TForm
  object Progress: TProgressBar
    Min = 200
    Max = 300
    Position = 250
  end
end
)");
    auto* Bar = static_cast<TProgressBar*>(Root.FindComponent("Progress"));
    EXPECT_EQ(Bar->Min(), 200);
    EXPECT_EQ(Bar->Max(), 300);
    EXPECT_EQ(Bar->Position(), 250);
}

TEST_F(ComCtrlsTest, PageControlLooksAsInWindows95)
{
    // Focusing the page control makes it draw the focus frame checked in the last row below.
    Form.Pages->SetFocus();
    Pump();
    detail::TSurface Capture = detail::CaptureWindow(Form.Pages->Handle());
    const RECT Selected = Form.Pages->TabRect(0);
    // The second tab's bottom is taken as the body's top line: the unselected tab ends where the
    // body's frame begins.
    const int32_t Body = Form.Pages->TabRect(1).bottom;
    const int32_t Right = Form.Pages->Width();
    EXPECT_EQ(Selected.left, 0);
    EXPECT_EQ(Selected.top, 0);
    EXPECT_EQ(PixelRow(Capture, 0, 0, 8), "FFWWWWWW") << "the selected tab's top with its rounded corner";
    EXPECT_EQ(PixelRow(Capture, 1, 0, 8), "FWFFFFFF");
    EXPECT_EQ(PixelRow(Capture, 2, 0, 2), "WF");
    EXPECT_EQ(PixelRow(Capture, 1, Selected.right - 3, Selected.right), "FKF");
    EXPECT_EQ(PixelRow(Capture, 10, Selected.right - 3, Selected.right), "FSK") << "shadow and black on its right";
    // The unselected next tab's top edge is at row 2, two rows below the selected tab's top.
    EXPECT_EQ(PixelRow(Capture, 2, Selected.right, Selected.right + 4), "WWWW") << "the next tab starts lower";
    EXPECT_EQ(PixelRow(Capture, 0, Selected.right, Selected.right + 4), "FFFF");
    // Under the selected tab the body's top line is left open, in the face colour, apart from the
    // first pixel.
    EXPECT_EQ(PixelRow(Capture, Body, 0, 6), "WFFFFF") << "the body's top line is open under the selected tab";
    EXPECT_EQ(PixelRow(Capture, Body, Right - 4, Right), "WWWK");
    EXPECT_EQ(PixelRow(Capture, Body + 1, 0, 4), "WLLL");
    EXPECT_EQ(PixelRow(Capture, Body + 5, Right - 4, Right), "FFSK");
    EXPECT_EQ(PixelRow(Capture, Form.Pages->Height() - 1, Right - 4, Right), "KKKK");
    // Row 3, columns 5 to 8 of the selected tab, alternate like the dots of a focus frame.
    EXPECT_EQ(PixelRow(Capture, 3, 5, 9), "IFIF") << "the focused tab's dotted frame";
}

TEST_F(ComCtrlsTest, StatusBarLooksAsInWindows95)
{
    auto* Bar = new TStatusBar(&Form);
    Bar->SetParent(&Form);
    for (int32_t Width : {60, 40, 30})
        Bar->Panels()->Add()->SetWidth(Width);
    Bar->Panels()->Items(0)->SetText("Ready");
    // The three panels are lowered (the default), raised and bevel-less, so one capture shows each
    // style.
    Bar->Panels()->Items(1)->SetBevel(pbRaised);
    Bar->Panels()->Items(2)->SetBevel(pbNone);
    Pump();
    detail::TSurface Capture = detail::CaptureWindow(Bar->Handle());
    const int32_t Right = Bar->Width();
    EXPECT_EQ(PixelRow(Capture, 1, 0, 8), "FFFFFFFF");
    // Columns 56 to 65 cross the first panel's right end at 60, the 2-pixel gap, and the raised
    // panel starting at 62.
    EXPECT_EQ(PixelRow(Capture, 2, 56, 66), "SSSWFFWWWW") << "a lowered panel, the gap, a raised one";
    EXPECT_EQ(PixelRow(Capture, 10, 56, 66), "FFFWFFWFFF");
    EXPECT_EQ(PixelRow(Capture, 18, 56, 66), "WWWWFFSSSS");
    EXPECT_EQ(PixelRow(Capture, 10, 98, 106), "FSFFFFFF") << "the last panel has no bevel";
    EXPECT_NE(PixelRow(Capture, 10, 2, 30).find('K'), std::string::npos) << "the first panel's text";
    // The bar's right corner holds the size grip, checked in rows 8 and 18.
    EXPECT_EQ(PixelRow(Capture, 8, Right - 4, Right), "WSSF") << "the size grip's top ridge";
    EXPECT_EQ(PixelRow(Capture, 18, Right - 12, Right), "SFWSSFWSSFFF");
}

TEST_F(ComCtrlsTest, ProgressBarLooksAsInWindows95)
{
    auto* Progress = new TProgressBar(&Form);
    Progress->SetBounds(8, 170, 150, 16);
    // The position is set before parenting, so the first paint already shows 10%.
    Progress->SetPosition(10);
    Progress->SetParent(&Form);
    Pump();
    detail::TSurface Capture = detail::CaptureWindow(Progress->Handle());
    EXPECT_EQ(PixelRow(Capture, 0, 0, 4), "SSSS");
    EXPECT_EQ(PixelRow(Capture, 1, 0, 4), "SFFF");
    // 10% of the 146 pixels inside: two blocks of 8 with a gap of 2.
    EXPECT_EQ(PixelRow(Capture, 2, 0, 26), "SFNNNNNNNNFFNNNNNNNNFFFFFF");
    EXPECT_EQ(PixelRow(Capture, 13, 0, 26), "SFNNNNNNNNFFNNNNNNNNFFFFFF");
    EXPECT_EQ(PixelRow(Capture, 14, 0, 4), "SFFF");
    EXPECT_EQ(PixelRow(Capture, 15, 0, 4), "WWWW");
    // The rightmost column, 149, is light from top to bottom, forming the bar's sunken frame.
    EXPECT_EQ(PixelColumn(Capture, 149, 0, 16), "WWWWWWWWWWWWWWWW");

    // At 100 the blocks fill the inside. The last one, starting at 142, is cut by the frame at
    // 149.
    Progress->SetPosition(100);
    Pump();
    Capture = detail::CaptureWindow(Progress->Handle());
    EXPECT_EQ(PixelRow(Capture, 8, 140, 150), "FFNNNNNNFW") << "a full bar's last block is cut at the end";
}
