/*
 * Runs a self-extracting setup from a fresh TLoaderFolder. It unpacks the archive that starts at
 * the trailer's offset into that folder, one file at a time. It then starts the first unpacked
 * file with the command line from InstallerCommandLine, with the folder as working directory, and
 * waits for it. An Exception on the way is printed and leaves the exit code at kLoaderFailed.
 * Afterwards the folder is removed unless the restart list still needs it.
 */
#include "installer/loader/SetupLoader.h"

#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/loader/LoaderFolder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/CommandLine.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/SystemInfo.h"

#include <cstdio>

namespace {

uint32_t RunAndWait(const std::string& CommandLine, const std::string& Folder)
{
    // CreateProcessA may write into its command-line buffer, so it gets a writable copy.
    std::string command = CommandLine;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(), nullptr, &started))
        throw Exception("Cannot start the installation program " + CommandLine);
    WaitForSingleObject(started.hProcess, INFINITE);
    // Preset so that a failed GetExitCodeProcess still reports the loader's failure code.
    DWORD code = kLoaderFailed;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return code;
}

} // namespace

std::vector<std::string> UnpackSetup(const std::string& Program, const std::string& Folder)
{
    const TSelfExtractTrailer trailer = ReadSelfExtractTrailer(Program);
    THrvcCompress archive(nullptr);
    archive.SetCompressedFile(Program);
    archive.SetOffset(trailer.SetupFirst);
    archive.SetExtractDirectory(Folder);
    archive.SetOverwrite(owAlways);
    std::vector<std::string> files;
    const int32_t count = archive.FileCount();
    // Extracting one name at a time records each file's path in archive order, which keeps the
    // installer at the front.
    for (int32_t i = 0; i < count; ++i) {
        TStringList name;
        name.Add(archive.GetFileStats(i).FileName);
        archive.SetFilesToProcess(&name);
        archive.Extract();
        files.push_back(IncludeTrailingBackslash(Folder) + ExtractedFileName(name.Strings(0)));
    }
    return files;
}

// Example: for Installer "C:\TEMP\VLN1A.TMP\INSTALL.EXE" and Program "D:\Setup Files\setup.exe",
// the quoted parts are the installer path, "-sD:\Setup Files" and "-esetup.exe", followed by "
// -c".
std::string InstallerCommandLine(const std::string& Installer, const std::string& Program)
{
    return QuoteArgument(Installer) + " " + QuoteArgument("-s" + ExtractFileDir(Program)) + " " +
        QuoteArgument("-e" + ExtractFileName(Program)) + " -c";
}

int32_t RunSetupLoader(const std::string& Program)
{
    // Made outside the try, so a failure to make the folder propagates to the caller instead of
    // being printed here.
    const TLoaderFolder folder;
    uint32_t code = kLoaderFailed;
    try {
        const std::vector<std::string> files = UnpackSetup(Program, folder.Path());
        if (files.empty())
            throw Exception("The setup archive of " + Program + " holds no installation program");
        MakeProgramRunnable(files.front().c_str());
        code = RunAndWait(InstallerCommandLine(files.front(), Program), folder.Path());
    } catch (const Exception& E) {
        std::fprintf(stderr, "setup: %s\n", E.Message().c_str());
    }
    // Reached both after the installer ends and after a caught Exception, so an unpacked folder is
    // not left behind either way.
    folder.RemoveUnlessNeededAtRestart();
    return static_cast<int32_t>(code);
}
