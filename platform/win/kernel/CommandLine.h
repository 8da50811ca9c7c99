// A Windows command line taken apart by the rules of the Windows C runtime:
// blanks and tabs separate arguments; double quotes group and are dropped;
// inside quotes "" is a quote; 2n backslashes before a quote are n backslashes
// (the quote groups), 2n+1 are n backslashes and a literal quote; other
// backslashes are themselves. The program name (the first argument) ends at
// the next quote when it starts with one, else at the first blank, with no
// backslash rules.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The argument as a command line writes it, so that splitting gives it back:
// quoted when empty or holding blanks, tabs or quotes, with the backslashes
// before a quote doubled.
std::string QuoteArgument(const std::string& argument);
