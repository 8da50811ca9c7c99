/*
 * Reads an audio disc's table of contents from a Linux CD-ROM device. The header gives the first
 * and last track numbers. Each track's start and then the lead-out are read as minute-second-frame
 * positions, turned into frame counts, and handed to TDiscToc. Any failed ioctl, or a table
 * TDiscToc rejects, gives nothing.
 */
#include "platform/win/kernel/CdDeviceToc.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

uint32_t FramesOfMsf(const cdrom_msf0& msf)
{
    // Minute 2, second 3, frame 10 gives 123 * kFramesPerSecond + 10.
    return (uint32_t(msf.minute) * 60 + msf.second) * kFramesPerSecond + msf.frame;
}

std::optional<TDiscToc> ReadCdDeviceToc(int fd)
{
    cdrom_tochdr header{};
    // The header must name at least track 1 and must not end before it starts.
    if (ioctl(fd, CDROMREADTOCHDR, &header) != 0 || header.cdth_trk0 < 1 || header.cdth_trk1 < header.cdth_trk0)
        return std::nullopt;
    std::vector<uint32_t> starts;
    uint32_t leadOut = 0;
    // The loop runs one step past the last track so that the final entry read is the lead-out.
    for (int track = header.cdth_trk0; track <= header.cdth_trk1 + 1; ++track) {
        cdrom_tocentry entry{};
        entry.cdte_track = static_cast<uint8_t>(track > header.cdth_trk1 ? CDROM_LEADOUT : track);
        entry.cdte_format = CDROM_MSF;
        if (ioctl(fd, CDROMREADTOCENTRY, &entry) != 0)
            return std::nullopt;
        (track > header.cdth_trk1 ? leadOut : starts.emplace_back()) = FramesOfMsf(entry.cdte_addr.msf);
    }
    // TDiscToc signals a table it won't accept with invalid_argument, which is treated like an
    // unreadable disc.
    try {
        return TDiscToc(std::move(starts), leadOut);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<TDiscToc> ReadCdDeviceToc(const std::string& device)
{
    const int fd = open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<TDiscToc> toc = ReadCdDeviceToc(fd);
    // The descriptor is closed whatever the read gave.
    close(fd);
    return toc;
}
