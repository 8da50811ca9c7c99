// The machine's sound device, for PCM written as it should play. Which device
// a process uses is read from $VELMORIN_SOUND: "none" means silence, anything
// else names an ALSA device ("default" when unset). A device that can't be
// opened is silence too: the sound is simply not played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct TPcmFormat {
    uint32_t samplesPerSec = 44100;
    uint16_t channels = 2;
    uint16_t bitsPerSample = 16; // 8 (unsigned) or 16 (signed, little-endian)

    uint32_t BytesPerSample() const { return uint32_t(channels) * bitsPerSample / 8; }
};

class TSoundSink {
public:
    virtual ~TSoundSink() = default;
    // Queues whole samples after those queued before.
    virtual void Write(const char* pcm, size_t bytes) = 0;
    // Drops what is queued and not played yet.
    virtual void Reset() = 0;
};

// The sound device for the format; nothing when the machine is silent.
std::unique_ptr<TSoundSink> OpenSoundDevice(const TPcmFormat& format);

namespace detail {

using TSoundDeviceOpener = std::function<std::unique_ptr<TSoundSink>(const TPcmFormat&)>;
// Tests: every later OpenSoundDevice goes to `opener` (nullptr: back to the
// device that $VELMORIN_SOUND names).
void SetSoundDeviceOpener(TSoundDeviceOpener opener);

} // namespace detail
