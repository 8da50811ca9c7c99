/*
 * Splits Windows command lines and quotes arguments for them. The program name ends at a blank or,
 * when quoted, at the next quote with no escapes. Later arguments read 2n backslashes before a
 * quote as n backslashes and a quote toggle, 2n+1 as n backslashes and a literal quote, and a
 * doubled quote inside quotes as one quote. ProgramReadings lists every place an unquoted program
 * name could end. QuoteArgument writes an argument so that Argument reads it back unchanged.
 */
#include "platform/win/kernel/CommandLine.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The program name, from the start of the line; `at` ends after it.
std::string ProgramName(const std::string& line, size_t& at)
{
    std::string name;
    if (at < line.size() && line[at] == '"') {
        // Backslashes are not special here. A name with no closing quote takes the rest of the
        // line.
        const size_t end = line.find('"', at + 1);
        name = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at = end == std::string::npos ? line.size() : end + 1;
        return name;
    }
    while (at < line.size() && !IsBlank(line[at]))
        name += line[at++];
    return name;
}

// One argument from `at` (which stands on its first character).
std::string Argument(const std::string& line, size_t& at)
{
    std::string argument;
    bool quoted = false;
    while (at < line.size() && (quoted || !IsBlank(line[at]))) {
        // A run of backslashes is counted before deciding what it means, because that depends on
        // whether a quote follows.
        size_t backslashes = 0;
        while (at < line.size() && line[at] == '\\') {
            ++backslashes;
            ++at;
        }
        if (at < line.size() && line[at] == '"') {
            // Before a quote, a pair of backslashes gives one backslash, so \\" gives one
            // backslash and then toggles quoting.
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1) {
                argument += '"';
            } else if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
                argument += '"';
                ++at;
            } else {
                quoted = !quoted;
            }
            ++at;
        } else {
            // Backslashes not followed by a quote are copied as they are.
            argument.append(backslashes, '\\');
            // At a blank outside quotes nothing is taken, and the loop condition ends the
            // argument.
            if (at < line.size() && (quoted || !IsBlank(line[at])))
                argument += line[at++];
        }
    }
    return argument;
}

} // namespace

std::vector<std::string> CommandLineArguments(const std::string& commandLine, size_t at)
{
    std::vector<std::string> arguments;
    for (;;) {
        while (at < commandLine.size() && IsBlank(commandLine[at]))
            ++at;
        if (at >= commandLine.size())
            return arguments;
        arguments.push_back(Argument(commandLine, at));
    }
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    size_t at = 0;
    while (at < commandLine.size() && IsBlank(commandLine[at]))
        ++at;
    // A blank or empty line has no program name and no arguments.
    if (at == commandLine.size())
        return {};
    std::vector<std::string> arguments = {ProgramName(commandLine, at)};
    for (std::string& argument : CommandLineArguments(commandLine, at))
        arguments.push_back(std::move(argument));
    return arguments;
}

std::vector<TProgramReading> ProgramReadings(const std::string& commandLine)
{
    size_t start = 0;
    while (start < commandLine.size() && IsBlank(commandLine[start]))
        ++start;
    if (start == commandLine.size())
        return {};
    // A quoted name has exactly one reading, ending after its closing quote.
    if (commandLine[start] == '"') {
        size_t at = start;
        std::string name = ProgramName(commandLine, at);
        if (name.size() > kLongestProgramName)
            return {};
        return {{std::move(name), at}};
    }
    std::vector<TProgramReading> readings;
    // Every prefix that ends at a blank or at the line's end, after a non-blank, is a reading.
    // C:\Program Files\a.exe x gives C:\Program, then C:\Program Files\a.exe, then the whole line,
    // each with the position after it.
    for (size_t end = start + 1; end <= commandLine.size() && end - start <= kLongestProgramName; ++end)
        if ((end == commandLine.size() || IsBlank(commandLine[end])) && !IsBlank(commandLine[end - 1]))
            readings.push_back({commandLine.substr(start, end - start), end});
    return readings;
}

std::string QuoteArgument(const std::string& argument)
{
    // An empty argument is quoted as "" so that it still counts as an argument.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
        } else {
            // Backslashes before a quote are doubled and the quote escaped.
            quoted.append(c == '"' ? backslashes + 1 : 0, '\\');
            backslashes = 0;
        }
        quoted += c;
    }
    // Trailing backslashes are doubled so that the closing quote is not escaped: a folder name
    // ending in one backslash gets two before the quote.
    quoted.append(backslashes, '\\');
    return quoted + "\"";
}
