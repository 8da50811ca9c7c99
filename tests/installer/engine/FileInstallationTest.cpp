/*
 * Runs the installer engine end to end through TInstallRig. Each test builds an archive of stored
 * files, adds install-file nodes to the rig's group and runs the install, or its continuation
 * after a simulated restart. It then checks the destination files, the uninstall log values under
 * the product's uninstall key, the shared-file counts and the run record in the registry. The
 * helpers at the top read host files as bytes, turn seconds into TDateTime steps, and poll for
 * output that a started process writes on its own schedule.
 */
#include "InstallRig.h"

#include "installer/engine/HrvcReplacementFile.h"
#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/ProfileApi.h"
#include "platform/win/kernel/Reboot.h"
#include "platform/win/kernel/RegistryStore.h"
#include "platform/win/kernel/SystemInfo.h"
#include "tests/support/InstallerRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

// Run records live under this HKLM key as numbered subkeys (Install0, Install1, …), as the
// run-record test writes them. A good run leaves the whole key deleted.
const std::string kInstallRecords = "\\SOFTWARE\\Harvicor\\Install";

// Opens Key without creating it and removes one value. If the key is missing, ASSERT_TRUE records
// a fatal failure and returns from this helper only, so the calling test goes on.
void DeleteValue(const std::string& Key, const std::string& Name)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(Key, false));
    registry.DeleteValue(Name);
    registry.CloseKey();
}

// TDateTime counts days, so seconds are divided by the 86400 seconds of a day. For example, 60
// gives about 0.000694 days and -1 gives about -0.0000116, enough to date a file just before or
// after noon.
TDateTime Seconds(int32_t Count)
{
    return Count / 86400.0;
}

std::string ProgramPath()
{
    char buffer[MAX_PATH + 1] = {};
    // Module handle 0 names the running executable. This is the path that the run records and the
    // RunOnce command line are compared against.
    GetModuleFileNameA(0, buffer, sizeof buffer);
    return buffer;
}

std::string HostFileBytes(const std::filesystem::path& HostPath)
{
    std::ifstream in(HostPath, std::ios::binary);
    // A file that cannot be opened gives an empty string, because the iterator over a failed
    // stream is at its end at once. Written relies on this while a file does not exist yet.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits (a few seconds at most) for a started process to write Text into Path.
bool Written(const std::filesystem::path& Path, const std::string& Text)
{
    // Checks up to 500 times with 10 ms sleeps, about five seconds in all, and stops as soon as
    // the bytes match. The last comparison reports the state after the final wait.
    for (int i = 0; i < 500 && HostFileBytes(Path) != Text; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return HostFileBytes(Path) == Text;
}

TEST(FileInstallation, OverwriteRulesDecideByVersionAndDate)
{
    // Plain writes "old" with no version information. Versioned writes a file whose major version
    // is Major, through WriteVersioned.
    enum TInstalled { None, Plain, Versioned };
    struct TCase {
        const char* What;
        TOverwriteType Mode;
        TInstalled Installed;
        uint16_t Major;       // of the installed file's version
        int32_t SecondsLater; // the installed file's date against the archive's
        bool Replaced;
    };
    // The owVersionDate rows show that the version decides first. An older version is replaced
    // even when it is dated later, and a newer one is kept even when older. Only equal versions
    // fall back to the date, where an older date is replaced and the same date is kept.
    const TCase cases[] = {
        {"always replaces a newer file", owAlways, Versioned, 3, 60, true},
        {"never installs a missing file", owNever, None, 0, 0, true},
        {"never keeps an existing file", owNever, Plain, 0, -60, false},
        {"version installs a missing file", owVersion, None, 0, 0, true},
        {"version replaces an older version", owVersion, Versioned, 1, 60, true},
        {"version keeps an equal version", owVersion, Versioned, 2, -60, false},
        {"version keeps a newer version", owVersion, Versioned, 3, -60, false},
        {"date keeps the same date", owDate, Plain, 0, 0, false},
        {"date replaces one second older", owDate, Plain, 0, -1, true},
        {"date keeps a later date", owDate, Plain, 0, 1, false},
        {"version and date: older version, later date", owVersionDate, Versioned, 1, 60, true},
        {"version and date: newer version, older date", owVersionDate, Versioned, 3, -60, false},
        {"version and date: equal version, older date", owVersionDate, Versioned, 2, -1, true},
        {"version and date: equal version, same date", owVersionDate, Versioned, 2, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh rig for each case, so one case's installed file and log entries cannot decide
        // the next case.
        TInstallRig rig;
        // The archive's copy is version 2, so Major 2 is an equal version, 1 an older one and 3 a
        // newer one.
        rig.BuildArchive({{"app.dll", "new", "2.0.0.0", TInstallRig::Noon()}});
        rig.AddFile("app.dll", 1)->SetOverwriteMode(c.Mode);
        const std::string target = TInstallRig::Destination("app.dll");
        // For example, SecondsLater 60 dates the installed file at Noon plus 60/86400 of a day,
        // one minute after the archive's date.
        const TDateTime installedDate = TInstallRig::Noon() + Seconds(c.SecondsLater);
        if (c.Installed == Plain)
            rig.Write(target, "old", installedDate);
        else if (c.Installed == Versioned)
            rig.WriteVersioned(target, c.Major, installedDate);
        const std::string before = rig.Read(target);
        rig.Install()->Execute();
        // A kept file must still hold its own bytes, whether the plain "old" text or the versioned
        // file's content.
        EXPECT_EQ(rig.Read(target), c.Replaced ? "new" : before);
        // Only a file this run wrote is the uninstaller's.
        EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "Entries"), c.Replaced ? "1" : "");
    }
}

TEST(FileInstallation, UninstallLogHoldsOnlyWhatWasWritten)
{
    // Four files run in order. a.txt is written, kept.txt is kept by owNever over an existing
    // file, skipped.txt is aborted by its handler, and b.txt is written.
    TInstallRig rig;
    rig.BuildArchive({{"a.txt", "a"}, {"kept.txt", "k"}, {"skipped.txt", "s"}, {"b.txt", "b"}});
    rig.AddFile("a.txt", 1);
    rig.AddFile("kept.txt", 2)->SetOverwriteMode(owNever);
    // Throwing EAbort from OnBeforeInstall skips just this file. The run goes on to b.txt, as the
    // later checks show.
    rig.AddFile("skipped.txt", 3)->OnBeforeInstall = [](TCustomInstallFile*) { throw EAbort(""); };
    rig.AddFile("b.txt", 4);
    rig.Write(TInstallRig::Destination("kept.txt"), "mine");
    rig.Install()->Execute();
    const std::string files = kVelmorinUninstall + "\\Files";
    // Entries counts only the two written files, and the numbering has no gaps. So b.txt is File2
    // rather than File4, and there is no File3.
    EXPECT_EQ(TInstallRig::Value(files, "Entries"), "2");
    EXPECT_EQ(TInstallRig::Value(files, "File1"), TInstallRig::Destination("a.txt"));
    EXPECT_EQ(TInstallRig::Value(files, "File2"), TInstallRig::Destination("b.txt"));
    EXPECT_EQ(TInstallRig::Value(files, "File3"), "");
    EXPECT_EQ(rig.Read(TInstallRig::Destination("kept.txt")), "mine");
    EXPECT_FALSE(FileExists(TInstallRig::Destination("skipped.txt")));
}

// A handler that moves the destination while the file is being installed
// moves the files after it: this one is written and logged where its
// overwrite rule was checked.
TEST(FileInstallation, DestinationStaysForTheWholeStepOfAFile)
{
    TInstallRig rig;
    rig.BuildArchive({{"a.txt", "a"}});
    // Setting DestDir in OnReplacing does not redirect this file, and no later file exists here.
    // So nothing may appear under Moved.
    rig.AddFile("a.txt", 1)->OnReplacing = [](TCustomInstallFile* File) { File->SetDestDir("\\Moved"); };
    rig.Install()->Execute();
    EXPECT_EQ(rig.Read(TInstallRig::Destination("a.txt")), "a");
    EXPECT_FALSE(FileExists(TInstallRig::Destination("Moved\\a.txt")));
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "File1"), TInstallRig::Destination("a.txt"));
}

// A product counts a shared file once, however often it is installed again
// (a run killed after the count and run again included), so its uninstall
// releases what it took; another product counts it too.
TEST(FileInstallation, SharedCountsGrowPerProductAndHelpFilesAreRegistered)
{
    TInstallRig rig;
    rig.BuildArchive({{"shared.dll", "dll"}, {"guide.hlp", "help"}});
    // The shared count is stored in kSharedDLLs under the short form of the destination path. The
    // help file is entered under the Windows Help key.
    rig.AddFile("shared.dll", 1)->SetUpdateDLLCounter(true);
    rig.AddFile("guide.hlp", 2)->SetRegisterAsHelp(true);
    rig.Install()->Execute();
    const std::string countName = GetShortPath(TInstallRig::Destination("shared.dll"));
    EXPECT_EQ(TInstallRig::Number(kSharedDLLs, countName), 1);
    // A second run by the same product must leave the count at 1. The product's Shared log then
    // names the file exactly once as File1.
    rig.Install()->Execute();
    EXPECT_EQ(TInstallRig::Number(kSharedDLLs, countName), 1) << "installed again by the same product";
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Shared", "File1"), TInstallRig::Destination("shared.dll"));
    // Renaming the product makes the next run another product's, so the count grows from 1 to 2.
    rig.Install()->Information()->SetProductName("Another");
    rig.Install()->Execute();
    EXPECT_EQ(TInstallRig::Number(kSharedDLLs, countName), 2);
    // The Help key's value name is the file name in upper case. Its data is the folder without a
    // trailing backslash.
    EXPECT_EQ(TInstallRig::Value("\\SOFTWARE\\Microsoft\\Windows\\Help", "GUIDE.HLP"), "C:\\Program Files\\Velmorin");
}

// The state an older uninstall, killed after it took a count, left: the
// product's "Shared" log names the file and its count is gone. The next
// install counts it again, so the product's uninstall finds the count and
// removes the file.
TEST(FileInstallation, ASharedCountThatIsGoneIsCountedAgain)
{
    TInstallRig rig;
    rig.BuildArchive({{"shared.dll", "dll"}});
    rig.AddFile("shared.dll", 1)->SetUpdateDLLCounter(true);
    rig.Install()->Execute();
    const std::string countName = GetShortPath(TInstallRig::Destination("shared.dll"));
    // Removing the count while the Shared log still names the file reproduces the state that the
    // comment above describes.
    DeleteValue(kSharedDLLs, countName);
    rig.Install()->Execute();
    EXPECT_EQ(TInstallRig::Number(kSharedDLLs, countName), 1);
    // The log still holds one entry after the re-count, not a duplicate.
    EXPECT_EQ(ReadLogEntries(SharedLogKey(kVelmorinUninstall)),
              std::vector<std::string>{TInstallRig::Destination("shared.dll")});
}

// The file and the folders made for it are in the uninstall log before the
// file is put in place: a kill during the copy leaves nothing installed that
// the uninstaller does not know.
TEST(FileInstallation, LogsTheFileAndItsFolderBeforePuttingItInPlace)
{
    TInstallRig rig;
    // 200000 bytes, so the copy reports progress through OnStatus. The handler snapshots both logs
    // at that moment, while the file is still being copied.
    rig.BuildArchive({{"a.txt", std::string(200000, 'a')}});
    TInstallFile* file = rig.AddFile("a.txt", 1);
    std::vector<std::string> filesDuring;
    std::vector<std::string> foldersDuring;
    file->OnStatus = [&](TCustomInstallFile*, int32_t, int32_t) {
        filesDuring = ReadFilesLogEntries(kVelmorinUninstall);
        foldersDuring = ReadLogEntries(FoldersLogKey(kVelmorinUninstall));
    };
    rig.Install()->Execute();
    EXPECT_EQ(filesDuring, std::vector<std::string>{TInstallRig::Destination("a.txt")});
    EXPECT_EQ(foldersDuring, std::vector<std::string>{"C:\\Program Files\\Velmorin"});
    // A second run must not add a second Files entry for the same destination.
    rig.Install()->Execute();
    EXPECT_EQ(ReadFilesLogEntries(kVelmorinUninstall).size(), 1u) << "installed again, logged once";
}

// How many registry commits installing Count files of one group takes.
uint64_t CommitsToInstall(int32_t Count)
{
    // Makes Count files named f0.txt, f1.txt, … with their index as content, numbered 1 to Count
    // in one group. It returns how much RegistryStores() grew during the run and also checks that
    // every file was logged.
    TInstallRig rig;
    std::vector<TStoredFile> stored;
    for (int32_t i = 0; i < Count; ++i)
        stored.emplace_back("f" + std::to_string(i) + ".txt", std::to_string(i));
    rig.BuildArchive(stored);
    for (int32_t i = 0; i < Count; ++i)
        rig.AddFile(stored[static_cast<size_t>(i)].Name, i + 1);
    const uint64_t before = RegistryStores();
    rig.Install()->Execute();
    EXPECT_EQ(ReadFilesLogEntries(kVelmorinUninstall).size(), static_cast<size_t>(Count));
    return RegistryStores() - before;
}

// The files of a group are logged a block at a time before any of them is
// made, not in a commit of their own each.
TEST(FileInstallation, LogsTheFilesOfAGroupInFewCommits)
{
    const uint64_t one = CommitsToInstall(1);
    const uint64_t many = CommitsToInstall(300);
    // Subtracting the one-file run removes the fixed cost of a run. So 300 files may add fewer
    // than 30 commits, which a commit per file (about 299 more) would far exceed.
    EXPECT_LT(many - one, 300u / 10) << one << " commits for one file, " << many << " for 300";
}

// Which files a group's block installs is foreseen before its files run; a
// handler that changes a file as it installs makes the foresight wrong, and
// the log still names exactly what the run made.
TEST(FileInstallation, TheLogNamesWhatHandlersLetTheRunMake)
{
    struct TCase {
        const char* Title;
        std::function<void(TInstallRig&, TInstallFile&)> Arrange;
        // Made is compared with FileExists on the moved path at the end, so only the "moved" case
        // may leave a file there.
        std::string Made; // the file the run made, "" for none
    };
    const std::string moved = TInstallRig::Destination("Moved\\a.txt");
    const TCase cases[] = {
        {"kept by its rule, then told to overwrite",
         [](TInstallRig& Rig, TInstallFile& File) {
             Rig.Write(TInstallRig::Destination("a.txt"), "mine");
             File.SetOverwriteMode(owNever);
             File.OnBeforeInstall = [](TCustomInstallFile* F) { F->SetOverwriteMode(owAlways); };
         },
         TInstallRig::Destination("a.txt")},
        {"moved by its handler",
         [](TInstallRig&, TInstallFile& File) {
             // The new folder applies to this file itself, because OnBeforeInstall runs before the
             // destination is fixed for its step. Compare OnReplacing in the test above.
             File.OnBeforeInstall = [](TCustomInstallFile* F) { F->SetDestDir("\\Moved"); };
         },
         moved},
        {"skipped by its handler",
         [](TInstallRig&, TInstallFile& File) { File.OnBeforeInstall = [](TCustomInstallFile*) { throw EAbort(""); }; },
         ""},
        {"left out as its run begins",
         [](TInstallRig&, TInstallFile& File) {
             // Excluding the file as its run begins means it is neither made nor logged.
             File.OnBeforeProcess = [](TInstallContainer* C) { C->SetInclude(false); };
         },
         ""},
    };
    for (const TCase& c : cases) {
        TInstallRig rig;
        rig.BuildArchive({{"a.txt", "a"}, {"b.txt", "b"}});
        // Only a.txt is arranged. b.txt is always written and logged, so every expected list ends
        // with it.
        c.Arrange(rig, *rig.AddFile("a.txt", 1));
        rig.AddFile("b.txt", 2);
        rig.Install()->Execute();
        std::vector<std::string> expected;
        if (!c.Made.empty()) {
            EXPECT_EQ(rig.Read(c.Made), "a") << c.Title;
            expected.push_back(c.Made);
        }
        expected.push_back(TInstallRig::Destination("b.txt"));
        std::vector<std::string> logged = ReadFilesLogEntries(kVelmorinUninstall);
        // Sorting both lists compares which names were logged, not the order in which the block
        // and the handlers logged them.
        std::sort(expected.begin(), expected.end());
        std::sort(logged.begin(), logged.end());
        EXPECT_EQ(logged, expected) << c.Title;
        EXPECT_EQ(c.Made == moved, FileExists(moved)) << c.Title;
    }
}

TEST(FileInstallation, ServersRegisterThemselvesAndAreLoggedAsActiveX)
{
    TInstallRig rig;
    // server.exe is a script that writes its first argument into regserver.txt beside itself.
    // server.dll carries the bytes of SELF_REGISTER_SERVER, whose registration writes
    // registered.txt.
    rig.BuildArchive({{"server.exe", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/regserver.txt\"\n"},
                      {"server.dll", HostFileBytes(SELF_REGISTER_SERVER)}});
    rig.AddFile("server.exe", 1)->SetActiveX(true);
    rig.AddFile("server.dll", 2)->SetActiveX(true);
    rig.Install()->Execute();
    // The registered executable runs on its own, so its output is polled with Written rather than
    // read at once.
    EXPECT_TRUE(Written(rig.Host(TInstallRig::Destination("regserver.txt")), "/REGSERVER\n"));
    EXPECT_EQ(rig.Read(TInstallRig::Destination("registered.txt")), "registered"); // from the file's folder
    const std::string activeX = kVelmorinUninstall + "\\ActiveX";
    EXPECT_EQ(TInstallRig::Value(activeX, "Entries"), "2");
    // Each ActiveX entry is the path, a semicolon and a flag. Here the flag is 1 for the
    // executable server and 0 for the library.
    EXPECT_EQ(TInstallRig::Value(activeX, "File1"), TInstallRig::Destination("server.exe") + ";1");
    EXPECT_EQ(TInstallRig::Value(activeX, "File2"), TInstallRig::Destination("server.dll") + ";0");
}

TEST(FileInstallation, ALibraryThatCannotLoadEndsTheRunWithTheLoadError)
{
    TInstallRig rig;
    // "no library" is plain text, so loading broken.ocx for registration fails. The whole run then
    // ends with IECustomInstallFile, whose message names LoadLibrary and the path.
    rig.BuildArchive({{"broken.ocx", "no library"}});
    rig.AddFile("broken.ocx", 1)->SetActiveX(true);
    try {
        rig.Install()->Execute();
        FAIL() << "the run went on";
    } catch (const IECustomInstallFile& E) {
        EXPECT_NE(E.Message().find("LoadLibrary(" + TInstallRig::Destination("broken.ocx") + ")"), std::string::npos)
            << E.Message();
    }
}

// The parameter is the system kind handed to TInstallRig, so each case runs once as "Windows 95"
// and once as "Windows NT".
class FileInUse : public ::testing::TestWithParam<const char*> {};

TEST_P(FileInUse, IsReplacedAtTheRestartUnderItsOwnName)
{
    TInstallRig rig(GetParam());
    rig.BuildArchive({{"app.dll", "new"}});
    rig.AddFile("app.dll", 1);
    const std::string target = TInstallRig::Destination("app.dll");
    rig.Write(target, "old");
    // app.1 already exists and belongs to someone else, so the run must pick the next free
    // numbered name, app.2, for the new bytes.
    rig.Write(TInstallRig::Destination("app.1"), "someone else's");
    // Sharing only reads keeps app.dll from being replaced while it is held. The run therefore
    // stores the new bytes beside it and asks for a restart.
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    rig.Install()->Execute();
    EXPECT_TRUE(rig.Install()->Reboot());
    EXPECT_EQ(rig.Read(target), "old");
    EXPECT_EQ(rig.Read(TInstallRig::Destination("app.2")), "new");
    // The RunOnce command quotes this program's path and adds -r and the setup folder after -s, so
    // the restart continues this run.
    EXPECT_EQ(TInstallRig::Value(kRunOnce, "HarvicorUnfinished"), "\"" + ProgramPath() + "\" -r \"-sC:\\SETUP\"");
    EXPECT_EQ(TInstallRig::Value(CurrentRunKey() + "\\Unfinished", "File1"), "0");
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "File1"), target); // the name that will exist
    CloseHandle(held);
    // The continuation is this test program here; the runner's tests follow it.
    DeleteValue(kRunOnce, "HarvicorUnfinished");
    // The simulated restart completes the pending replacement. app.2 takes the place of app.dll
    // and disappears under its own name, and app.1, which the run did not make, is left alone.
    EXPECT_EQ(rig.RebootMachine(), 0);
    EXPECT_EQ(rig.Read(target), "new");
    EXPECT_FALSE(FileExists(TInstallRig::Destination("app.2")));
    EXPECT_EQ(rig.Read(TInstallRig::Destination("app.1")), "someone else's");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, FileInUse, ::testing::Values("Windows 95", "Windows NT"));

TEST(InstallRun, GoodRunSendsTheStartPhasesInOrderAndWritesNoRunOnce)
{
    TInstallRig rig;
    rig.BuildArchive({{"a.txt", "a"}});
    rig.AddFile("a.txt", 1);
    // The recorder is attached to the install, so it records every notification code the install
    // sends during Execute.
    auto* recorder = new TCodeRecorder(rig.Form());
    recorder->SetContainer(rig.Install());
    rig.Install()->Execute();
    const std::vector<int32_t> phases = {ncStartPhase1, ncStartPhase2, ncStartPhase3,  ncWelcome,
                                         ncStartPhase4, ncStartPhase5, ncBeforeInstall};
    const auto& codes = recorder->Codes;
    // std::search needs all seven codes adjacent and in this order, not merely appearing somewhere
    // in order.
    EXPECT_NE(std::search(codes.begin(), codes.end(), phases.begin(), phases.end()), codes.end());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ncWelcome), 1);
    // This guard makes sure end() - 2 stays inside the vector before the last two codes are
    // compared.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>(codes.end() - 2, codes.end()),
              (std::vector<int32_t>{ncGoodInstall, ncAfterGoodInstall}));
    EXPECT_EQ(TInstallRig::Value(kRunOnce, "HarvicorUnfinished"), "");
    EXPECT_FALSE(KeyExists(kInstallRecords)); // the run record is cleaned up
}

TEST(InstallRun, RunRecordMatchesTheProgramAndTakesTheLowestFreeNumber)
{
    TInstallRig rig;
    for (const char* other : {"\\Install0", "\\Install2"}) {
        // Install0 and Install2 are complete records of another program, so they must be left
        // untouched.
        RegWriteString(kHKLM, kInstallRecords + other, "Path", "C:\\other.exe");
        RegWriteInteger(kHKLM, kInstallRecords + other, "Size", 1);
    }
    // A record cut short by a kill (no size) is dropped, not kept for ever.
    RegWriteString(kHKLM, kInstallRecords + "\\Install1", "Path", ProgramPath());
    // Install1 names this program but has no Size, so it counts as cut short. It is dropped and
    // its number, the lowest free one, is used again for the new record.
    const std::string key = FindRunRecord(ProgramPath(), true, "");
    EXPECT_EQ(key, kInstallRecords + "\\Install1");
    EXPECT_EQ(TInstallRig::Value(kInstallRecords + "\\Install0", "Path"), "C:\\other.exe");
    // Size is the byte size of the running test executable.
    EXPECT_EQ(TInstallRig::Number(key, "Size"), static_cast<int32_t>(std::filesystem::file_size("/proc/self/exe")));
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKeyReadOnly(key));
    // CreationDate is stored as a TDateTime of the program's file date. The tolerance of 1e-7 days
    // is under 0.01 seconds.
    EXPECT_NEAR(registry.ReadFloat("CreationDate"), FileDateToDateTime(FileAge(ProgramPath())), 1e-7);
    registry.CloseKey();
    EXPECT_EQ(FindRunRecord(ProgramPath(), true, ""), key); // the same program again
    EXPECT_EQ(FindRunRecord(ProgramPath(), false, ""), key);
}

// A node that notes its continuation after the reboot.
class TLateNode : public TInstallObject {
public:
    using TInstallObject::TInstallObject;
    int32_t KindId() const override { return kInstallFileKind; }
    // Counts each call, so the test can see that the continuation reached this node exactly once.
    void ContinueAfterReboot() override { ++Continued; }
    int32_t Continued = 0;
};

TEST(InstallRun, ContinuationRunsEveryUnfinishedEntry)
{
    TInstallRig rig;
    auto* late = new TLateNode(rig.Form());
    late->SetName("LateNode");
    rig.Write("C:\\WINDOWS\\TEMP\\move.bat", "erase");
    const std::string key = FindRunRecord(ProgramPath(), true, "");
    // The lower-case name still reaches the component named LateNode, so the continuation finds
    // nodes without regard to case.
    RegWriteString(kHKLM, key + "\\Unfinished", "latenode", "0");
    // The entry with value 1 names a batch file. It no longer exists after the continuation, and
    // the run record is gone too.
    RegWriteString(kHKLM, key + "\\Unfinished", "C:\\WINDOWS\\TEMP\\move.bat", "1");
    rig.Install()->ContinueInstall();
    EXPECT_EQ(late->Continued, 1);
    EXPECT_FALSE(FileExists("C:\\WINDOWS\\TEMP\\move.bat"));
    EXPECT_FALSE(KeyExists(kInstallRecords));

    const std::string again = FindRunRecord(ProgramPath(), true, "");
    // A value that is not a number makes the continuation throw IEInstall instead of going on.
    RegWriteString(kHKLM, again + "\\Unfinished", "LateNode", "zero");
    EXPECT_THROW(rig.Install()->ContinueInstall(), IEInstall);
}

TEST(InstallRun, TheContinuationSpeaksTheLanguageOfTheRunBeforeTheReboot)
{
    TInstallRig rig;
    rig.BuildArchive({{"a.txt", "a"}});
    rig.AddFile("a.txt", 1);
    auto* translator = new TTranslator(rig.Form());
    // The translator created on the form must be the one MainTranslator returns, or the language
    // stored in the run would come from another object.
    ASSERT_EQ(MainTranslator(), translator);
    translator->SetTranslateIntoLanguage(hlGerman);
    // Asking for a reboot keeps the run record, so its Language value can be read after Execute.
    rig.Install()->SetReboot(true);
    rig.Install()->Execute();
    EXPECT_EQ(TInstallRig::Number(CurrentRunKey(), "Language"), static_cast<int32_t>(hlGerman));

    struct TCase {
        const char* What;
        int32_t Stored; // -1: no value
        THrvcLanguage After;
    };
    const TCase cases[] = {
        {"the stored language", hlGerman, hlGerman},
        {"no stored language keeps the current one", -1, hlFrench},
        {"a number that names no language keeps the current one", 99, hlFrench},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string key = FindRunRecord(ProgramPath(), true, "");
        // With -1 the new record has no Language at all. A stored 99 names no language.
        if (c.Stored >= 0)
            RegWriteInteger(kHKLM, key, "Language", c.Stored);
        // French is set before each continuation, so a language that is kept shows as French and a
        // restored one shows as German.
        translator->SetTranslateIntoLanguage(hlFrench);
        rig.Install()->ContinueInstall();
        EXPECT_EQ(translator->TranslateIntoLanguage(), c.After);
    }
}

TEST(InstallRun, TheHourglassShowsWhileTheGroupsInstallAndGoesByEveryEnd)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a failing run" : "a good run");
        TInstallRig rig;
        rig.BuildArchive({{"a.txt", "a"}});
        TInstallFile* file = rig.AddFile("a.txt", 1);
        TCursor during = crDefault;
        // The handler runs while the groups install, so it samples the cursor of that moment. In
        // the failing case it then ends the run.
        file->OnBeforeInstall = [&during, fails](TCustomInstallFile*) {
            during = Screen->Cursor();
            if (fails)
                throw EAIUserAbort();
        };
        // crCross rather than the default, so restoring the earlier cursor can be told apart from
        // simply resetting it to crDefault.
        Screen->SetCursor(crCross);
        try {
            rig.Install()->Execute();
        } catch (const EAIUserAbort&) {
        }
        EXPECT_EQ(during, crHourGlass);
        EXPECT_EQ(Screen->Cursor(), crCross);
    }
}

// Cancelled during the copy of its first file, an install leaves none of the
// folders it made, and the system's folders as they were.
TEST(InstallRun, ACancelledInstallLeavesNoEmptyFolderItMade)
{
    TInstallRig rig;
    rig.BuildArchive({{"a.txt", std::string(200000, 'a')}});
    // The first progress report of the large copy throws, so the run stops after it has made the
    // product folder and before the file is complete.
    rig.AddFile("a.txt", 1)->OnStatus = [](TCustomInstallFile*, int32_t, int32_t) { throw EAIUserAbort(); };
    rig.Install()->SetRunAutomatic(false);
    // C:\Program Files exists before the run, so the run did not make it and must leave it in
    // place.
    ASSERT_TRUE(ForceDirectories("C:\\Program Files"));
    try {
        rig.Install()->Execute();
        ADD_FAILURE() << "the install was not cancelled";
    } catch (const EAIUserAbort& E) {
        // The exception is handed to HandleException as the application would hand it, before the
        // folders are checked.
        rig.Install()->HandleException(nullptr, E);
    }
    EXPECT_FALSE(DirectoryExists("C:\\Program Files\\Velmorin"));
    EXPECT_TRUE(DirectoryExists("C:\\Program Files"));
}

TEST(FileGroups, FreeTheirFilesOnRequestAndWithThemselves)
{
    TInstallRig rig;
    // here.txt exists in C:\SRC and gone.txt exists nowhere. So FreeMissingFiles must free only
    // File2's node, and the form no longer finds it.
    rig.Write("C:\\SRC\\here.txt", "here");
    TInstallFile* here = rig.AddFile("here.txt", 1);
    rig.AddFile("gone.txt", 2);
    rig.Group()->FreeMissingFiles();
    ASSERT_EQ(rig.Group()->ChildCount(), 1);
    EXPECT_EQ(rig.Group()->Child(0), here);
    EXPECT_EQ(rig.Form()->FindComponent("File2"), nullptr);

    auto* receiver = new TCodeRecorder(rig.Form());
    receiver->SetName("Receiver");
    // The recorder is a child of the group but not one of its files. Deleting the group must leave
    // it owned by the form, with its Container reset to null.
    receiver->SetContainer(rig.Group());
    delete rig.Group();
    EXPECT_EQ(rig.Form()->FindComponent("File1"), nullptr) << "a group's files go with it";
    EXPECT_EQ(rig.Form()->FindComponent("Receiver"), receiver) << "the form owns the other children";
    EXPECT_EQ(receiver->Container(), nullptr);
}

TEST(FileGroups, CountTheCompressedSizesOfTheirIncludedFiles)
{
    TInstallRig rig;
    // 20000 equal bytes compress well below 20000, and the assertions check exactly that. b.txt is
    // excluded.
    rig.BuildArchive({{"a.txt", std::string(20000, 'a')}, {"b.txt", "bbbb"}});
    rig.AddFile("a.txt", 1);
    rig.AddFile("b.txt", 2)->SetInclude(false);
    rig.Install()->Execute();
    THrvcCompress archive(nullptr);
    // The sizes come straight from the archive file, indexed in the order BuildArchive stored the
    // files.
    archive.SetCompressedFile("C:\\SETUP\\files.1");
    const int32_t a = archive.GetFileStats(0).Header.CompressedSize;
    const int32_t b = archive.GetFileStats(1).Header.CompressedSize;
    ASSERT_GT(a, 0);
    EXPECT_LT(a, 20000);
    EXPECT_EQ(rig.Group()->IncludedCompressedSize(), a);
    // Without an argument only the included a.txt counts. With true the excluded b.txt is added,
    // at both the group and the install level.
    EXPECT_EQ(rig.Group()->IncludedCompressedSize(true), a + b);
    EXPECT_EQ(rig.Install()->IncludedCompressedSize(true), a + b) << "with the sub-groups";
}

TEST(InstallRun, PresetupFilesRefuseASecondFileOfTheSameNameWhenAsked)
{
    TInstallRig rig;
    TCustomInstall& install = *rig.Install();
    // With true a file whose name, ignoring case and folder, is already in the list is refused. So
    // D:\OTHER\HELPER.DLL is dropped, while the last call with false adds helper.dll again.
    install.AddPresetupFile("C:\\LIB\\helper.dll", true);
    install.AddPresetupFile("D:\\OTHER\\HELPER.DLL", true);
    install.AddPresetupFile("C:\\LIB\\extra.dll", true);
    install.AddPresetupFile("D:\\OTHER\\helper.dll", false);
    // Text joins the kept entries in insertion order, each ending in CRLF.
    EXPECT_EQ(install.PresetupFiles()->Text(), "C:\\LIB\\helper.dll\r\nC:\\LIB\\extra.dll\r\nD:\\OTHER\\helper.dll\r\n");
}

TEST(InstallRun, MainFormShowRunsTheFormsHandlerThenTheInstallOnce)
{
    TInstallRig rig;
    rig.BuildArchive({{"a.txt", "a"}});
    rig.AddFile("a.txt", 1);
    auto* recorder = new TCodeRecorder(rig.Form());
    recorder->SetContainer(rig.Install());
    std::vector<std::string> events;
    rig.Form()->OnShow = [&](TObject*) { events.push_back("form"); };
    // Starting from the command line with the setup folder makes the rig's form the main form and
    // hooks its OnShow.
    rig.Install()->StartFromCommandLine({"-sC:\\SETUP"});
    EXPECT_EQ(rig.Install()->MainForm(), rig.Form());
    // The first show runs the form's own handler, then the whole install once. The file is
    // written, Welcome is sent once and the form is maximized.
    rig.Form()->OnShow(rig.Form());
    EXPECT_EQ(events, std::vector<std::string>{"form"});
    EXPECT_EQ(std::count(recorder->Codes.begin(), recorder->Codes.end(), ncWelcome), 1);
    EXPECT_EQ(rig.Read(TInstallRig::Destination("a.txt")), "a");
    EXPECT_EQ(rig.Form()->WindowState(), wsMaximized);
    rig.Form()->OnShow(rig.Form()); // the form's own handler is back
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(std::count(recorder->Codes.begin(), recorder->Codes.end(), ncWelcome), 1);
}

TEST(InstallRun, ExceptionsOfTheRunReachTheInstallThroughTheApplication)
{
    TInstallRig rig;
    auto* recorder = new TCodeRecorder(rig.Form());
    recorder->SetContainer(rig.Install());
    // The handler pushes 0, so the recorded codes show that it ran just before ncBadInstall.
    rig.Install()->OnBeforeNotifyBadInstall = [&](TObject*) { recorder->Codes.push_back(0); };
    rig.Install()->OnAfterInitialized = [](TObject*) { throw EAIUserAbort(); };
    // The install has hooked Application->OnException. The test passes the caught exception there,
    // as the application's message loop would.
    ASSERT_TRUE(Application->OnException);
    try {
        rig.Install()->Execute();
    } catch (const Exception& E) {
        Application->OnException(Application, E);
    }
    // After the exception the install is no longer running, and the last three codes are the
    // handler's 0, ncBadInstall and ncAfterBadInstall.
    EXPECT_FALSE(rig.Install()->Running());
    EXPECT_EQ(std::vector<int32_t>(recorder->Codes.end() - 3, recorder->Codes.end()),
              (std::vector<int32_t>{0, ncBadInstall, ncAfterBadInstall}));
}

TEST(InstallRun, ABuildOrTransferSwitchWinsOverTheContinuation)
{
    const std::pair<const char*, const char*> modes[] = {
        {"-b", "Need to have a BUILD.INF file in this directory with the first line specifying the build directory"},
        {"-f",
         "Sorry... You can only transfer this installation to floppies through the self-extracting file. Usage "
         "example: setup.exe *TODISK"},
    };
    for (const auto& [mode, shown] : modes) {
        TInstallRig rig;
        // Answer scripts the user's reply: the message form showing this text is closed with Ok.
        rig.User().Answer("TMessageForm", shown, mrOk);
        // -r would start the continuation. Because -b or -f is given as well, only the mode's
        // message is shown, and the install is not left running.
        rig.Install()->StartFromCommandLine({mode, "-r", "-sC:\\SETUP"});
        EXPECT_FALSE(rig.Install()->Running()) << mode;
    }
}

// Lines of text long enough for many blocks of the archive.
std::string ManyLines()
{
    std::string text;
    // Stops once the text reaches 200000 bytes, so the last line may take it a little beyond that.
    // The index arithmetic only makes the lines differ from one another.
    for (int32_t line = 0; text.size() < 200000; ++line)
        text += "line " + std::to_string(line * 7919 % 100003) + " of the new file\r\n";
    return text;
}

// The names in Folder that GetTempFileNameA gave a replacement's temporary file.
std::vector<std::string> Temporaries(const std::string& Folder)
{
    std::vector<std::string> names;
    TSearchRec found;
    // FindFirst and FindNext return 0 for each match. Attribute 0 lists the plain files whose
    // names end in .TMP.
    for (int32_t r = FindFirst(Folder + "\\*.TMP", 0, found); r == 0; r = FindNext(found))
        names.push_back(found.Name);
    FindClose(found);
    return names;
}

TEST(FileInstallation, AFailedReplacementLeavesTheInstalledFileAsItWas)
{
    struct TCase {
        const char* What;
        bool Damaged;   // the archive's data of the file are broken
        bool Cancelled; // the user cancels while the file is copied
    };
    for (const TCase c : {TCase{"damaged data", true, false}, TCase{"Cancel during the copy", false, true}}) {
        SCOPED_TRACE(c.What);
        TInstallRig rig;
        rig.BuildArchive({{"app.dat", ManyLines()}});
        TInstallFile* file = rig.AddFile("app.dat", 1);
        if (c.Damaged) {
            std::fstream archive(rig.Host("C:\\SETUP\\files.1"), std::ios::in | std::ios::out | std::ios::binary);
            // Writes 64 bytes of 0xA5 over the archive at a fixed offset, breaking the stored data
            // of app.dat so that the run fails.
            archive.seekp(5 + 172 + 2000);
            archive << std::string(64, '\xA5');
        }
        if (c.Cancelled)
            file->OnStatus = [](TCustomInstallFile*, int32_t, int32_t) { MainArchive().SetAbort(true); };
        const std::string target = TInstallRig::Destination("app.dat");
        // The length 11 keeps the embedded NUL, so the old content is compared byte for byte,
        // including the NUL and the 5000 0x7F bytes.
        const std::string old = std::string("old\0bytes\r\n", 11) + std::string(5000, '\x7F');
        rig.Write(target, old);
        EXPECT_THROW(rig.Install()->Execute(), Exception);
        EXPECT_EQ(rig.Read(target), old);
        // Destination("") is the product folder. No replacement temporary may be left there after
        // either failure.
        EXPECT_EQ(Temporaries(TInstallRig::Destination("")), std::vector<std::string>{});
    }
}

TEST(FileInstallation, TheNextRunRemovesWhatAKilledRunLeftOfItsReplacements)
{
    TInstallRig rig;
    rig.BuildArchive({{"a.txt", "a"}, {"b.dll", "b"}});
    rig.AddFile("a.txt", 1);
    // b.dll goes to the system folder, so that folder is searched for leftovers too.
    rig.AddFile("b.dll", 2)->SetDestDirType(PathSpecifiers().SpecifierOfClass(TpsSystem::StaticClass()));
    const std::string product = TInstallRig::Destination("");
    const std::string system = "C:\\WINDOWS\\SYSTEM\\";
    // Leftovers are VLX followed by hex digits and .TMP, in either case, in the product folder or
    // in the system folder.
    for (const std::string& left : {product + "VLX1F.TMP", product + "vlxa.tmp", system + "VLXBEEF.TMP"})
        rig.Write(left, "partial");
    // Not a leftover: names of other programs, and one that is still being written.
    for (const std::string& other :
         {product + "VLXNOTE.TMP", product + "VLX12345.TMP", system + "BAT1F.TMP", system + "VLX2.TMP"})
        rig.Write(other, "other");
    // Share mode 0 means VLX2.TMP cannot be deleted while it is held open for writing. Although
    // its name has a leftover's shape, it must survive the run.
    HANDLE writing = CreateFileA((system + "VLX2.TMP").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);
    rig.Install()->Execute();
    CloseHandle(writing);
    // substr drops the product folder's trailing backslash, because Temporaries adds its own.
    EXPECT_EQ(Temporaries(product.substr(0, product.size() - 1)),
              (std::vector<std::string>{"VLX12345.TMP", "VLXNOTE.TMP"}));
    EXPECT_EQ(Temporaries("C:\\WINDOWS\\SYSTEM"), (std::vector<std::string>{"BAT1F.TMP", "VLX2.TMP"}));
    EXPECT_EQ(rig.Read(system + "b.dll"), "b");
}

TEST(FileInstallation, ReplacementTemporaryNamesAreKnownByTheirShape)
{
    const std::pair<const char*, bool> names[] = {
        {"VLX1.TMP", true},  {"VLXFFFF.TMP", true}, {"vlx0a.tmp", true},  {"VLX.TMP", false},  {"VLX10000.TMP", false},
        {"VLXG.TMP", false}, {"VLX1.TMP.1", false}, {"XVLX1.TMP", false}, {"VLN1.TMP", false}, {"VLX 1.TMP", false},
    };
    for (const auto& [name, known] : names)
        EXPECT_EQ(IsReplacementTemporaryName(name), known) << name;
}

// A DestName is a file name in the destination folder: one with a folder,
// a drive or control characters would have the file checked, deleted and
// logged at one place and written at another.
TEST(FileInstallation, ADestNameIsAFileNameAlone)
{
    // The refused names include a parent folder, a slash, a drive, dot-only names, control
    // characters and a leading backslash. After each throw DestName must still be guide.txt.
    const char* const refused[] = {"..\\Shared\\guide.txt", "sub/guide.txt", "C:guide.txt", "..", ". .",
                                   "guide\x01.txt",         "guide.txt\n",   "\\guide.txt"};
    TInstallRig rig;
    TInstallFile* file = rig.AddFile("guide.txt", 1);
    for (const char* name : refused) {
        EXPECT_THROW(file->SetDestName(name), IECustomInstallFile) << name;
        EXPECT_EQ(file->DestName(), "guide.txt");
    }
    // A space is not refused, so an ordinary file name with a space is still taken.
    file->SetDestName("Guide 2.txt");
    EXPECT_EQ(file->DestName(), "Guide 2.txt");

    // Registering the class lets the form reader create TInstallFile by name. DestName is then set
    // while the form is read, and the refused name raises there too.
    RegisterClasses({&TInstallFile::StaticClass()});
    auto* form = new TForm(Application);
    EXPECT_THROW(ReadFormText(form,
                              "object Setup: TForm\n  object Guide: TInstallFile\n"
                              "    DestName = '..\\Shared\\guide.txt'\n  end\nend\n"),
                 Exception);
    delete form;
}

TEST(FileInstallation, AFileNameWithAFolderIsRefusedAtRunTime)
{
    TInstallRig rig;
    // The stored name carries ..\Shared, which would resolve to the shared folder beside the
    // product folder. The run must throw before it touches that file or logs anything.
    rig.BuildArchive({{"..\\Shared\\guide.txt", "ours"}});
    rig.AddFile("..\\Shared\\guide.txt", 1);
    const std::string theirs = "C:\\Program Files\\Shared\\guide.txt";
    rig.Write(theirs, "theirs");
    EXPECT_THROW(rig.Install()->Execute(), IECustomInstallFile);
    EXPECT_EQ(rig.Read(theirs), "theirs");
    EXPECT_FALSE(FileExists(TInstallRig::Destination("guide.txt")));
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "Entries"), "");
}

// The user chose another folder than the form's; after the restart the
// continuation registers the server where the run put it.
TEST(FileInstallation, TheContinuationRegistersAServerInTheFolderTheRunChose)
{
    TInstallRig rig;
    rig.BuildArchive({{"server.exe", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/regserver.txt\"\n"}});
    rig.AddFile("server.exe", 1)->SetActiveX(true);
    rig.Install()->SetDestDir("\\Chosen");
    const std::string chosen = "C:\\Program Files\\Chosen\\";
    rig.Write(chosen + "server.exe", "old");
    // Holding server.exe open for reading only defers its replacement and registration to the
    // restart.
    HANDLE held = CreateFileA((chosen + "server.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    rig.Install()->Execute();
    CloseHandle(held);
    // Without this value the simulated restart would start this test program again as the
    // continuation.
    DeleteValue(kRunOnce, "HarvicorUnfinished");
    EXPECT_EQ(rig.RebootMachine(), 0);
    // The form's folder goes back to the default, so only the folder stored by the run can lead
    // the continuation to Chosen.
    rig.Install()->SetDestDir("\\Velmorin"); // what the form says at the next start
    rig.Install()->ContinueInstall();
    EXPECT_TRUE(Written(rig.Host(chosen + "regserver.txt"), "/REGSERVER\n"));
}

} // namespace
