/*
 * Runs the built velmachine tool, its Windows path quoted, with the given arguments and returns
 * RunMachineCommand's result.
 */
#include "tests/support/Velmachine.h"

#include "platform/rtl/HostPath.h"
#include "tests/support/MachineProcess.h"

DWORD RunVelmachine(const std::string& arguments)
{
    return RunMachineCommand("\"" + WindowsPathOf(std::string(VELMORIN_BINARY_DIR) + "/tools/velmachine/velmachine") +
                             "\" " + arguments);
}
