/*
 * Maps handles to shared kernel objects in one process-wide table under a mutex. AddHandle gives
 * each object the next number, starting at 0x100 and stepping by 4, and CloseHandle drops the
 * table's reference. WaitForSingleObject finds the object and forwards to its virtual Wait, whose
 * base version fails.
 */
#include "platform/win/kernel/HandleTable.h"

#include <map>
#include <mutex>

namespace {

struct THandleTable {
    std::mutex lock;
    std::map<HANDLE, std::shared_ptr<TKernelObject>> objects;
    HANDLE next = 0x100;
};

THandleTable& Table()
{
    static THandleTable table;
    return table;
}

} // namespace

HANDLE AddHandle(std::shared_ptr<TKernelObject> object)
{
    THandleTable& table = Table();
    std::lock_guard guard(table.lock);
    const HANDLE handle = table.next;
    table.next += 4;
    table.objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<TKernelObject> HandleObject(HANDLE handle)
{
    THandleTable& table = Table();
    std::lock_guard guard(table.lock);
    const auto found = table.objects.find(handle);
    return found == table.objects.end() ? nullptr : found->second;
}

BOOL CloseHandle(HANDLE handle)
{
    // The object is moved out here and released only when the function returns, after the guard is
    // gone, so its destructor never runs while the table's mutex is held.
    std::shared_ptr<TKernelObject> closing;
    {
        THandleTable& table = Table();
        std::lock_guard guard(table.lock);
        const auto found = table.objects.find(handle);
        if (found == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        closing = std::move(found->second);
        table.objects.erase(found);
    }
    return TRUE;
}

DWORD TKernelObject::Wait(DWORD)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    const std::shared_ptr<TKernelObject> object = HandleObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(milliseconds);
}
