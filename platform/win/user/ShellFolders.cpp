/*
 * Maps CSIDL numbers to item id lists, plain heap objects holding a path, a display name and the
 * CSIDL. File-system special folders get their path from the user's shell folders and are created
 * on lookup; virtual ones keep an empty path. Each list made here is freed by CoTaskMemFree.
 */
#include "platform/win/user/ShellFolders.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/kernel/ShellFolderDefaults.h"

#include <algorithm>
#include <cstring>

namespace {

struct TSpecialFolder {
    int32_t Csidl;
    const char* Name;
    // Its value among the user's shell folders; null for a virtual folder.
    const char* ShellFolderValue;
};

// CSIDL_DESKTOP and CSIDL_DESKTOPDIRECTORY both use the "Desktop" value, so both give the same
// path.
constexpr TSpecialFolder SpecialFolders[] = {
    {CSIDL_DESKTOP, "Desktop", "Desktop"},
    {CSIDL_PROGRAMS, "Programs", "Programs"},
    {CSIDL_CONTROLS, "Control Panel", nullptr},
    {CSIDL_PRINTERS, "Printers", nullptr},
    {CSIDL_PERSONAL, "My Documents", "Personal"},
    {CSIDL_FAVORITES, "Favorites", "Favorites"},
    {CSIDL_STARTUP, "StartUp", "Startup"},
    {CSIDL_RECENT, "Recent", "Recent"},
    {CSIDL_SENDTO, "SendTo", "SendTo"},
    {CSIDL_BITBUCKET, "Recycle Bin", nullptr},
    {CSIDL_STARTMENU, "Start Menu", "Start Menu"},
    {CSIDL_DESKTOPDIRECTORY, "Desktop", "Desktop"},
    {CSIDL_DRIVES, "My Computer", nullptr},
    {CSIDL_NETWORK, "Network Neighborhood", nullptr},
    {CSIDL_NETHOOD, "NetHood", "NetHood"},
    {CSIDL_FONTS, "Fonts", "Fonts"},
    {CSIDL_TEMPLATES, "ShellNew", "Templates"},
};

} // namespace

HRESULT SHGetSpecialFolderLocation(HWND, int32_t nFolder, LPITEMIDLIST* ppidl)
{
    const auto* Found = std::find_if(std::begin(SpecialFolders), std::end(SpecialFolders),
                                     [&](const TSpecialFolder& F) { return F.Csidl == nFolder; });
    // A null ppidl and an unknown CSIDL both answer E_INVALIDARG and leave *ppidl untouched.
    if (!ppidl || Found == std::end(SpecialFolders))
        return E_INVALIDARG;
    auto* List = new ITEMIDLIST{};
    List->DisplayName = Found->Name;
    List->Csidl = nFolder;
    if (Found->ShellFolderValue) {
        List->Path = ShellFolder(Found->ShellFolderValue);
        // Created here so the path handed back exists even on first use.
        ForceDirectories(List->Path);
    }
    *ppidl = List;
    return S_OK;
}

LPITEMIDLIST ILCreateFromPathA(const char* pszPath)
{
    if (!pszPath || !*pszPath)
        return nullptr;
    auto* List = new ITEMIDLIST{};
    List->Path = pszPath;
    // The trailing backslash goes first, so "C:\Games\" is shown as "Games"; when no name is left,
    // the whole path is shown. The path is not checked to exist, and Csidl stays -1.
    const std::string Name = ExtractFileName(ExcludeTrailingBackslash(List->Path));
    List->DisplayName = Name.empty() ? List->Path : Name;
    return List;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* pszPath)
{
    if (!pszPath)
        return FALSE;
    *pszPath = '\0';
    // A path of 259 characters copies 260 bytes with its NUL; one of 260 characters is refused.
    if (!pidl || pidl->Path.empty() || pidl->Path.size() >= MAX_PATH)
        return FALSE;
    std::memcpy(pszPath, pidl->Path.c_str(), pidl->Path.size() + 1);
    return TRUE;
}

void CoTaskMemFree(LPITEMIDLIST pidl)
{
    // Deleting null does nothing.
    delete pidl;
}
