// The page on which the user names the Start menu folder of the program's
// links: an edit over the folders that exist already.
#pragma once

#include "installer/wizard/dlgcmp_TBaseContainer.h"

#include <string>

class TCustomShellLinkGroup;

class TSelectFolderForm : public TBaseInstallForm {
public:
    explicit TSelectFolderForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Passed over when there is no link group to name.
    bool SkipPage() override;
    // The buttons, the existing folders and the group's current folder.
    void SetButtons() override;
    // Only with a folder name that stays inside the Programs folder.
    void NextPage() override;

    void FolderListBoxClick(TObject* Sender);
    void FolderEditChange(TObject* Sender);
    void FormResize(TObject* Sender);

private:
    TCustomShellLinkGroup* LinkGroup() const;
    void FillExistingFolders();
    std::string CurrentFolder() const;
};

// A name the link group's folder can take under the Programs folder: not
// empty, one folder deep, no "." or "..", none of the characters Windows
// refuses in a name, at most 255 characters.
bool IsSingleFolderName(const std::string& Name);
