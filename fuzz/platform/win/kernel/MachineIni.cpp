// Any machine.ini text either gives settings or a clear EMachineError.
#include "platform/win/kernel/MachineSettings.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        ParseMachineIni(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const EMachineError&) {
    }
    return 0;
}
