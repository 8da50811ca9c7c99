/*
 * Opens an ALSA playback stream without blocking, for the requested format, and wraps it in a
 * TSoundSink. The sink writes interleaved data, can drop what is queued, and closes the stream
 * when it is destroyed.
 */
#include "platform/win/mm/AlsaSound.h"

#include <alsa/asoundlib.h>

#include <cerrno>

namespace {

// The overall latency that snd_pcm_set_params is asked for, half a second.
constexpr unsigned kLatencyMicroseconds = 500000;

// ALSA reports failures on stderr unless told otherwise; a machine without a
// sound card is no fault of the program's.
void Quiet(const char*, int, const char*, int, const char*, ...)
{
}

class TAlsaSink final : public TSoundSink {
public:
    TAlsaSink(snd_pcm_t* pcm, uint32_t bytesPerSample) : pcm_(pcm), bytesPerSample_(bytesPerSample) {}
    ~TAlsaSink() override { snd_pcm_close(pcm_); }

    void Write(const char* pcm, size_t bytes) override
    {
        // Counts in the units snd_pcm_writei takes, bytes divided by bytesPerSample_. A trailing
        // remainder smaller than one unit is never written.
        snd_pcm_uframes_t left = bytes / bytesPerSample_;
        while (left > 0) {
            snd_pcm_sframes_t written = snd_pcm_writei(pcm_, pcm, left);
            if (written == -EAGAIN)
                return; // the device is full: the rest is not played
            if (written < 0) {
                // Passing 1 as the last argument asks snd_pcm_recover to repair quietly. If it
                // fails, the rest is dropped; if it succeeds, the same data is written again.
                if (snd_pcm_recover(pcm_, int(written), 1) < 0)
                    return;
                continue;
            }
            left -= snd_pcm_uframes_t(written);
            pcm += size_t(written) * bytesPerSample_;
        }
    }

    void Reset() override
    {
        // Drop discards the queued sound, and prepare makes the stream accept writes again for the
        // next play.
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }

private:
    snd_pcm_t* pcm_;
    uint32_t bytesPerSample_;
};

} // namespace

std::unique_ptr<TSoundSink> OpenAlsaSink(const std::string& device, const TPcmFormat& format)
{
    // The handler is process-wide for the ALSA library, so it is set again before each open.
    snd_lib_error_set_handler(Quiet);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    // Any width other than 8 bits is played as signed 16-bit little-endian.
    const snd_pcm_format_t sampleFormat = format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // The 1 allows ALSA to resample in software when the device lacks the rate.
    if (snd_pcm_set_params(pcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels, format.samplesPerSec, 1,
                           kLatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<TAlsaSink>(pcm, format.BytesPerSample());
}
