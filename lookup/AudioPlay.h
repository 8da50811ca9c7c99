// TAudioPlay: the animation control's sound player. It plays a stretch of a
// clip's PCM on the wave-out device, 8 buffers ahead; each buffer the device
// finishes (MM_WOM_DONE to the control's window) is freed and, while the play
// runs, the next one queued. A device that does not open leaves it silent.
#pragma once

#include "lookup/AviReader.h"
#include "platform/win/mm/WaveOut.h"

#include <list>
#include <vector>

class TAudioPlay {
public:
    TAudioPlay() = default;
    ~TAudioPlay();
    TAudioPlay(const TAudioPlay&) = delete;
    TAudioPlay& operator=(const TAudioPlay&) = delete;

    // Stops a running play, then plays samples First to End (not included)
    // of Audio, kept by the caller while it plays; a negative First is the
    // start, a negative End the end. Nothing when First >= End.
    void Play(HWND Window, const TAviAudio& Audio, int64_t First, int64_t End);
    // Resets and closes the device.
    void Stop();
    // The device finished a buffer.
    void BufferDone();
    bool Playing() const { return device_ != 0; }

private:
    struct TQueued {
        WAVEHDR Header;
        std::vector<char> Samples;
    };
    bool OpenDevice(HWND Window, const TAviAudio& Audio);
    void QueueNext();
    void FreeDone();

    HWAVEOUT device_ = 0;
    const TAviAudio* audio_ = nullptr;
    size_t next_ = 0; // the next sample to queue
    size_t end_ = 0;
    size_t bufferSamples_ = 0;
    std::list<TQueued> queued_;
};
