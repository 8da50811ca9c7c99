/*
 * Simulates a CD drive over the disc image that machine.ini assigns to its letter. Every public
 * call first runs Refresh, which reloads the image when the machine reading or the file stamp
 * changes and finishes a play whose time is up. A play stores only its start frame, end frame and
 * start time; the current frame is computed from the clock, and a clock event makes Refresh run
 * when the end is due.
 */
#include "platform/win/mm/VirtualCdDrive.h"

#include "platform/win/kernel/CdMedia.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/kernel/DiscImage.h"
#include "platform/win/kernel/HostFiles.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/mm/CdDrawer.h"

#include <algorithm>

namespace {

uint64_t MillisecondsOf(uint32_t frames)
{
    // Rounds up, so the end event never fires before PlayedTo has reached to_.
    return (uint64_t(frames) * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

} // namespace

TCdDriveState TVirtualCdDrive::State()
{
    Refresh();
    if (medium_.empty())
        return DrawerOpen(letter_) ? TCdDriveState::DrawerOpen : TCdDriveState::NoDisc;
    if (!toc_)
        return discError_ ? TCdDriveState::Unreadable : TCdDriveState::NoDisc;
    switch (motion_) {
    case TMotion::Playing: return TCdDriveState::Playing;
    case TMotion::Paused: return TCdDriveState::Paused;
    default: return TCdDriveState::Stopped;
    }
}

std::optional<TDiscToc> TVirtualCdDrive::Toc()
{
    Refresh();
    return toc_;
}

MCIERROR TVirtualCdDrive::DiscError()
{
    Refresh();
    return discError_;
}

uint32_t TVirtualCdDrive::Position()
{
    Refresh();
    return motion_ == TMotion::Playing ? PlayedTo() : position_;
}

void TVirtualCdDrive::Play(uint32_t from, uint32_t to)
{
    Refresh();
    // Halt settles the position of any earlier play and cancels its end event and audio.
    Halt(TMotion::Stopped);
    from_ = from;
    // A target before the start becomes an empty play, which ends as soon as Refresh next runs.
    to_ = std::max(from, to);
    startedAt_ = CurrentClock().Now();
    motion_ = TMotion::Playing;
    audio_.Start(from_, to_, startedAt_);
    // The event holds a weak pointer, so it does nothing once the drive is gone. Clearing
    // endEvent_ first keeps Halt from cancelling the event that is already running.
    endEvent_ = ScheduleClockEvent(startedAt_ + MillisecondsOf(to_ - from_), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->endEvent_ = 0;
            self->Refresh();
        }
    });
}

void TVirtualCdDrive::Pause()
{
    Refresh();
    if (motion_ == TMotion::Playing)
        Halt(TMotion::Paused);
}

void TVirtualCdDrive::Resume()
{
    Refresh();
    if (motion_ == TMotion::Paused)
        Play(position_, to_);
}

void TVirtualCdDrive::Stop()
{
    Refresh();
    Halt(TMotion::Stopped);
}

void TVirtualCdDrive::Seek(uint32_t to)
{
    Stop();
    position_ = to;
}

void TVirtualCdDrive::OpenDrawer()
{
    // Stopping first fixes the position before the drawer changes the medium; Refresh then notices
    // the change.
    Stop();
    ::OpenDrawer(letter_);
    Refresh();
}

void TVirtualCdDrive::CloseDrawer()
{
    ::CloseDrawer(letter_);
    Refresh();
}

void TVirtualCdDrive::Refresh()
{
    // A new reading of machine.ini may name another disc, or the same image
    // written anew.
    const std::shared_ptr<const TMachine> machine = Machine();
    const std::string medium = machine->Settings().Drive(letter_).medium;
    const std::string stamp = detail::FileStamp(medium);
    if (machine != machine_ || stamp != imageStamp_) {
        machine_ = machine;
        imageStamp_ = stamp;
        const std::optional<TDiscToc> before = toc_;
        std::optional<TDiscImage> image = LoadMedium(medium);
        // A rewritten image whose medium and table of contents are unchanged keeps playing, and
        // its newly loaded image is not handed to audio_.
        if (medium != medium_ || toc_ != before) {
            const bool wasPlaying = motion_ == TMotion::Playing;
            Halt(TMotion::Stopped);
            audio_.SetImage(std::move(image));
            medium_ = medium;
            // A new disc starts at track 1's start, or at 0 when there is no readable disc.
            position_ = toc_ ? toc_->TrackStart(1) : 0;
            if (wasPlaying && OnPlayEnded)
                OnPlayEnded(false);
        }
    }
    // Ends a play whose time is up, whether or not its end event has fired yet.
    if (motion_ == TMotion::Playing && PlayedTo() == to_)
        Finish(true);
}

std::optional<TDiscImage> TVirtualCdDrive::LoadMedium(const std::string& medium)
{
    toc_.reset();
    discError_ = 0;
    if (!IsDiscImage(medium))
        return std::nullopt;
    try {
        TDiscImage image = LoadDiscImage(medium);
        toc_ = image.toc;
        return image;
    } catch (const EDiscImageError& error) {
        // A missing file is reported as not found; any other load error is reported as an invalid
        // file.
        discError_ = error.Kind() == EDiscImageError::TKind::Missing ? MCIERR_FILE_NOT_FOUND : MCIERR_INVALID_FILE;
        return std::nullopt;
    }
}

uint32_t TVirtualCdDrive::PlayedTo() const
{
    const uint64_t elapsed = CurrentClock().Now() - startedAt_;
    // Frames played since the start, computed from the elapsed milliseconds and never past to_.
    return static_cast<uint32_t>(std::min<uint64_t>(to_, from_ + elapsed * kFramesPerSecond / 1000));
}

// Stops the motion where it stands.
void TVirtualCdDrive::Halt(TMotion motion)
{
    if (motion_ == TMotion::Playing)
        position_ = PlayedTo();
    // Halt(Paused) on a stopped drive leaves it stopped.
    if (motion_ != TMotion::Stopped)
        motion_ = motion;
    if (endEvent_)
        CancelClockEvent(endEvent_);
    endEvent_ = 0;
    audio_.Stop();
}

void TVirtualCdDrive::Finish(bool reachedEnd)
{
    // audio_.Finish runs only for a play that reached its end; otherwise Halt just stops the
    // audio.
    if (reachedEnd)
        audio_.Finish();
    Halt(TMotion::Stopped);
    if (OnPlayEnded)
        OnPlayEnded(reachedEnd);
}
