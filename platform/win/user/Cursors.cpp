/*
 * Keeps a process-wide table of cursor handles, the images behind them, and the current cursor.
 * Standard IDC_ cursors are built on first request and cached by number, so each later LoadCursorA
 * with instance 0 returns the same handle. Module cursors are parsed from their RT_CURSOR bytes
 * and get a fresh handle on each load. SetCursor accepts only handles in the table and tells the
 * display when the current one changes.
 */
#include "platform/win/user/Cursors.h"

#include "platform/win/kernel/LastError.h"

#include <algorithm>
#include <map>

namespace {

constexpr WORD kStandardCursors[] = {IDC_ARROW,  IDC_IBEAM,   IDC_WAIT,     IDC_CROSS,       IDC_UPARROW,
                                     IDC_SIZE,   IDC_ICON,    IDC_SIZENWSE, IDC_SIZENESW,    IDC_SIZEWE,
                                     IDC_SIZENS, IDC_SIZEALL, IDC_NO,       IDC_APPSTARTING, IDC_HELP};

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr uint32_t kBitmapHeaderSize = 40;

struct CursorTable {
    std::map<HCURSOR, TCursorImage> cursors;
    std::map<WORD, HCURSOR> standard;
    HCURSOR current = 0;
    HCURSOR lastHandle = 0x00010100; // cursors are the process's own, numbered apart from windows
};

CursorTable& Table()
{
    static CursorTable table;
    return table;
}

// Reads a little-endian word: bytes 0x20, 0x01 give 0x0120 (288). Callers keep at+1 within the
// span.
uint16_t Word(std::span<const uint8_t> bytes, std::size_t at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

uint32_t Dword(std::span<const uint8_t> bytes, std::size_t at)
{
    return uint32_t(Word(bytes, at)) | uint32_t(Word(bytes, at + 2)) << 16;
}

// Pre-increments, so the first cursor handed out is 0x00010101 and no handle is reused after
// DestroyCursor.
HCURSOR Add(const TCursorImage& image)
{
    HCURSOR cursor = ++Table().lastHandle;
    Table().cursors.emplace(cursor, image);
    return cursor;
}

// The bytes of a module's cursor resource; empty with the lookup's error.
std::span<const uint8_t> CursorResource(HINSTANCE instance, const TResourceName& name)
{
    HRSRC resource = FindResourceA(instance, name, RT_CURSOR);
    HGLOBAL data = resource ? LoadResource(instance, resource) : 0;
    if (!data)
        return {};
    return {static_cast<const uint8_t*>(LockResource(data)), SizeofResource(instance, resource)};
}

// A program may draw a standard cursor itself: its own cursor resource
// numbered as the standard one stands in for the display's shape.
TCursorImage StandardImage(WORD id)
{
    // A missing program resource is no error for the caller, so the lookup's last error is put
    // back.
    const DWORD lastError = GetLastError();
    const std::span<const uint8_t> file = CursorResource(HInstance, MAKEINTRESOURCEA(id));
    SetLastError(lastError);
    std::optional<TCursorImage> image = detail::ParseCursorFile(file);
    // Without a usable resource the image is an empty bitmap at 32 by 32, which the display draws
    // as its own shape for the id.
    if (!image) {
        image.emplace();
        image->size = SIZE{32, 32};
    }
    image->standard = id;
    return *image;
}

HCURSOR StandardCursor(WORD id)
{
    // Only the listed IDC_ numbers are standard. A string name reaches here as 0 and fails the
    // same way.
    if (std::find(std::begin(kStandardCursors), std::end(kStandardCursors), id) == std::end(kStandardCursors)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    auto& standard = Table().standard;
    auto found = standard.find(id);
    if (found != standard.end())
        return found->second;
    return standard.emplace(id, Add(StandardImage(id))).first->second;
}

} // namespace

HCURSOR LoadCursorA(HINSTANCE instance, const TResourceName& name)
{
    if (instance == 0)
        return StandardCursor(name.IsId() ? name.Id() : 0);
    const std::span<const uint8_t> file = CursorResource(instance, name);
    if (file.empty())
        return 0;
    std::optional<TCursorImage> image = detail::ParseCursorFile(file);
    if (!image) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    return Add(*image);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    CursorTable& table = Table();
    HCURSOR previous = table.current;
    // An unknown non-zero handle leaves the current cursor unchanged; the caller still gets the
    // current one back.
    if (cursor != 0 && !table.cursors.contains(cursor))
        return previous;
    table.current = cursor;
    if (TDisplay* display = CurrentDisplay(); display && cursor != previous)
        display->CursorChanged(cursor);
    return previous;
}

HCURSOR GetCursor()
{
    return Table().current;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    CursorTable& table = Table();
    auto found = table.cursors.find(cursor);
    // Standard cursors stay because the cache hands them out again. The current cursor stays so
    // that table.current always names an entry or 0.
    if (found == table.cursors.end() || found->second.standard != 0 || cursor == table.current)
        return FALSE;
    table.cursors.erase(found);
    return TRUE;
}

namespace detail {

std::optional<TCursorImage> CursorImage(HCURSOR cursor)
{
    auto found = Table().cursors.find(cursor);
    if (found == Table().cursors.end())
        return std::nullopt;
    return found->second;
}

std::optional<TCursorImage> ParseCursorFile(std::span<const uint8_t> file)
{
    // Checks the directory: the reserved word is 0, the type is 2 and the image count is not 0.
    // Only the first 16-byte entry is read.
    if (file.size() < kDirectorySize + kEntrySize || Word(file, 0) != 0 || Word(file, 2) != 2 || Word(file, 4) == 0)
        return std::nullopt;
    std::span<const uint8_t> entry = file.subspan(kDirectorySize, kEntrySize);
    uint32_t size = Dword(entry, 8);
    uint32_t offset = Dword(entry, 12);
    // The offset is checked before the subtraction so the range test cannot wrap. For a 1000-byte
    // file with offset 22, size 978 passes and size 979 fails. The bitmap must hold at least its
    // 40-byte header.
    if (size < kBitmapHeaderSize || offset > file.size() || size > file.size() - offset)
        return std::nullopt;
    TCursorImage image;
    // A width or height byte of 0 means 256.
    image.size = SIZE{entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256};
    image.hotSpot = POINT{Word(entry, 4), Word(entry, 6)};
    if (image.hotSpot.x >= image.size.cx || image.hotSpot.y >= image.size.cy)
        return std::nullopt;
    image.bitmap = file.subspan(offset, size);
    return image;
}

} // namespace detail
