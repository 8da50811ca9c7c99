// The Media Control Interface for the CD-audio device: commands as records
// (mciSendCommandA) and as text (mciSendStringA), device ids, error texts.
// Devices of type "cdaudio" drive the machine's CD-ROM drives (CdAudioDriver.h).
// Window thread only: notifications are posted to the callback window as
// MM_MCINOTIFY (wParam the MCI_NOTIFY_* code, lParam the device id).
#pragma once

#include "platform/win/mm/MciErrors.h"

#include <cstdint>

using MCIDEVICEID = UINT;
using DWORD_PTR = uintptr_t;

constexpr UINT MM_MCINOTIFY = 0x3B9;

// Commands.
constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_SEEK = 0x0807;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_PAUSE = 0x0809;
constexpr UINT MCI_GETDEVCAPS = 0x080B;
constexpr UINT MCI_SET = 0x080D;
constexpr UINT MCI_STEP = 0x080E;
constexpr UINT MCI_STATUS = 0x0814;
constexpr UINT MCI_WINDOW = 0x0841;
constexpr UINT MCI_RESUME = 0x0855;

// Flags of every command.
constexpr DWORD MCI_NOTIFY = 0x00000001;
constexpr DWORD MCI_WAIT = 0x00000002;
constexpr DWORD MCI_FROM = 0x00000004;
constexpr DWORD MCI_TO = 0x00000008;
constexpr DWORD MCI_TRACK = 0x00000010;

constexpr DWORD MCI_OPEN_SHAREABLE = 0x00000100;
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
constexpr DWORD MCI_OPEN_TYPE_ID = 0x00001000;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;

constexpr DWORD MCI_SEEK_TO_START = 0x00000100;
constexpr DWORD MCI_SEEK_TO_END = 0x00000200;

constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
constexpr DWORD MCI_STATUS_START = 0x00000200;
constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;
constexpr DWORD MCI_STATUS_POSITION = 0x00000002;
constexpr DWORD MCI_STATUS_NUMBER_OF_TRACKS = 0x00000003;
constexpr DWORD MCI_STATUS_MODE = 0x00000004;
constexpr DWORD MCI_STATUS_MEDIA_PRESENT = 0x00000005;
constexpr DWORD MCI_STATUS_TIME_FORMAT = 0x00000006;
constexpr DWORD MCI_STATUS_READY = 0x00000007;
constexpr DWORD MCI_STATUS_CURRENT_TRACK = 0x00000008;
constexpr DWORD MCI_CDA_STATUS_TYPE_TRACK = 0x00004001;
constexpr DWORD MCI_CDA_TRACK_AUDIO = 1088;

constexpr DWORD MCI_SET_DOOR_OPEN = 0x00000100;
constexpr DWORD MCI_SET_DOOR_CLOSED = 0x00000200;
constexpr DWORD MCI_SET_TIME_FORMAT = 0x00000400;

constexpr DWORD MCI_GETDEVCAPS_ITEM = 0x00000100;
constexpr DWORD MCI_GETDEVCAPS_CAN_RECORD = 0x00000001;
constexpr DWORD MCI_GETDEVCAPS_HAS_AUDIO = 0x00000002;
constexpr DWORD MCI_GETDEVCAPS_HAS_VIDEO = 0x00000003;
constexpr DWORD MCI_GETDEVCAPS_DEVICE_TYPE = 0x00000004;
constexpr DWORD MCI_GETDEVCAPS_USES_FILES = 0x00000005;
constexpr DWORD MCI_GETDEVCAPS_COMPOUND_DEVICE = 0x00000006;
constexpr DWORD MCI_GETDEVCAPS_CAN_EJECT = 0x00000007;
constexpr DWORD MCI_GETDEVCAPS_CAN_PLAY = 0x00000008;
constexpr DWORD MCI_GETDEVCAPS_CAN_SAVE = 0x00000009;
constexpr DWORD MCI_DEVTYPE_CD_AUDIO = 516;

// Modes.
constexpr DWORD MCI_MODE_NOT_READY = 524;
constexpr DWORD MCI_MODE_STOP = 525;
constexpr DWORD MCI_MODE_PLAY = 526;
constexpr DWORD MCI_MODE_RECORD = 527;
constexpr DWORD MCI_MODE_SEEK = 528;
constexpr DWORD MCI_MODE_PAUSE = 529;
constexpr DWORD MCI_MODE_OPEN = 530;

// Time formats.
constexpr DWORD MCI_FORMAT_MILLISECONDS = 0;
constexpr DWORD MCI_FORMAT_MSF = 2;
constexpr DWORD MCI_FORMAT_TMSF = 10;

// Notification codes (wParam of MM_MCINOTIFY).
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// Packed positions: MSF minutes, seconds, frames from the lowest byte; TMSF
// track, minutes, seconds, frames.
constexpr BYTE MCI_MSF_MINUTE(DWORD msf)
{
    return BYTE(msf);
}
constexpr BYTE MCI_MSF_SECOND(DWORD msf)
{
    return BYTE(msf >> 8);
}
constexpr BYTE MCI_MSF_FRAME(DWORD msf)
{
    return BYTE(msf >> 16);
}
constexpr DWORD MCI_MAKE_MSF(BYTE m, BYTE s, BYTE f)
{
    return DWORD(m) | DWORD(s) << 8 | DWORD(f) << 16;
}
constexpr BYTE MCI_TMSF_TRACK(DWORD tmsf)
{
    return BYTE(tmsf);
}
constexpr BYTE MCI_TMSF_MINUTE(DWORD tmsf)
{
    return BYTE(tmsf >> 8);
}
constexpr BYTE MCI_TMSF_SECOND(DWORD tmsf)
{
    return BYTE(tmsf >> 16);
}
constexpr BYTE MCI_TMSF_FRAME(DWORD tmsf)
{
    return BYTE(tmsf >> 24);
}
constexpr DWORD MCI_MAKE_TMSF(BYTE t, BYTE m, BYTE s, BYTE f)
{
    return DWORD(t) | DWORD(m) << 8 | DWORD(s) << 16 | DWORD(f) << 24;
}

// Parameter records; dwCallback holds the window for notifications.
struct MCI_GENERIC_PARMS {
    DWORD_PTR dwCallback = 0;
};

struct MCI_OPEN_PARMSA {
    DWORD_PTR dwCallback = 0;
    MCIDEVICEID wDeviceID = 0;
    const char* lpstrDeviceType = nullptr; // a name, or a number with MCI_OPEN_TYPE_ID
    const char* lpstrElementName = nullptr;
    const char* lpstrAlias = nullptr;
};

struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwFrom = 0;
    DWORD dwTo = 0;
};

struct MCI_SEEK_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwTo = 0;
};

struct MCI_STATUS_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD_PTR dwReturn = 0;
    DWORD dwItem = 0;
    DWORD dwTrack = 0;
};

struct MCI_SET_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwTimeFormat = 0;
    DWORD dwAudio = 0;
};

struct MCI_GETDEVCAPS_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwReturn = 0;
    DWORD dwItem = 0;
};

// `param` points at the command's record.
MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR param);
// "open E: type cdaudio alias mydevice wait", "status mydevice mode", ... The
// answer (if any) goes to returnString; callback is the window notifications
// go to.
MCIERROR mciSendStringA(const char* command, char* returnString, UINT returnLength, HWND callback);
// The id of an open device by its alias or name; 0 when none is open so.
MCIDEVICEID mciGetDeviceIDA(const char* device);
// FALSE (and an empty text) for numbers MCI does not know.
BOOL mciGetErrorStringA(MCIERROR error, char* buffer, UINT length);
