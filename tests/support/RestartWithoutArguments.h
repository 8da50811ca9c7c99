// Programs whose code under test reads the process's own command line (the
// installer's main window takes it as its switches) run with none: the
// framework's flags go into the environment, where GoogleTest and Google
// Benchmark read them too, and the program starts afresh without arguments.
#pragma once

#include <string_view>

// Hands each argument "--<Prefix><rest>[=value]" on as the environment
// variable <PREFIX><REST> (upper case) with the value, or "1" for a bare
// flag ("--gtest_filter=X" becomes GTEST_FILTER=X), leaves the other
// arguments out, and starts this program again with argv[0] alone. Returns
// only when the new start failed, after saying why.
void RestartWithoutArguments(char** argv, std::string_view Prefix);
