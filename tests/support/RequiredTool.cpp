/*
 * Reports whether the environment variable CI is exactly "true".
 */
#include "tests/support/RequiredTool.h"

#include <cstdlib>
#include <string_view>

bool UnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}
