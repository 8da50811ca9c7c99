#include "platform/win/user/DeviceChange.h"

#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"

#include <cctype>

void BroadcastMediaChange(char letter, bool arrival)
{
    const int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (drive < 0 || drive >= 26)
        return;
    PostMessageA(HWND_BROADCAST, WM_DEVICECHANGE, arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                 LPARAM(1u << drive));
}

std::optional<LRESULT> detail::DeliverMediaChange(const MSG& msg)
{
    // A record sent by hand in this process stands for a pointer; only the
    // plain unit masks of broadcasts are turned into records here.
    const bool broadcast = msg.message == WM_DEVICECHANGE &&
        (msg.wParam == DBT_DEVICEARRIVAL || msg.wParam == DBT_DEVICEREMOVECOMPLETE) && msg.lParam > 0 &&
        msg.lParam < (1 << 26) && !PointerFromParamValue(msg.lParam);
    if (!broadcast)
        return std::nullopt;
    DEV_BROADCAST_VOLUME volume;
    volume.dbcv_unitmask = DWORD(msg.lParam);
    volume.dbcv_flags = DBTF_MEDIA;
    const ScopedPointerParam record(&volume);
    return SendMessageA(msg.hwnd, WM_DEVICECHANGE, msg.wParam, record.Value());
}
