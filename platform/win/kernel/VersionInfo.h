// Version information of files: the version resource of PE images (EXE, DLL,
// OCX) and the version section of our own programs. The block handed out is
// in the 8-bit layout of the ANSI functions (see VersionBlock.h), so its keys
// and strings can be found by a byte search.
#pragma once

#include "platform/win/kernel/ByteSource.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct VS_FIXEDFILEINFO {
    DWORD dwSignature = 0;
    DWORD dwStrucVersion = 0;
    DWORD dwFileVersionMS = 0;
    DWORD dwFileVersionLS = 0;
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
    DWORD dwFileFlagsMask = 0;
    DWORD dwFileFlags = 0;
    DWORD dwFileOS = 0;
    DWORD dwFileType = 0;
    DWORD dwFileSubtype = 0;
    DWORD dwFileDateMS = 0;
    DWORD dwFileDateLS = 0;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VOS__WINDOWS32 = 4;
constexpr DWORD VFT_APP = 1;

// The ELF section in which our programs carry their version block (in the
// wide layout, as a resource compiler writes it).
constexpr char kVersionSectionName[] = ".velmorin_version";

// The size of a file's version block; 0 with GetLastError set when it has
// none (the file's own error when it cannot be opened). handle, when given,
// is set to 0.
DWORD GetFileVersionInfoSizeA(const std::string& fileName, DWORD* handle);

// Reads a file's version block into data. Fails (FALSE, with
// ERROR_INSUFFICIENT_BUFFER) when length is smaller than the block: a cut
// block would mislead every later query.
BOOL GetFileVersionInfoA(const std::string& fileName, DWORD handle, DWORD length, void* data);

// Finds a value in a block that GetFileVersionInfoA filled: "\" the fixed file
// information, "\VarFileInfo\Translation" the language and code page pairs,
// "\StringFileInfo\040904E4\CompanyName" a string (length counts its NUL).
// The pointer points into the block.
BOOL VerQueryValueA(const void* block, const std::string& subBlock, const void** buffer, UINT* length);

// The 8-bit version block of an image's bytes; nothing when there is none or
// the image is malformed.
std::optional<std::vector<uint8_t>> VersionBlockOfImage(const TByteSource& image);
