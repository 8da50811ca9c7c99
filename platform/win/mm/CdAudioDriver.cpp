/*
 * Implements one MCI cdaudio device over a shared TCdDrive. Command rejects a missing parameter
 * block and aborts a pending play notification for interrupting commands. It then dispatches
 * through Run to a handler per command and finally answers MCI_NOTIFY. Pending play notifications
 * live in a static table keyed by drive letter and shared by every device on that drive. The
 * drive's OnPlayEnded ends them successful or failure, and later commands end them aborted or
 * superseded. Positions arrive and leave in the device's time format and are converted through the
 * disc's table of contents.
 */
#include "platform/win/mm/CdAudioDriver.h"

#include "platform/win/kernel/Clock.h"
#include "platform/win/mm/MciTime.h"
#include "platform/win/user/MessageQueue.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

struct TPlayNotice {
    MCIDEVICEID device;
    HWND window;
};

// The pending play notification of each drive letter.
std::optional<TPlayNotice>& PlayNotice(char letter)
{
    // Indexed by letter - 'A', so callers must pass an upper-case letter; there is one slot per
    // drive, however many devices are open on it.
    static std::array<std::optional<TPlayNotice>, 26> notices;
    return notices[letter - 'A'];
}

void EndNotice(char letter, WPARAM code)
{
    // The slot is cleared before posting, so a notice is posted at most once even when several
    // paths try to end it.
    if (const std::optional<TPlayNotice> notice = std::exchange(PlayNotice(letter), std::nullopt))
        PostMciNotify(notice->window, code, notice->device);
}

template <class T>
T& Parms(DWORD_PTR param)
{
    return *reinterpret_cast<T*>(param);
}

bool Interrupts(UINT message, DWORD flags)
{
    return message == MCI_STOP || message == MCI_PAUSE || message == MCI_SEEK ||
        (message == MCI_SET && (flags & MCI_SET_DOOR_OPEN));
}

} // namespace

TCdAudioDevice::TCdAudioDevice(MCIDEVICEID id, char letter, std::shared_ptr<TCdDrive> drive,
                               std::unique_ptr<TCdDriveClaim> claim)
    : id_(id), letter_(letter), drive_(std::move(drive)), claim_(std::move(claim))
{
    // Capturing the letter rather than this keeps the callback valid after the device is
    // destroyed. It ends whichever notice the drive has, and each new device on the drive replaces
    // the callback.
    drive_->OnPlayEnded = [letter](bool reachedEnd) {
        EndNotice(letter, reachedEnd ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_FAILURE);
    };
}

TCdAudioDevice::~TCdAudioDevice()
{
    // Only a notice this device started is aborted; one started by another device on the same
    // drive stays pending.
    if (PlayNotice(letter_) && PlayNotice(letter_)->device == id_)
        EndPlayNotice(MCI_NOTIFY_ABORTED);
}

void PostMciNotify(DWORD_PTR callback, WPARAM code, MCIDEVICEID device)
{
    PostMessageA(static_cast<HWND>(callback), MM_MCINOTIFY, code, LPARAM(device));
}

MCIERROR TCdAudioDevice::Command(UINT message, DWORD flags, DWORD_PTR param)
{
    // Stop, pause and resume need no parameter block unless they notify, because the callback
    // window is read from it.
    const bool needsParms = message != MCI_STOP && message != MCI_PAUSE && message != MCI_RESUME;
    if (!param && (needsParms || (flags & MCI_NOTIFY)))
        return MCIERR_NULL_PARAMETER_BLOCK;
    // The pending notice is aborted before the command runs, even if the command then fails.
    if (Interrupts(message, flags))
        EndPlayNotice(MCI_NOTIFY_ABORTED);
    const MCIERROR error = Run(message, flags, param);
    if (error || !(flags & MCI_NOTIFY))
        return error;
    // Reading dwCallback through MCI_GENERIC_PARMS works for every command's structure, since each
    // MCI parameter structure begins with dwCallback.
    const DWORD_PTR callback = Parms<MCI_GENERIC_PARMS>(param).dwCallback;
    // Any successful command that notifies supersedes the pending play notice first. Only after
    // that can a new play's notice be started, so the two never collide.
    EndPlayNotice(MCI_NOTIFY_SUPERSEDED);
    const bool playing = drive_->State() == TCdDriveState::Playing;
    // A play or resume still running keeps its notice pending until OnPlayEnded. One already over,
    // for example after MCI_WAIT, and every other command are answered successful at once.
    if ((message == MCI_PLAY || message == MCI_RESUME) && playing)
        StartPlayNotice(callback);
    else
        PostMciNotify(callback, MCI_NOTIFY_SUCCESSFUL, id_);
    return 0;
}

MCIERROR TCdAudioDevice::Run(UINT message, DWORD flags, DWORD_PTR param)
{
    switch (message) {
    case MCI_PLAY: return Play(flags, Parms<MCI_PLAY_PARMS>(param));
    case MCI_PAUSE: drive_->Pause(); return 0;
    case MCI_RESUME: return Resume(flags);
    case MCI_STOP: drive_->Stop(); return 0;
    case MCI_SEEK: return Seek(flags, Parms<MCI_SEEK_PARMS>(param));
    case MCI_SET: return Set(flags, Parms<MCI_SET_PARMS>(param));
    case MCI_STATUS: return Status(flags, Parms<MCI_STATUS_PARMS>(param));
    case MCI_GETDEVCAPS: return Capability(flags, Parms<MCI_GETDEVCAPS_PARMS>(param));
    case MCI_STEP:
    case MCI_WINDOW: return MCIERR_UNSUPPORTED_FUNCTION;
    default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

MCIERROR TCdAudioDevice::Play(DWORD flags, const MCI_PLAY_PARMS& parms)
{
    std::optional<TDiscToc> toc;
    if (const MCIERROR error = NeedDisc(toc))
        return error;
    // Without MCI_FROM the play starts at the drive's current position; without MCI_TO it runs to
    // the disc's end.
    uint32_t from = drive_->Position();
    uint32_t to = toc->End();
    if (flags & MCI_FROM)
        if (const MCIERROR error = PositionOf(parms.dwFrom, *toc, from))
            return error;
    if (flags & MCI_TO)
        if (const MCIERROR error = PositionOf(parms.dwTo, *toc, to))
            return error;
    if (from > to)
        return MCIERR_OUTOFRANGE;
    // A new play ends the old play's notice as superseded if it notifies itself and as aborted if
    // not. Command's later superseded call then finds nothing to end.
    EndPlayNotice(flags & MCI_NOTIFY ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
    drive_->Play(from, to);
    // WaitForPlay sleeps toward this frame.
    playTo_ = to;
    if (flags & MCI_WAIT)
        WaitForPlay();
    return 0;
}

MCIERROR TCdAudioDevice::Resume(DWORD flags)
{
    std::optional<TDiscToc> toc;
    if (const MCIERROR error = NeedDisc(toc))
        return error;
    drive_->Resume();
    if (flags & MCI_WAIT)
        WaitForPlay();
    return 0;
}

// Lets the clock run to the end of the play.
void TCdAudioDevice::WaitForPlay()
{
    while (drive_->State() == TCdDriveState::Playing) {
        const uint32_t position = drive_->Position();
        // Sleeps for the frames left, converted to milliseconds and rounded up. If the position
        // has already passed playTo_ while the drive still plays, it sleeps one frame and polls
        // again.
        const uint32_t left = playTo_ > position ? playTo_ - position : 1;
        Sleep(DWORD((uint64_t(left) * 1000 + kFramesPerSecond - 1) / kFramesPerSecond));
    }
}

MCIERROR TCdAudioDevice::Seek(DWORD flags, const MCI_SEEK_PARMS& parms)
{
    // Exactly one target is allowed: none gives a missing parameter, and two or more give
    // incompatible flags.
    const DWORD targets = flags & (MCI_SEEK_TO_START | MCI_SEEK_TO_END | MCI_TO);
    if (!targets)
        return MCIERR_MISSING_PARAMETER;
    if (targets != MCI_SEEK_TO_START && targets != MCI_SEEK_TO_END && targets != MCI_TO)
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    std::optional<TDiscToc> toc;
    if (const MCIERROR error = NeedDisc(toc))
        return error;
    // The start of the disc is track 1's start, not frame 0.
    uint32_t to = targets == MCI_SEEK_TO_START ? toc->TrackStart(1) : toc->End();
    if (targets == MCI_TO)
        if (const MCIERROR error = PositionOf(parms.dwTo, *toc, to))
            return error;
    drive_->Seek(to);
    return 0;
}

MCIERROR TCdAudioDevice::Set(DWORD flags, const MCI_SET_PARMS& parms)
{
    // Every check comes before any change, so a rejected set changes neither the time format nor
    // the door.
    if ((flags & MCI_SET_DOOR_OPEN) && (flags & MCI_SET_DOOR_CLOSED))
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    if ((flags & MCI_SET_TIME_FORMAT) && !IsCdTimeFormat(parms.dwTimeFormat))
        return MCIERR_BAD_TIME_FORMAT;
    if (flags & MCI_SET_TIME_FORMAT)
        timeFormat_ = parms.dwTimeFormat;
    if (flags & MCI_SET_DOOR_OPEN)
        drive_->OpenDrawer();
    if (flags & MCI_SET_DOOR_CLOSED)
        drive_->CloseDrawer();
    return 0;
}

MCIERROR TCdAudioDevice::Status(DWORD flags, MCI_STATUS_PARMS& parms)
{
    if (!(flags & MCI_STATUS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    switch (parms.dwItem) {
    // These items are answered without a disc, so status on an empty drive does not fail.
    case MCI_STATUS_MODE: parms.dwReturn = Mode(); return 0;
    case MCI_STATUS_TIME_FORMAT: parms.dwReturn = timeFormat_; return 0;
    case MCI_STATUS_MEDIA_PRESENT: parms.dwReturn = drive_->Toc() ? TRUE : FALSE; return 0;
    // Ready is false for an unreadable disc and for the open mode, which also covers an empty
    // drive.
    case MCI_STATUS_READY: parms.dwReturn = Mode() != MCI_MODE_NOT_READY && Mode() != MCI_MODE_OPEN; return 0;
    default: break;
    }
    std::optional<TDiscToc> toc;
    if (const MCIERROR error = NeedDisc(toc))
        return error;
    return DiscStatus(flags, parms, *toc);
}

MCIERROR TCdAudioDevice::DiscStatus(DWORD flags, MCI_STATUS_PARMS& parms, const TDiscToc& toc)
{
    const bool ofTrack = flags & MCI_TRACK;
    const int track = static_cast<int>(parms.dwTrack);
    // The track number is checked for any item once MCI_TRACK is given, even items that ignore it.
    if (ofTrack && (track < 1 || track > toc.TrackCount()))
        return MCIERR_OUTOFRANGE;
    switch (parms.dwItem) {
    case MCI_STATUS_NUMBER_OF_TRACKS: parms.dwReturn = DWORD(toc.TrackCount()); return 0;
    case MCI_STATUS_CURRENT_TRACK: parms.dwReturn = DWORD(toc.TrackAt(drive_->Position())); return 0;
    case MCI_STATUS_LENGTH:
        // The disc's length runs from track 1's start to End, so frames before track 1 are not
        // counted.
        parms.dwReturn = LengthValue(ofTrack ? toc.TrackLength(track) : toc.End() - toc.TrackStart(1), timeFormat_);
        return 0;
    case MCI_STATUS_POSITION: {
        // MCI_TRACK wins over MCI_STATUS_START, which wins over the current position.
        const uint32_t frames = ofTrack  ? toc.TrackStart(track)
            : (flags & MCI_STATUS_START) ? toc.TrackStart(1)
                                         : drive_->Position();
        parms.dwReturn = PositionValue(frames, timeFormat_, toc);
        return 0;
    }
    case MCI_CDA_STATUS_TYPE_TRACK:
        if (!ofTrack)
            return MCIERR_MISSING_PARAMETER;
        parms.dwReturn = MCI_CDA_TRACK_AUDIO;
        return 0;
    default: return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

MCIERROR TCdAudioDevice::Capability(DWORD flags, MCI_GETDEVCAPS_PARMS& parms) const
{
    if (!(flags & MCI_GETDEVCAPS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    switch (parms.dwItem) {
    case MCI_GETDEVCAPS_CAN_RECORD:
    case MCI_GETDEVCAPS_HAS_VIDEO:
    case MCI_GETDEVCAPS_USES_FILES:
    case MCI_GETDEVCAPS_COMPOUND_DEVICE:
    case MCI_GETDEVCAPS_CAN_SAVE: parms.dwReturn = FALSE; return 0;
    case MCI_GETDEVCAPS_HAS_AUDIO:
    case MCI_GETDEVCAPS_CAN_EJECT:
    case MCI_GETDEVCAPS_CAN_PLAY: parms.dwReturn = TRUE; return 0;
    case MCI_GETDEVCAPS_DEVICE_TYPE: parms.dwReturn = MCI_DEVTYPE_CD_AUDIO; return 0;
    default: return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

MCIERROR TCdAudioDevice::NeedDisc(std::optional<TDiscToc>& toc)
{
    toc = drive_->Toc();
    if (toc)
        return 0;
    const MCIERROR error = drive_->DiscError();
    // An empty drive reports no error of its own, so MCIERR_HARDWARE stands in.
    return error ? error : MCIERR_HARDWARE;
}

MCIERROR TCdAudioDevice::PositionOf(DWORD value, const TDiscToc& toc, uint32_t& frames) const
{
    const std::optional<uint32_t> position = FramesOfPosition(value, timeFormat_, toc);
    // Positions past End are rejected, and positions before track 1 are raised to its start. For
    // example, 0 on a disc whose first track starts at frame 150 becomes 150.
    if (!position || *position > toc.End())
        return MCIERR_OUTOFRANGE;
    frames = std::max(*position, toc.TrackStart(1));
    return 0;
}

DWORD TCdAudioDevice::Mode()
{
    switch (drive_->State()) {
    case TCdDriveState::Unreadable: return MCI_MODE_NOT_READY;
    case TCdDriveState::Stopped: return MCI_MODE_STOP;
    case TCdDriveState::Playing: return MCI_MODE_PLAY;
    case TCdDriveState::Paused: return MCI_MODE_PAUSE;
    // Covers the open drawer and the empty drive.
    default: return MCI_MODE_OPEN;
    }
}

void TCdAudioDevice::EndPlayNotice(WPARAM code)
{
    EndNotice(letter_, code);
}

void TCdAudioDevice::StartPlayNotice(DWORD_PTR callback)
{
    PlayNotice(letter_) = TPlayNotice{id_, static_cast<HWND>(callback)};
}
