// The "cdaudio" MCI device: one open device on one CD drive. It answers the
// commands of Mci.h after open: play, pause, resume, stop, seek, set (time
// format, door), status, capabilities; step and window are not supported.
//
// What the device reports:
// - mode: open (530) for an open drawer and for an empty drive, as Windows 95
//   reported an empty drive; not ready (524) for a disc whose image can't be
//   read; else stopped, playing or paused;
// - a command that needs the disc fails with MCIERR_HARDWARE without one, and
//   with the image's own error (MCIERR_FILE_NOT_FOUND, MCIERR_INVALID_FILE)
//   for one that can't be read;
// - the start of the disc is the first track's start, its end one frame
//   before the lead-out; "to" positions beyond the end, "from" after "to" and
//   tracks the disc does not have are MCIERR_OUTOFRANGE.
//
// Notifications: a play (or resume) asked to notify is pending until it ends:
// successful when it reached its "to" position, failure when the disc went
// away, aborted when stop, pause, seek, the door, close or a play without
// notify interrupts it, superseded when a command asked to notify comes
// first. Every other command asked to notify is answered successful at once.
// One play notification is pending per drive, for whichever device played.
#pragma once

#include "platform/win/mm/CdDrive.h"
#include "platform/win/mm/CdDriveClaim.h"
#include "platform/win/mm/Mci.h"

#include <memory>

// Posts MM_MCINOTIFY with the code to the callback window.
void PostMciNotify(DWORD_PTR callback, WPARAM code, MCIDEVICEID device);

class TCdAudioDevice {
public:
    TCdAudioDevice(MCIDEVICEID id, char letter, std::shared_ptr<TCdDrive> drive, std::unique_ptr<TCdDriveClaim> claim);
    ~TCdAudioDevice();
    TCdAudioDevice(const TCdAudioDevice&) = delete;
    TCdAudioDevice& operator=(const TCdAudioDevice&) = delete;

    char Letter() const { return letter_; }
    // Runs a command other than open and close; posts what MCI_NOTIFY asks.
    MCIERROR Command(UINT message, DWORD flags, DWORD_PTR param);

private:
    MCIERROR Run(UINT message, DWORD flags, DWORD_PTR param);
    MCIERROR Play(DWORD flags, const MCI_PLAY_PARMS& parms);
    MCIERROR Resume(DWORD flags);
    MCIERROR Seek(DWORD flags, const MCI_SEEK_PARMS& parms);
    MCIERROR Set(DWORD flags, const MCI_SET_PARMS& parms);
    MCIERROR Status(DWORD flags, MCI_STATUS_PARMS& parms);
    MCIERROR DiscStatus(DWORD flags, MCI_STATUS_PARMS& parms, const TDiscToc& toc);
    MCIERROR Capability(DWORD flags, MCI_GETDEVCAPS_PARMS& parms) const;
    // The disc's table, or the error of a command that needs one.
    MCIERROR NeedDisc(std::optional<TDiscToc>& toc);
    MCIERROR PositionOf(DWORD value, const TDiscToc& toc, uint32_t& frames) const;
    void WaitForPlay();
    DWORD Mode();
    // Ends the pending play notification of the drive with the code.
    void EndPlayNotice(WPARAM code);
    void StartPlayNotice(DWORD_PTR callback);

    MCIDEVICEID id_;
    char letter_;
    std::shared_ptr<TCdDrive> drive_;
    std::unique_ptr<TCdDriveClaim> claim_;
    DWORD timeFormat_ = MCI_FORMAT_MSF;
    uint32_t playTo_ = 0; // where the device's last play stops
};
