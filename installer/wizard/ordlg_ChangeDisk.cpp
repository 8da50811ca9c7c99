/*
 * Builds the form that asks for the next disk and where it is, registered as a page form at static
 * initialization. On show it fills the prompt and PathEdit from the DiskParameter and gives focus
 * to Install. Browse starts from the typed path and writes the chosen folder back. On close with
 * OK the typed path is stored in the disk parameter. TypedDiskPath makes a typed path usable in
 * both places.
 */
#include "installer/wizard/ordlg_ChangeDisk.h"

#include "installer/wizard/routines_FileSystem.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace {

const bool Registered = RegisterPageForm(TChangeDiskForm::StaticClass());

} // namespace

std::string TypedDiskPath(const std::string& Text)
{
    const std::string Path = Trim(Text);
    // A drive's root keeps its backslash: "A:" alone is the drive's current folder.
    if (Path.size() == 3 && Path[1] == ':')
        return Path;
    return ExcludeTrailingBackslash(Path);
}

TChangeDiskForm::TChangeDiskForm(TComponent* AOwner) : TBaseChangeDiskForm(AOwner)
{
    InitForm();
    // FormShow and FormClose are wired here; only the two button handlers are published by name in
    // StaticClass.
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

const TMetaClass& TChangeDiskForm::StaticClass()
{
    using F = TChangeDiskForm;
    static const TMetaClass Class = TClassBuilder<F>("TChangeDiskForm", &TBaseChangeDiskForm::StaticClass())
                                        .Handler("BrowseBtnClick", &F::BrowseBtnClick)
                                        .Handler("CancelBtnClick", &F::CancelBtnClick)
                                        .Build();
    return Class;
}

void TChangeDiskForm::FormShow(TObject*)
{
    TDiskParameter* Disk = DiskParameter();
    // Without a disk parameter the controls keep whatever they showed before.
    if (!Disk)
        return;
    if (auto* Prompt = FormControl<TLabel>(*this, "PromptDiskLabel"))
        Prompt->SetCaption(Format(TranslateText("Please insert disk number %d"), {Disk->DiskNumber}));
    if (auto* Edit = FormControl<TEdit>(*this, "PathEdit"))
        Edit->SetText(Disk->Path);
    // Focus is set only when Install can take it, for example when it is visible and enabled.
    if (auto* Install = FormControl<TWinControl>(*this, "InstallBtn"); Install && Install->CanFocus())
        Install->SetFocus();
}

void TChangeDiskForm::BrowseBtnClick(TObject*)
{
    TDiskParameter* Disk = DiskParameter();
    if (!Disk)
        return;
    auto* Edit = FormControl<TEdit>(*this, "PathEdit");
    TOpenFolderDialog Browser(nullptr);
    Browser.SetShowCreateButton(false);
    // Starts from what was typed, normalized, rather than from the stored path, so unsaved edits
    // are honoured.
    Browser.SetDirectory(Edit ? TypedDiskPath(Edit->Text()) : Disk->Path);
    if (Browser.Execute())
        Disk->Path = Browser.Directory();
    // Runs even when the browser is cancelled, so the edit then shows the stored path again and
    // typed text is dropped.
    if (Edit)
        Edit->SetText(Disk->Path);
}

void TChangeDiskForm::CancelBtnClick(TObject*)
{
    CancelDisk();
}

void TChangeDiskForm::FormClose(TObject*, TCloseAction&)
{
    auto* Edit = FormControl<TEdit>(*this, "PathEdit");
    // Any close other than OK leaves the stored path unchanged.
    if (ModalResult() == mrOk && DiskParameter() && Edit)
        DiskParameter()->Path = TypedDiskPath(Edit->Text());
}
