// The file-group page: the user chooses which file groups to install and
// where each goes, and sees the disk space the choice needs on each drive.
// The groups are a tree; beside each row a check box includes or excludes
// the group and a label gives its size; below, the drive table.
#pragma once

#include "installer/engine/cmp_TInstallFile.h"
#include "installer/engine/cmp_TInstallFileGroup.h"
#include "installer/engine/cmp_TTranslateControls.h"
#include "installer/wizard/dlgcmp_TBaseContainer.h"
#include "installer/wizard/routines_FileSystem.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/ListView.h"
#include "platform/classes/controls/TreeView.h"
#include "platform/classes/graphics/ImageList.h"

#include <cstdint>
#include <string>
#include <vector>

class TFileGroupSelectForm;

class IEFileGroupSelectForm : public IException {
public:
    using IException::IException;
};

// A file container's group name: the install's or the file group's.
std::string GroupNameOf(const TFileContainer& Group);
// The bytes of the files of the group itself that are included (its
// sub-groups count on their own drives).
int64_t InstalledSizeOf(const TFileContainer& Group);
// "1,234 Bytes": the size as "%0.0n" and the translated unit.
std::string SizeText(int64_t Bytes);

// One row of the drive table. Bytes are counted in 64 bits.
struct TDriveSpace {
    char Letter;
    int64_t Required;
    int64_t Available; // the drive's free space; -1 when it can't be read
};
// At most one row a drive letter (25 at the most), in the order the walk
// meets them.
using TDriveSpaceTable = std::vector<TDriveSpace>;
// Walks the groups from Root: each group whose destination starts with a
// drive letter and its colon lists that drive and, when included, adds its installed size
// there; only included groups are walked into.
TDriveSpaceTable DriveSpaceOf(TFileContainer& Root);
// The warning state image (1) when the required bytes reach the available
// ones, none (-1) otherwise.
int32_t DriveStateImage(const TDriveSpace& Drive);
// The drive panel's height for that many rows.
int32_t DrivePanelHeight(int32_t Rows);

// The group tree: every node's data is its file container.
class TGroupTreeView : public TTreeView {
public:
    TGroupTreeView(TComponent* AOwner, TFileGroupSelectForm& Form);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TFileContainer* SelectedGroup() const;
    // Selects the group's node, its ancestors unfolded.
    void SelectGroup(TFileContainer* Group);
    // Fills the tree from the form's container: its root and, below each
    // node, its child file containers.
    void Fill();
    // The nodes with a row in the tree's client area and the row.
    struct TShownRow {
        TFileContainer* Group;
        TRect Rect;
    };
    std::vector<TShownRow> ShownRows();

    void WndProc(TMessage& Message) override;

private:
    void AddChildren(TTreeNode* Node, TFileContainer& Group);
    TFileGroupSelectForm& form_;
};

// The drive table as a report.
class TDriveSpaceListView : public TListView {
public:
    TDriveSpaceListView(TComponent* AOwner, TFileGroupSelectForm& Form);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The table of the form's container, with the drive panel's height.
    void Fill();

private:
    TFileGroupSelectForm& form_;
};

// A list of the controls in one column beside the tree; it knows its form
// and its panel. Refresh places a control beside each row the tree shows and
// hides the ones left over.
class TFGSFList {
public:
    TFGSFList(TFileGroupSelectForm& Form, TPanel& Panel, TPanel& Divider)
        : form_(Form), panel_(Panel), divider_(Divider)
    {
    }
    virtual ~TFGSFList() = default;
    virtual void Refresh();

protected:
    TFileGroupSelectForm& Form() const { return form_; }
    TPanel& Panel() const { return panel_; }
    // The control beside row Index, made when there is none yet.
    virtual TControl& ControlAt(std::size_t Index) = 0;
    virtual void Fit(TControl& Control, const TGroupTreeView::TShownRow& Row) = 0;
    virtual std::size_t ControlCount() const = 0;

private:
    TFileGroupSelectForm& form_;
    TPanel& panel_;
    TPanel& divider_;
};

// The list's controls, owned by the form and laid in the panel.
template <class TItem>
class TFGSFControls : public TFGSFList {
public:
    using TFGSFList::TFGSFList;
    TItem* Items(std::size_t Index) const { return items_.at(Index); }
    std::size_t ControlCount() const override { return items_.size(); }

protected:
    TControl& ControlAt(std::size_t Index) override;

private:
    std::vector<TItem*> items_;
};

class TIncludeCheckBox : public TCheckBox {
public:
    TIncludeCheckBox(TComponent* AOwner, TFileGroupSelectForm& Form);
    TFileContainer* Group() const { return group_; }
    // Shows the group's state without reacting as to a click.
    void ShowGroup(TFileContainer* Group);

private:
    TFileGroupSelectForm& form_;
    TFileContainer* group_ = nullptr;
    bool setting_ = false;
};

class TSizeLabel : public TLabel {
public:
    TSizeLabel(TComponent* AOwner, TFileGroupSelectForm&) : TLabel(AOwner) {}
    TFileContainer* Group() const { return group_; }
    void ShowGroup(TFileContainer* Group);

private:
    TFileContainer* group_ = nullptr;
};

class TIncludeList : public TFGSFControls<TIncludeCheckBox> {
public:
    using TFGSFControls::TFGSFControls;

protected:
    void Fit(TControl& Control, const TGroupTreeView::TShownRow& Row) override;
};

class TSizeList : public TFGSFControls<TSizeLabel> {
public:
    using TFGSFControls::TFGSFControls;

protected:
    void Fit(TControl& Control, const TGroupTreeView::TShownRow& Row) override;
};

class TFileGroupSelectForm : public TBaseInstallForm {
public:
    explicit TFileGroupSelectForm(TComponent* AOwner);
    ~TFileGroupSelectForm() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Shown only for the install types always and custom.
    bool SkipPage() override;
    void SetButtons() override;
    // Only when every folder typed on the page is a full path on the
    // machine's drives.
    void NextPage() override;

    // The container as a file container; IEFileGroupSelectForm naming
    // Who when it is not set or no file container.
    TFileContainer& FileContainer(const std::string& Who) const;

    // Refreshes the check boxes and the size labels.
    void RefreshColumns();
    // The selected group's folder, its description and the drive table.
    void ShowGroupDetails();
    // A check box was clicked.
    void IncludeClicked(TIncludeCheckBox& Box);

    void BrowseBtnClick(TObject* Sender);
    void DirectoryLabelChange(TObject* Sender);

    TImage* ThemeBitmap() const { return themeBitmap_; }
    TBitBtn* BackBtn() const { return backBtn_; }
    TBitBtn* ProceedBtn() const { return proceedBtn_; }
    TBitBtn* CancelBtn() const { return cancelBtn_; }
    TTranslateLabel* GroupDescLabel() const { return groupDescLabel_; }
    TPanel* DescriptionPanel() const { return pnlDescriptionMemo_; }
    TMemo* DescriptionMemo() const { return descriptionMemo_; }
    TEdit* DirectoryLabel() const { return directoryLabel_; }
    TBitBtn* BrowseBtn() const { return browseBtn_; }
    TPanel* DriveSpacePanel() const { return pnlDriveSpace_; }
    TPanel* IncludeSpacer() const { return pnlIncludeSpacer_; }
    TPanel* SizeSpacer() const { return pnlSizeSpacer_; }
    TImageList* DriveImages() const { return ilDriveSpace_; }
    TOpenFolderDialog* OpenDialog() const { return openDialog_; }
    TGroupTreeView* GroupTree() const { return tree_; }
    TDriveSpaceListView* DriveList() const { return drives_; }
    TIncludeList* IncludeList() const { return includeList_.get(); }
    TSizeList* SizeList() const { return sizeList_.get(); }

private:
    // The stored form's control of that name; EResNotFound without it.
    template <class T>
    T& Control(const char* Name) const;
    void FindControls();
    void MakeGroupColumns();
    void MakeDriveList();
    void ShowDescription(const TFileContainer& Group);

    TImage* themeBitmap_ = nullptr;
    TTranslateLabel* groupDescLabel_ = nullptr;
    TPanel* pnlDescriptionMemo_ = nullptr;
    TMemo* descriptionMemo_ = nullptr;
    TEdit* directoryLabel_ = nullptr;
    TTranslateBitBtn* browseBtn_ = nullptr;
    TPanel* pnlGroups_ = nullptr;
    TPanel* pnlIncludeSpacer_ = nullptr;
    TPanel* pnlSizeSpacer_ = nullptr;
    TPanel* pnlDriveSpace_ = nullptr;
    TImageList* ilDriveSpace_ = nullptr;
    TOpenFolderDialog* openDialog_ = nullptr;
    TTranslateBitBtn* backBtn_ = nullptr;
    TTranslateBitBtn* proceedBtn_ = nullptr;
    TTranslateBitBtn* cancelBtn_ = nullptr;
    TGroupTreeView* tree_ = nullptr;
    TDriveSpaceListView* drives_ = nullptr;
    std::unique_ptr<TIncludeList> includeList_;
    std::unique_ptr<TSizeList> sizeList_;
    bool showingDetails_ = false;              // the guard while the details are set
    std::vector<TFileContainer*> typedGroups_; // whose folder the user typed
};
