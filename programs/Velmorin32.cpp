// Velmorin32: the CD workstation. The player is not built yet, so the program
// says so and fails rather than pretend to run.
#include <cstdio>

int main()
{
    std::fputs("Velmorin32: the player is not built yet.\n", stderr);
    return 1;
}
