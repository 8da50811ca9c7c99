// A sound device through ALSA.
#pragma once

#include "platform/win/mm/SoundDevice.h"

#include <string>

// The ALSA playback device of that name, opened for the format without
// blocking; nothing (and no complaint on the terminal) when it can't be.
std::unique_ptr<TSoundSink> OpenAlsaSink(const std::string& device, const TPcmFormat& format);
