// The windows of this process, by handle. Records are reached only on the
// window thread; whether a handle is a live window of this process may be
// asked from any thread.
#pragma once

#include "platform/win/user/WindowClass.h"
#include "platform/win/user/WindowProcedures.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace detail {

struct WindowRecord {
    WindowRecord(HWND handle, std::shared_ptr<const WindowClassRecord> windowClass)
        : handle(handle), windowClass(std::move(windowClass)), procedures(this->windowClass->procedure),
          extra(size_t(this->windowClass->windowExtraBytes))
    {
    }

    HWND handle;
    std::shared_ptr<const WindowClassRecord> windowClass;
    ProcedureChain procedures;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG id = 0;
    LONG userData = 0;
    HINSTANCE instance = 0;
    std::vector<uint8_t> extra;
    HWND parent = 0; // 0 for a top-level window
    HWND owner = 0;
    uint32_t menu = 0; // the HMENU of a top-level window's menu bar
    std::string text;
    uint32_t icons[2] = {0, 0};  // WM_SETICON's ICON_SMALL and ICON_BIG
    RECT rect;                   // relative to the parent's client area; screen for top-level
    RECT normalRect;             // the restored rectangle while minimized or maximized
    std::optional<RECT> invalid; // client area waiting for WM_PAINT
    bool eraseWanted = false;    // an invalidation of it asked for erasing
    bool shown = false;          // has been visible once
    bool destroying = false;
};

WindowRecord* FindWindowRecord(HWND hwnd);
WindowRecord& AddWindowRecord(std::unique_ptr<WindowRecord> record);
void RemoveWindowRecord(HWND hwnd);
// Any thread.
bool IsLocalWindow(HWND hwnd);

// Siblings in z-order, topmost first: the children of `parent`, or the
// top-level windows for parent 0 (none for a window that is gone). The
// vector is live; copy it before calls that may create or destroy windows.
std::vector<HWND>& ZOrder(HWND parent);
void PlaceInZOrder(HWND hwnd, HWND parent, std::size_t position);
void LeaveZOrder(HWND hwnd, HWND parent);

} // namespace detail
