// Velmorin32: the CD workstation. It starts the machine it runs on; the
// player is not built yet, so the program then says so and fails rather than
// pretend to run.
#include "platform/rtl/Exceptions.h"
#include "platform/win/Machine.h"

#include <cstdio>

int main()
{
    try {
        StartMachine();
    } catch (const Exception& E) {
        std::fprintf(stderr, "Velmorin32: %s\n", E.Message().c_str());
        return 1;
    }
    std::fputs("Velmorin32: the player is not built yet.\n", stderr);
    return 1;
}
