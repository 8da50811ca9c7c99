// Message parameters are 32-bit numbers, as in the programs' Windows. A message
// whose parameter points at a record (CREATESTRUCTA, WINDOWPOS, MINMAXINFO, a
// text buffer) carries a number that stands for the pointer while the sender's
// scope lives; the receiver turns it back with PointerFromParam.
#pragma once

#include "platform/win/kernel/WinTypes.h"

class ScopedPointerParam {
public:
    explicit ScopedPointerParam(const void* pointer);
    ~ScopedPointerParam();
    ScopedPointerParam(const ScopedPointerParam&) = delete;
    ScopedPointerParam& operator=(const ScopedPointerParam&) = delete;

    LPARAM Value() const { return value_; }

private:
    LPARAM value_;
};

// The pointer a parameter stands for; nullptr when it stands for none (0, a
// plain number, or a pointer whose scope has ended).
void* PointerFromParamValue(LPARAM value);

template <class T>
T* PointerFromParam(LPARAM value)
{
    return static_cast<T*>(PointerFromParamValue(value));
}
