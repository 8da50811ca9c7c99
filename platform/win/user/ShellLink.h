// The shell's link object: what IShellLinkA and IPersistFile give a program.
// A link is kept in memory until Save writes it as a ".lnk" file in the shell
// link binary format: the 76-byte header (hot key, show command, the target's
// attributes, size and times), the link information with the target's volume
// and local path, then the name strings (working folder, arguments, icon) in
// UTF-16. The file is written beside its final name and renamed over it, so a
// reader never sees half a link.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
// A Windows error code as an HRESULT (FACILITY_WIN32).
constexpr HRESULT HRESULT_FROM_WIN32(DWORD Code)
{
    return Code == 0 ? S_OK : static_cast<HRESULT>((Code & 0xFFFF) | 0x80070000u);
}

// The link flags of the header.
constexpr uint32_t SLDF_HAS_LINK_INFO = 0x2;
constexpr uint32_t SLDF_HAS_WORKINGDIR = 0x10;
constexpr uint32_t SLDF_HAS_ARGS = 0x20;
constexpr uint32_t SLDF_HAS_ICONLOCATION = 0x40;
constexpr uint32_t SLDF_UNICODE = 0x80;

// What a link holds, as the setters left it.
struct TShellLinkData {
    std::string Path;
    std::string Arguments;
    std::string WorkingDirectory;
    std::string IconLocation;
    int32_t IconIndex = 0;
    WORD HotKey = 0;
    int32_t ShowCmd = 1;
};

class TShellLinkObject {
public:
    // IShellLinkA. A text longer than MAX_PATH is refused with E_INVALIDARG.
    HRESULT SetPath(const char* File);
    HRESULT SetArguments(const char* Arguments);
    HRESULT SetWorkingDirectory(const char* Dir);
    HRESULT SetIconLocation(const char* IconPath, int32_t Index);
    HRESULT SetHotkey(WORD HotKey);
    HRESULT SetShowCmd(int32_t ShowCmd);
    // IPersistFile: writes the link to FileName, a full Windows path; a
    // failure answers the Windows error as an HRESULT and leaves an existing
    // file as it was. Remember makes FileName the link's current file.
    HRESULT Save(const char16_t* FileName, BOOL Remember);
    const std::string& CurFile() const { return curFile_; }

    const TShellLinkData& Data() const { return data_; }

private:
    TShellLinkData data_;
    std::string curFile_;
};

// Windows-1252 text as UTF-16, as MultiByteToWideChar gives it for Save.
std::u16string AnsiToWide(const std::string& Text);

// The fields of a link file's bytes; false for bytes that are no link or
// whose sizes and offsets do not lie inside them. Texts are cut to MAX_PATH.
bool ReadShellLink(const std::vector<uint8_t>& Bytes, TShellLinkData& Data);

// The bytes of a link file for Data, the target's volume and file facts read
// from the machine when it exists.
std::vector<uint8_t> ShellLinkBytes(const TShellLinkData& Data);
