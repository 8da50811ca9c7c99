/*
 * Copies the framework's own flags from argv into environment variables, then replaces the running
 * process with a fresh start of the same executable that carries only argv[0].
 */
#include "tests/support/RestartWithoutArguments.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

void MoveToEnvironment(std::string_view Argument, std::string_view Prefix)
{
    const std::string_view Dashes = "--";
    // Only arguments that start with "--" and then the prefix are moved; any other argument is
    // simply not carried into the new start.
    if (!Argument.starts_with(Dashes) || !Argument.substr(Dashes.size()).starts_with(Prefix))
        return;
    const std::string_view Flag = Argument.substr(Dashes.size());
    const size_t Equals = Flag.find('=');
    std::string Name(Flag.substr(0, Equals));
    for (char& C : Name)
        C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    // A bare flag such as "--gtest_brief" has no '=' and becomes GTEST_BRIEF=1.
    const std::string Value = Equals == std::string_view::npos ? "1" : std::string(Flag.substr(Equals + 1));
    setenv(Name.c_str(), Value.c_str(), 1);
}

} // namespace

void RestartWithoutArguments(char** argv, std::string_view Prefix)
{
    for (char** Argument = argv + 1; *Argument; ++Argument)
        MoveToEnvironment(*Argument, Prefix);
    char* const Alone[] = {argv[0], nullptr};
    // /proc/self/exe runs this same binary again; execv returns only on failure.
    execv("/proc/self/exe", Alone);
    std::perror("restarting without arguments");
}
