/*
 * Keeps the process's registered window classes in one function-local table of shared records.
 * RegisterClassA and RegisterClassExA fill a record and pass it to Register, which checks it and
 * appends it with a new atom. Lookups go by name without regard to case. Windows can hold the same
 * shared records, which is how UnregisterClassA tells whether a class is still in use.
 */
#include "platform/win/user/WindowClass.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/LastError.h"

#include <algorithm>
#include <vector>

namespace {

struct ClassTable {
    std::vector<std::shared_ptr<detail::WindowClassRecord>> classes;
    // Each registration takes the next value, so the first class gets 0xC001; nothing lowers it,
    // so an unregistered class's atom is not handed out again.
    ATOM lastAtom = 0xC000; // class atoms live in the string-atom range
};

ClassTable& Classes()
{
    static ClassTable table;
    return table;
}

std::vector<std::shared_ptr<detail::WindowClassRecord>>::iterator FindClass(const std::string& name)
{
    auto& classes = Classes().classes;
    return std::find_if(classes.begin(), classes.end(),
                        [&](const auto& record) { return SameText(record->name, name); });
}

// Rejects an empty name, a missing procedure, or window extra bytes outside 0..kMaxExtraBytes with
// ERROR_INVALID_PARAMETER. Rejects a name already registered, in any case, with
// ERROR_CLASS_ALREADY_EXISTS. No atom is spent on a failure.
ATOM Register(detail::WindowClassRecord record)
{
    if (record.name.empty() || !record.function || record.windowExtraBytes < 0 ||
        record.windowExtraBytes > kMaxExtraBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(record.name) != Classes().classes.end()) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    record.atom = ++Classes().lastAtom;
    record.procedure = WindowProcedureNumber(record.function);
    Classes().classes.push_back(std::make_shared<detail::WindowClassRecord>(std::move(record)));
    return Classes().classes.back()->atom;
}

} // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    detail::WindowClassRecord record;
    record.name = windowClass->lpszClassName;
    record.style = windowClass->style;
    record.function = windowClass->lpfnWndProc;
    record.windowExtraBytes = windowClass->cbWndExtra;
    record.instance = windowClass->hInstance;
    record.icon = windowClass->hIcon;
    record.cursor = windowClass->hCursor;
    record.background = windowClass->hbrBackground;
    // A null menu name is kept as an empty string.
    record.menuName = windowClass->lpszMenuName ? windowClass->lpszMenuName : "";
    return Register(std::move(record));
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSA plain{windowClass->style,        windowClass->lpfnWndProc,   windowClass->cbClsExtra,
                    windowClass->cbWndExtra,   windowClass->hInstance,     windowClass->hIcon,
                    windowClass->hCursor,      windowClass->hbrBackground, windowClass->lpszMenuName,
                    windowClass->lpszClassName};
    ATOM atom = RegisterClassA(&plain);
    // The small icon goes onto the record just added; the lookup can be dereferenced because a
    // nonzero atom means the name is now in the table.
    if (atom)
        (*FindClass(plain.lpszClassName))->smallIcon = windowClass->hIconSm;
    return atom;
}

BOOL UnregisterClassA(const char* className, HINSTANCE)
{
    // A null name is treated as a class that does not exist.
    auto found = className ? FindClass(className) : Classes().classes.end();
    if (found == Classes().classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The table itself holds one reference, so a count above one means a window or another holder
    // still keeps the record, and the class stays registered.
    if (found->use_count() > 1) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    Classes().classes.erase(found);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, const char* className, WNDCLASSA* windowClass)
{
    // The instance argument is not consulted; a class is found by name alone. Class extra bytes
    // come back as 0 and the menu name as nullptr.
    auto record = className ? detail::FindWindowClass(className) : nullptr;
    if (!record || !windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *windowClass = WNDCLASSA{
        record->style,  record->function,   0,       record->windowExtraBytes, record->instance, record->icon,
        record->cursor, record->background, nullptr, record->name.c_str()};
    return TRUE;
}

namespace detail {

std::shared_ptr<const WindowClassRecord> FindWindowClass(const std::string& name)
{
    auto found = FindClass(name);
    return found == Classes().classes.end() ? nullptr : *found;
}

} // namespace detail
