// Tests that need an outside program (Xvfb, ImageMagick) skip without it on a
// developer's machine. Under CI (CI=true) every test must run, so there a
// missing program fails the test instead.
#pragma once

#include <gtest/gtest.h>

// Whether the tests run under CI.
bool UnderCi();

#define REQUIRE_TOOL(installed, name)                                                                                  \
    do {                                                                                                               \
        if (!(installed)) {                                                                                            \
            if (UnderCi())                                                                                             \
                FAIL() << name << " is not installed, and CI runs every test";                                         \
            GTEST_SKIP() << name << " is not installed (scripts/deps.sh installs it)";                                 \
        }                                                                                                              \
    } while (false)
