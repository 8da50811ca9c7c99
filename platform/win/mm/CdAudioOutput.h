// The sound of a virtual drive's disc image: while the drive plays, the PCM of
// the range it plays goes to the sound device, kept a little ahead of the
// drive's position on the clock (a device event tops it up every quarter of a
// second). Stopping drops what is queued; a play that reaches its end lets it
// play out. Nothing is read or scheduled when the machine is silent.
// Window thread only.
#pragma once

#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/kernel/DiscImage.h"
#include "platform/win/mm/SoundDevice.h"

#include <fstream>
#include <memory>
#include <optional>

class TCdAudioOutput {
public:
    static constexpr uint32_t kLeadFrames = 38; // about half a second
    static constexpr uint32_t kTopUpMilliseconds = 250;

    TCdAudioOutput() = default;
    ~TCdAudioOutput();
    TCdAudioOutput(const TCdAudioOutput&) = delete;
    TCdAudioOutput& operator=(const TCdAudioOutput&) = delete;

    // The disc in the drive (nothing: none, or one that can't be read).
    void SetImage(std::optional<TDiscImage> image);
    // A play of the disc frames [from, to) began at the clock's moment startedAt.
    void Start(uint32_t from, uint32_t to, uint64_t startedAt);
    // The play was stopped (pause, stop, seek, the disc gone).
    void Stop();
    // The play reached its end: what is queued plays out.
    void Finish();

private:
    void TopUp();
    void WriteFrames(uint32_t upTo);
    // The PCM of one disc frame (silence outside the file).
    void ReadFrame(uint32_t frame, char* pcm);
    void CancelTopUp();

    std::optional<TDiscImage> image_;
    std::ifstream bin_;
    std::unique_ptr<TSoundSink> sink_;
    bool deviceTried_ = false;
    bool playing_ = false;
    uint32_t from_ = 0;
    uint32_t to_ = 0;
    uint32_t written_ = 0; // the next frame to write
    uint64_t startedAt_ = 0;
    ClockEventId topUp_ = 0;
};
