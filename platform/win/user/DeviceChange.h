// Device-change broadcasts: WM_DEVICECHANGE telling every top-level window of
// the machine, in every process, that a disc arrived in a drive or left it.
// The broadcast travels as a posted WM_DEVICECHANGE whose lParam is the drive's
// unit mask; each process turns it into the volume record Windows sends
// (DEV_BROADCAST_VOLUME with DBTF_MEDIA) just before the window gets it.
#pragma once

#include "platform/win/user/Messages.h"

#include <optional>

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_VOLUME = 0x00000002;
constexpr WORD DBTF_MEDIA = 0x0001;

struct DEV_BROADCAST_HDR {
    DWORD dbch_size = 0;
    DWORD dbch_devicetype = 0;
    DWORD dbch_reserved = 0;
};

struct DEV_BROADCAST_VOLUME {
    DWORD dbcv_size = sizeof(DEV_BROADCAST_VOLUME);
    DWORD dbcv_devicetype = DBT_DEVTYP_VOLUME;
    DWORD dbcv_reserved = 0;
    DWORD dbcv_unitmask = 0; // bit 0 is A:
    WORD dbcv_flags = 0;
};

// Tells every top-level window of the machine that a disc arrived in the drive
// (arrival) or was taken out (otherwise).
void BroadcastMediaChange(char letter, bool arrival);

namespace detail {

// A posted media change on its way to a window: sends the window
// WM_DEVICECHANGE with the volume record. Nothing for other messages.
std::optional<LRESULT> DeliverMediaChange(const MSG& msg);

} // namespace detail
