// The process's kernel handles (files, processes, mutexes, snapshots). Each is
// a number unique in the process and never reused, so a closed handle stays
// unknown. CloseHandle works on every kind.
#pragma once

#include "platform/win/LastError.h"
#include "platform/win/WinTypes.h"

#include <memory>

class TKernelObject {
public:
    virtual ~TKernelObject() = default;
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
