/*
 * Drives a real Linux CD-ROM through ioctl calls on a descriptor opened once at construction.
 * State, Toc, DiscError and the drawer calls go through Refresh, which polls the drive status.
 * When the disc's presence flips, Refresh rereads the table of contents, rewrites or clears the
 * root folder's track files and broadcasts the change. A successful Play starts a half-second
 * clock event. The event reschedules itself while the drive reports playing or paused, and
 * otherwise ends the play through OnPlayEnded.
 */
#include "platform/win/mm/LinuxCdDrive.h"

#include "platform/win/kernel/CdDeviceToc.h"
#include "platform/win/kernel/CdaFiles.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/DeviceChange.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kPlayWatchMilliseconds = 500;

void SetMsf(uint8_t& minute, uint8_t& second, uint8_t& frame, uint32_t frames)
{
    const TMsf msf = MsfOf(frames);
    minute = static_cast<uint8_t>(msf.minutes);
    second = static_cast<uint8_t>(msf.seconds);
    frame = static_cast<uint8_t>(msf.frames);
}

} // namespace

// A failed open leaves fd_ negative. Every Command then fails, Refresh sees no disc, and DiscError
// reports MCIERR_HARDWARE.
TLinuxCdDrive::TLinuxCdDrive(char letter, std::string device, fs::path rootFolder)
    : letter_(letter), device_(std::move(device)), rootFolder_(std::move(rootFolder)),
      fd_(open(device_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
}

TLinuxCdDrive::~TLinuxCdDrive()
{
    if (fd_ >= 0)
        close(fd_);
}

TCdDriveState TLinuxCdDrive::State()
{
    Refresh();
    if (drawerOpen_)
        return TCdDriveState::DrawerOpen;
    if (!discIn_)
        return TCdDriveState::NoDisc;
    if (!toc_)
        return TCdDriveState::Unreadable;
    // A failing sub-channel read counts as Stopped rather than Unreadable, because the table of
    // contents was already read.
    cdrom_subchnl channel{};
    channel.cdsc_format = CDROM_MSF;
    if (!Command(CDROMSUBCHNL, &channel))
        return TCdDriveState::Stopped;
    if (channel.cdsc_audiostatus == CDROM_AUDIO_PLAY)
        return TCdDriveState::Playing;
    return channel.cdsc_audiostatus == CDROM_AUDIO_PAUSED ? TCdDriveState::Paused : TCdDriveState::Stopped;
}

std::optional<TDiscToc> TLinuxCdDrive::Toc()
{
    Refresh();
    return toc_;
}

MCIERROR TLinuxCdDrive::DiscError()
{
    Refresh();
    return fd_ < 0 ? MCIERR_HARDWARE : 0;
}

uint32_t TLinuxCdDrive::Position()
{
    cdrom_subchnl channel{};
    channel.cdsc_format = CDROM_MSF;
    // Outside a play the sub-channel is not asked. The position kept by the last Play, Stop, Seek
    // or disc change is returned instead.
    if (!playing_ || !Command(CDROMSUBCHNL, &channel))
        return seekPosition_;
    return FramesOfMsf(channel.cdsc_absaddr.msf);
}

void TLinuxCdDrive::Play(uint32_t from, uint32_t to)
{
    cdrom_msf range{};
    SetMsf(range.cdmsf_min0, range.cdmsf_sec0, range.cdmsf_frame0, from);
    SetMsf(range.cdmsf_min1, range.cdmsf_sec1, range.cdmsf_frame1, to);
    playing_ = Command(CDROMPLAYMSF, &range);
    // Keeping the end frame means that once a play ends and playing_ clears, Position reports the
    // play's "to" frame.
    seekPosition_ = to;
    // Only one watch is scheduled at a time; a watch already pending picks up the new play at its
    // next tick.
    if (playing_ && !watch_)
        WatchPlay();
}

void TLinuxCdDrive::Pause()
{
    Command(CDROMPAUSE);
}

void TLinuxCdDrive::Resume()
{
    Command(CDROMRESUME);
}

void TLinuxCdDrive::Stop()
{
    // Position is read before playing_ clears, so stopping mid-play keeps the frame the drive had
    // reached.
    seekPosition_ = Position();
    playing_ = false;
    Command(CDROMSTOP);
}

void TLinuxCdDrive::Seek(uint32_t to)
{
    // Stop saves the current frame, and the next line replaces it with the seek target.
    Stop();
    seekPosition_ = to;
}

void TLinuxCdDrive::OpenDrawer()
{
    Stop();
    Command(CDROMEJECT);
    Refresh();
}

void TLinuxCdDrive::CloseDrawer()
{
    Command(CDROMCLOSETRAY);
    Refresh();
}

bool TLinuxCdDrive::Command(unsigned long request, void* argument)
{
    return fd_ >= 0 && ioctl(fd_, request, argument) == 0;
}

void TLinuxCdDrive::Refresh()
{
    // Without a descriptor the status is CDS_NO_INFO, which reads as drawer closed and no disc.
    const int status = fd_ >= 0 ? ioctl(fd_, CDROM_DRIVE_STATUS, CDSL_CURRENT) : CDS_NO_INFO;
    drawerOpen_ = status == CDS_TRAY_OPEN;
    const bool discIn = status == CDS_DISC_OK;
    // drawerOpen_ is updated on every call, but the table of contents, track files and broadcast
    // change only when disc presence flips.
    if (discIn == discIn_)
        return;
    discIn_ = discIn;
    toc_ = discIn ? ReadCdDeviceToc(fd_) : std::nullopt;
    // A new disc starts at the beginning of track 1; with no disc the position is 0.
    seekPosition_ = toc_ ? toc_->TrackStart(1) : 0;
    std::error_code ignored;
    if (toc_)
        WriteCdaFiles(rootFolder_, *toc_);
    else
        fs::remove_all(rootFolder_, ignored);
    BroadcastMediaChange(letter_, discIn);
}

void TLinuxCdDrive::WatchPlay()
{
    // The event holds only a weak pointer, so a drive released before the tick is not kept alive,
    // and the tick then does nothing.
    watch_ = ScheduleClockEvent(CurrentClock().Now() + kPlayWatchMilliseconds, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self)
            return;
        self->watch_ = 0;
        if (!self->playing_)
            return;
        const TCdDriveState state = self->State();
        if (state == TCdDriveState::Playing || state == TCdDriveState::Paused) {
            self->WatchPlay();
            return;
        }
        // Stopped means the drive finished the range, so OnPlayEnded gets true. NoDisc, DrawerOpen
        // or Unreadable mean the disc went away under the play, so it gets false.
        self->playing_ = false;
        if (self->OnPlayEnded)
            self->OnPlayEnded(state == TCdDriveState::Stopped);
    });
}
