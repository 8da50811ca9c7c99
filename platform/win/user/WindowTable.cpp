/*
 * Holds this process's window records by handle, a z-order sibling list per parent, and a set of
 * live handles. Records and sibling lists have no lock; only the live set has a mutex, so any
 * thread can ask whether a handle is local.
 */
#include "platform/win/user/WindowTable.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

struct Table {
    std::unordered_map<HWND, std::unique_ptr<detail::WindowRecord>> records;
    std::unordered_map<HWND, std::vector<HWND>> children; // 0: the top-level windows
    std::mutex liveMutex;
    std::unordered_set<HWND> live;
};

Table& Windows()
{
    static Table table;
    return table;
}

} // namespace

namespace detail {

WindowRecord* FindWindowRecord(HWND hwnd)
{
    auto& records = Windows().records;
    auto found = records.find(hwnd);
    return found == records.end() ? nullptr : found->second.get();
}

WindowRecord& AddWindowRecord(std::unique_ptr<WindowRecord> record)
{
    Table& table = Windows();
    HWND hwnd = record->handle;
    {
        std::lock_guard lock(table.liveMutex);
        table.live.insert(hwnd);
    }
    // For a handle already present, emplace keeps the existing record and returns it.
    return *table.records.emplace(hwnd, std::move(record)).first->second;
}

void RemoveWindowRecord(HWND hwnd)
{
    Table& table = Windows();
    {
        std::lock_guard lock(table.liveMutex);
        table.live.erase(hwnd);
    }
    // The handle's own child list goes; its place in its parent's list is left to LeaveZOrder.
    table.children.erase(hwnd);
    table.records.erase(hwnd);
}

bool IsLocalWindow(HWND hwnd)
{
    Table& table = Windows();
    std::lock_guard lock(table.liveMutex);
    return table.live.contains(hwnd);
}

std::vector<HWND>& ZOrder(HWND parent)
{
    Table& table = Windows();
    if (parent != 0 && !table.records.contains(parent)) {
        static std::vector<HWND> none; // a gone window has no children
        // Cleared on each call, so anything inserted for a gone parent is dropped by the next
        // lookup.
        none.clear();
        return none;
    }
    return table.children[parent];
}

void PlaceInZOrder(HWND hwnd, HWND parent, std::size_t position)
{
    std::vector<HWND>& siblings = ZOrder(parent);
    // Positions past the end append: position 5 among two siblings inserts at index 2.
    siblings.insert(siblings.begin() + std::ptrdiff_t(std::min(position, siblings.size())), hwnd);
}

void LeaveZOrder(HWND hwnd, HWND parent)
{
    std::erase(ZOrder(parent), hwnd);
}

} // namespace detail
