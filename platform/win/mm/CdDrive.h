// A CD-ROM drive as the CD-audio device drives it: a virtual drive over a disc
// image (VirtualCdDrive.h) or a real one (LinuxCdDrive.h). Positions are disc
// frames, the lead-in included. Window thread only.
#pragma once

#include "platform/win/kernel/DiscToc.h"
#include "platform/win/mm/MciErrors.h"

#include <functional>
#include <optional>

// Unreadable: a disc is in the drive but its table of contents can't be read.
enum class TCdDriveState { NoDisc, DrawerOpen, Unreadable, Stopped, Playing, Paused };

class TCdDrive {
public:
    virtual ~TCdDrive() = default;

    virtual TCdDriveState State() = 0;
    // The disc's table of contents; nothing without a readable disc.
    virtual std::optional<TDiscToc> Toc() = 0;
    // Why the disc in the drive can't be read (MCIERR_FILE_NOT_FOUND,
    // MCIERR_INVALID_FILE, MCIERR_HARDWARE); 0 when it can or there is none.
    virtual MCIERROR DiscError() = 0;
    virtual uint32_t Position() = 0;

    // Plays from `from` until the position reaches `to`; the caller checks
    // that both lie on the disc.
    virtual void Play(uint32_t from, uint32_t to) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void Seek(uint32_t to) = 0;
    virtual void OpenDrawer() = 0;
    virtual void CloseDrawer() = 0;

    // Runs when a play ends by itself: reachedEnd is true when it reached its
    // "to" position, false when the disc went away under it.
    std::function<void(bool reachedEnd)> OnPlayEnded;
};
