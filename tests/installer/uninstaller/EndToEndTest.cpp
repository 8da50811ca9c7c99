#include "installer/uninstaller/Uninstaller.h"

#include "installer/engine/SelfExtractProgram.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/Application.h"
#include "platform/classes/Registry.h"
#include "platform/classes/ScriptedUser.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/Process.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

constexpr int32_t kHKLM = 4;
const std::string kProgramFolder = "C:\\Program Files\\Velmorin";
const std::string kLinkFolder = "C:\\WINDOWS\\Start Menu\\Programs\\Velmorin";

std::string HostBytes(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& Path, const std::string& Content)
{
    ForceDirectories(ExtractFileDir(Path));
    std::ofstream(HostPathOf(Path), std::ios::binary) << Content;
}

// Every file and folder below the machine's Program Files and Start menu.
std::set<std::string> InstalledState()
{
    std::set<std::string> entries;
    for (const std::string folder : {"C:\\Program Files", "C:\\WINDOWS\\Start Menu"}) {
        const std::filesystem::path root = HostPathOf(folder);
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            entries.insert(entry.path().string());
    }
    return entries;
}

DWORD RunProgram(const std::string& Program)
{
    std::string command = "\"" + Program + "\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", nullptr, &started))
        return 255;
    WaitForSingleObject(started.hProcess, 120000);
    DWORD code = 255;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return code;
}

// The self-extracting setup C:\DIST\setup.exe of the product: the loader,
// "setup.1" with the product's installer, "files.1" with its files.
void BuildSetup()
{
    WriteFile("C:\\SRC\\app.exe", "the product");
    WriteFile("C:\\SRC\\uninstall.exe", HostBytes(UNINSTALL_PROGRAM));
    WriteFile("C:\\BUILD\\Fendrel32.exe", HostBytes(PRODUCT_INSTALLER));
    WriteFile("C:\\BUILD\\loader.exe", HostBytes(LOADER_PROGRAM));
    THrvcCompress setup(nullptr);
    setup.SetCompressedFile("C:\\BUILD\\setup.1");
    TStringList installer;
    installer.Add("C:\\BUILD\\Fendrel32.exe");
    setup.SetFilesToProcess(&installer);
    setup.Compress(false, 0);
    THrvcCompress files(nullptr);
    files.SetCompressedFile("C:\\BUILD\\files.1");
    for (const auto& [name, id] : {std::pair{"C:\\SRC\\app.exe", 1}, std::pair{"C:\\SRC\\uninstall.exe", 2}}) {
        TStringList one;
        one.Add(name);
        files.SetFilesToProcess(&one);
        files.Compress(id > 1, id);
    }
    ForceDirectories("C:\\DIST");
    AssembleSelfExtractingProgram("C:\\BUILD\\loader.exe", "C:\\BUILD\\setup.1", "C:\\BUILD\\files.1",
                                  "C:\\DIST\\setup.exe");
    chmod(HostPathOf("C:\\DIST\\setup.exe").c_str(), 0755);
}

TEST(EndToEnd, SelfExtractingSetupInstallsAndTheUninstallerRemovesItAgain)
{
    TTemporaryMachine machine;
    SetCurrentDir("C:\\");
    RegWriteString(kHKLM, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files");
    BuildSetup();
    // The Start menu's Programs folder is the system's, there before any
    // product and never removed with one.
    ForceDirectories("C:\\WINDOWS\\Start Menu\\Programs");
    const std::set<std::string> before = InstalledState();

    ASSERT_EQ(RunProgram("C:\\DIST\\setup.exe"), 0u);
    EXPECT_EQ(HostBytes(HostPathOf(kProgramFolder + "\\app.exe")), "the product");
    EXPECT_TRUE(FileExists(kProgramFolder + "\\uninstall.exe"));
    EXPECT_TRUE(FileExists(kLinkFolder + "\\Velmorin.lnk"));
    const std::string key = UninstallKey("Velmorin");
    EXPECT_EQ(RegReadString(kHKLM, key, "DisplayName", ""), "Velmorin");
    const std::string command = RegReadString(kHKLM, key, "UninstallString", "");
    EXPECT_EQ(command, kProgramFolder + "\\uninstall.exe Velmorin");
    WriteFile(kProgramFolder + "\\My Discs.ini", "kept by the user");

    TApplicationScope scope;
    TScriptedUser user([](const std::string& Failure) { ADD_FAILURE() << Failure; });
    user.Answer("Confirm", "Are you sure you want to completely remove Velmorin and all of its components?", mrYes);
    EXPECT_EQ(RunUninstaller(command, "uninstall.exe"), kUninstallDone);

    std::set<std::string> after = InstalledState();
    EXPECT_EQ(after.erase(HostPathOf(kProgramFolder + "\\My Discs.ini")), 1u);
    EXPECT_EQ(after.erase(HostPathOf(kProgramFolder)), 1u) << "the folder stays for the user's file";
    EXPECT_EQ(after, before);
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(registry.KeyExists(key));
}

TEST(EndToEnd, TheInstallerBuildsItsDistributionWithB)
{
    TTemporaryMachine machine;
    SetCurrentDir("C:\\");
    WriteFile("C:\\SRC\\app.exe", "the product");
    WriteFile("C:\\SRC\\uninstall.exe", "the uninstaller");
    WriteFile("C:\\TOOLS\\Fendrel32.exe", HostBytes(PRODUCT_INSTALLER));
    chmod(HostPathOf("C:\\TOOLS\\Fendrel32.exe").c_str(), 0755);
    WriteFile("C:\\TOOLS\\BUILD.INF", "C:\\OUT\r\n");
    WriteFile("C:\\LIB\\H32V35.TXT", "");
    WriteFile("C:\\LIB\\HarvicorLoadProgram.exe", HostBytes(LOADER_PROGRAM));
    RegWriteString(kHKLM, "\\SOFTWARE\\Harvicor\\Library", "SearchPath", "C:\\LIB");

    std::string command = "C:\\TOOLS\\Fendrel32.exe -b";
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", nullptr, &started));
    WaitForSingleObject(started.hProcess, 120000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);

    const TSelfExtractTrailer trailer = ReadSelfExtractTrailer("C:\\OUT\\setup.exe");
    const std::string program = HostBytes(HostPathOf("C:\\OUT\\setup.exe"));
    EXPECT_EQ(program.substr(0, trailer.SetupFirst), HostBytes(LOADER_PROGRAM));
    THrvcCompress files(nullptr);
    files.SetCompressedFile("C:\\OUT\\files.1");
    ASSERT_EQ(files.FileCount(), 2);
    EXPECT_EQ(files.GetFileStats(0).FileName, "C:\\SRC\\app.exe");
    EXPECT_EQ(files.GetFileStats(1).FileName, "C:\\SRC\\uninstall.exe");
}

} // namespace
