/*
 * Maps numbers to pointers in one process-wide table guarded by a mutex, so a message parameter
 * can carry a number instead of an address. The ScopedPointerParam constructor registers a pointer
 * under a fresh number. PointerFromParamValue looks the number up, and the destructor erases the
 * entry, so lookups after the scope has ended return nullptr.
 */
#include "platform/win/user/PointerParams.h"

#include <mutex>
#include <unordered_map>

namespace {

struct PointerTable {
    std::mutex mutex;
    std::unordered_map<LPARAM, void*> pointers;
    // Numbers start high so that a small plain number is never taken for one.
    uint32_t next = 0x40000000;
};

PointerTable& Table()
{
    static PointerTable table;
    return table;
}

} // namespace

// A null pointer gets value 0 and no entry. The loop skips 0, -1 and any number still registered,
// so once the counter wraps, a live entry is never reused.
ScopedPointerParam::ScopedPointerParam(const void* pointer) : value_(0)
{
    if (!pointer)
        return;
    PointerTable& table = Table();
    std::lock_guard lock(table.mutex);
    do
        value_ = LPARAM(table.next++);
    while (value_ == 0 || value_ == -1 || table.pointers.contains(value_));
    table.pointers.emplace(value_, const_cast<void*>(pointer));
}

ScopedPointerParam::~ScopedPointerParam()
{
    // A null-pointer param was never registered, so there is nothing to erase.
    if (value_ == 0)
        return;
    PointerTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.pointers.erase(value_);
}

void* PointerFromParamValue(LPARAM value)
{
    PointerTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.pointers.find(value);
    return found == table.pointers.end() ? nullptr : found->second;
}
