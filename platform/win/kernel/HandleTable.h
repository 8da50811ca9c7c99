// The process's kernel handles (files, processes, mutexes, snapshots). Each is
// a number unique in the process and never reused, so a closed handle stays
// unknown. CloseHandle works on every kind.
#pragma once

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/WinTypes.h"

#include <memory>

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

class TKernelObject {
public:
    virtual ~TKernelObject() = default;
    // WaitForSingleObject on the object; objects that can't be waited on fail
    // with ERROR_INVALID_HANDLE.
    virtual DWORD Wait(DWORD milliseconds);
};

HANDLE AddHandle(std::shared_ptr<TKernelObject> object);

// The object of a handle; null (with ERROR_INVALID_HANDLE) for an unknown
// handle or one of another kind.
std::shared_ptr<TKernelObject> HandleObject(HANDLE handle);
template <typename TObject>
std::shared_ptr<TObject> HandleObjectOf(HANDLE handle)
{
    std::shared_ptr<TObject> object = std::dynamic_pointer_cast<TObject>(HandleObject(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

BOOL CloseHandle(HANDLE handle);

// WAIT_OBJECT_0 when the object is signalled (a process has ended, a mutex is
// now owned by the calling thread), WAIT_TIMEOUT after the milliseconds
// (INFINITE: never), WAIT_FAILED for a handle that can't be waited on.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
