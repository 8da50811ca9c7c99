#include "installer/uninstaller/Uninstaller.h"
#include "installer/uninstaller/ProductRemover.h"

#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/Streams.h"
#include "platform/win/kernel/FileHandles.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

const std::string kFolder = "C:\\Program Files\\My product";
const std::string kLinks = "C:\\WINDOWS\\Start Menu\\Programs\\My product";
const std::string kHelp = "\\SOFTWARE\\Microsoft\\Windows\\Help";
const std::string kCommand = kFolder + "\\uninstall.exe My product";
const std::string kConfirm = "Are you sure you want to completely remove My product and all of its components?";

TEST(UninstallCommandLine, ProductFollowsTheProgramsName)
{
    struct TCase {
        const char* Line;
        const char* Product;
    };
    const TCase cases[] = {
        {"C:\\Program Files\\My product\\uninstall.exe My product", "My product"},
        {"\"C:\\Program Files\\My product\\uninstall.exe\" \"My product\"", "My product"},
        // The command line as the program sees it when the unquoted value was
        // split at the folder's blank.
        {"\"C:\\Program Files\\Velmorin\\uninstall.exe\" Files\\Velmorin\\uninstall.exe Velmorin", "Velmorin"},
        {"C:\\APPS\\UNINSTALL.EXE  Tools, Inc. (2)  ", "Tools, Inc. (2)"},
        {"C:\\Apps\\uninstall.exe", ""},
        {"C:\\Apps\\other.exe Product", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ProductOfCommandLine(c.Line, "uninstall.exe"), c.Product) << c.Line;
}

void WriteFile(const std::string& Path, const std::string& Content = "x")
{
    ForceDirectories(ExtractFileDir(Path));
    TFileStream stream(Path, fmCreate);
    stream.WriteBuffer(Content.data(), static_cast<int32_t>(Content.size()));
}

// A product as the installer leaves it: files, a link, a shared library used
// by two products and one used by this one only, a help file, the key.
class UninstallerTest : public ::testing::Test {
protected:
    UninstallerTest()
    {
        SetCurrentDir("C:\\");
        EXPECT_TRUE(ForceDirectories("C:\\WINDOWS\\Start Menu\\Programs")); // the system's
        EXPECT_TRUE(ForceLoggedDirectories(kProductKey, kFolder));
        EXPECT_TRUE(ForceLoggedDirectories(kProductKey, kLinks));
        for (const std::string name : {"app.exe", "uninstall.exe", "guide.hlp", "mine.dll", "shared.dll"})
            Log(kFolder + "\\" + name);
        Log(kLinks + "\\app.lnk");
        RegWriteString(kHKLM, kProductKey, "DisplayName", "My product");
        RegWriteString(kHKLM, kProductKey, "UninstallString", kCommand);
        RegWriteString(kHKLM, kHelp, "GUIDE.HLP", kFolder);
        RegWriteInteger(kHKLM, kSharedDLLs, GetShortPath(kFolder + "\\shared.dll"), 2);
        RegWriteInteger(kHKLM, kSharedDLLs, GetShortPath(kFolder + "\\mine.dll"), 1);
        for (const std::string name : {"shared.dll", "mine.dll"})
            AppendLogEntry(SharedLogKey(kProductKey), kFolder + "\\" + name);
        WriteFile(kFolder + "\\Data\\user.dat"); // the user's own file
    }

    void Log(const std::string& Path)
    {
        WriteFile(Path);
        ASSERT_TRUE(AppendFilesLogEntry(kProductKey, Path));
    }

    const std::string kProductKey = UninstallKey("My product");
    TTemporaryMachine machine;
    TApplicationScope scope;
    TScriptedUser user{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

TEST_F(UninstallerTest, RemovesExactlyWhatTheLogsListAfterAsking)
{
    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    for (const std::string name : {"app.exe", "uninstall.exe", "guide.hlp", "mine.dll"})
        EXPECT_FALSE(FileExists(kFolder + "\\" + name)) << name;
    EXPECT_FALSE(DirectoryExists(kLinks));
    EXPECT_TRUE(DirectoryExists("C:\\WINDOWS\\Start Menu\\Programs"));
    EXPECT_TRUE(FileExists(kFolder + "\\shared.dll")) << "another product still counts it";
    EXPECT_EQ(RegReadInteger(kHKLM, kSharedDLLs, GetShortPath(kFolder + "\\shared.dll"), 0), 1);
    EXPECT_EQ(RegReadString(kHKLM, kSharedDLLs, GetShortPath(kFolder + "\\mine.dll"), "gone"), "gone");
    EXPECT_EQ(RegReadString(kHKLM, kHelp, "GUIDE.HLP", "gone"), "gone");
    EXPECT_TRUE(FileExists(kFolder + "\\Data\\user.dat"));
    EXPECT_FALSE(KeyExists(kProductKey));
}

TEST_F(UninstallerTest, NoLeavesEverything)
{
    user.Answer("Confirm", kConfirm, mrNo);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallRefused);
    EXPECT_TRUE(FileExists(kFolder + "\\app.exe"));
    EXPECT_TRUE(KeyExists(kProductKey));
}

TEST_F(UninstallerTest, UnknownProductIsReported)
{
    user.Answer("Error", "There is no installed product named \"Other\" to remove.", mrOk);
    EXPECT_EQ(RunUninstaller(kFolder + "\\uninstall.exe Other", "uninstall.exe"), kUninstallFailed);
    EXPECT_TRUE(KeyExists(kProductKey));
}

// A name that reaches into the product's key (its log) is no product.
TEST_F(UninstallerTest, ProductNameWithABackslashIsNoProduct)
{
    user.Answer("Error", "There is no installed product named \"My product\\Files\" to remove.", mrOk);
    EXPECT_EQ(RunUninstaller(kCommand + "\\Files", "uninstall.exe"), kUninstallFailed);
    EXPECT_TRUE(KeyExists(kProductKey + "\\Files"));
    EXPECT_TRUE(FileExists(kFolder + "\\app.exe"));
}

TEST_F(UninstallerTest, FileInUseGoesAtTheNextStart)
{
    const HANDLE busy = CreateFileA((kFolder + "\\app.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    user.Answer("Confirm", kConfirm, mrYes)
        .Answer("Information", "Some files of My product are in use and will be removed when Windows restarts.", mrOk);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    CloseHandle(busy);
    EXPECT_TRUE(FileExists(kFolder + "\\app.exe"));
    EXPECT_FALSE(KeyExists(kProductKey));
}

// The log lives in a registry that any program may write: what it names
// beyond the product's own files stays, and no host program is run.
TEST_F(UninstallerTest, HostileEntriesLeaveTheSystemAndTheHostAlone)
{
    const std::filesystem::path Marker = machine.Folder() / "unregistered";
    const std::filesystem::path Server = machine.Folder() / "server.exe";
    std::ofstream(Server) << "#!/bin/sh\ntouch '" << Marker.string() << "'\n";
    std::filesystem::permissions(Server, std::filesystem::perms::owner_all);
    const std::string HostServer = WindowsPathOf(Server.string());
    const std::string HostFile = WindowsPathOf((machine.Folder() / "machine.ini").string());
    ASSERT_EQ(HostFile.substr(0, 2), "Z:");
    for (const std::string path :
         {"C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL", "C:\\WINDOWS\\WIN.INI", "C:\\Program Files\\Other\\data.txt"})
        WriteFile(path);
    std::filesystem::create_directory(machine.Folder() / "empty");
    ASSERT_TRUE(ForceDirectories("C:\\Program Files\\Common Files"));
    const std::string Hostile[] = {
        "C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL",    // the system's own, no count of the product
        kFolder + "\\..\\..\\WINDOWS\\WIN.INI", // climbing out of the product's folder
        kFolder + "\\..\\Other\\data.txt",      // another product's file
        "C:\\WINDOWS\\.\\WIN.INI",
        "C:\\WINDOWS.\\WIN.INI", // names that end in dots or blanks are other
        "C:\\WINDOWS \\WIN.INI", // spellings of the system's folders
        "C:\\WINDOWS\\SYSTEM\\. \\KERNEL32.DLL",
        "c:/WINDOWS/WIN.INI",
        "C:WINDOWS\\WIN.INI",
        "WIN.INI",
        "C:\\WINDOWS\\WIN.INI\n",
        HostFile, // the host's file through the drive that shows it
        HostServer,
    };
    for (const std::string& entry : Hostile)
        ASSERT_TRUE(AppendFilesLogEntry(kProductKey, entry)) << entry;
    AppendLogEntry(kProductKey + "\\ActiveX", HostServer + ";1");
    AppendLogEntry(kProductKey + "\\ActiveX", "C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL;0");
    for (const std::string folder : {"C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\TEMP", "C:\\WINDOWS\\TEMP.",
                                     "C:\\WINDOWS\\TEMP\\...", "C:\\PROGRA~1\\COMMON~1", "C:\\Program Files\\Other"})
        AppendLogEntry(FoldersLogKey(kProductKey), folder);
    AppendLogEntry(FoldersLogKey(kProductKey), WindowsPathOf((machine.Folder() / "empty").string()));

    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    for (const std::string& path :
         {std::string("C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL"), std::string("C:\\WINDOWS\\WIN.INI"),
          std::string("C:\\Program Files\\Other\\data.txt"), HostFile, HostServer})
        EXPECT_TRUE(FileExists(path)) << path;
    for (const char* folder : {"C:\\WINDOWS\\TEMP", "C:\\Program Files\\Common Files"})
        EXPECT_TRUE(DirectoryExists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(machine.Folder() / "empty"));
    EXPECT_FALSE(std::filesystem::exists(Marker)) << "a host program was run to unregister it";
    EXPECT_FALSE(FileExists(kFolder + "\\app.exe")) << "the product's own files still go";
}

// A file in the Windows folder goes only through the shared count that the
// product raised.
TEST_F(UninstallerTest, SystemFilesGoOnlyThroughTheProductsCount)
{
    const std::string Counted = "C:\\WINDOWS\\SYSTEM\\counted.dll";
    const std::string Uncounted = "C:\\WINDOWS\\SYSTEM\\uncounted.dll";
    const std::string Foreign = "C:\\WINDOWS\\SYSTEM\\foreign.dll";
    for (const std::string& path : {Counted, Uncounted, Foreign}) {
        Log(path);
        RegWriteInteger(kHKLM, kSharedDLLs, GetShortPath(path), 1);
    }
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(kSharedDLLs, false));
    registry.DeleteValue(GetShortPath(Uncounted));
    AppendLogEntry(SharedLogKey(kProductKey), Counted);
    AppendLogEntry(SharedLogKey(kProductKey), Uncounted);

    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    EXPECT_FALSE(FileExists(Counted));
    EXPECT_TRUE(FileExists(Uncounted)) << "no count to release";
    EXPECT_TRUE(FileExists(Foreign)) << "counted by another product only";
    EXPECT_EQ(RegReadInteger(kHKLM, kSharedDLLs, GetShortPath(Foreign), 0), 1);
}

// Only the folders and keys that the install made go, and only when empty.
// An install logs its files before it makes them, so one that was killed
// leaves entries of files it never made.
TEST_F(UninstallerTest, PassesOverLoggedFilesThatAreNotThere)
{
    for (const std::string name : {"never made.txt", "never made.exe"})
        ASSERT_TRUE(AppendFilesLogEntry(kProductKey, kFolder + "\\" + name));
    AppendLogEntry(kProductKey + "\\ActiveX", kFolder + "\\never made.ocx;0");
    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    for (const std::string name : {"app.exe", "uninstall.exe", "guide.hlp", "mine.dll"})
        EXPECT_FALSE(FileExists(kFolder + "\\" + name)) << name;
    EXPECT_FALSE(DirectoryExists(kLinks));
    EXPECT_FALSE(KeyExists(kProductKey));
}

TEST_F(UninstallerTest, FoldersAndKeysTheInstallMadeGoWhenLeftEmpty)
{
    ASSERT_TRUE(ForceDirectories("C:\\Apps"));
    ASSERT_TRUE(ForceLoggedDirectories(kProductKey, "C:\\Apps\\Tool\\Bin"));
    const std::vector<std::string> Folders = ReadLogEntries(FoldersLogKey(kProductKey));
    EXPECT_EQ(std::count(Folders.begin(), Folders.end(), "C:\\Apps"), 0);
    EXPECT_EQ(std::count(Folders.begin(), Folders.end(), "C:\\Apps\\Tool"), 1);
    const std::string Settings = "\\SOFTWARE\\Quenmark\\Velmorin\\Settings";
    RegWriteString(kHKLM, "\\SOFTWARE\\Quenmark\\Other", "Kept", "1");
    LogMissingKeys(kProductKey, Settings);
    RegWriteString(kHKLM, Settings, "Volume", "3");
    const std::string Cache = "\\SOFTWARE\\Quenmark\\Velmorin\\Cache";
    LogMissingKeys(kProductKey, Cache);
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Registry.OpenKey(Cache, true));
    LogMissingKeys(kProductKey, kSharedDLLs);

    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    EXPECT_TRUE(DirectoryExists("C:\\Apps")) << "the user's own";
    EXPECT_FALSE(DirectoryExists("C:\\Apps\\Tool"));
    EXPECT_FALSE(DirectoryExists(kLinks));
    EXPECT_TRUE(DirectoryExists(kFolder + "\\Data")) << "holds the user's file";
    EXPECT_FALSE(KeyExists(Cache));
    EXPECT_TRUE(KeyExists(Settings)) << "still holds a value";
    EXPECT_TRUE(KeyExists("\\SOFTWARE\\Quenmark\\Other"));
    EXPECT_TRUE(KeyExists(kSharedDLLs)) << "another product's count is in it";
    RegDeleteKeyTree(kHKLM, Settings);
}

TEST(SystemFolders, AreNeverRemoved)
{
    TTemporaryMachine machine;
    SetCurrentDir("C:\\");
    EXPECT_TRUE(IsSystemFolder("C:\\"));
    EXPECT_TRUE(IsSystemFolder("c:\\program files\\"));
    EXPECT_TRUE(IsSystemFolder("C:\\WINDOWS\\SYSTEM"));
    EXPECT_FALSE(IsSystemFolder("C:\\WINDOWS\\Start Menu\\Programs")) << "goes when the install made it";
    EXPECT_FALSE(IsSystemFolder("C:\\Program Files\\My product"));
}

} // namespace
