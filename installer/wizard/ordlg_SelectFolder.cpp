/*
 * Lets the user name the Start menu folder that a shell link group's links go into. The page is
 * skipped unless its container is a TCustomShellLinkGroup. When it is shown, SetButtons fills the
 * list with the existing folders and puts the group's current folder, or else the first listed
 * one, in the edit. Each edit change that passes IsSingleFolderName moves the group at once to
 * that folder under the program menu specifier; a list click only copies the clicked name into the
 * edit. NextPage will not go on while the edit holds a name that fails the same check.
 */
#include "installer/wizard/ordlg_SelectFolder.h"

#include "installer/engine/cmp_TInstallShellLink.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/cmp_TProgramManager.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ListBox.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

// Registers the page class when the program starts; the flag itself is never read.
const bool Registered = RegisterPageForm(TSelectFolderForm::StaticClass());

TCustomPathSpecifier* ProgramMenuSpecifier()
{
    // CurrentFolder and FolderEditChange both compare the group's DestDirType against this one
    // shared specifier and set it to this one.
    return StandardPathSpecifiers().SpecifierOfClass(TpsProgramMenu::StaticClass());
}

// The names of the folders inside Folder, "." and ".." left out.
void AddSubFolders(const std::string& Folder, TStrings* Names)
{
    TSearchRec Entry;
    // FindFirst and FindNext return 0 while they find an entry; plain files matching *.* are
    // dropped by the attribute test below.
    for (int32_t Found = FindFirst(IncludeTrailingBackslash(Folder) + "*.*", faDirectory, Entry); Found == 0;
         Found = FindNext(Entry))
        if ((Entry.Attr & faDirectory) && Entry.Name != "." && Entry.Name != "..")
            Names->Add(Entry.Name);
    FindClose(Entry);
}

} // namespace

bool IsSingleFolderName(const std::string& Name)
{
    // The longest name a folder can have.
    constexpr size_t MaxNameLength = 255;
    const std::string Trimmed = Trim(Name);
    // Empty, over-long and dots-only names such as "." or "..." are refused. The name is trimmed
    // first, so "  Tools  " is judged, and later stored, as "Tools".
    if (Trimmed.empty() || Trimmed.size() > MaxNameLength || Trimmed.find_first_not_of('.') == std::string::npos)
        return false;
    const bool HasControl = std::any_of(Trimmed.begin(), Trimmed.end(),
                                        [](char C) { return static_cast<unsigned char>(C) < ' '; });
    // Backslash and slash are among the refused characters, which keeps the name one folder deep.
    return !HasControl && Trimmed.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

TSelectFolderForm::TSelectFolderForm(TComponent* AOwner) : TBaseInstallForm(AOwner, dmBeforeInstall, 60)
{
    InitForm();
    TakeInstallTheme(*this);
}

const TMetaClass& TSelectFolderForm::StaticClass()
{
    using F = TSelectFolderForm;
    static const TMetaClass Class = TClassBuilder<F>("TSelectFolderForm", &TBaseInstallForm::StaticClass())
                                        .Handler("FolderListBoxClick", &F::FolderListBoxClick)
                                        .Handler("FolderEditChange", &F::FolderEditChange)
                                        .Handler("FormResize", &F::FormResize)
                                        .Build();
    return Class;
}

TCustomShellLinkGroup* TSelectFolderForm::LinkGroup() const
{
    return dynamic_cast<TCustomShellLinkGroup*>(Container());
}

bool TSelectFolderForm::SkipPage()
{
    return !LinkGroup();
}

void TSelectFolderForm::SetButtons()
{
    TBaseInstallForm::SetButtons();
    // The list is filled before the edit is set, so an empty current folder can fall back to the
    // first listed folder.
    FillExistingFolders();
    auto* Edit = FormControl<TEdit>(*this, "FolderEdit");
    auto* List = FormControl<TListBox>(*this, "FolderListBox");
    if (!Edit || !List)
        return;
    std::string Folder = CurrentFolder();
    if (Folder.empty() && List->Items()->Count() > 0)
        Folder = List->Items()->Strings(0);
    Edit->SetText(Folder);
}

void TSelectFolderForm::FillExistingFolders()
{
    auto* List = FormControl<TListBox>(*this, "FolderListBox");
    if (!List)
        return;
    List->Items()->Clear();
    const int32_t Kind = GetWindowsKind();
    // On these two kinds the folders are read from disk under the Programs folder; any other kind
    // takes the group names from the program manager.
    if (Kind == wkWindows95 || Kind == wkWindowsNT)
        AddSubFolders(GetProgramsFolder(), List->Items());
    else
        ProgramManager().GetGroups(List->Items());
}

std::string TSelectFolderForm::CurrentFolder() const
{
    TCustomShellLinkGroup* Group = LinkGroup();
    // Only a group already placed under the program menu has a name to show; any other destination
    // leaves the edit to the first listed folder.
    if (!Group || Group->DestDirType() != ProgramMenuSpecifier())
        return {};
    // A DestDir of "\Tools\" gives "Tools".
    return ExtractFileName(ExcludeTrailingBackslash(Group->DestDir()));
}

void TSelectFolderForm::FolderListBoxClick(TObject*)
{
    auto* List = FormControl<TListBox>(*this, "FolderListBox");
    auto* Edit = FormControl<TEdit>(*this, "FolderEdit");
    // A click with no item selected leaves the edit as it is.
    if (List && Edit && List->ItemIndex() >= 0)
        Edit->SetText(List->Items()->Strings(List->ItemIndex()));
}

void TSelectFolderForm::FolderEditChange(TObject*)
{
    TCustomShellLinkGroup* Group = LinkGroup();
    auto* Edit = FormControl<TEdit>(*this, "FolderEdit");
    // An invalid name never reaches the group, so the group keeps the last valid folder while the
    // user is still typing.
    if (!Group || !Edit || !IsSingleFolderName(Edit->Text()))
        return;
    Group->SetDestDirType(ProgramMenuSpecifier());
    // The group gets the trimmed name behind a backslash: " Tools " becomes "\Tools".
    Group->SetDestDir("\\" + Trim(Edit->Text()));
}

void TSelectFolderForm::NextPage()
{
    auto* Edit = FormControl<TEdit>(*this, "FolderEdit");
    // The check is repeated here because FolderEditChange ignores invalid names without a word, so
    // the edit can show a name the group never took.
    if (Edit && !IsSingleFolderName(Edit->Text())) {
        // A page shown by itself must not end with this name either.
        SetModalResult(mrNone);
        MessageDlg(Format(TranslateText("\"%s\" is not a valid folder name"), {Edit->Text()}), mtError,
                   MsgDlgButton(mbOK), 0);
        return;
    }
    TBaseInstallForm::NextPage();
}

void TSelectFolderForm::FormResize(TObject*)
{
    // The spacers keep their heights whatever the page is sized to; the list
    // of folders takes the rest of the column.
    const std::pair<const char*, int32_t> Spacers[] = {{"TopSpacer", 18}, {"MiddleSpacer", 8}, {"BottomSpacer", 8}};
    for (const auto& [Name, Height] : Spacers)
        if (auto* Spacer = FormControl<TLabel>(*this, Name))
            Spacer->SetHeight(Height);
}
