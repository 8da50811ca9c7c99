// The table of contents of an audio disc in a real CD-ROM drive, read through
// the Linux CD-ROM interface.
#pragma once

#include "platform/win/kernel/DiscToc.h"

#include <linux/cdrom.h>

#include <optional>
#include <string>

uint32_t FramesOfMsf(const cdrom_msf0& msf);

// Nothing when the drive holds no readable audio disc.
std::optional<TDiscToc> ReadCdDeviceToc(int fd);
std::optional<TDiscToc> ReadCdDeviceToc(const std::string& device);
