/*
 * MessageBeep only bumps an atomic counter, which BeepCount reads back.
 */
#include "platform/win/mm/Sound.h"

#include <atomic>

namespace {
std::atomic<uint32_t> beeps{0};
} // namespace

BOOL MessageBeep(UINT)
{
    ++beeps;
    return TRUE;
}

uint32_t detail::BeepCount()
{
    return beeps;
}
