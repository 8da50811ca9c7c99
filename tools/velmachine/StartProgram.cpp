/*
 * Turns a machine path or a ".lnk" shortcut into a command line and working folder, then runs it
 * and waits. ProgramStartOf decides the line and folder; for a shortcut it reads the link through
 * ReadLinkFile. StartProgram passes that result to RunAndWait and maps a failed start to exit code
 * 1.
 */
#include "tools/velmachine/StartProgram.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/CommandLine.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/user/ShellLink.h"

#include <fstream>
#include <iterator>

namespace {

// A link file is a few hundred bytes; anything far bigger is no link.
constexpr std::streamsize MaxLinkSize = 64 * 1024;

TShellLinkData ReadLinkFile(const std::string& Path)
{
    std::ifstream In(HostPathOf(Path), std::ios::binary);
    std::vector<uint8_t> Bytes;
    if (In) {
        // Reading one byte past the limit tells an oversized file from one that is exactly at it.
        // A 70000-byte file yields 65537 bytes and is rejected.
        Bytes.resize(MaxLinkSize + 1);
        In.read(reinterpret_cast<char*>(Bytes.data()), MaxLinkSize + 1);
        Bytes.resize(static_cast<size_t>(In.gcount()));
    }
    TShellLinkData Data;
    if (Bytes.empty() || Bytes.size() > MaxLinkSize || !ReadShellLink(Bytes, Data) || Data.Path.empty())
        throw EMachineError("the shortcut " + Path + " can't be read");
    return Data;
}

std::string Joined(const std::string& First, const std::vector<std::string>& Arguments)
{
    std::string Line = First;
    for (const std::string& Argument : Arguments)
        Line += " " + QuoteArgument(Argument);
    return Line;
}

} // namespace

bool RunAndWait(const std::string& CommandLine, const std::string& Folder, DWORD& ExitCode)
{
    // CreateProcessA takes a writable command-line buffer, so the const input is copied first.
    std::string Line = CommandLine;
    PROCESS_INFORMATION Started;
    if (!CreateProcessA(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Folder.empty() ? nullptr : Folder.c_str(), nullptr, &Started))
        return false;
    WaitForSingleObject(Started.hProcess, INFINITE);
    GetExitCodeProcess(Started.hProcess, &ExitCode);
    CloseHandle(Started.hThread);
    CloseHandle(Started.hProcess);
    return true;
}

TProgramStart ProgramStartOf(const std::string& Path, const std::vector<std::string>& Arguments)
{
    if (!SameText(ExtractFileExt(Path), ".lnk"))
        return {Joined(QuoteArgument(Path), Arguments), ExtractFileDir(Path)};
    const TShellLinkData Link = ReadLinkFile(Path);
    // The shortcut's stored arguments are already command-line text and are appended as they are.
    // Only the target path and the caller's arguments are quoted.
    const std::string Target = QuoteArgument(Link.Path) + (Link.Arguments.empty() ? "" : " " + Link.Arguments);
    // A shortcut without a working folder runs in its target's folder, not in the folder of the
    // .lnk.
    return {Joined(Target, Arguments),
            Link.WorkingDirectory.empty() ? ExtractFileDir(Link.Path) : Link.WorkingDirectory};
}

DWORD StartProgram(const std::string& Path, const std::vector<std::string>& Arguments)
{
    const TProgramStart Start = ProgramStartOf(Path, Arguments);
    // ExitCode starts at 1, but a failed start returns 1 directly in any case.
    DWORD ExitCode = 1;
    return RunAndWait(Start.CommandLine, Start.Folder, ExitCode) ? ExitCode : 1;
}
