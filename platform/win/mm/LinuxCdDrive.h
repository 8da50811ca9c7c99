// A real drive through the Linux CD-ROM interface (/dev/sr0 ...): the table of
// contents, play, pause, resume, stop, the sub-channel position, the tray and
// the drive status. While a play runs the drive is asked every half second
// whether it ended. Whenever the table of contents is read the drive's root
// folder (CdMedia.h) gets the disc's track files; a disc that arrives or
// leaves is broadcast when a call notices it.
#pragma once

#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/mm/CdDrive.h"

#include <filesystem>
#include <memory>
#include <string>

class TLinuxCdDrive final : public TCdDrive, public std::enable_shared_from_this<TLinuxCdDrive> {
public:
    TLinuxCdDrive(char letter, std::string device, std::filesystem::path rootFolder);
    ~TLinuxCdDrive() override;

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
    // Reads the drive status and, when the disc changed, its table of contents.
    void Refresh();
    void WatchPlay();
    bool Command(unsigned long request, void* argument = nullptr);

    char letter_;
    std::string device_;
    std::filesystem::path rootFolder_;
    int fd_ = -1;
    bool discIn_ = false;
    bool drawerOpen_ = false;
    std::optional<TDiscToc> toc_;
    bool playing_ = false;
    uint32_t seekPosition_ = 0;
    ClockEventId watch_ = 0;
};
