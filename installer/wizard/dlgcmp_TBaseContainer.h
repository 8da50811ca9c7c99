// The page form bases and the host that shows a manager's pages one at a
// time with Back, Next and Finish: wizard pages (TBaseInstallForm), the
// modeless forms that follow the copy (TBaseDuringCopyForm) and the next-disk
// form (TBaseChangeDiskForm).
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"
#include "installer/wizard/frm_TBaseHarvicorForm.h"
#include "platform/classes/controls/ComCtrls.h"
#include "platform/classes/controls/ExtCtrls.h"

#include <vector>

class TBaseFormContainer;

class TBaseInstallForm : public TBaseHarvicorForm {
public:
    explicit TBaseInstallForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    int32_t Order() const { return order_; }
    void SetOrder(int32_t Value) { order_ = Value; }
    TDialogManager* DialogManager() const { return dialogManager_; }
    void SetDialogManager(TDialogManager* Value) { dialogManager_ = Value; }
    // The component that shows this page, null for a form shown alone.
    TCustomBaseInstallDlg* PageComponent() const { return pageComponent_; }
    void SetPageComponent(TCustomBaseInstallDlg* Value) { pageComponent_ = Value; }
    // The host the page lies in, null when it shows by itself.
    TBaseFormContainer* Host() const;

    // Every page before this one is skipped.
    virtual bool IsFirstPage();
    // Every page after this one is skipped.
    virtual bool IsLastPage();
    // Called before another page becomes current.
    virtual void LeavePage() {}
    // Ends the pages with mrAbort without asking.
    virtual void AbortPages();
    virtual void NextPage();
    virtual void PreviousPage();
    // The page becomes the current one: shown in front, then its buttons.
    virtual void ActivatePage();
    // True when the page is passed over.
    virtual bool SkipPage() { return false; }
    // Asks the install whether to quit; if so, ends the pages with mrAbort.
    virtual void CancelPages();

    // The wizard buttons' handlers.
    void BackBtnClick(TObject* Sender);
    void ProceedBtnClick(TObject* Sender);
    void CancelBtnClick(TObject* Sender);

protected:
    // A page of the manager kind Kind, placed by Order among its pages.
    TBaseInstallForm(TComponent* AOwner, TManagerType Kind, int32_t Order);
    void CreateParams(TCreateParams& Params) override;
    // The stock pages' buttons: BackBtn unless this is the first page; with
    // a FinishBtn, ProceedBtn unless this is the last page and FinishBtn in
    // its place; the focus on the one shown.
    void SetWizardButtons();
    // Every wizard page sets its buttons so; a form without them has none
    // to set.
    void SetButtons() override { SetWizardButtons(); }

private:
    int32_t order_ = 0;
    TDialogManager* dialogManager_ = nullptr;
    TCustomBaseInstallDlg* pageComponent_ = nullptr;
};

class TBaseDuringCopyForm : public TBaseHarvicorForm {
public:
    explicit TBaseDuringCopyForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TDialogManager* DialogManager() const { return dialogManager_; }
    void SetDialogManager(TDialogManager* Value) { dialogManager_ = Value; }
    TCustomBaseInstallDlg* PageComponent() const { return pageComponent_; }
    void SetPageComponent(TCustomBaseInstallDlg* Value) { pageComponent_ = Value; }

    // Asks the install whether to quit; if so, the archive and the download
    // stop. The form ends with mrAbort either way.
    virtual void CancelCopy();
    // One of the two is null.
    virtual void ShowStatus(TFileStatusParameter* FileStatus, TDownloadStatusParameter* DownloadStatus);

private:
    TDialogManager* dialogManager_ = nullptr;
    TCustomBaseInstallDlg* pageComponent_ = nullptr;
};

class TBaseChangeDiskForm : public TBaseHarvicorForm {
public:
    explicit TBaseChangeDiskForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TDialogManager* DialogManager() const { return dialogManager_; }
    void SetDialogManager(TDialogManager* Value) { dialogManager_ = Value; }
    TDiskParameter* DiskParameter() const { return diskParameter_; }
    void SetDiskParameter(TDiskParameter* Value) { diskParameter_ = Value; }

    // Asks the install whether to quit; if so, the form ends with mrAbort.
    virtual void CancelDisk();

private:
    TDialogManager* dialogManager_ = nullptr;
    TDiskParameter* diskParameter_ = nullptr;
};

// The install component's question whether to quit; True without one.
bool UserWantsToQuit();
// The control named Name that Form owns, null when it has none of class T.
template <class T>
T* FormControl(const TComponent& Form, const std::string& Name)
{
    return dynamic_cast<T*>(Form.FindComponent(Name));
}
// A stock form's ThemeBitmap image shows Picture, or the install
// component's DialogThemeBitmap when Picture is null or empty.
void ShowThemePicture(const TComponent& Form, TPicture* Picture);
// A stock form at its creation: an empty ThemeBitmap image takes the install
// component's DialogThemeBitmap.
void TakeInstallTheme(const TComponent& Form);

// The host of a manager's pages. Tabs is never shown: it only holds the
// current page's index.
class TBaseFormContainer : public TForm {
public:
    explicit TBaseFormContainer(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TPanel* DisplayPanel() const { return displayPanel_; }
    TTabControl* Tabs() const { return tabs_; }
    int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }
    TBaseInstallForm* Pages(int32_t Index) const { return pages_.at(Index); }
    int32_t IndexOfPage(const TBaseInstallForm* Page) const;
    int32_t CurrentIndex() const { return tabs_->TabIndex(); }
    bool Finished() const { return finished_; }
    // Whether any page is not skipped.
    bool HasPageToShow() const;

    // Creates the current manager's pages, sorted by Order; their number.
    int32_t LoadPages();
    // Makes the page at Index current, passing over skipped ones in the
    // direction given; False when none is left that way.
    bool ShowPage(int32_t Index, bool Forward);
    virtual void NextPage();
    virtual void PreviousPage();
    virtual void PlaceForm(THarvicorDialogPosition Position, int32_t RelativeLeftOffset, int32_t RelativeTopOffset);

    // Closing is refused unless the pages finished or were aborted.
    bool CloseQuery() override;

protected:
    void Resize() override;
    void UpdateShowing() override;

private:
    TBaseInstallForm* CreatePage(const TPageFormEntry& Entry, TDialogManager* Manager);
    void SortPages();
    void ShowCurrentPage();

    TPanel* displayPanel_ = nullptr;
    TTabControl* tabs_ = nullptr;
    std::vector<TBaseInstallForm*> pages_;
    bool sizing_ = false;
    bool finished_ = false;
};
