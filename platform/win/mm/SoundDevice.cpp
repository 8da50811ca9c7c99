/*
 * Opens a sound sink: a test opener when one is set, otherwise the ALSA device that
 * $VELMORIN_SOUND names, or none.
 */
#include "platform/win/mm/SoundDevice.h"

#include "platform/win/mm/AlsaSound.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::mutex openerLock;
detail::TSoundDeviceOpener testOpener;

} // namespace

std::unique_ptr<TSoundSink> OpenSoundDevice(const TPcmFormat& format)
{
    {
        std::lock_guard guard(openerLock);
        // The test opener runs with the lock held, so a concurrent SetSoundDeviceOpener waits for
        // it.
        if (testOpener)
            return testOpener(format);
    }
    const char* choice = std::getenv("VELMORIN_SOUND");
    // An empty value counts as unset.
    const std::string device = choice && *choice ? choice : "default";
    if (device == "none")
        return nullptr;
    return OpenAlsaSink(device, format);
}

void detail::SetSoundDeviceOpener(TSoundDeviceOpener opener)
{
    std::lock_guard guard(openerLock);
    testOpener = std::move(opener);
}
