// The shell's name space as the folder browser sees it: item id lists that
// name a folder (a file-system folder, or a virtual one such as the Control
// Panel, which has no path), the special folders of the machine by CSIDL,
// and the calls that read and free them.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = int32_t(0x80070057);

constexpr int32_t CSIDL_DESKTOP = 0;
constexpr int32_t CSIDL_PROGRAMS = 2;
constexpr int32_t CSIDL_CONTROLS = 3;
constexpr int32_t CSIDL_PRINTERS = 4;
constexpr int32_t CSIDL_PERSONAL = 5;
constexpr int32_t CSIDL_FAVORITES = 6;
constexpr int32_t CSIDL_STARTUP = 7;
constexpr int32_t CSIDL_RECENT = 8;
constexpr int32_t CSIDL_SENDTO = 9;
constexpr int32_t CSIDL_BITBUCKET = 10;
constexpr int32_t CSIDL_STARTMENU = 11;
constexpr int32_t CSIDL_DESKTOPDIRECTORY = 16;
constexpr int32_t CSIDL_DRIVES = 17;
constexpr int32_t CSIDL_NETWORK = 18;
constexpr int32_t CSIDL_NETHOOD = 19;
constexpr int32_t CSIDL_FONTS = 20;
constexpr int32_t CSIDL_TEMPLATES = 21;

// One folder of the name space. Path is its Windows path, empty for a
// virtual folder; Csidl the special folder it is, -1 for none.
struct ITEMIDLIST {
    std::string Path;
    std::string DisplayName;
    int32_t Csidl = -1;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// The special folder's item id list in *ppidl (free it with CoTaskMemFree).
// File-system ones are the machine's folders under C:\WINDOWS (made when
// missing); My Computer, the Control Panel, Printers, the Recycle Bin and the
// network are virtual. E_INVALIDARG for an unknown CSIDL.
HRESULT SHGetSpecialFolderLocation(HWND hwndOwner, int32_t nFolder, LPITEMIDLIST* ppidl);
// A new item id list for a file-system folder.
LPITEMIDLIST ILCreateFromPathA(const char* pszPath);
// Copies the folder's path (at most MAX_PATH bytes with the NUL) and answers
// TRUE; FALSE for a virtual folder or no list.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* pszPath);
// Frees an item id list made by these calls; null does nothing.
void CoTaskMemFree(LPITEMIDLIST pidl);
