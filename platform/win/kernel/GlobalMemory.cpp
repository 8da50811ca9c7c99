/*
 * Keeps each global memory block as a zero-filled byte vector in one process-wide map keyed by
 * handle, guarded by a single mutex that every function takes. GlobalAlloc numbers blocks from a
 * counter that only grows, GlobalLock and GlobalSize look the handle up, and GlobalFree erases the
 * entry, which releases the bytes. The flags are not read: every block starts zeroed.
 */
#include "platform/win/kernel/GlobalMemory.h"

#include "platform/win/kernel/LastError.h"

#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Larger blocks are refused, as a failed allocation would be.
constexpr uint32_t MaxBlock = 1u << 30;

struct TBlocks {
    std::mutex lock;
    std::map<HGLOBAL, std::vector<uint8_t>> blocks;
    HGLOBAL next = 0x00100000;
};

TBlocks& Blocks()
{
    static TBlocks blocks;
    return blocks;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, uint32_t bytes)
{
    if (bytes > MaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    TBlocks& all = Blocks();
    std::lock_guard guard(all.lock);
    try {
        // The counter advances even when the vector can't be allocated, so that number is skipped
        // rather than reused.
        const HGLOBAL handle = all.next++;
        all.blocks.emplace(handle, std::vector<uint8_t>(bytes, 0));
        return handle;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

void* GlobalLock(HGLOBAL memory)
{
    TBlocks& all = Blocks();
    std::lock_guard guard(all.lock);
    auto it = all.blocks.find(memory);
    if (it == all.blocks.end())
        return nullptr;
    // A block of no bytes still has an address.
    return it->second.empty() ? static_cast<void*>(&it->second) : it->second.data();
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    TBlocks& all = Blocks();
    std::lock_guard guard(all.lock);
    return all.blocks.count(memory) ? TRUE : FALSE;
}

uint32_t GlobalSize(HGLOBAL memory)
{
    TBlocks& all = Blocks();
    std::lock_guard guard(all.lock);
    auto it = all.blocks.find(memory);
    return it == all.blocks.end() ? 0 : uint32_t(it->second.size());
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    TBlocks& all = Blocks();
    std::lock_guard guard(all.lock);
    return all.blocks.erase(memory) ? 0 : memory;
}
