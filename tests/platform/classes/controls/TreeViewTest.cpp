/*
 * Tests a tree view built in the fixture as Music (Rock (Live, Studio), Jazz), Talk, with Events
 * logging expands as "+", collapses as "-" and selection changes as "=". The tests cover outline
 * order and folding, keyboard and mouse navigation, scrolling, and painting of folding boxes and
 * the selection. One test also places a report-style list view with images on the same form.
 */
#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/ListView.h"
#include "platform/classes/controls/TreeView.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowPaint.h"

namespace {

// Music (Rock (Live, Studio), Jazz), Talk
class TreeViewTest : public TextControlsTest {
public:
    TreeViewTest()
    {
        Tree = Add<TTreeView>(10, 10, 150, 100);
        Music = Tree->Items()->Add(nullptr, "Music");
        Rock = Tree->Items()->AddChild(Music, "Rock");
        Tree->Items()->AddChild(Rock, "Live");
        Tree->Items()->AddChild(Rock, "Studio");
        Jazz = Tree->Items()->AddChild(Music, "Jazz");
        // Add puts the new node at the given node's level, so Talk becomes a second root, as the
        // test on Talk's parent shows.
        Talk = Tree->Items()->Add(Music, "Talk");
        Tree->OnExpanded = [this](TObject*, TTreeNode* Node) { Events += "+" + Node->Text(); };
        Tree->OnCollapsed = [this](TObject*, TTreeNode* Node) { Events += "-" + Node->Text(); };
        Tree->OnChange = [this](TObject*, TTreeNode* Node) { Events += "=" + (Node ? Node->Text() : "none"); };
        // The tree takes the focus so that Press sends its keys to the tree.
        Tree->SetFocus();
        Pump();
    }
    // The texts of the nodes that have rows.
    std::string Rows() const
    {
        std::string Text;
        for (TTreeNode* Node : Tree->Items()->Nodes(true))
            Text += (Text.empty() ? "" : " ") + Node->Text();
        return Text;
    }
    std::string Selected() const { return Tree->Selected() ? Tree->Selected()->Text() : "none"; }

    TTreeView* Tree;
    TTreeNode* Music;
    TTreeNode* Rock;
    TTreeNode* Jazz;
    TTreeNode* Talk;
    std::string Events;
};

} // namespace

TEST_F(TreeViewTest, NodesLieInOutlineOrderAndOnlyUnfoldedOnesShowTheirChildren)
{
    EXPECT_EQ(Tree->Items()->Count(), 6);
    // Outline order is Music 0, Rock 1, Live 2, Studio 3, Jazz 4, Talk 5, with root level 0.
    EXPECT_EQ(Tree->Items()->Item(3)->Text(), "Studio");
    EXPECT_EQ(Tree->Items()->Item(3)->Level(), 2);
    EXPECT_EQ(Talk->Parent(), nullptr);
    EXPECT_EQ(Rows(), "Music Talk");
    EXPECT_FALSE(Rock->IsVisible());
    EXPECT_EQ(Rock->DisplayRect(false), TRect{});
    Music->Expand(false);
    EXPECT_EQ(Rows(), "Music Rock Jazz Talk");
    // Music is already unfolded, so only Rock's unfolding is logged.
    Music->Expand(true);
    EXPECT_EQ(Rows(), "Music Rock Live Studio Jazz Talk");
    EXPECT_EQ(Events, "+Music+Rock");
    Jazz->Expand(false); // nothing to unfold
    EXPECT_FALSE(Jazz->Expanded());
    const int32_t Height = Tree->RowHeight();
    // With everything unfolded, Jazz is the fifth row, so its rect spans 4 to 5 row heights.
    EXPECT_EQ(Jazz->DisplayRect(false), (TRect{0, 4 * Height, Tree->ClientWidth(), 5 * Height}));
    // Jazz at level 1 starts its text two indents in.
    EXPECT_EQ(Jazz->DisplayRect(true).left, 2 * Tree->Indent());
    // Folding a node whose child is selected selects the node.
    Tree->SetSelected(Tree->Items()->Item(2));
    Music->Collapse(false);
    EXPECT_EQ(Selected(), "Music");
    // The selection moves to Music before the collapse is logged.
    EXPECT_EQ(Events, "+Music+Rock=Live=Music-Music");
    Tree->Items()->Clear();
    EXPECT_EQ(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->Items()->Count(), 0);
}

TEST_F(TreeViewTest, KeysMoveTheSelectionAndFoldNodes)
{
    Tree->SetSelected(Music);
    struct Case {
        WORD Key;
        const char* Selected;
        const char* Rows;
    };
    // Each case starts from the state that the one before it left behind.
    for (const Case& C : {
             Case{VK_RIGHT, "Music", "Music Rock Jazz Talk"}, // unfolds
             Case{VK_RIGHT, "Rock", "Music Rock Jazz Talk"},  // to the first child
             Case{VK_DOWN, "Jazz", "Music Rock Jazz Talk"},
             Case{VK_DOWN, "Talk", "Music Rock Jazz Talk"},
             Case{VK_DOWN, "Talk", "Music Rock Jazz Talk"}, // stays at the end
             Case{VK_HOME, "Music", "Music Rock Jazz Talk"},
             Case{VK_END, "Talk", "Music Rock Jazz Talk"},
             Case{VK_UP, "Jazz", "Music Rock Jazz Talk"},
             Case{VK_LEFT, "Music", "Music Rock Jazz Talk"}, // to the parent
             Case{VK_LEFT, "Music", "Music Talk"},           // folds
             Case{VK_NEXT, "Talk", "Music Talk"},
             Case{VK_PRIOR, "Music", "Music Talk"},
         }) {
        Press(C.Key);
        // The key code labels a failing case.
        EXPECT_EQ(Selected(), C.Selected) << C.Key;
        EXPECT_EQ(Rows(), C.Rows) << C.Key;
    }
}

TEST_F(TreeViewTest, AClickSelectsAndTheBoxOrADoubleClickFolds)
{
    const int32_t Height = Tree->RowHeight();
    ClickAt(*Tree, 60, Height + Height / 2); // Talk's text
    EXPECT_EQ(Selected(), "Talk");
    // Half an indent in on row 0 hits Music's folding box, which unfolds it without taking the
    // selection from Talk.
    ClickAt(*Tree, Tree->Indent() / 2, Height / 2); // Music's box
    EXPECT_EQ(Rows(), "Music Rock Jazz Talk");
    EXPECT_EQ(Selected(), "Talk");
    // This click selects Music first, and the double-click then folds it again.
    ClickAt(*Tree, 60, Height / 2);
    Mouse(*Tree, WM_LBUTTONDBLCLK, 60, Height / 2);
    Mouse(*Tree, WM_LBUTTONUP, 60, Height / 2);
    EXPECT_EQ(Rows(), "Music Talk");
    // A click below the last row leaves the selection as it was.
    ClickAt(*Tree, 60, 10 * Height); // below the rows
    EXPECT_EQ(Selected(), "Music");
}

TEST_F(TreeViewTest, ScrollsWhenTheRowsDoNotFit)
{
    Music->Expand(true);
    // Room for three rows plus four pixels, so the six unfolded rows overflow and need the scroll
    // bar.
    Tree->SetHeight(3 * Tree->RowHeight() + 4);
    Pump();
    EXPECT_NE(GetWindowLongA(Tree->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
    Tree->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    Tree->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    // Two line steps put Live at the top and push Rock above it.
    EXPECT_EQ(Tree->TopIndex(), 2);
    EXPECT_LT(Rock->DisplayRect(false).top, 0);
    EXPECT_EQ(Tree->Items()->Item(2)->DisplayRect(false).top, 0);
    Tree->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    // Six rows with three in view gives a last top index of 3.
    EXPECT_EQ(Tree->TopIndex(), 6 - 3);
    Tree->SetSelected(Music); // the selection is brought into view
    EXPECT_EQ(Tree->TopIndex(), 0);
    Tree->Items()->Clear();
    Pump();
    // Once no rows are left, the scroll bar goes away.
    EXPECT_EQ(GetWindowLongA(Tree->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(TreeViewTest, AListViewShowsItsItemsInColumnsUnderAHeader)
{
    auto* View = Add<TListView>(10, 120, 250, 80);
    View->SetViewStyle(vsReport);
    for (const char* Caption : {"", "Required", "Available"}) {
        TListColumn* Column = View->Columns()->Add();
        Column->SetCaption(Caption);
        // The first, captionless column is 40 wide and the other two are 90 each.
        Column->SetWidth(Caption[0] ? 90 : 40);
    }
    // One 16x16 bitmap serves as both small and state images, and the list is owned by the form.
    auto* Images = new TImageList(&Form);
    TBitmap Picture;
    Picture.SetSize(16, 16);
    Images->Add(&Picture, nullptr);
    View->SetSmallImages(Images);
    View->SetStateImages(Images);
    const int32_t Height = View->RowHeight();
    EXPECT_GE(Height, 17);
    for (const char* Drive : {"C", "D", "E", "F", "G"}) {
        TListItem* Item = View->Items()->Add();
        Item->SetCaption(Drive);
        Item->SubItems()->Add("1 Bytes");
        Item->SetImageIndex(0);
    }
    Pump();
    // StateIndex stays -1, because state images were set but no item picked one.
    EXPECT_EQ(View->Items()->Item(3)->StateIndex(), -1);
    // Item 0 lies one row below the top, under the header.
    EXPECT_EQ(View->ItemRect(View->Items()->Item(0)), (TRect{0, Height, View->ClientWidth(), 2 * Height}));
    EXPECT_NE(GetWindowLongA(View->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
    // Y is 2 * Height + 2, which falls in the second item's row.
    ClickAt(*View, 20, 2 * Height + 2);
    EXPECT_EQ(View->Selected(), View->Items()->Item(1));
    View->Items()->Delete(1);
    EXPECT_EQ(View->Selected(), nullptr);
    // Deleting the list clears both of the view's references to it.
    delete Images;
    EXPECT_EQ(View->SmallImages(), nullptr);
    EXPECT_EQ(View->StateImages(), nullptr);
    Pump(); // paints without its images
}

TEST_F(TreeViewTest, PaintsTheFoldingBoxesAndTheSelection)
{
    Tree->SetSelected(Talk);
    Pump();
    constexpr int32_t Edge = 2; // the client edge
    const int32_t Height = Tree->RowHeight();
    // The 9-pixel box is centred in the indent column and the row, past the edge; for example
    // Indent 19 and Height 17 give BoxLeft 7 and BoxTop 6.
    const int32_t BoxLeft = Edge + (Tree->Indent() - 9) / 2;
    const int32_t BoxTop = Edge + (Height - 9) / 2;
    detail::TSurface Folded = detail::CaptureWindow(Tree->Handle());
    // The row and the column through the box's centre both cross the plus's bar.
    EXPECT_EQ(PixelRow(Folded, BoxTop + 4, BoxLeft, BoxLeft + 9), "SWKKKKKWS"); // a plus
    EXPECT_EQ(PixelColumn(Folded, BoxLeft + 4, BoxTop, BoxTop + 9), "SWKKKKKWS");
    EXPECT_EQ(PixelRow(Folded, Edge + Height + Height / 2, Edge, Edge + Tree->Indent()).find('S'), std::string::npos)
        << "Talk has no box";
    // Talk's text on the selection's navy, the rest of its row white.
    const int32_t TalkMiddle = Edge + Height + Height / 2;
    // Just past the indent, Talk's text lies on the selection colour, while the far end of the row
    // does not.
    EXPECT_EQ(PixelLetter(Folded.PixelRow(TalkMiddle)[Edge + Tree->Indent() + 1]), 'N');
    EXPECT_EQ(PixelLetter(Folded.PixelRow(TalkMiddle)[Edge + Tree->ClientWidth() - 2]), 'W');
    Music->Expand(false);
    Pump();
    detail::TSurface Unfolded = detail::CaptureWindow(Tree->Handle());
    // The minus keeps only the horizontal bar, so the centre column crosses it at one pixel.
    EXPECT_EQ(PixelColumn(Unfolded, BoxLeft + 4, BoxTop, BoxTop + 9), "SWWWKWWWS"); // a minus
}
