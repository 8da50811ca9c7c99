/*
 * Runs the pages of an install wizard inside one container window. LoadPages builds a
 * TBaseInstallForm for each suitable entry of BeforeInstallForms, sorts the pages by Order and
 * lays each over the display panel. ShowPage then shows one page at a time, passing over pages
 * whose SkipPage is true, and records the index in the hidden tab control. Pages send Back,
 * Proceed and Cancel to the container, which closes with mrOk when Next finds nothing further and
 * with mrAbort on a confirmed cancel. The copy and change-disk bases tie forms to their own dialog
 * managers.
 */
#include "installer/wizard/dlgcmp_TBaseContainer.h"

#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/graphics/Font.h"
#include "platform/rtl/Format.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>
#include <utility>

bool UserWantsToQuit()
{
    TCustomInstall* Install = CurrentInstall();
    // With no install there is nothing to ask, and quitting is allowed.
    return !Install || Install->AskUserAbort();
}

void ShowThemePicture(const TComponent& Form, TPicture* Picture)
{
    auto* Image = FormControl<TImage>(Form, "ThemeBitmap");
    if (!Image)
        return;
    // A non-empty picture passed in wins; otherwise the install's dialog theme bitmap is used.
    if (Picture && Picture->Graphic() && !Picture->Graphic()->Empty())
        Image->Picture()->Assign(Picture);
    else if (TCustomInstall* Install = CurrentInstall())
        Image->Picture()->Assign(Install->DialogThemeBitmap());
}

void TakeInstallTheme(const TComponent& Form)
{
    auto* Image = FormControl<TImage>(Form, "ThemeBitmap");
    // Only an empty image takes the install's theme, so a picture already set on the form stays.
    if (Image && (!Image->Picture()->Graphic() || Image->Picture()->Graphic()->Empty()))
        ShowThemePicture(Form, nullptr);
}

// TBaseInstallForm

TBaseInstallForm::TBaseInstallForm(TComponent* AOwner) : TBaseHarvicorForm(AOwner)
{
}

TBaseInstallForm::TBaseInstallForm(TComponent* AOwner, TManagerType Kind, int32_t Order)
    : TBaseHarvicorForm(AOwner), order_(Order), dialogManager_(FindDialogManager(Kind))
{
}

const TMetaClass& TBaseInstallForm::StaticClass()
{
    using F = TBaseInstallForm;
    static const TMetaClass Class = TClassBuilder<F>("TBaseInstallForm", &TBaseHarvicorForm::StaticClass())
                                        .Integer("Order", &F::Order, &F::SetOrder)
                                        .Default(0)
                                        .Handler("BackBtnClick", &F::BackBtnClick)
                                        .Handler("ProceedBtnClick", &F::ProceedBtnClick)
                                        .Handler("CancelBtnClick", &F::CancelBtnClick)
                                        .Build();
    return Class;
}

void TBaseInstallForm::CreateParams(TCreateParams& Params)
{
    TBaseHarvicorForm::CreateParams(Params);
    // Inside a container the page is a child window; clipping siblings keeps overlapping pages
    // from painting over each other.
    if (Host())
        Params.Style |= WS_CHILD | WS_CLIPSIBLINGS;
}

TBaseFormContainer* TBaseInstallForm::Host() const
{
    return dynamic_cast<TBaseFormContainer*>(Parent());
}

bool TBaseInstallForm::IsFirstPage()
{
    TBaseFormContainer* Container = Host();
    if (!Container)
        return false;
    // Every earlier page must be skipped. A page not in the list (index -1) starts the loop at -2
    // and so counts as first.
    for (int32_t I = Container->IndexOfPage(this) - 1; I >= 0; --I)
        if (!Container->Pages(I)->SkipPage())
            return false;
    return true;
}

bool TBaseInstallForm::IsLastPage()
{
    TBaseFormContainer* Container = Host();
    if (!Container)
        return false;
    const int32_t Own = Container->IndexOfPage(this);
    for (int32_t I = Own + 1; I < Container->PageCount(); ++I)
        if (!Container->Pages(I)->SkipPage())
            return false;
    // Every later page must be skipped, and a page not in the list is never last.
    return Own >= 0;
}

void TBaseInstallForm::AbortPages()
{
    if (TBaseFormContainer* Container = Host())
        Container->SetModalResult(mrAbort);
    else
        SetModalResult(mrAbort);
}

void TBaseInstallForm::NextPage()
{
    if (TBaseFormContainer* Container = Host())
        Container->NextPage();
}

void TBaseInstallForm::PreviousPage()
{
    if (TBaseFormContainer* Container = Host())
        Container->PreviousPage();
}

void TBaseInstallForm::SetWizardButtons()
{
    auto* Back = FormControl<TControl>(*this, "BackBtn");
    auto* Proceed = FormControl<TWinControl>(*this, "ProceedBtn");
    auto* Finish = FormControl<TWinControl>(*this, "FinishBtn");
    if (Back)
        Back->SetVisible(!IsFirstPage());
    // Proceed and Finish swap only when the form has both buttons.
    if (Finish && Proceed) {
        Proceed->SetVisible(!IsLastPage());
        Finish->SetVisible(!Proceed->Visible());
    }
    // Focus goes to Proceed if it is visible, else to Finish, and only when the page itself is
    // visible.
    TWinControl* Focus = Proceed && Proceed->Visible() ? Proceed : Finish;
    if (Focus && Focus->Visible() && Visible() && Focus->CanFocus())
        Focus->SetFocus();
}

void TBaseInstallForm::ActivatePage()
{
    // Shown first: a hidden page's buttons can't take the focus.
    Show();
    SetButtons();
}

void TBaseInstallForm::CancelPages()
{
    if (UserWantsToQuit())
        AbortPages();
}

void TBaseInstallForm::BackBtnClick(TObject*)
{
    PreviousPage();
}

void TBaseInstallForm::ProceedBtnClick(TObject*)
{
    NextPage();
}

void TBaseInstallForm::CancelBtnClick(TObject*)
{
    CancelPages();
}

// TBaseDuringCopyForm

TBaseDuringCopyForm::TBaseDuringCopyForm(TComponent* AOwner)
    : TBaseHarvicorForm(AOwner), dialogManager_(FindDialogManager(dmDuringCopyFiles))
{
}

const TMetaClass& TBaseDuringCopyForm::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TBaseDuringCopyForm>("TBaseDuringCopyForm", &TBaseHarvicorForm::StaticClass()).Build();
    return Class;
}

void TBaseDuringCopyForm::CancelCopy()
{
    if (UserWantsToQuit()) {
        // The form closes with mrAbort either way; only a confirmed quit also stops the archive
        // and marks the download as aborted.
        MainArchive().SetAbort(true);
        DownloadAborted() = true;
    }
    SetModalResult(mrAbort);
}

void TBaseDuringCopyForm::ShowStatus(TFileStatusParameter*, TDownloadStatusParameter*)
{
}

// TBaseChangeDiskForm

TBaseChangeDiskForm::TBaseChangeDiskForm(TComponent* AOwner)
    : TBaseHarvicorForm(AOwner), dialogManager_(FindDialogManager(dmChangeDisk))
{
}

const TMetaClass& TBaseChangeDiskForm::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TBaseChangeDiskForm>("TBaseChangeDiskForm", &TBaseHarvicorForm::StaticClass()).Build();
    return Class;
}

void TBaseChangeDiskForm::CancelDisk()
{
    if (UserWantsToQuit())
        SetModalResult(mrAbort);
}

// TBaseFormContainer

TBaseFormContainer::TBaseFormContainer(TComponent* AOwner) : TForm(AOwner)
{
    // Keeps Resize, which the size setters below may trigger, from laying out pages while the
    // panel and tab control are still being built.
    sizing_ = true;
    SetName("BaseFormContainer");
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    Font()->SetCharset(0);
    SetHeight(395);
    SetWidth(478);
    displayPanel_ = new TPanel(this);
    displayPanel_->SetName("DisplayPanel");
    displayPanel_->SetCaption("");
    displayPanel_->SetBevelOuter(bvNone);
    displayPanel_->SetParent(this);
    displayPanel_->SetAlign(alClient);
    // The tab control stays hidden with height 0; ShowPage keeps the shown page's index in its
    // TabIndex.
    tabs_ = new TTabControl(this);
    tabs_->SetName("Tabs");
    tabs_->SetVisible(false);
    tabs_->SetParent(this);
    tabs_->SetHeight(0);
    sizing_ = false;
}

const TMetaClass& TBaseFormContainer::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TBaseFormContainer>("TBaseFormContainer", &TForm::StaticClass()).Build();
    return Class;
}

int32_t TBaseFormContainer::IndexOfPage(const TBaseInstallForm* Page) const
{
    const auto Found = std::find(pages_.begin(), pages_.end(), Page);
    return Found == pages_.end() ? -1 : static_cast<int32_t>(Found - pages_.begin());
}

TBaseInstallForm* TBaseFormContainer::CreatePage(const TPageFormEntry& Entry, TDialogManager* Manager)
{
    // The unique_ptr deletes a rejected page; ownership leaves it only at the final return.
    std::unique_ptr<TBaseInstallForm> Page(static_cast<TBaseInstallForm*>(Entry.FormClass->CreateInstance(this)));
    // Entries without a component are kept only when the new page belongs to the current manager.
    if (!Entry.Component && Page->DialogManager() != Manager)
        return nullptr;
    Page->SetBorderStyle(bsNone);
    Page->SetBorderIcons(0);
    Page->SetParent(this);
    // A component entry links both ways: the page gets the component and its container and order,
    // and the component gets the page and then sets the page's dialog properties.
    if (TCustomBaseInstallDlg* Component = Entry.Component) {
        Page->SetPageComponent(Component);
        Page->SetContainer(Component->Container());
        Page->SetOrder(Component->Order());
        Component->SetDialog(Page.get());
        Component->AssignDialogProperties();
    }
    return Page.release();
}

int32_t TBaseFormContainer::LoadPages()
{
    TDialogManager* Manager = CurrentDialogManager();
    if (!Manager)
        throw Exception(TranslateText("The current dialog manager is not defined"));
    TPageFormList& Entries = BeforeInstallForms();
    for (int32_t I = 0; I < Entries.Count(); ++I) {
        const TPageFormEntry Entry = Entries.Items(I);
        // Component entries of another manager, or with no dialog, are dropped before any page is
        // built.
        if (Entry.Component && (Entry.Component->DialogManager() != Manager || !Entry.Component->HasDialog()))
            continue;
        TBaseInstallForm* Page = CreatePage(Entry, Manager);
        if (!Page)
            continue;
        pages_.push_back(Page);
        // One tab per page keeps the tab count equal to the page count.
        tabs_->Tabs()->Add(ClassName());
        Page->SetBoundsRect(displayPanel_->BoundsRect());
        Page->TranslateForm();
    }
    SortPages();
    if (!pages_.empty() && tabs_->TabIndex() < 0)
        tabs_->SetTabIndex(0);
    return PageCount();
}

bool TBaseFormContainer::HasPageToShow() const
{
    return std::any_of(pages_.begin(), pages_.end(), [](TBaseInstallForm* Page) { return !Page->SkipPage(); });
}

void TBaseFormContainer::SortPages()
{
    // Swaps any later page of lower Order forward: orders 3, 1, 2 become 1, 3, 2 and then 1, 2, 3.
    // Pages of equal Order may not keep their load order.
    for (size_t I = 0; I < pages_.size(); ++I)
        for (size_t J = I + 1; J < pages_.size(); ++J)
            if (pages_[J]->Order() < pages_[I]->Order())
                std::swap(pages_[I], pages_[J]);
}

bool TBaseFormContainer::ShowPage(int32_t Index, bool Forward)
{
    // Walks from Index toward the chosen end and shows the first page not skipped; returns false
    // when it runs off the list.
    for (; Index >= 0 && Index < PageCount(); Index += Forward ? 1 : -1) {
        if (pages_[Index]->SkipPage())
            continue;
        const int32_t Current = CurrentIndex();
        // The page being left is told only when it differs from the new one and its index is in
        // range.
        if (Current != Index && Current >= 0 && Current < PageCount())
            pages_[Current]->LeavePage();
        tabs_->SetTabIndex(Index);
        for (TBaseInstallForm* Page : pages_)
            if (Page != pages_[Index])
                Page->Hide();
        SetCaption(pages_[Index]->Caption());
        pages_[Index]->ActivatePage();
        return true;
    }
    return false;
}

void TBaseFormContainer::ShowCurrentPage()
{
    // Tries the current page and earlier ones first, so a current page that is now skipped gives
    // way to the nearest earlier page, or else to a later one.
    if (!ShowPage(CurrentIndex(), false))
        ShowPage(CurrentIndex(), true);
}

void TBaseFormContainer::NextPage()
{
    const int32_t Before = CurrentIndex();
    if (!ShowPage(Before + 1, true))
        ShowPage(Before + 1, false);
    // Example: pages 0, 1 and 2, with 2 skipped and 1 current. The forward search fails and the
    // backward one from 2 lands on 1 again, so the index is unchanged and the wizard finishes with
    // mrOk.
    if (CurrentIndex() == Before) {
        finished_ = true;
        SetModalResult(mrOk);
    }
}

void TBaseFormContainer::PreviousPage()
{
    const int32_t Before = CurrentIndex();
    // From the first page, Before - 1 is -1 and both searches fail, so nothing changes.
    if (!ShowPage(Before - 1, false))
        ShowPage(Before - 1, true);
}

void TBaseFormContainer::PlaceForm(THarvicorDialogPosition Position, int32_t RelativeLeftOffset,
                                   int32_t RelativeTopOffset)
{
    const POINT Place = PlaceDialog(Position, Width(), Height(), RelativeLeftOffset, RelativeTopOffset);
    SetBounds(Place.x, Place.y, Width(), Height());
}

bool TBaseFormContainer::CloseQuery()
{
    // Refuses to close until the pages have finished or been aborted, so other ways of closing the
    // window are refused.
    return (finished_ || ModalResult() == mrAbort) && TForm::CloseQuery();
}

void TBaseFormContainer::Resize()
{
    TForm::Resize();
    if (sizing_)
        return;
    // Keeps every page filling the display panel after each resize.
    for (TBaseInstallForm* Page : pages_) {
        Page->SetBoundsRect(displayPanel_->BoundsRect());
        Page->Invalidate();
    }
}

void TBaseFormContainer::UpdateShowing()
{
    // Becoming visible shows the current page, or the nearest one that isn't skipped.
    if (Visible() && !pages_.empty())
        ShowCurrentPage();
    TForm::UpdateShowing();
}
