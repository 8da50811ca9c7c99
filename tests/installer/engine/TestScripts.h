// Runs the Python scripts beside these tests (Debian's python3 with its zlib,
// struct and pefile modules) and reads what they print.
#pragma once

#include <map>
#include <string>
#include <vector>

// The host path of the script beside these tests.
std::string TestScriptPath(const std::string& Script);

// The script's standard output; throws std::runtime_error when it fails.
std::string RunTestScript(const std::string& Script, const std::vector<std::string>& Arguments);

// "key=value" lines as a map (the value runs to the end of the line).
std::map<std::string, std::string> KeyValueLines(const std::string& Text);
