/*
 * Keeps one process-wide clipboard in static state: an open flag, (format, handle) pairs in the
 * order each format was first set, and the names of registered formats. EmptyClipboard and
 * SetClipboardData need the clipboard open, while reads do not. The clipboard owns the handles it
 * holds and frees them when they are replaced or emptied: DeleteObject for bitmaps and palettes,
 * GlobalFree for the rest. The window passed to OpenClipboard is ignored.
 */
#include "platform/win/user/ClipboardApi.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The name at index i gets format 0xC000 + i, so the third name registered is 0xC002.
constexpr UINT FirstNamedFormat = 0xC000;

struct TClipboardState {
    bool open = false;
    std::vector<std::pair<UINT, HANDLE>> data;
    std::vector<std::string> names;
};

TClipboardState& State()
{
    static TClipboardState state;
    return state;
}

void Release(UINT format, HANDLE data)
{
    if (format == CF_BITMAP || format == CF_PALETTE)
        DeleteObject(data);
    else
        GlobalFree(data);
}

} // namespace

BOOL OpenClipboard(HWND)
{
    // Only one open at a time, even for the same caller; a second open fails until CloseClipboard.
    if (State().open)
        return FALSE;
    State().open = true;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!State().open)
        return FALSE;
    State().open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    TClipboardState& state = State();
    if (!state.open)
        return FALSE;
    for (const auto& [format, data] : state.data)
        Release(format, data);
    state.data.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    TClipboardState& state = State();
    // Format 0 is rejected.
    if (!state.open || format == 0)
        return 0;
    auto it = std::find_if(state.data.begin(), state.data.end(),
                           [&](const auto& entry) { return entry.first == format; });
    // A replacement keeps the format's place in the enumeration order. The old handle is freed
    // unless the same handle is stored again.
    if (it != state.data.end()) {
        if (it->second != data)
            Release(format, it->second);
        it->second = data;
    } else {
        state.data.emplace_back(format, data);
    }
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    for (const auto& [have, data] : State().data)
        if (have == format)
            return data;
    return 0;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return GetClipboardData(format) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format)
{
    const auto& data = State().data;
    if (format == 0)
        return data.empty() ? 0 : data.front().first;
    // With formats [1, 8], Enum(0) gives 1, Enum(1) gives 8, and Enum(8) or an unknown format
    // gives 0.
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i].first == format)
            return data[i + 1].first;
    return 0;
}

UINT RegisterClipboardFormatA(const char* name)
{
    if (!name || !*name)
        return 0;
    std::vector<std::string>& names = State().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], name))
            return FirstNamedFormat + UINT(i);
    names.emplace_back(name);
    return FirstNamedFormat + UINT(names.size() - 1);
}

int32_t GetClipboardFormatNameA(UINT format, char* buffer, int32_t maxCount)
{
    const std::vector<std::string>& names = State().names;
    if (format < FirstNamedFormat || format - FirstNamedFormat >= names.size() || !buffer || maxCount <= 0)
        return 0;
    const std::string& name = names[format - FirstNamedFormat];
    // At most maxCount - 1 characters are copied, then a terminator. A 9-character name with
    // maxCount 5 copies 4 and returns 4.
    const int32_t count = std::min<int32_t>(int32_t(name.size()), maxCount - 1);
    std::memcpy(buffer, name.data(), size_t(count));
    buffer[count] = 0;
    return count;
}
