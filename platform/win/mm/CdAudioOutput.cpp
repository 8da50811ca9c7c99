/*
 * Streams the PCM of the range a virtual drive plays to a sound sink. Start opens the device once
 * and calls TopUp. TopUp writes frames up to the clock's position plus kLeadFrames and reschedules
 * itself every kTopUpMilliseconds until to_ is written. ReadFrame maps each disc frame through the
 * image's audio spans to the bin file, or leaves it silent. Stop cancels the event and drops
 * queued sound, while Finish writes the rest so it plays out.
 */
#include "platform/win/mm/CdAudioOutput.h"

#include "platform/win/kernel/Clock.h"
#include "platform/win/kernel/CueSheet.h"

#include <algorithm>
#include <cstring>
#include <vector>

TCdAudioOutput::~TCdAudioOutput()
{
    // Cancelling here keeps a scheduled event from calling TopUp on a destroyed object.
    CancelTopUp();
}

void TCdAudioOutput::SetImage(std::optional<TDiscImage> image)
{
    // Stop comes first so no TopUp reads the old file after it is closed.
    Stop();
    image_ = std::move(image);
    bin_.close();
    // Clears failure flags left by the old file, which would otherwise persist across the open.
    bin_.clear();
    if (image_)
        bin_.open(image_->binFile, std::ios::binary);
}

void TCdAudioOutput::Start(uint32_t from, uint32_t to, uint64_t startedAt)
{
    Stop();
    if (!image_)
        return;
    // The device is opened only once; after a failed open every later play stays silent.
    if (!deviceTried_) {
        deviceTried_ = true;
        sink_ = OpenSoundDevice(TPcmFormat{});
    }
    if (!sink_)
        return;
    playing_ = true;
    from_ = written_ = from;
    to_ = to;
    startedAt_ = startedAt;
    TopUp();
}

void TCdAudioOutput::Stop()
{
    CancelTopUp();
    if (playing_ && sink_)
        sink_->Reset();
    playing_ = false;
}

void TCdAudioOutput::Finish()
{
    if (playing_)
        WriteFrames(to_);
    CancelTopUp();
    playing_ = false;
}

void TCdAudioOutput::TopUp()
{
    topUp_ = 0;
    const uint64_t now = CurrentClock().Now();
    // Converts the milliseconds since startedAt_ into frames, so 500 ms after the start reaches
    // from_ plus half of kFramesPerSecond.
    const uint64_t reached = from_ + (now - startedAt_) * kFramesPerSecond / 1000;
    WriteFrames(uint32_t(std::min<uint64_t>(to_, reached + kLeadFrames)));
    // Rescheduling stops once everything up to to_ is written.
    if (written_ < to_)
        topUp_ = ScheduleClockEvent(now + kTopUpMilliseconds, [this] { TopUp(); });
}

void TCdAudioOutput::WriteFrames(uint32_t upTo)
{
    if (upTo <= written_)
        return;
    std::vector<char> pcm(size_t(upTo - written_) * kBytesPerFrame);
    for (uint32_t frame = written_; frame < upTo; ++frame)
        ReadFrame(frame, pcm.data() + size_t(frame - written_) * kBytesPerFrame);
    sink_->Write(pcm.data(), pcm.size());
    written_ = upTo;
}

void TCdAudioOutput::ReadFrame(uint32_t frame, char* pcm)
{
    std::memset(pcm, 0, kBytesPerFrame);
    for (const TAudioSpan& span : image_->audio) {
        if (frame < span.discStart || frame >= span.discStart + span.frames)
            continue;
        // A span without fileStart, or a frame in no span at all, keeps the zeroed silence.
        if (span.fileStart) {
            bin_.clear();
            // The flags are cleared before seeking because an earlier read may have hit end of
            // file.
            bin_.seekg(std::streamoff(*span.fileStart + (frame - span.discStart)) * kBytesPerFrame);
            bin_.read(pcm, kBytesPerFrame);
        }
        return;
    }
}

void TCdAudioOutput::CancelTopUp()
{
    if (topUp_)
        CancelClockEvent(topUp_);
    topUp_ = 0;
}
