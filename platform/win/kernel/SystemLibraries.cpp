#include "platform/win/kernel/SystemLibraries.h"

#include "platform/rtl/StrUtils.h"

namespace {

// The common dialogs: 703 names the command that makes a new folder.
constexpr TSystemString kCommonDialogs[] = {{703, "Create New Folder"}};
// The shell: 8977 asks for a new folder's name, 9248 heads the folder browser.
constexpr TSystemString kShell[] = {{8977, "Name of the new folder:"}, {9248, "Select a folder:"}};

} // namespace

std::span<const TSystemString> SystemLibraryStrings(const std::string& FileName)
{
    if (SameText(FileName, "comdlg32.dll"))
        return kCommonDialogs;
    if (SameText(FileName, "shell32.dll"))
        return kShell;
    return {};
}
