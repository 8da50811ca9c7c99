// Tree views in the Windows 95 look: nodes in an outline, each level indented
// by Indent, a plus or minus box before a node with children, the selected
// node's text in the highlight colours (while the tree has the focus, or
// always with HideSelection off), a frame scroll bar when the rows don't all
// fit. Keys: up and down move the selection, page up and down by a page,
// home and end to the ends; left folds or goes to the parent, right unfolds
// or goes to the first child. A click selects, a click on the box or a
// double click folds and unfolds.
#pragma once

#include "platform/classes/controls/RowControl.h"

#include <memory>
#include <string>
#include <vector>

class TTreeNodes;
class TCustomTreeView;

class TTreeNode {
public:
    TTreeNode(TTreeNodes& Owner, TTreeNode* Parent, std::string Text, void* Data);

    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value);
    void* Data() const { return data_; }
    void SetData(void* Value) { data_ = Value; }
    TTreeNode* Parent() const { return parent_; }
    int32_t Count() const { return static_cast<int32_t>(children_.size()); }
    TTreeNode* Item(int32_t Index) const { return children_.at(static_cast<std::size_t>(Index)).get(); }
    bool HasChildren() const { return !children_.empty(); }
    int32_t Level() const { return parent_ ? parent_->Level() + 1 : 0; }
    TCustomTreeView& TreeView() const;

    bool Expanded() const { return expanded_; }
    void SetExpanded(bool Value);
    // Unfolds (folds) the node, and with Recurse every node below it.
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    // Every ancestor is unfolded, so the node has a row.
    bool IsVisible() const;
    bool Selected() const;
    // The node's row in the tree's client area, or its text alone; empty
    // when the node has no row.
    TRect DisplayRect(bool TextOnly) const;

private:
    friend class TTreeNodes;

    TTreeNodes& owner_;
    TTreeNode* parent_;
    std::string text_;
    void* data_;
    bool expanded_ = false;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView& Owner) : owner_(Owner) {}

    TCustomTreeView& Owner() const { return owner_; }
    // Every node, in outline order.
    int32_t Count() const;
    TTreeNode* Item(int32_t Index) const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }

    // A node after the last sibling of Sibling (a root when Sibling is null).
    TTreeNode* AddObject(TTreeNode* Sibling, const std::string& Text, void* Data);
    TTreeNode* Add(TTreeNode* Sibling, const std::string& Text) { return AddObject(Sibling, Text, nullptr); }
    // The last child of Parent (a root when Parent is null).
    TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& Text, void* Data);
    TTreeNode* AddChild(TTreeNode* Parent, const std::string& Text) { return AddChildObject(Parent, Text, nullptr); }
    void Clear();

    // Every node in outline order; with VisibleOnly those that have rows.
    std::vector<TTreeNode*> Nodes(bool VisibleOnly) const;

private:
    TCustomTreeView& owner_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TCustomTreeView : public TCustomRowControl {
public:
    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TTreeNodes* Items() const { return items_.get(); }
    TTreeNode* Selected() const { return selected_; }
    void SetSelected(TTreeNode* Value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    int32_t Indent() const { return indent_; }
    void SetIndent(int32_t Value);
    // The height of a row: the font's, at least 16.
    int32_t RowHeight();
    void SetTopIndex(int32_t Value);
    // The node whose row is at the client point, null when none.
    TTreeNode* GetNodeAt(int32_t X, int32_t Y);

    TTVChangedEvent OnChange;
    TTVExpandedEvent OnExpanded;
    TTVExpandedEvent OnCollapsed;

    void WndProc(TMessage& Message) override;

    // The nodes tell their tree what changed.
    void NodesChanged();
    void NodeDeleting(TTreeNode* Node);
    void NodeFolded(TTreeNode* Node);
    TRect NodeRect(const TTreeNode& Node, bool TextOnly);

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void DblClick() override;
    virtual void Change(TTreeNode* Node);

private:
    std::vector<TTreeNode*> Rows() const { return items_->Nodes(true); }
    int32_t RowOf(const TTreeNode* Node) const;
    int32_t FittingRows();
    void UpdateRows() override;
    void SelectRow(int32_t Row);
    void Toggle(TTreeNode* Node);
    TRect ButtonRect(const TTreeNode& Node, int32_t Top);
    void PaintNode(TTreeNode& Node, int32_t Top);

    std::unique_ptr<TTreeNodes> items_;
    TTreeNode* selected_ = nullptr;
    bool hideSelection_ = true;
    bool readOnly_ = false;
    int32_t indent_ = 19;
};

class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
