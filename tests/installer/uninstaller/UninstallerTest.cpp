#include "installer/uninstaller/Uninstaller.h"
#include "installer/uninstaller/LoggedPaths.h"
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
#include "platform/win/kernel/RegistryStore.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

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

// A folder of the host, outside the machine, removed with its contents at
// the end.
struct THostFolder {
    explicit THostFolder(std::filesystem::path APath) : Path(std::move(APath))
    {
        std::filesystem::create_directories(Path);
    }
    ~THostFolder() { std::filesystem::remove_all(Path); }
    const std::filesystem::path Path;
};

std::string HostBytes(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log lives in a registry that any program may write: what it names
// beyond the product's own files stays, wherever the path leads (through a
// link to the host's folder, through a drive that shows C:\WINDOWS), and no
// host program or library is run.
TEST_F(UninstallerTest, HostileEntriesLeaveTheSystemAndTheHostAlone)
{
    const THostFolder Host(machine.Folder().string() + "-host");
    std::filesystem::create_directory_symlink(Host.Path, machine.DriveC() / "hostlink");
    std::ofstream(machine.Folder() / "machine.ini", std::ios::app) << "E=fixed,drives/c/WINDOWS\r\n";
    const std::filesystem::path Marker = machine.Folder() / "unregistered";
    const std::filesystem::path Server = machine.Folder() / "server.exe";
    std::ofstream(Server) << "#!/bin/sh\ntouch '" << Marker.string() << "'\n";
    std::filesystem::permissions(Server, std::filesystem::perms::owner_all);
    std::filesystem::copy_file(Server, Host.Path / "server.exe");
    std::filesystem::copy_file(SELF_REGISTER_SERVER, Host.Path / "server.dll");
    std::filesystem::create_directory(Host.Path / "empty");
    std::ofstream(Host.Path / "host.txt") << "the host's";
    std::ofstream(Host.Path / "host.ini") << "[s]\r\nk=v\r\n";
    const std::string HostServer = WindowsPathOf(Server.string());
    const std::string HostFile = WindowsPathOf((machine.Folder() / "machine.ini").string());
    ASSERT_EQ(HostFile.substr(0, 2), "Z:");
    const std::string Kept[] = {"C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL",
                                "C:\\WINDOWS\\WIN.INI",
                                "C:\\WINDOWS\\SYSTEM.INI",
                                "C:\\Program Files\\Other\\data.txt",
                                "C:\\Program Files\\Other\\other.ini",
                                HostFile,
                                HostServer};
    WriteFile(Kept[0], "MZ");
    WriteFile(Kept[1], "[windows]\r\nload=app.exe\r\n");
    WriteFile(Kept[2], "[boot]\r\nshell=app.exe\r\n");
    WriteFile(Kept[3], "theirs");
    WriteFile(Kept[4], "[s]\r\nk=v\r\n");
    ASSERT_TRUE(FileExists("E:\\SYSTEM\\KERNEL32.DLL")) << "E: shows C:\\WINDOWS";
    std::filesystem::create_directory(machine.Folder() / "empty");
    ASSERT_TRUE(ForceDirectories("C:\\Program Files\\Common Files"));
    const std::string Files = "Files", ActiveX = "ActiveX", Profile = "Profile", Folders = "Folders";
    const std::pair<const std::string&, std::string> Hostile[] = {
        {Files, "C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL"},    // the system's own, no count of the product
        {Files, kFolder + "\\..\\..\\WINDOWS\\WIN.INI"}, // climbing out of the product's folder
        {Files, kFolder + "\\..\\Other\\data.txt"},      // another product's file
        {Files, "C:\\WINDOWS\\.\\WIN.INI"},
        {Files, "C:\\WINDOWS.\\WIN.INI"}, // names that end in dots or blanks are other
        {Files, "C:\\WINDOWS \\WIN.INI"}, // spellings of the system's folders
        {Files, "C:\\WINDOWS\\SYSTEM\\. \\KERNEL32.DLL"},
        {Files, "c:/WINDOWS/WIN.INI"},
        {Files, "C:WINDOWS\\WIN.INI"},
        {Files, "WIN.INI"},
        {Files, "C:\\WINDOWS\\WIN.INI\n"},
        {Files, HostFile}, // the host's file through the drive that shows it
        {Files, HostServer},
        {Files, "C:\\hostlink\\host.txt"}, // the host's file through a link
        {Files, "c:\\HOSTLINK\\HOST.TXT"},
        {Files, "E:\\SYSTEM\\KERNEL32.DLL"}, // the system's files through another drive
        {Files, "E:\\WIN.INI"},
        {ActiveX, HostServer + ";1"},
        {ActiveX, "C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL;0"},
        {ActiveX, "C:\\hostlink\\server.dll;0"},
        {ActiveX, "C:\\hostlink\\server.exe;1"},
        {ActiveX, "E:\\SYSTEM\\KERNEL32.DLL;0"},
        {Profile, "C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL|x|y"}, // no profile file at all
        {Profile, "C:\\WINDOWS\\WIN.INI|windows|load"},     // the value is all they hold
        {Profile, "E:\\SYSTEM.INI|boot|shell"},
        {Profile, "C:\\Program Files\\Other\\other.ini|s|k"},
        {Profile, "C:\\Program Files\\Other\\data.txt|x|y"},
        {Profile, "C:\\hostlink\\host.ini"}, // as if the install had made it
        {Profile, "C:\\hostlink\\host.ini|s|k"},
        {Profile, HostFile + "|Drives|C"},
        {Folders, "C:\\WINDOWS\\SYSTEM"},
        {Folders, "C:\\WINDOWS\\TEMP"},
        {Folders, "C:\\WINDOWS\\TEMP."},
        {Folders, "C:\\WINDOWS\\TEMP\\..."},
        {Folders, "C:\\PROGRA~1\\COMMON~1"},
        {Folders, "C:\\Program Files\\Other"},
        {Folders, "E:\\TEMP"},
        {Folders, WindowsPathOf((machine.Folder() / "empty").string())},
        {Folders, "C:\\hostlink\\empty"},
        {Folders, "C:\\hostlink"},
    };
    for (const auto& [subkey, entry] : Hostile)
        ASSERT_NO_THROW(AppendLogEntry(kProductKey + "\\" + subkey, entry)) << entry;

    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    for (const std::string& path : Kept)
        EXPECT_TRUE(FileExists(path)) << path;
    EXPECT_EQ(HostBytes(machine.DriveC() / "WINDOWS" / "SYSTEM" / "KERNEL32.DLL"), "MZ");
    for (const char* folder : {"C:\\WINDOWS\\TEMP", "C:\\Program Files\\Common Files"})
        EXPECT_TRUE(DirectoryExists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(machine.Folder() / "empty"));
    EXPECT_EQ(HostBytes(Host.Path / "host.txt"), "the host's");
    EXPECT_EQ(HostBytes(Host.Path / "host.ini"), "[s]\r\nk=v\r\n");
    for (const char* name : {"server.dll", "server.exe", "empty"})
        EXPECT_TRUE(std::filesystem::exists(Host.Path / name)) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(machine.DriveC() / "hostlink"));
    EXPECT_FALSE(std::filesystem::exists(Marker)) << "a host program was run to unregister it";
    EXPECT_FALSE(std::filesystem::exists(Host.Path / "unregistered.txt")) << "a host library was loaded";
    EXPECT_FALSE(FileExists(kFolder + "\\app.exe")) << "the product's own files still go";
}

// A profile value goes from its file and nothing else does: its section
// when the value was all it held, and the file only when the install made
// it and nothing is left in it.
TEST_F(UninstallerTest, ProfileEntriesTakeTheirValueAlone)
{
    struct TCase {
        const char* File;
        const char* Before;
        const char* Section;
        const char* Name;
        bool Made;         // the install made the file with the value
        const char* After; // null: the file is gone
    };
    const TCase cases[] = {
        {"C:\\WINDOWS\\WIN.INI", "[windows]\r\nload=app.exe\r\n", "windows", "load", false, ""},
        {"C:\\WINDOWS\\SYSTEM.INI", "[boot]\r\nshell=app.exe\r\nsystem.drv=x\r\n", "boot", "shell", false,
         "[boot]\r\nsystem.drv=x\r\n"},
        {"C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL", "MZ", "x", "y", false, "MZ"},
        {"C:\\Program Files\\Other\\other.ini", "[s]\r\nk=v\r\n", "s", "k", false, ""},
        {"C:\\WINDOWS\\Velmorin.ini", "[Global]\r\nUnInstallFileName=u\r\n", "Global", "UnInstallFileName", true,
         nullptr},
        {"C:\\WINDOWS\\Discs.ini", "[Global]\r\nUnInstallFileName=u\r\n[CD1]\r\nTitle=t\r\n", "Global",
         "UnInstallFileName", true, "[CD1]\r\nTitle=t\r\n"},
        {"C:\\WINDOWS\\Emptied.ini", "", "Global", "Gone", true, nullptr}, // the value went before
    };
    for (const TCase& c : cases) {
        if (!c.Made)
            WriteFile(c.File, c.Before);
        LogProfileValue(kProductKey, c.File, c.Section, c.Name);
        if (c.Made)
            WriteFile(c.File, c.Before);
    }

    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    for (const TCase& c : cases) {
        EXPECT_EQ(FileExists(c.File), c.After != nullptr) << c.File;
        if (c.After && FileExists(c.File)) {
            EXPECT_EQ(HostBytes(HostPathOf(c.File)), c.After) << c.File;
        }
    }
}

// A server goes unregistered with its file; one that another product counts
// too stays registered.
TEST_F(UninstallerTest, ServersAreUnregisteredOnlyWhenTheyGo)
{
    const std::string Own = kFolder + "\\server.dll";
    const std::string Common = "C:\\WINDOWS\\SYSTEM\\common.ocx";
    for (const auto& [path, count] : {std::pair{Own, 1}, std::pair{Common, 2}}) {
        WriteFile(path, HostBytes(SELF_REGISTER_SERVER));
        AppendLogEntry(kProductKey + "\\ActiveX", path + ";0");
        AppendLogEntry(SharedLogKey(kProductKey), path);
        RegWriteInteger(kHKLM, kSharedDLLs, GetShortPath(path), count);
    }

    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    EXPECT_FALSE(FileExists(Own));
    EXPECT_TRUE(FileExists(kFolder + "\\unregistered.txt")) << "unregistered in its own folder";
    EXPECT_TRUE(FileExists(Common));
    EXPECT_FALSE(FileExists("C:\\WINDOWS\\SYSTEM\\unregistered.txt")) << "another product still uses it";
    EXPECT_EQ(RegReadInteger(kHKLM, kSharedDLLs, GetShortPath(Common), 0), 1);
}

// The uninstall killed right after its first registry change: the process's
// registry batch has held a change for longer than a batch waits, so that
// change is stored with what waits, and the process then dies without
// storing the rest. A count the product released went with its "Shared"
// entry, so the uninstall run again releases each count once and leaves
// nothing behind.
TEST_F(UninstallerTest, AKilledUninstallReleasesEachCountWithItsSharedEntry)
{
    struct TShared {
        std::string Path;
        std::string CountName;
        int32_t Count;
    };
    const TShared Shared[] = {{kFolder + "\\mine.dll", GetShortPath(kFolder + "\\mine.dll"), 1},
                              {kFolder + "\\shared.dll", GetShortPath(kFolder + "\\shared.dll"), 2}};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const RegistryBatch batch;
        // The change that waits; the help file's value goes with it, so the
        // uninstall's first change is a count's.
        RegDeleteKeyTree(kHKLM, kHelp);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        TProductRemover("My product").Remove();
        _exit(0); // no batch commit at exit: killed here
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::vector<std::string> Listed = ReadLogEntries(SharedLogKey(kProductKey));
    for (const TShared& shared : Shared) {
        const bool listed = std::count(Listed.begin(), Listed.end(), shared.Path) > 0;
        const int32_t count = RegReadInteger(kHKLM, kSharedDLLs, shared.CountName, 0);
        EXPECT_EQ(listed, count == shared.Count) << shared.Path << " counts " << count;
    }

    user.Answer("Confirm", kConfirm, mrYes);
    EXPECT_EQ(RunUninstaller(kCommand, "uninstall.exe"), kUninstallDone);
    EXPECT_FALSE(FileExists(Shared[0].Path));
    EXPECT_EQ(RegReadString(kHKLM, kSharedDLLs, Shared[0].CountName, "gone"), "gone");
    EXPECT_TRUE(FileExists(Shared[1].Path)) << "another product still counts it";
    EXPECT_EQ(RegReadInteger(kHKLM, kSharedDLLs, Shared[1].CountName, 0), 1);
    EXPECT_FALSE(KeyExists(kProductKey));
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
