/*
 * Plays a range of a clip's PCM samples on the wave mapper's device, keeping up to 8 buffers
 * queued. Play clamps the range, opens the device with the given window as the notification target
 * and queues the first buffers. Each BufferDone frees the finished buffers and queues one new
 * buffer for each one freed, until next_ reaches end_. Stop resets the device so every queued
 * buffer comes back done, then frees them and closes it.
 */
#include "lookup/AudioPlay.h"

#include <algorithm>

namespace {

constexpr size_t kBuffersAhead = 8;
constexpr size_t kSmallestBuffer = 2048;

} // namespace

TAudioPlay::~TAudioPlay()
{
    Stop();
}

bool TAudioPlay::OpenDevice(HWND Window, const TAviAudio& Audio)
{
    WAVEFORMATEX Format;
    Format.wFormatTag = WAVE_FORMAT_PCM;
    Format.nChannels = Audio.Channels;
    Format.nSamplesPerSec = Audio.SamplesPerSec;
    Format.nBlockAlign = WORD(Audio.BlockAlign());
    Format.nAvgBytesPerSec = Audio.SamplesPerSec * Audio.BlockAlign();
    Format.wBitsPerSample = Audio.BitsPerSample;
    return waveOutOpen(&device_, WAVE_MAPPER, &Format, uintptr_t(Window), 0, CALLBACK_WINDOW) == MMSYSERR_NOERROR;
}

void TAudioPlay::Play(HWND Window, const TAviAudio& Audio, int64_t First, int64_t End)
{
    Stop();
    const auto Count = int64_t(Audio.SampleCount());
    // Negative bounds mean the whole clip, and others are cut to the sample count, so First -1 and
    // End -1 over 1000 samples play 0 to 1000.
    First = First < 0 ? 0 : std::min(First, Count);
    End = End < 0 ? Count : std::min(End, Count);
    if (First >= End || Audio.BlockAlign() == 0 || !OpenDevice(Window, Audio)) {
        // A failed play leaves no device, so Playing reports false.
        device_ = 0;
        return;
    }
    audio_ = &Audio;
    next_ = size_t(First);
    end_ = size_t(End);
    // Each buffer is at least 2048 bytes, rounded down to whole samples but never less than one
    // sample: a block of 4 gives 512 samples, a block of 3 gives 682.
    bufferSamples_ = std::max<size_t>(Audio.BlockAlign(), kSmallestBuffer) / Audio.BlockAlign();
    for (size_t i = 0; i < kBuffersAhead; ++i)
        QueueNext();
}

void TAudioPlay::QueueNext()
{
    if (next_ >= end_)
        return;
    const size_t Samples = std::min(bufferSamples_, end_ - next_);
    const size_t Align = audio_->BlockAlign();
    // A list keeps each header and its samples in place while the device holds them, even as other
    // entries are added or erased.
    TQueued& Buffer = queued_.emplace_back();
    Buffer.Samples.assign(audio_->Pcm.begin() + std::ptrdiff_t(next_ * Align),
                          audio_->Pcm.begin() + std::ptrdiff_t((next_ + Samples) * Align));
    next_ += Samples;
    Buffer.Header.lpData = Buffer.Samples.data();
    Buffer.Header.dwBufferLength = DWORD(Buffer.Samples.size());
    waveOutPrepareHeader(device_, &Buffer.Header, sizeof(WAVEHDR));
    waveOutWrite(device_, &Buffer.Header, sizeof(WAVEHDR));
}

void TAudioPlay::FreeDone()
{
    for (auto It = queued_.begin(); It != queued_.end();) {
        if (!(It->Header.dwFlags & WHDR_DONE)) {
            ++It;
            continue;
        }
        waveOutUnprepareHeader(device_, &It->Header, sizeof(WAVEHDR));
        // A header is unprepared before it is erased, and only once the device has set WHDR_DONE
        // on it.
        It = queued_.erase(It);
    }
}

void TAudioPlay::BufferDone()
{
    if (!device_)
        return;
    const size_t Before = queued_.size();
    FreeDone();
    // Queuing one new buffer for each one freed keeps the queue at its depth until the samples run
    // out.
    for (size_t Done = Before - queued_.size(); Done > 0; --Done)
        QueueNext();
}

void TAudioPlay::Stop()
{
    if (!device_)
        return;
    // The reset returns every pending buffer marked done, so FreeDone can release them all before
    // the device closes.
    waveOutReset(device_);
    FreeDone();
    waveOutClose(device_);
    queued_.clear();
    device_ = 0;
    audio_ = nullptr;
}
