// The wave-out device: PCM buffers played one after the other on the sound
// device (SoundDevice.h; silence when the machine has none). A buffer is done
// when its last sample has played on the process's clock: it gets WHDR_DONE
// and, with CALLBACK_WINDOW, MM_WOM_DONE goes to the window (wParam the
// device, lParam standing for the header while it is prepared, see
// PointerParams.h). One device, the mapper's. Window thread only.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>

using HWAVEOUT = HANDLE;
using MMRESULT = UINT;

constexpr UINT WAVE_MAPPER = 0xFFFFFFFF;
constexpr WORD WAVE_FORMAT_PCM = 1;

constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_WINDOW = 0x00010000;

constexpr UINT MM_WOM_OPEN = 0x3BB;
constexpr UINT MM_WOM_CLOSE = 0x3BC;
constexpr UINT MM_WOM_DONE = 0x3BD;

constexpr DWORD WHDR_DONE = 0x00000001;
constexpr DWORD WHDR_PREPARED = 0x00000002;
constexpr DWORD WHDR_INQUEUE = 0x00000010;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;
};

struct WAVEHDR {
    char* lpData = nullptr;
    DWORD dwBufferLength = 0;
    DWORD dwBytesRecorded = 0;
    uintptr_t dwUser = 0;
    DWORD dwFlags = 0;
    DWORD dwLoops = 0;
    WAVEHDR* lpNext = nullptr;
    uintptr_t reserved = 0;
};

UINT waveOutGetNumDevs();
// PCM of 1 or 2 channels, 8 or 16 bits; dwCallback is the window with
// CALLBACK_WINDOW.
MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, uintptr_t dwCallback,
                     uintptr_t dwInstance, DWORD fdwOpen);
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
// Queues the prepared buffer after those queued before.
MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
// Stops at once: every queued buffer is done.
MMRESULT waveOutReset(HWAVEOUT hwo);
// WAVERR_STILLPLAYING while buffers are queued.
MMRESULT waveOutClose(HWAVEOUT hwo);
