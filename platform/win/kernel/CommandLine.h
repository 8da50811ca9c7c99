// A Windows command line taken apart by the rules of the Windows C runtime:
// blanks and tabs separate arguments; double quotes group and are dropped;
// inside quotes "" is a quote; 2n backslashes before a quote are n backslashes
// (the quote groups), 2n+1 are n backslashes and a literal quote; other
// backslashes are themselves. The program name (the first argument) ends at
// the next quote when it starts with one, else at the first blank, with no
// backslash rules.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The arguments of a command line from position at on, by the rules above.
std::vector<std::string> CommandLineArguments(const std::string& commandLine, size_t at);

// One way to read the program of a command line: its name, and where its
// arguments begin.
struct TProgramReading {
    std::string Program;
    size_t ArgumentsAt = 0;
};
// A program path is at most this long; longer readings are not tried, and a
// longer quoted name gives none.
constexpr size_t kLongestProgramName = 260;
// The readings Windows tries in turn when no application name is given: a
// quoted name is the one reading; an unquoted one is the text up to each
// blank of the line in turn, then the whole line ("C:\Program Files\a.exe x"
// tries "C:\Program", "C:\Program Files\a.exe", then the whole line).
std::vector<TProgramReading> ProgramReadings(const std::string& commandLine);

// The argument as a command line writes it, so that splitting gives it back:
// quoted when empty or holding blanks, tabs or quotes, with the backslashes
// before a quote doubled.
std::string QuoteArgument(const std::string& argument);
