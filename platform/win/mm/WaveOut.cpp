/*
 * Emulates one wave-out device for each open handle and keeps every device in a process-wide map.
 * waveOutWrite hands the whole samples of a prepared buffer to the sound sink. It also schedules a
 * clock event for the moment that buffer would finish playing, chained after the buffers before
 * it. When the event fires, BufferDone pops the front header, marks it done and posts MM_WOM_DONE.
 * A header must be prepared before it is written, and while it is queued it cannot be unprepared
 * and the device cannot be closed.
 */
#include "platform/win/mm/WaveOut.h"

#include "platform/win/kernel/Clock.h"
#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/kernel/Handles.h"
#include "platform/win/mm/SoundDevice.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

namespace {

// A queued header together with the clock event that will mark it done, kept so that waveOutReset
// can cancel the event.
struct TQueued {
    WAVEHDR* header;
    ClockEventId doneEvent;
};

struct TWaveOut {
    TPcmFormat format;
    std::unique_ptr<TSoundSink> sink;
    HWND window = 0;
    std::deque<TQueued> queue;
    uint64_t queueEnd = 0; // the clock's moment when the last queued buffer is done
    // The pointer parameter of each prepared header; its Value is the lParam of MM_WOM_DONE.
    std::map<WAVEHDR*, std::unique_ptr<ScopedPointerParam>> prepared;
};

std::map<HWAVEOUT, std::unique_ptr<TWaveOut>>& Devices()
{
    static std::map<HWAVEOUT, std::unique_ptr<TWaveOut>> devices;
    return devices;
}

TWaveOut* Find(HWAVEOUT hwo)
{
    auto found = Devices().find(hwo);
    return found == Devices().end() ? nullptr : found->second.get();
}

void Notify(const TWaveOut& device, HWAVEOUT hwo, UINT message, LPARAM lParam)
{
    if (device.window != 0)
        PostMessageA(device.window, message, hwo, lParam);
}

// The buffer at the front of the queue has played.
void BufferDone(HWAVEOUT hwo)
{
    TWaveOut* device = Find(hwo);
    if (device == nullptr || device->queue.empty())
        return;
    WAVEHDR* header = device->queue.front().header;
    device->queue.pop_front();
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    // at() always finds the header, because a queued header cannot be unprepared.
    Notify(*device, hwo, MM_WOM_DONE, device->prepared.at(header)->Value());
}

bool Supported(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
        (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec > 0;
}

} // namespace

UINT waveOutGetNumDevs()
{
    return 1;
}

MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, uintptr_t dwCallback, uintptr_t,
                     DWORD fdwOpen)
{
    // Device 0 and the mapper both name the single device.
    if (uDeviceID != WAVE_MAPPER && uDeviceID != 0)
        return MMSYSERR_BADDEVICEID;
    if (phwo == nullptr || pwfx == nullptr)
        return MMSYSERR_INVALPARAM;
    if (!Supported(*pwfx))
        return WAVERR_BADFORMAT;
    auto device = std::make_unique<TWaveOut>();
    device->format = TPcmFormat{pwfx->nSamplesPerSec, pwfx->nChannels, pwfx->wBitsPerSample};
    // A null sink means silence, but timing and notifications still run.
    device->sink = OpenSoundDevice(device->format);
    device->window = (fdwOpen & CALLBACK_WINDOW) != 0 ? HWND(dwCallback) : 0;
    *phwo = NewMachineHandle();
    // MM_WOM_OPEN is posted, not sent, so it can go out before the device is registered.
    Notify(*device, *phwo, MM_WOM_OPEN, 0);
    Devices()[*phwo] = std::move(device);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT)
{
    TWaveOut* device = Find(hwo);
    if (device == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (pwh == nullptr)
        return MMSYSERR_INVALPARAM;
    // Preparing the same header again keeps its existing pointer parameter, so its lParam stays
    // the same.
    if (!device->prepared.count(pwh))
        device->prepared[pwh] = std::make_unique<ScopedPointerParam>(pwh);
    pwh->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT)
{
    TWaveOut* device = Find(hwo);
    if (device == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (pwh == nullptr)
        return MMSYSERR_INVALPARAM;
    if ((pwh->dwFlags & WHDR_INQUEUE) != 0)
        return WAVERR_STILLPLAYING;
    device->prepared.erase(pwh);
    pwh->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT)
{
    TWaveOut* device = Find(hwo);
    if (device == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (pwh == nullptr || (pwh->dwFlags & WHDR_INQUEUE) != 0)
        return MMSYSERR_INVALPARAM;
    if (!device->prepared.count(pwh))
        return WAVERR_UNPREPARED;
    // WHDR_DONE left over from an earlier play is cleared as the header is queued again.
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    const uint32_t bytesPerSample = device->format.BytesPerSample();
    // Only whole samples play. With 16-bit stereo (4 bytes per sample), a 10-byte buffer gives 2
    // samples, so 8 bytes are written.
    const uint32_t samples = pwh->dwBufferLength / bytesPerSample;
    if (device->sink)
        device->sink->Write(pwh->lpData, size_t(samples) * bytesPerSample);
    // A buffer starts when the one before it ends, or now if the queue has run dry. Its length in
    // milliseconds is rounded up, so 441 samples at 44100 per second take 10 ms.
    const uint64_t start = std::max(CurrentClock().Now(), device->queueEnd);
    device->queueEnd = start +
        (uint64_t(samples) * 1000 + device->format.samplesPerSec - 1) / device->format.samplesPerSec;
    // The event captures the handle, not the device, and looks the device up again when it fires.
    device->queue.push_back({pwh, ScheduleClockEvent(device->queueEnd, [hwo] { BufferDone(hwo); })});
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT hwo)
{
    TWaveOut* device = Find(hwo);
    if (device == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (device->sink)
        device->sink->Reset();
    while (!device->queue.empty()) {
        CancelClockEvent(device->queue.front().doneEvent);
        // Each BufferDone pops the front, so the loop marks every queued header done in order and
        // posts MM_WOM_DONE for each one.
        BufferDone(hwo);
    }
    // Later writes start timing from the current moment again.
    device->queueEnd = 0;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo)
{
    TWaveOut* device = Find(hwo);
    if (device == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (!device->queue.empty())
        return WAVERR_STILLPLAYING;
    Notify(*device, hwo, MM_WOM_CLOSE, 0);
    Devices().erase(hwo);
    return MMSYSERR_NOERROR;
}
