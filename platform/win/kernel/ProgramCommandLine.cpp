/*
 * Builds this process's Windows command line once, from the host's own. The line starts with the
 * program's module name, quoted if it holds a space. Each host argument follows, quoted by
 * QuoteArgument: as a Windows path when it names a host path, and through Utf8ToWin1252 otherwise.
 */
#include "platform/win/kernel/ProgramCommandLine.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/CommandLine.h"
#include "platform/win/kernel/SystemInfo.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The host's arguments of this process, without the program itself.
std::vector<std::string> HostArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    // Splits at each NUL; the trailing NUL ends the loop without an empty last argument, while
    // empty arguments in between are kept.
    for (size_t from = 0; from < text.size();) {
        const size_t end = text.find('\0', from);
        arguments.push_back(text.substr(from, end - from));
        from = end == std::string::npos ? text.size() : end + 1;
    }
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    return arguments;
}

bool NamesAHostPath(const std::string& argument)
{
    if (argument.empty() || argument[0] != '/')
        return false;
    std::error_code error;
    const fs::path path(argument);
    const fs::path folder = path.lexically_normal().parent_path();
    // "/tmp/new.txt" counts when /tmp exists, but a missing "/q" does not, since its folder is the
    // root.
    return fs::exists(path, error) || (folder != "/" && fs::is_directory(folder, error));
}

std::string WindowsArgument(const std::string& argument)
{
    return NamesAHostPath(argument) ? WindowsPathOf(argument) : Utf8ToWin1252(argument);
}

std::string BuildCommandLine()
{
    char program[MAX_PATH];
    GetModuleFileNameA(0, program, sizeof program);
    const std::string name = program;
    std::string line = name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
    for (const std::string& argument : HostArguments())
        line += " " + QuoteArgument(WindowsArgument(argument));
    return line;
}

} // namespace

const char* GetCommandLineA()
{
    // Built on the first call only; every later call returns the same pointer.
    static const std::string line = BuildCommandLine();
    return line.c_str();
}
