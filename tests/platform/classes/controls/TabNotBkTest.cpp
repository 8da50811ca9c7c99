/*
 * Tests a tabbed notebook through real mouse and key input. The form builds three pages, each
 * holding one box that can take the focus. The fixture shows the form before it installs OnChange,
 * so Asked holds only the page changes that the test body requests, and each one is answered with
 * Allow. The tests cover the start state, tab clicks, arrows and Ctrl+Tab gated by OnChange,
 * setters called in code, edits to the Pages list that carry each page's controls along, form-file
 * round trips and tab measuring in TabFont.
 */
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/TabNotBk.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

// A form with a notebook of three pages, each with a box that takes the
// focus.
class TNotebookForm : public TForm {
public:
    explicit TNotebookForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetCaption("Notebook");
        SetBounds(0, 0, 320, 240);
        Book = new TTabbedNotebook(this);
        Book->SetBounds(8, 8, 280, 180);
        Book->SetParent(this);
        // Add appends, so Count() - 1 is the page just made; until the pages are rearranged,
        // Boxes[i] sits on page i.
        for (const char* Name : {"Step 1", "Step 2", "Step 3"}) {
            Book->Pages()->Add(Name);
            auto* Box = new TTestBox(this);
            Box->SetParent(Page(Book->Pages()->Count() - 1));
            Boxes.push_back(Box);
        }
    }
    // Pages pairs each caption with its page object, so a page is found by casting the object at
    // the same index as its caption.
    TTabPage* Page(int32_t Index) const { return static_cast<TTabPage*>(Book->Pages()->Objects(Index)); }
    TTabbedNotebook* Book;
    std::vector<TTestBox*> Boxes;
};

class TabNotBkTest : public FormTest {
protected:
    TabNotBkTest()
    {
        Form.Show();
        Pump();
        // Every request is logged as the index asked for and then answered with the fixture's
        // current Allow, so a test can refuse a change by clearing Allow first.
        Form.Book->OnChange = [this](TObject* Sender, int32_t NewTab, bool& AllowChange) {
            EXPECT_EQ(Sender, Form.Book);
            Asked.push_back(NewTab);
            AllowChange = Allow;
        };
    }
    // The strokes go in order with a single pump at the end, so a key held down in one call, like
    // Control, stays down into the next call.
    void Keys(std::initializer_list<std::pair<WORD, bool>> Strokes)
    {
        for (auto [Key, Down] : Strokes)
            InjectKey(Key, Down);
        Pump();
    }
    void ClickTab(int32_t Index)
    {
        const RECT Tab = Form.Book->TabRect(Index);
        // Aims at the tab's centre: a tab rect of {10, 2, 60, 22} gives client point (35, 12),
        // which is then turned into screen coordinates for the injected input.
        const POINT P = Form.Book->ClientToScreen(POINT{(Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2});
        InjectMouseMove(P);
        InjectMouseButton(WM_LBUTTONDOWN, P);
        InjectMouseButton(WM_LBUTTONUP, P);
        Pump();
    }
    // Which boxes can be seen: only the shown page's.
    std::vector<bool> BoxesShown() const
    {
        std::vector<bool> Shown;
        for (TTestBox* Box : Form.Boxes)
            Shown.push_back(IsWindowVisible(Box->Handle()) != 0);
        return Shown;
    }

    TNotebookForm Form{nullptr};
    std::vector<int32_t> Asked;
    bool Allow = true;
};

} // namespace

TEST_F(TabNotBkTest, StartsOnTheFirstPageWithOnlyItsControlsShown)
{
    EXPECT_EQ(Form.Book->PageIndex(), 0);
    EXPECT_EQ(Form.Book->ActivePage(), "Step 1");
    EXPECT_EQ(BoxesShown(), (std::vector<bool>{true, false, false}));
    const RECT Display = Form.Book->DisplayRect();
    // Page 2 is hidden here, so this shows that even hidden pages are sized to the display rect.
    EXPECT_EQ(Form.Page(2)->BoundsRect(), Display) << "every page fills the area under the tabs";
}

TEST_F(TabNotBkTest, ClickingATabTurnsThePageOnlyWhenOnChangeAllows)
{
    Allow = false;
    ClickTab(2);
    // A refused click is still reported once, with the index of the clicked tab.
    EXPECT_EQ(Asked, std::vector<int32_t>{2});
    EXPECT_EQ(Form.Book->PageIndex(), 0) << "a refused change keeps the page";
    EXPECT_EQ(BoxesShown(), (std::vector<bool>{true, false, false}));

    Allow = true;
    ClickTab(2);
    EXPECT_EQ(Form.Book->PageIndex(), 2);
    EXPECT_EQ(Form.Book->ActivePage(), "Step 3");
    EXPECT_EQ(BoxesShown(), (std::vector<bool>{false, false, true}));
    // Clicking a tab focuses the notebook, which is what lets the arrow keys below reach it.
    EXPECT_TRUE(Form.Book->Focused());

    Keys({{VK_LEFT, true}, {VK_LEFT, false}});
    EXPECT_EQ(Form.Book->PageIndex(), 1) << "arrows turn the pages of the focused notebook";
    // Three requests were made: the refused click, the allowed click, and Left from 2 to 1.
    EXPECT_EQ(Asked, (std::vector<int32_t>{2, 2, 1}));
}

TEST_F(TabNotBkTest, CtrlTabTurnsPagesInACircleWhileTheFocusIsInside)
{
    Form.Boxes[0]->SetFocus();
    // Control stays down until the last Keys call in the refused step below.
    Keys({{VK_CONTROL, true}, {VK_TAB, true}, {VK_TAB, false}});
    EXPECT_EQ(Form.Book->PageIndex(), 1);
    EXPECT_EQ(GetFocus(), Form.Boxes[1]->Handle()) << "the focus moves onto the new page";
    // Shift+Ctrl+Tab twice goes 1 to 0 and then wraps from 0 to 2.
    Keys({{VK_SHIFT, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_TAB, true}, {VK_TAB, false}, {VK_SHIFT, false}});
    EXPECT_EQ(Form.Book->PageIndex(), 2) << "before the first page comes the last";

    Allow = false;
    Keys({{VK_TAB, true}, {VK_TAB, false}, {VK_CONTROL, false}});
    EXPECT_EQ(Form.Book->PageIndex(), 2) << "OnChange may refuse Ctrl+Tab too";
    // The fourth request is Ctrl+Tab from page 2, wrapping forward to 0, which is refused.
    EXPECT_EQ(Asked, (std::vector<int32_t>{1, 0, 2, 0}));

    // The box is owned by the form and parented to it, so it lies outside every page.
    auto* Outside = new TTestBox(&Form);
    Outside->SetBounds(0, 200, 20, 20);
    Outside->SetParent(&Form);
    Outside->SetFocus();
    Allow = true;
    Keys({{VK_CONTROL, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_CONTROL, false}});
    EXPECT_EQ(Form.Book->PageIndex(), 2) << "Ctrl+Tab elsewhere on the form leaves the notebook alone";
}

TEST_F(TabNotBkTest, PageIndexAndActivePageSetInCodeFireNoEvent)
{
    Form.Book->SetPageIndex(2);
    EXPECT_EQ(Form.Book->ActivePage(), "Step 3");
    Form.Book->SetActivePage("step 2");
    EXPECT_EQ(Form.Book->PageIndex(), 1) << "names are found without regard to case";
    EXPECT_EQ(BoxesShown(), (std::vector<bool>{false, true, false}));

    for (int32_t Bad : {-1, 3})
        Form.Book->SetPageIndex(Bad);
    Form.Book->SetActivePage("Step 4");
    EXPECT_EQ(Form.Book->PageIndex(), 1) << "an unknown page is ignored";
    EXPECT_TRUE(Asked.empty());
}

TEST_F(TabNotBkTest, EditingPagesKeepsEachPageWithItsControls)
{
    TStrings* Pages = Form.Book->Pages();
    Form.Book->SetPageIndex(1);
    Pages->SetStrings(1, "Tape");
    EXPECT_EQ(Form.Book->ActivePage(), "Tape");
    EXPECT_EQ(Form.Boxes[1]->Parent(), Form.Page(1)) << "renaming keeps the page";

    // Tape moves from index 1 to the end; the shown page follows it.
    Pages->Move(1, 2);
    EXPECT_EQ(Pages->Text(), "Step 1\r\nStep 3\r\nTape\r\n");
    EXPECT_EQ(Form.Book->PageIndex(), 2) << "the shown page moves with its tab";
    // Tape, which holds Boxes[1], trades places with Step 1, which holds Boxes[0].
    Pages->Exchange(0, 2);
    EXPECT_EQ(Pages->Text(), "Tape\r\nStep 3\r\nStep 1\r\n");
    EXPECT_EQ(Form.Boxes[1]->Parent(), Form.Page(0));
    EXPECT_EQ(Form.Boxes[0]->Parent(), Form.Page(2));

    const int32_t Components = Form.ComponentCount();
    // Index 0 is now Tape, the shown page, and deleting it frees the page together with Boxes[1].
    Pages->Delete(0);
    EXPECT_EQ(Form.ComponentCount(), Components - 2) << "the page goes with its box";
    EXPECT_EQ(Pages->Text(), "Step 3\r\nStep 1\r\n");
    EXPECT_EQ(Form.Book->ActivePage(), "Step 3") << "deleting the shown page shows the one now in its place";
    EXPECT_TRUE(IsWindowVisible(Form.Page(0)->Handle()));

    // Only two pages are left, so index 5 throws.
    EXPECT_THROW(Pages->Delete(5), EListError);
    Pages->Clear();
    EXPECT_EQ(Form.Book->PageIndex(), -1);
    EXPECT_EQ(Form.Book->ActivePage(), "");
}

TEST_F(TabNotBkTest, FormFileKeepsPagesAsUnnamedObjectsWithTheirControls)
{
    // PageIndex is stored before the page objects that it refers to, so reading must apply it only
    // after both pages exist.
    const std::string Stored = R"(object Root: TForm
  object Book: TTabbedNotebook
    Left = 4
    Top = 4
    Width = 200
    Height = 120
    PageIndex = 1
    TabFont.Height = -16
    object TTabPage
      Caption = 'First'
      object One: TTestBox
      end
    end
    object TTabPage
      Caption = 'Second'
      object Two: TTestBox
      end
    end
  end
end
)";
    TForm Root(nullptr);
    ReadFormText(&Root, Stored);
    auto* Book = static_cast<TTabbedNotebook*>(Root.FindComponent("Book"));
    ASSERT_EQ(Book->Pages()->Count(), 2);
    EXPECT_EQ(Book->Pages()->Text(), "First\r\nSecond\r\n");
    EXPECT_EQ(Book->ActivePage(), "Second") << "the stored page index applies once the pages are there";
    EXPECT_EQ(Root.FindComponent("Two")->GetParentComponent(), Book->Pages()->Objects(1));
    EXPECT_TRUE(static_cast<TTabPage*>(Book->Pages()->Objects(1))->Visible());
    EXPECT_FALSE(static_cast<TTabPage*>(Book->Pages()->Objects(0))->Visible());
    EXPECT_EQ(Book->TabFont()->Height(), -16);

    // Writing Copy again must give the same text, which makes the writer's output a fixed point
    // without requiring it to match Stored.
    const std::string Written = WriteFormText(&Root);
    TForm Copy(nullptr);
    ReadFormText(&Copy, Written);
    EXPECT_EQ(WriteFormText(&Copy), Written);
    auto* CopiedBook = static_cast<TTabbedNotebook*>(Copy.FindComponent("Book"));
    EXPECT_EQ(CopiedBook->Pages()->Text(), "First\r\nSecond\r\n");
    EXPECT_EQ(CopiedBook->PageIndex(), 1);
    EXPECT_EQ(Copy.FindComponent("One")->GetParentComponent(), CopiedBook->Pages()->Objects(0));
}

TEST_F(TabNotBkTest, TabsAreMeasuredInTheTabFont)
{
    const RECT Small = Form.Book->TabRect(1);
    // A larger negative height gives a larger font.
    Form.Book->TabFont()->SetHeight(-24);
    const RECT Large = Form.Book->TabRect(1);
    EXPECT_GT(Large.bottom - Large.top, Small.bottom - Small.top);
    EXPECT_GT(Large.right - Large.left, Small.right - Small.left);
    EXPECT_EQ(Form.Book->Font()->Height(), -11) << "the pages keep the notebook's own font";
    EXPECT_EQ(Form.Page(0)->BoundsRect(), Form.Book->DisplayRect()) << "the pages make room for the taller tabs";
}
