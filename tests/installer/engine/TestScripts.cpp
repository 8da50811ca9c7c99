/*
 * Runs the Python scripts beside these tests and reads what they print. TestScriptPath places a
 * script name in the folder beside the fixtures. RunTestScript single-quotes the script path and
 * every argument, runs them through the shell with popen, and returns all of standard output.
 * KeyValueLines turns that output into a map.
 */
#include "TestScripts.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

const std::string kScriptFolder = std::string(VELMORIN_FIXTURES) + "/../installer/engine/";

// Single-quotes Text for the shell. Each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's gives 'it'\''s'.
std::string Quoted(const std::string& Text)
{
    std::string Result = "'";
    for (char C : Text)
        Result += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Result + "'";
}

} // namespace

std::string TestScriptPath(const std::string& Script)
{
    return kScriptFolder + Script;
}

std::string RunTestScript(const std::string& Script, const std::vector<std::string>& Arguments)
{
    std::string Command = "/usr/bin/python3 " + Quoted(TestScriptPath(Script));
    for (const std::string& Argument : Arguments)
        Command += " " + Quoted(Argument);
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe)
        throw std::runtime_error("cannot run " + Command);
    std::string Output;
    char Buffer[4096];
    // Reads until fread returns 0, so output larger than the 4096-byte buffer is gathered in
    // chunks.
    for (size_t Count; (Count = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
        Output.append(Buffer, Count);
    // pclose gives the shell's wait status, so any nonzero exit of the script throws, and the
    // message carries the output read so far.
    if (pclose(Pipe) != 0)
        throw std::runtime_error(Command + " failed:\n" + Output);
    return Output;
}

std::map<std::string, std::string> KeyValueLines(const std::string& Text)
{
    std::map<std::string, std::string> Values;
    std::istringstream Lines(Text);
    for (std::string Line; std::getline(Lines, Line);) {
        // Only the first '=' splits a line, so a=b=c maps a to b=c; lines without '=' are skipped,
        // and a repeated key keeps its last value.
        const size_t Equals = Line.find('=');
        if (Equals != std::string::npos)
            Values[Line.substr(0, Equals)] = Line.substr(Equals + 1);
    }
    return Values;
}
