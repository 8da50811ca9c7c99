// The one machine of the engine's benchmark program, made on first use and
// kept to the end: every data set lives on it, each in folders of its own,
// so benchmarks run in any order and interleaved find their files. A second
// long-lived machine would take the first one's place.
#pragma once

#include "tests/support/TemporaryMachine.h"

inline void UseBenchmarkMachine()
{
    static const TTemporaryMachine Machine;
}
