// A drive holding a disc image: the medium of its line in machine.ini. Its
// position runs on the process's clock while it plays; the end of a play is a
// device event on that clock. The image's audio goes to the sound device while
// the drive plays (CdAudioOutput.h). A change of the medium by any program (insert, eject, the drawer)
// is noticed at the next call and ends a running play.
#pragma once

#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/mm/CdAudioOutput.h"
#include "platform/win/mm/CdDrive.h"

#include "platform/win/kernel/Machine.h"

#include <memory>
#include <string>

class TVirtualCdDrive final : public TCdDrive, public std::enable_shared_from_this<TVirtualCdDrive> {
public:
    explicit TVirtualCdDrive(char letter) : letter_(letter) {}

    TCdDriveState State() override;
    std::optional<TDiscToc> Toc() override;
    MCIERROR DiscError() override;
    uint32_t Position() override;
    void Play(uint32_t from, uint32_t to) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void Seek(uint32_t to) override;
    void OpenDrawer() override;
    void CloseDrawer() override;

private:
    enum class TMotion { Stopped, Playing, Paused };

    // Catches up with the machine's drive table and the clock.
    void Refresh();
    // Reads the medium's table of contents (or why it can't be read).
    std::optional<TDiscImage> LoadMedium(const std::string& medium);
    uint32_t PlayedTo() const;
    void Halt(TMotion motion);
    void Finish(bool reachedEnd);

    char letter_;
    std::shared_ptr<const TMachine> machine_; // the reading of machine.ini the state follows
    std::string imageStamp_;                  // of the CUE sheet, to notice it written anew
    std::string medium_;
    std::optional<TDiscToc> toc_;
    MCIERROR discError_ = 0;
    TMotion motion_ = TMotion::Stopped;
    uint32_t position_ = 0; // while not playing
    uint32_t from_ = 0;
    uint32_t to_ = 0;
    uint64_t startedAt_ = 0;
    ClockEventId endEvent_ = 0;
    TCdAudioOutput audio_;
};
