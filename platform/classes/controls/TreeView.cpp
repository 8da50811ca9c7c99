/*
 * Implements tree nodes, their collection and the tree view control that draws them. Each node
 * owns its children through unique_ptr, and TTreeNodes owns the roots. Every change to text,
 * children or folding calls back into the owning TCustomTreeView through NodesChanged, NodeFolded
 * or NodeDeleting, which recount the rows and repaint. The rows are not cached: Rows rebuilds the
 * visible outline on each call, and RowOf finds a node by linear search. Painting, hit testing and
 * keys all turn a row index into pixels through RowHeight and TopIndex.
 */
#include "platform/classes/controls/TreeView.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/user/Keyboard.h"

#include <algorithm>

namespace {

// The comma expression makes a bool, so the registration runs once, when this translation unit's
// statics are initialised.
const bool Registered = (RegisterClasses({&TTreeView::StaticClass()}), true);

constexpr int32_t kMinimumRowHeight = 16;
constexpr int32_t kButtonSize = 9;
constexpr int32_t kTextPadding = 2;

// Builds a pre-order list. With VisibleOnly, a folded node is listed but its subtree is skipped.
// For example, expanded A with a folded child B that holds C gives A, B.
void Append(std::vector<TTreeNode*>& Nodes, TTreeNode* Node, bool VisibleOnly)
{
    Nodes.push_back(Node);
    if (VisibleOnly && !Node->Expanded())
        return;
    for (int32_t I = 0; I < Node->Count(); ++I)
        Append(Nodes, Node->Item(I), VisibleOnly);
}

} // namespace

TTreeNode::TTreeNode(TTreeNodes& Owner, TTreeNode* Parent, std::string Text, void* Data)
    : owner_(Owner), parent_(Parent), text_(std::move(Text)), data_(Data)
{
}

TCustomTreeView& TTreeNode::TreeView() const
{
    return owner_.Owner();
}

void TTreeNode::SetText(const std::string& Value)
{
    text_ = Value;
    owner_.Owner().NodesChanged();
}

void TTreeNode::SetExpanded(bool Value)
{
    // A leaf can never be marked expanded, and an unchanged state makes no callback. Because of
    // this, Toggle and Expand on a leaf do nothing.
    if (Value == expanded_ || (Value && children_.empty()))
        return;
    expanded_ = Value;
    // The tree is told after the flag changes, so NodeFolded and the rows it rebuilds see the new
    // state.
    owner_.Owner().NodeFolded(this);
}

void TTreeNode::Expand(bool Recurse)
{
    SetExpanded(true);
    // Every node that changes fires its own NodeFolded, so a recursive expand recounts the rows
    // once per node.
    if (Recurse)
        for (auto& Child : children_)
            Child->Expand(true);
}

void TTreeNode::Collapse(bool Recurse)
{
    SetExpanded(false);
    if (Recurse)
        for (auto& Child : children_)
            Child->Collapse(true);
}

bool TTreeNode::IsVisible() const
{
    // Only the ancestors are checked, so a root always counts as visible, folded or not.
    for (const TTreeNode* Up = parent_; Up; Up = Up->parent_)
        if (!Up->expanded_)
            return false;
    return true;
}

bool TTreeNode::Selected() const
{
    return owner_.Owner().Selected() == this;
}

TRect TTreeNode::DisplayRect(bool TextOnly) const
{
    return owner_.Owner().NodeRect(*this, TextOnly);
}

int32_t TTreeNodes::Count() const
{
    // Builds the full outline on every call, so Count and Item are linear in the number of nodes.
    return static_cast<int32_t>(Nodes(false).size());
}

TTreeNode* TTreeNodes::Item(int32_t Index) const
{
    // at() throws std::out_of_range for a bad index. A negative index becomes a huge size_t and
    // throws too.
    return Nodes(false).at(static_cast<std::size_t>(Index));
}

std::vector<TTreeNode*> TTreeNodes::Nodes(bool VisibleOnly) const
{
    std::vector<TTreeNode*> Result;
    for (const auto& Root : roots_)
        Append(Result, Root.get(), VisibleOnly);
    return Result;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& Text, void* Data)
{
    // The new node goes at the end of Sibling's parent's children, not directly after Sibling.
    return AddChildObject(Sibling ? Sibling->Parent() : nullptr, Text, Data);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& Text, void* Data)
{
    auto& Siblings = Parent ? Parent->children_ : roots_;
    // The nodes live on the heap, so pointers to existing nodes stay valid when the vector grows.
    Siblings.push_back(std::make_unique<TTreeNode>(*this, Parent, Text, Data));
    TTreeNode* Node = Siblings.back().get();
    // The rows are rebuilt even when the new node sits under a folded parent and gets no row.
    owner_.NodesChanged();
    return Node;
}

void TTreeNodes::Clear()
{
    // The selection is dropped before the nodes are destroyed, so selected_ never points into
    // freed nodes. No OnChange is fired.
    owner_.NodeDeleting(nullptr);
    roots_.clear();
    owner_.NodesChanged();
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TCustomRowControl(AOwner), items_(std::make_unique<TTreeNodes>(*this))
{
    StoreBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() = default;

const TMetaClass& TCustomTreeView::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomTreeView>("TCustomTreeView", &TCustomRowControl::StaticClass()).Build();
    return Class;
}

const TMetaClass& TTreeView::StaticClass()
{
    using T = TTreeView;
    static const TMetaClass Class = TClassBuilder<T>("TTreeView", &TCustomTreeView::StaticClass())
                                        .Enum("BorderStyle", BorderStyleType(), &T::BorderStyle, &T::SetBorderStyle)
                                        .Default(bsSingle)
                                        .Boolean("HideSelection", &T::HideSelection, &T::SetHideSelection)
                                        .Default(true)
                                        .Integer("Indent", &T::Indent, &T::SetIndent)
                                        .Default(19)
                                        .Boolean("ReadOnly", &T::ReadOnly, &T::SetReadOnly)
                                        .Default(false)
                                        .Event("OnChange", static_cast<TTVChangedEvent T::*>(&T::OnChange))
                                        .Event("OnCollapsed", static_cast<TTVExpandedEvent T::*>(&T::OnCollapsed))
                                        .Event("OnExpanded", static_cast<TTVExpandedEvent T::*>(&T::OnExpanded))
                                        .Build();
    return Class;
}

void TCustomTreeView::SetHideSelection(bool Value)
{
    hideSelection_ = Value;
    Invalidate();
}

void TCustomTreeView::SetIndent(int32_t Value)
{
    // A negative indent is clamped to 0.
    indent_ = std::max(0, Value);
    Invalidate();
}

int32_t TCustomTreeView::RowHeight()
{
    // The canvas takes the control's font first, so the measurement follows the current font. For
    // example, a text height of 13 gives 15, which is raised to 16.
    Canvas()->SetFont(Font());
    return std::max(kMinimumRowHeight, Canvas()->TextHeight("Wg") + 2);
}

int32_t TCustomTreeView::FittingRows()
{
    // At least 1, so page up and down always move. For example, a client height of 97 with
    // 16-pixel rows gives 6.
    return std::max(1, ClientHeight() / RowHeight());
}

void TCustomTreeView::UpdateRows()
{
    Scroller().SetRows(static_cast<int32_t>(Rows().size()), FittingRows());
    Invalidate();
}

void TCustomTreeView::SetTopIndex(int32_t Value)
{
    // SetTop reports whether the top row changed, and the control repaints only then.
    if (Scroller().SetTop(Value))
        Invalidate();
}

int32_t TCustomTreeView::RowOf(const TTreeNode* Node) const
{
    const std::vector<TTreeNode*> All = Rows();
    const auto Found = std::find(All.begin(), All.end(), Node);
    // Returns -1 for null or for a node inside a folded subtree.
    return Found == All.end() ? -1 : static_cast<int32_t>(Found - All.begin());
}

TRect TCustomTreeView::NodeRect(const TTreeNode& Node, bool TextOnly)
{
    const int32_t Row = RowOf(&Node);
    if (Row < 0)
        return TRect{};
    // Negative for rows above the top. For example, row 5 with TopIndex 3 and a height of 16 gives
    // 32.
    const int32_t Top = (Row - TopIndex()) * RowHeight();
    if (!TextOnly)
        return TRect{0, Top, ClientWidth(), Top + RowHeight()};
    // The text starts one indent to the right of the button column. For example, level 1 with
    // indent 19 gives 38.
    const int32_t Left = (Node.Level() + 1) * indent_;
    return TRect{Left, Top, Left + Canvas()->TextWidth(Node.Text()) + 2 * kTextPadding, Top + RowHeight()};
}

TTreeNode* TCustomTreeView::GetNodeAt(int32_t, int32_t Y)
{
    const std::vector<TTreeNode*> All = Rows();
    // The Y < 0 check is needed because integer division truncates toward zero: Y = -5 with
    // 16-pixel rows would otherwise give TopIndex instead of no row. X is ignored, so any point on
    // a row hits its node.
    const int32_t Row = Y < 0 ? -1 : TopIndex() + Y / RowHeight();
    return Row >= 0 && Row < static_cast<int32_t>(All.size()) ? All[static_cast<std::size_t>(Row)] : nullptr;
}

void TCustomTreeView::SetSelected(TTreeNode* Value)
{
    if (Value == selected_)
        return;
    selected_ = Value;
    // Scrolls the new selection's row into view. Change fires even when the selection becomes
    // null.
    if (selected_ && Scroller().MakeVisible(RowOf(selected_)))
        Invalidate();
    Invalidate();
    Change(selected_);
}

void TCustomTreeView::Change(TTreeNode* Node)
{
    if (OnChange)
        OnChange(this, Node);
}

void TCustomTreeView::NodesChanged()
{
    UpdateRows();
}

void TCustomTreeView::NodeDeleting(TTreeNode*)
{
    // Clears the selection whatever node is passed.
    selected_ = nullptr;
}

// A folded node takes the selection from a node it hides.
void TCustomTreeView::NodeFolded(TTreeNode* Node)
{
    // When folding hides the selected node, the folded node takes the selection. OnChange then
    // fires before OnCollapsed.
    if (!Node->Expanded() && selected_ && !selected_->IsVisible())
        SetSelected(Node);
    UpdateRows();
    // The event is chosen after UpdateRows, from the node's new state.
    const TTVExpandedEvent& Event = Node->Expanded() ? OnExpanded : OnCollapsed;
    if (Event)
        Event(this, Node);
}

void TCustomTreeView::Toggle(TTreeNode* Node)
{
    if (Node)
        Node->SetExpanded(!Node->Expanded());
}

void TCustomTreeView::SelectRow(int32_t Row)
{
    const std::vector<TTreeNode*> All = Rows();
    // Clamping keeps the move inside the rows. With no selection RowOf gives -1, so down goes to
    // row 0 and up to -2, which is clamped to 0.
    if (!All.empty())
        SetSelected(All[static_cast<std::size_t>(std::clamp(Row, 0, static_cast<int32_t>(All.size()) - 1))]);
}

void TCustomTreeView::KeyDown(WORD& Key, TShiftState Shift)
{
    // The base class runs OnKeyDown first. If that handler zeroes Key, no case below matches and
    // nothing moves.
    TCustomRowControl::KeyDown(Key, Shift);
    const int32_t Row = RowOf(selected_);
    const int32_t Page = FittingRows();
    switch (Key) {
    case VK_UP: SelectRow(Row - 1); break;
    case VK_DOWN: SelectRow(Row + 1); break;
    case VK_PRIOR: SelectRow(Row - Page); break;
    case VK_NEXT: SelectRow(Row + Page); break;
    case VK_HOME: SelectRow(0); break;
    case VK_END: SelectRow(static_cast<int32_t>(Rows().size()) - 1); break;
    case VK_LEFT:
        // Left folds an expanded node; otherwise it moves to the parent. A root leaf stays put.
        if (selected_ && selected_->Expanded())
            selected_->Collapse(false);
        else if (selected_ && selected_->Parent())
            SetSelected(selected_->Parent());
        break;
    case VK_RIGHT:
        // Right unfolds a folded node that has children; on one already unfolded it moves to the
        // first child. Leaves ignore it.
        if (selected_ && selected_->HasChildren() && !selected_->Expanded())
            selected_->Expand(false);
        else if (selected_ && selected_->HasChildren())
            SetSelected(selected_->Item(0));
        break;
    default: return;
    }
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (CanFocus() && !Focused())
        SetFocus();
    TTreeNode* Node = GetNodeAt(X, Y);
    // The second press of a double click is skipped, so DblClick toggles the node instead of the
    // press selecting it.
    if (Button == mbLeft && Node && !Shift.Contains(ssDouble)) {
        const TRect Box = ButtonRect(*Node, (RowOf(Node) - TopIndex()) * RowHeight());
        // The button's hit area is widened by 2 pixels on each side. Only X is tested, because
        // GetNodeAt has already picked the row.
        if (Node->HasChildren() && X >= Box.left - 2 && X < Box.right + 2)
            Toggle(Node);
        else
            SetSelected(Node);
    }
    TCustomRowControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTreeView::DblClick()
{
    Toggle(selected_);
    TCustomRowControl::DblClick();
}

TRect TCustomTreeView::ButtonRect(const TTreeNode& Node, int32_t Top)
{
    // Centres the box in the node's indent column. For example, indent 19 and box 9 give an offset
    // of 5, so a root's box spans x 5 to 14.
    const int32_t Left = Node.Level() * indent_ + (indent_ - kButtonSize) / 2;
    const int32_t BoxTop = Top + (RowHeight() - kButtonSize) / 2;
    return TRect{Left, BoxTop, Left + kButtonSize, BoxTop + kButtonSize};
}

void TCustomTreeView::PaintNode(TTreeNode& Node, int32_t Top)
{
    TCanvas& C = *Canvas();
    if (Node.HasChildren()) {
        const TRect Box = ButtonRect(Node, Top);
        C.Pen()->SetColor(clBtnShadow);
        C.Brush()->SetColor(Color());
        C.Rectangle(Box);
        C.Pen()->SetColor(Font()->Color());
        // Draws the minus bar; the vertical bar added for a folded node turns it into a plus.
        const int32_t Middle = Box.top + kButtonSize / 2;
        const int32_t Centre = Box.left + kButtonSize / 2;
        C.MoveTo(Box.left + 2, Middle);
        C.LineTo(Box.right - 2, Middle);
        if (!Node.Expanded()) {
            C.MoveTo(Centre, Box.top + 2);
            C.LineTo(Centre, Box.bottom - 2);
        }
    }
    const TRect Text = NodeRect(Node, true);
    // Focused selections use the highlight colours. Unfocused ones show in button face only when
    // HideSelection is off.
    const bool Shown = Node.Selected() && (Focused() || !hideSelection_);
    C.Brush()->SetColor(Shown ? (Focused() ? clHighlight : clBtnFace) : Color());
    C.Font()->SetColor(Shown && Focused() ? clHighlightText : Font()->Color());
    C.TextRect(Text, Text.left + kTextPadding, Text.top + 1, Node.Text());
    if (Shown && Focused())
        C.DrawFocusRect(Text);
    // Restores the control's colours so the next node starts from them.
    C.Brush()->SetColor(Color());
    C.Font()->SetColor(Font()->Color());
}

void TCustomTreeView::Paint()
{
    Canvas()->SetFont(Font());
    const std::vector<TTreeNode*> All = Rows();
    const int32_t Height = RowHeight();
    // Starts at TopIndex and stops at the first row whose top is past the client area, so a partly
    // shown last row is still painted.
    for (std::size_t Row = static_cast<std::size_t>(TopIndex()); Row < All.size(); ++Row) {
        const int32_t Top = (static_cast<int32_t>(Row) - TopIndex()) * Height;
        if (Top >= ClientHeight())
            break;
        PaintNode(*All[Row], Top);
    }
}

void TCustomTreeView::WndProc(TMessage& Message)
{
    // Claiming the arrow keys keeps WinControl's DialogKey from treating them as dialog
    // navigation, so they reach KeyDown.
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomRowControl::WndProc(Message);
}
