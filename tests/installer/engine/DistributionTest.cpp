/*
 * Tests the distribution builder end to end on a scripted machine: the self-extracting program
 * that appends a setup archive and a files archive to a loader behind a 56-byte trailer, and the
 * full build that fills those archives from an install and then restores the install's archive
 * properties. It also covers copying a stand-alone setup onto size-limited "floppy" folders with a
 * prompt for each disk, and the fixed-size records of the network file list. TInstallRig supplies
 * the files, registry, scripted user and install; TBuildRig and TFloppyRig build on it, so a
 * floppy test starts from a finished stand-alone build. Trailer positions are inclusive first and
 * last byte offsets, so the assertions add one to get substr lengths.
 */
#include "ArchiveFixture.h"
#include "InstallRig.h"

#include "installer/engine/DistributionBuild.h"
#include "installer/engine/FloppyTransfer.h"
#include "installer/engine/NetFileList.h"
#include "installer/engine/SelfExtractProgram.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/controls/Screen.h"
#include "platform/rtl/FileRoutines.h"
#include "tests/support/InstallerRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Copies four bytes at At into an int32 with memcpy, which reads trailer and list fields in host
// byte order without an unaligned pointer cast; the caller must keep At+4 within Bytes.
int32_t Int32At(const std::string& Bytes, size_t At)
{
    int32_t value = 0;
    std::memcpy(&value, Bytes.data() + At, sizeof value);
    return value;
}

class SelfExtractTest : public ::testing::Test {
protected:
    // The three inputs have known lengths (a 6-byte loader, a 13-byte setup archive and a 5-byte
    // files archive), so every trailer offset below can be worked out by hand.
    SelfExtractTest()
    {
        rig.Write("C:\\LIB\\loader.exe", "LOADER");
        rig.Write("C:\\BUILD\\setup.1", "SETUP-ARCHIVE");
        rig.Write("C:\\BUILD\\files.1", "FILES");
    }
    TInstallRig rig;
};

TEST_F(SelfExtractTest, CopiesLieWhereTheTrailerSays)
{
    const TSelfExtractTrailer trailer = AssembleSelfExtractingProgram("C:\\LIB\\loader.exe", "C:\\BUILD\\setup.1",
                                                                      "C:\\BUILD\\files.1", "C:\\BUILD\\setup.exe");
    const std::string program = rig.Read("C:\\BUILD\\setup.exe");
    // The loader, the setup copy, the files copy and the 56-byte trailer lie end to end: 6+13+5+56
    // = 80 bytes.
    ASSERT_EQ(program.size(), 6u + 13u + 5u + 56u);
    const std::string tail = program.substr(program.size() - 56);
    // The signature is stored after a length byte (14) and padded with one zero byte to 16 bytes;
    // the int32 position fields start at offset 16.
    EXPECT_EQ(tail.substr(0, 16), std::string("\x0eSELFEXTRACTING\0", 16));
    // Positions are inclusive: setup runs from 6 to 6+13-1 = 18 and files from 19 to 19+5-1 = 23,
    // while the last 24 trailer bytes stay zero.
    EXPECT_EQ(Int32At(tail, 16), 6);
    EXPECT_EQ(Int32At(tail, 20), 18);
    EXPECT_EQ(Int32At(tail, 24), 19);
    EXPECT_EQ(Int32At(tail, 28), 23);
    EXPECT_EQ(tail.substr(32), std::string(24, '\0'));
    EXPECT_EQ(program.substr(6, 13), "SETUP-ARCHIVE");
    EXPECT_EQ(program.substr(19, 5), "FILES");
    // Reading the trailer back from disk must give the same positions that the assembler returned.
    const TSelfExtractTrailer read = ReadSelfExtractTrailer("C:\\BUILD\\setup.exe");
    EXPECT_EQ(read.SetupFirst, trailer.SetupFirst);
    EXPECT_EQ(read.FilesLast, trailer.FilesLast);
}

TEST_F(SelfExtractTest, WithoutFilesTheTrailerHoldsZeros)
{
    // An empty files path appends no files archive, so both files positions are written as zero
    // while the setup copy still ends at 18.
    AssembleSelfExtractingProgram("C:\\LIB\\loader.exe", "C:\\BUILD\\setup.1", "", "C:\\BUILD\\setup.exe");
    const std::string program = rig.Read("C:\\BUILD\\setup.exe");
    const std::string tail = program.substr(program.size() - 56);
    EXPECT_EQ(Int32At(tail, 24), 0);
    EXPECT_EQ(Int32At(tail, 28), 0);
    EXPECT_EQ(ReadSelfExtractTrailer("C:\\BUILD\\setup.exe").SetupLast, 18);
}

TEST_F(SelfExtractTest, AFailedBuildLeavesTheOldProgram)
{
    rig.Write("C:\\BUILD\\setup.exe", "OLD");
    try {
        // The setup archive does not exist, so the build fails while setup.exe already holds
        // earlier content.
        AssembleSelfExtractingProgram("C:\\LIB\\loader.exe", "C:\\BUILD\\missing.1", "", "C:\\BUILD\\setup.exe");
        FAIL() << "no exception";
    } catch (const IEInstall& E) {
        EXPECT_EQ(E.Message(),
                  "Cannot create the self-extracting exe because C:\\BUILD\\missing.1 could not be loaded "
                  "onto C:\\BUILD\\setup.exe");
    }
    // The earlier program survives and no setup.exe.tmp is left beside it.
    EXPECT_EQ(rig.Read("C:\\BUILD\\setup.exe"), "OLD");
    EXPECT_FALSE(FileExists("C:\\BUILD\\setup.exe.tmp"));
}

// A 56-byte trailer with the given signature and copy positions.
std::string Trailer(const std::string& Signature, std::array<int32_t, 4> Positions)
{
    // Byte 0 holds the signature's length, the signature follows from byte 1, and the four
    // positions land at offset 16 as in a real trailer; every other byte stays zero.
    std::string bytes(56, '\0');
    bytes[0] = static_cast<char>(Signature.size());
    bytes.replace(1, Signature.size(), Signature);
    std::memcpy(bytes.data() + 16, Positions.data(), sizeof Positions);
    return bytes;
}

TEST_F(SelfExtractTest, OnlyATrailerWhoseCopiesLieInsideTheProgramIsRead)
{
    const std::string body(100, 'x'); // bytes 0..99 before the trailer
    // Each bad program is 100 body bytes plus the trailer, so the trailer starts at 100: a copy
    // must end by 99, must not run backwards, start below zero or overlap the other copy.
    // SELFEXTRACTINX has the right length but a wrong last letter, so only the signature compare
    // rejects it.
    const struct {
        const char* What;
        std::string Program;
    } bad[] = {
        {"shorter than a trailer", std::string(55, '\0')},
        {"no signature", body + Trailer("SELFEXTRACTINX", {10, 20, 0, 0})},
        {"setup copy past the end", body + Trailer("SELFEXTRACTING", {10, 100, 0, 0})},
        {"setup copy inside the trailer", body + Trailer("SELFEXTRACTING", {10, 150, 0, 0})},
        {"setup copy backwards", body + Trailer("SELFEXTRACTING", {20, 10, 0, 0})},
        {"negative start", body + Trailer("SELFEXTRACTING", {-5, 10, 0, 0})},
        {"files copy past the end", body + Trailer("SELFEXTRACTING", {10, 20, 21, 2000000000})},
        {"files copy backwards", body + Trailer("SELFEXTRACTING", {10, 20, 50, 40})},
        {"only the files end", body + Trailer("SELFEXTRACTING", {10, 20, 0, 40})},
        {"files copy over the setup copy", body + Trailer("SELFEXTRACTING", {10, 20, 15, 40})},
    };
    // Each bad program is written to the same path and must raise the one fixed message;
    // ADD_FAILURE rather than FAIL lets the loop go on through the remaining cases.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.What);
        rig.Write("C:\\BUILD\\bad.exe", c.Program);
        try {
            ReadSelfExtractTrailer("C:\\BUILD\\bad.exe");
            ADD_FAILURE() << "no exception";
        } catch (const IEInstall& E) {
            EXPECT_EQ(E.Message(),
                      "Could not read the extraction info from the archive file C:\\BUILD\\bad.exe when "
                      "trying to find the correct offset into the self extracting file");
        }
    }
    // A program that does not exist is refused with IEInstall too.
    EXPECT_THROW(ReadSelfExtractTrailer("C:\\BUILD\\missing.exe"), IEInstall);

    // Setup 0..59 and files 60..99 fill the 100 bytes before the trailer exactly, the tightest
    // layout that is still accepted.
    rig.Write("C:\\BUILD\\good.exe", body + Trailer("SELFEXTRACTING", {0, 59, 60, 99}));
    const TSelfExtractTrailer trailer = ReadSelfExtractTrailer("C:\\BUILD\\good.exe");
    EXPECT_EQ(trailer.SetupFirst, 0);
    EXPECT_EQ(trailer.FilesLast, 99) << "copies may fill the program up to the trailer";
}

// An install of two files, the installer program, a pre-setup file and the
// installer library with its loader.
struct TBuildRig {
    // The archive holds two sources, one of them 30,000 bytes of 'a'. The library search path
    // lists a missing folder before C:\LIB, so the loader is found in a later entry of the
    // semicolon-separated list.
    TBuildRig()
    {
        rig.BuildArchive({{"app.exe", std::string(30000, 'a')}, {"readme.txt", "read me"}});
        rig.AddFile("app.exe", 1);
        rig.AddFile("readme.txt", 2);
        rig.Write("C:\\TOOLS\\Fendrel32.exe", "INSTALLER");
        rig.Write("C:\\TOOLS\\wininet.dll", "PRESETUP");
        rig.Install()->PresetupFiles()->Add("C:\\TOOLS\\wininet.dll");
        rig.Write("C:\\LIB\\H32V35.TXT", "");
        rig.Write("C:\\LIB\\HarvicorLoadProgram.exe", "LOADER");
        RegWriteString(kHKLM, kInstallerLibrary, "SearchPath", "C:\\NOWHERE;C:\\LIB");
    }

    // Opens Archive at byte Offset with a fresh THrvcCompress and lists the stored names in stored
    // order, which lets a test read an archive copy embedded inside setup.exe.
    static std::vector<std::string> Stored(const std::string& Archive, int32_t Offset = 0)
    {
        THrvcCompress archive(nullptr);
        archive.SetCompressedFile(Archive);
        archive.SetOffset(Offset);
        std::vector<std::string> names;
        for (int32_t i = 0; i < archive.FileCount(); ++i)
            names.push_back(archive.GetFileStats(i).FileName);
        return names;
    }

    TInstallRig rig;
};

TEST(DistributionBuild, StandAloneBuildHoldsEveryPartWhereTheTrailerSays)
{
    TBuildRig build;
    TInstallRig& rig = build.rig;
    // Keeps the install's archive type pointer so the end of the test can check that the build put
    // the very same object back.
    TCustomPathSpecifier* archiveType = rig.Install()->ArchiveFileType();
    BuildDistribution(*rig.Install(), "C:\\TOOLS\\Fendrel32.exe", "C:\\OUT", true);
    // setup.1 holds the installer program and the pre-setup file; files.1 holds the install's
    // sources under their full source paths.
    EXPECT_EQ(TBuildRig::Stored("C:\\OUT\\setup.1"),
              (std::vector<std::string>{"C:\\TOOLS\\Fendrel32.exe", "C:\\TOOLS\\wininet.dll"}));
    EXPECT_EQ(TBuildRig::Stored("C:\\OUT\\files.1"),
              (std::vector<std::string>{"C:\\SRC\\app.exe", "C:\\SRC\\readme.txt"}));
    const std::string program = rig.Read("C:\\OUT\\setup.exe");
    const TSelfExtractTrailer trailer = ReadSelfExtractTrailer("C:\\OUT\\setup.exe");
    // The loader fills the bytes before SetupFirst; each archive copy is the inclusive range
    // First..Last, so its length is Last-First+1.
    EXPECT_EQ(program.substr(0, trailer.SetupFirst), "LOADER");
    EXPECT_EQ(program.substr(trailer.SetupFirst, trailer.SetupLast - trailer.SetupFirst + 1),
              rig.Read("C:\\OUT\\setup.1"));
    EXPECT_EQ(program.substr(trailer.FilesFirst, trailer.FilesLast - trailer.FilesFirst + 1),
              rig.Read("C:\\OUT\\files.1"));
    // Nothing lies between the files copy and the trailer: the program ends 56 bytes after
    // FilesLast.
    EXPECT_EQ(static_cast<size_t>(trailer.FilesLast) + 1 + 56, program.size());
    // Reading setup.exe as an archive from FilesFirst finds both files, so the embedded copy can
    // be used in place.
    EXPECT_EQ(TBuildRig::Stored("C:\\OUT\\setup.exe", trailer.FilesFirst).size(), 2u)
        << "the copy reads as the archive";
    EXPECT_EQ(rig.Install()->ArchiveFileType(), archiveType) << "the install's archive comes back";
    EXPECT_EQ(rig.Install()->ArchiveFile(), "");
}

TEST(DistributionBuild, FailuresNameTheirCauseAndPutThePropertiesBack)
{
    struct TCase {
        const char* What;
        std::function<void()> Break;
        const char* Message;
    };
    // Each case breaks one input of the rig: the library search path, the loader, the installer
    // program or a source file. The last case has no message, so it only checks that some
    // Exception is raised.
    const TCase cases[] = {
        {"no library", [] { RegWriteString(kHKLM, kInstallerLibrary, "SearchPath", "C:\\NOWHERE"); },
         "The registry entry of the installer library's folder (HKEY_LOCAL_MACHINE\\SOFTWARE\\Harvicor\\Library, "
         "SearchPath) is missing or points to an invalid folder"},
        {"no loader", [] { DeleteFile("C:\\LIB\\HarvicorLoadProgram.exe"); },
         "The loader program C:\\LIB\\HarvicorLoadProgram.exe was not found"},
        {"no installer", [] { DeleteFile("C:\\TOOLS\\Fendrel32.exe"); },
         "TInstall: Cannot find the executable file C:\\TOOLS\\Fendrel32.exe"},
        {"a source gone", [] { DeleteFile("C:\\SRC\\readme.txt"); }, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A new TBuildRig for each case keeps one case's damage out of the next.
        TBuildRig fresh;
        c.Break();
        try {
            BuildDistribution(*fresh.rig.Install(), "C:\\TOOLS\\Fendrel32.exe", "C:\\OUT", true);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& E) {
            if (c.Message) {
                EXPECT_EQ(E.Message(), c.Message);
            }
        }
        // Even after a failure, the install's archive file is empty again and its archive type is
        // set, as after a good build.
        EXPECT_EQ(fresh.rig.Install()->ArchiveFile(), "");
        EXPECT_NE(fresh.rig.Install()->ArchiveFileType(), nullptr);
    }
}

// Two files that name one archive of their own both go into it; a build
// that leaves a file out of the archive it names does not pass for a good one.
TEST(DistributionBuild, FilesSharingAnArchiveOfTheirOwnAreAllInIt)
{
    // Files that name C:\SRC\shared.1 get that archive written under the output folder, at
    // C:\OUT\SRC\shared.1.
    const std::string shared = "C:\\OUT\\SRC\\shared.1";
    struct TCase {
        const char* What;
        bool LoseTheFirst; // the second file's handler writes the archive anew
    };
    for (const TCase c : {TCase{"both are added", false}, TCase{"one went missing", true}}) {
        SCOPED_TRACE(c.What);
        TBuildRig build;
        TInstallRig& rig = build.rig;
        rig.Write("C:\\SRC\\one.dat", "one");
        rig.Write("C:\\SRC\\two.dat", "two");
        TInstallFile* files[] = {rig.AddFile("one.dat", 3), rig.AddFile("two.dat", 4)};
        for (TInstallFile* file : files) {
            // Clearing the archive type and naming an archive file gives both files one shared
            // archive of their own instead of the install's.
            file->SetArchiveFileType(nullptr);
            file->SetArchiveFile("C:\\SRC\\shared.1");
        }
        if (c.LoseTheFirst)
            files[1]->OnAfterCompress = [&](TCustomInstallFile*) {
                THrvcCompress archive(nullptr);
                archive.SetCompressedFile(shared);
                TStringList lines;
                lines.Add("C:\\SRC\\two.dat");
                archive.SetFilesToProcess(&lines);
                archive.Compress(false, 4);
            };
        try {
            BuildDistribution(*rig.Install(), "C:\\TOOLS\\Fendrel32.exe", "C:\\OUT", true);
            EXPECT_FALSE(c.LoseTheFirst) << "the build passed";
        } catch (const IEInstall& E) {
            EXPECT_TRUE(c.LoseTheFirst) << E.Message();
            // The build checks each file against the archive it names and reports the missing one.
            EXPECT_EQ(E.Message(), "The build did not leave the file C:\\SRC\\one.dat in its archive " + shared);
            // The continue skips the content check, which applies only to a build that passed.
            continue;
        }
        // Both files are in the one archive, in the order they were added.
        EXPECT_EQ(TBuildRig::Stored(shared), (std::vector<std::string>{"C:\\SRC\\one.dat", "C:\\SRC\\two.dat"}));
    }
}

TEST(DistributionBuild, AStandAloneBuildNeedsTheLoadingProgram)
{
    TBuildRig build;
    // With UseLoadingProgram off, a stand-alone build is refused, while the build that is not
    // stand-alone below still succeeds.
    build.rig.Install()->SetUseLoadingProgram(false);
    try {
        BuildDistribution(*build.rig.Install(), "C:\\TOOLS\\Fendrel32.exe", "C:\\OUT", true);
        FAIL() << "no exception";
    } catch (const IEInstall& E) {
        EXPECT_EQ(E.Message(),
                  "Cannot build a stand alone executable if the UseLoadingProgram property of the "
                  "TInstall is set to False");
    }
    // Without stand-alone, the installer program is copied into the output folder unchanged and
    // files.1 is written there.
    BuildDistribution(*build.rig.Install(), "C:\\TOOLS\\Fendrel32.exe", "C:\\OUT", false);
    EXPECT_EQ(build.rig.Read("C:\\OUT\\Fendrel32.exe"), "INSTALLER");
    EXPECT_TRUE(FileExists("C:\\OUT\\files.1"));
}

TEST(DistributionBuild, BuildInfoNamesTheFolderOnItsFirstLine)
{
    TInstallRig rig;
    const std::string program = "C:\\TOOLS\\Fendrel32.exe";
    try {
        // BUILD.INF is looked for beside the program. A missing file raises the first message and
        // an empty file the second.
        BuildFolderFromBuildInfo(program);
        FAIL() << "no exception";
    } catch (const IEInstall& E) {
        EXPECT_EQ(E.Message(),
                  "Need to have a BUILD.INF file in this directory with the first line specifying the "
                  "build directory");
    }
    rig.Write("C:\\TOOLS\\BUILD.INF", "");
    try {
        BuildFolderFromBuildInfo(program);
        FAIL() << "no exception";
    } catch (const IEInstall& E) {
        EXPECT_EQ(E.Message(), "Must be 1 line in BUILD.INF. This line should specify the build directory");
    }
    // Extra lines are ignored and the first line is returned whole, spaces included.
    rig.Write("C:\\TOOLS\\BUILD.INF", "C:\\My Build\r\nC:\\Other\r\n");
    EXPECT_EQ(BuildFolderFromBuildInfo(program), "C:\\My Build");
}

// A stand-alone setup whose files do not fit one 40,000-byte "floppy".
struct TFloppyRig : TBuildRig {
    TFloppyRig()
    {
        // A linear congruential sequence, keeping the top byte of each step, gives 60,000 bytes
        // that compress poorly, so app.exe does not fit one 40,000-byte disk.
        std::string noise(60000, '\0');
        uint32_t seed = 7;
        for (char& c : noise)
            c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
        rig.Write("C:\\SRC\\app.exe", noise);
        // The stand-alone build runs in the constructor, so each floppy test starts from a
        // finished C:\OUT\setup.exe.
        BuildDistribution(*rig.Install(), "C:\\TOOLS\\Fendrel32.exe", "C:\\OUT", true);
        // C:\FLOPPY stands for the drive and starts out empty.
        ForceDirectories("C:\\FLOPPY");
    }

    // The user takes the disk out (it becomes C:\\DISK<Out>) and puts disk
    // Number in: an empty one, or the first one again for the table.
    void InsertWhenAsked(int32_t Out, int32_t Number)
    {
        // As an example, InsertWhenAsked(1, 2) then InsertWhenAsked(2, 1) first answers the prompt
        // for disk 2 by moving the full disk to C:\DISK1 and making an empty C:\FLOPPY. It then
        // answers the prompt for disk 1 by moving disk 2 to C:\DISK2 and putting C:\DISK1 back.
        const std::string prompt = "Please insert disk " + std::to_string(Number);
        rig.User().Work("Confirm", prompt, [this, Out, Number](TCustomForm& Form) {
            // The cursor is sampled inside the prompt so that the test can check what the user
            // sees while being asked.
            PromptCursors.push_back(Screen->Cursor());
            std::filesystem::rename(rig.Host("C:\\FLOPPY"), rig.Host("C:\\DISK" + std::to_string(Out)));
            if (Number == 1)
                std::filesystem::rename(rig.Host("C:\\DISK1"), rig.Host("C:\\FLOPPY"));
            else
                ForceDirectories("C:\\FLOPPY");
            // Confirms the prompt once the folders are in place.
            TScriptedUser::ClickControl(Form, "OK");
        });
    }

    // The cursor seen at each prompt, in prompt order.
    std::vector<TCursor> PromptCursors;
};

TEST(FloppyTransfer, SetupGoesOntoDisksWithAPromptForEach)
{
    TFloppyRig floppy;
    floppy.InsertWhenAsked(1, 2);
    floppy.InsertWhenAsked(2, 1);
    // A cursor other than the arrow before the transfer shows that it is restored afterwards
    // rather than reset to the arrow.
    Screen->SetCursor(crCross);
    {
        // The braces end the disk object's life right after the transfer, before the checks read
        // the disks.
        TFileSizeLimit disk(40000);
        TransferSetupToFloppies(*floppy.rig.Install(), "C:\\OUT\\setup.exe", "C:\\FLOPPY");
    }
    EXPECT_EQ(floppy.PromptCursors, (std::vector<TCursor>{crArrow, crArrow})) << "the arrow while the user is asked";
    EXPECT_EQ(Screen->Cursor(), crCross);
    TInstallRig& rig = floppy.rig;
    // The first disk gets the loader alone as setup.exe, with setup.1 and files.1 beside it;
    // files.2 lies on the second disk, now at C:\DISK2.
    EXPECT_EQ(rig.Read("C:\\FLOPPY\\setup.exe"), "LOADER");
    EXPECT_EQ(rig.Read("C:\\FLOPPY\\setup.1"), rig.Read("C:\\OUT\\setup.1"));
    EXPECT_TRUE(FileExists("C:\\FLOPPY\\files.1"));
    EXPECT_TRUE(FileExists("C:\\DISK2\\files.2"));
}

// The user cancels at the prompt, or there is no one to ask: the plain host
// shows no prompt and answers Cancel.
TEST(FloppyTransfer, CancelAtAPromptEndsTheTransfer)
{
    // Both ways must end in an exception whose message includes "Aborted by user"; the plain host
    // needs no scripted answer.
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "the plain host" : "the user cancels");
        TFloppyRig floppy;
        if (plain)
            floppy.rig.Install()->SetHost(PlainInstallHost());
        else
            floppy.rig.User().Answer("Confirm", "Please insert disk 2", mrCancel);
        TFileSizeLimit disk(40000);
        try {
            TransferSetupToFloppies(*floppy.rig.Install(), "C:\\OUT\\setup.exe", "C:\\FLOPPY");
            FAIL() << "no exception";
        } catch (const Exception& E) {
            EXPECT_NE(E.Message().find("Aborted by user"), std::string::npos) << E.Message();
        }
    }
}

TEST(FloppyTransfer, ASetupThatDoesNotFitTheFirstDiskSaysSo)
{
    TFloppyRig floppy;
    // A 100-byte limit is too small even for setup.1 on the first disk.
    TFileSizeLimit disk(100);
    try {
        TransferSetupToFloppies(*floppy.rig.Install(), "C:\\OUT\\setup.exe", "C:\\FLOPPY");
        FAIL() << "no exception";
    } catch (const IEInstall& E) {
        EXPECT_EQ(E.Message(), "Cannot create setup.1 on the A drive. Probably not enough room");
    }
}

// Installing from the floppies: a file that goes on past the first disk
// needs the second; a group's disk handler finds it, else the user is asked.
TEST(FloppyTransfer, AnInstallFromTheDisksAsksForTheNextUnlessAGroupFindsIt)
{
    TFloppyRig floppy;
    floppy.InsertWhenAsked(1, 2);
    floppy.InsertWhenAsked(2, 1);
    {
        // The disks are made once, as in the transfer test; the loop then restores them before
        // each way.
        TFileSizeLimit disk(40000);
        TransferSetupToFloppies(*floppy.rig.Install(), "C:\\OUT\\setup.exe", "C:\\FLOPPY");
    }
    TInstallRig& rig = floppy.rig;
    // The two disks as the transfer left them, put back before each install.
    const auto copyFolder = [&rig](const char* From, const char* To) {
        std::filesystem::remove_all(rig.Host(To));
        std::filesystem::copy(rig.Host(From), rig.Host(To), std::filesystem::copy_options::recursive);
    };
    copyFolder("C:\\FLOPPY", "C:\\KEPT1");
    copyFolder("C:\\DISK2", "C:\\KEPT2");

    // The user's inserting runs first: after a run that read both disks the
    // main archive starts from the disk it read last.
    enum TWay { UserInserts, UserCancels, GroupFinds };
    for (const TWay way : {UserInserts, UserCancels, GroupFinds}) {
        SCOPED_TRACE(way == UserInserts ? "the user inserts it" : way == UserCancels ? "the user cancels" : "a group");
        copyFolder("C:\\KEPT1", "C:\\FLOPPY");
        copyFolder("C:\\KEPT2", "C:\\DISK2");
        // Deleting the installed app.exe makes each run prove that it copied the file across both
        // disks.
        DeleteFile(TInstallRig::Destination("app.exe"));
        const std::string prompt = "Please insert disk #2";
        // The handler is cleared each round so that only the group case sets a disk path.
        rig.Group()->OnNewDisk = nullptr;
        if (way == UserInserts)
            rig.User().Work("Information", prompt, [&rig](TCustomForm& Form) {
                // Disk 1 is removed and disk 2 takes its place in C:\FLOPPY before OK is clicked.
                std::filesystem::remove_all(rig.Host("C:\\FLOPPY"));
                std::filesystem::rename(rig.Host("C:\\DISK2"), rig.Host("C:\\FLOPPY"));
                TScriptedUser::ClickControl(Form, "OK");
            });
        else if (way == UserCancels)
            rig.User().Answer("Information", prompt, mrCancel);
        else
            rig.Group()->OnNewDisk = [](TCustomInstallFile*, int32_t, std::string& Path) { Path = "C:\\DISK2"; };
        // A new start of the installer, from the first disk.
        MainArchive().SetCompressedFile("");
        // MainArchive keeps its file, offset and abort flag between runs, so all three are cleared
        // and this run starts as a fresh process would.
        MainArchive().SetOffset(0);
        MainArchive().SetAbort(false);
        rig.Install()->SetCommandLine({"-sC:\\FLOPPY"});
        bool aborted = false;
        try {
            rig.Install()->Execute();
        } catch (const EAIUserAbort&) {
            aborted = true;
        }
        // Only a cancel aborts with EAIUserAbort; the other two ways must install an app.exe that
        // is byte for byte equal to its source.
        EXPECT_EQ(aborted, way == UserCancels);
        EXPECT_EQ(FileExists(TInstallRig::Destination("app.exe")), way != UserCancels);
        if (way != UserCancels) {
            EXPECT_EQ(rig.Read(TInstallRig::Destination("app.exe")), rig.Read("C:\\SRC\\app.exe"));
        }
    }
}

TEST(NetFileList, RecordsCutTheirNamesAndVersions)
{
    // Records are 72 bytes each after a 4-byte count. The name field starts 12 bytes into a record
    // and takes 40 bytes, and the version field follows at 52 with 20 bytes.
    const std::string longName(45, 'N');
    const std::vector<TNetFileRecord> records{{10, 45000.5, "File1", "1.0.0.0"},
                                              {99, 45001.25, longName, std::string(20, 'V')}};
    const std::string bytes = NetFileListBytes(records);
    // Two records make 4 + 2*72 = 148 bytes. The 45-character name is cut to 39 characters plus a
    // zero byte, while the 20-character version fills its field with no terminator.
    ASSERT_EQ(bytes.size(), 4u + 2 * 72u);
    EXPECT_EQ(Int32At(bytes, 0), 2);
    EXPECT_EQ(bytes.substr(4 + 72 + 12, 40), std::string(39, 'N') + '\0');
    EXPECT_EQ(bytes.substr(4 + 72 + 52, 20), std::string(20, 'V')) << "no terminator when it has 20";
    // Parsing gives back the cut name, the short fields as written, the date and the size.
    const std::vector<TNetFileRecord> read = ParseNetFileList(bytes, "filelist.lst");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Name, "File1");
    EXPECT_EQ(read[0].Version, "1.0.0.0");
    EXPECT_EQ(read[0].Date, 45000.5);
    EXPECT_EQ(read[1].Name, std::string(39, 'N'));
    EXPECT_EQ(read[1].Size, 99);
}

TEST(NetFileList, ShortOrHostileListsAreRefused)
{
    // A valid one-record list of 4+72 = 76 bytes is the base for the damaged versions.
    const std::string good = NetFileListBytes({{1, 0, "a", ""}});
    std::string hostile = good;
    hostile[3] = '\x7f'; // a count of about two thousand million
    // The refused lists are a count cut to 3 bytes, a list one byte short of its record, a huge
    // count that 76 bytes cannot hold, and a count of -1. Each must give the same message naming
    // the source.
    for (const std::string& bad :
         {std::string("\1\0\0", 3), good.substr(0, good.size() - 1), hostile, std::string("\xff\xff\xff\xff", 4)}) {
        try {
            ParseNetFileList(bad, "http://host/filelist.lst");
            ADD_FAILURE() << "no exception for " << bad.size() << " bytes";
        } catch (const IENetFileList& E) {
            EXPECT_EQ(E.Message(), "Cannot read the remote list of files: http://host/filelist.lst");
        }
    }
    // A zero count with nothing after it is a valid empty list.
    EXPECT_TRUE(ParseNetFileList(std::string(4, '\0'), "x").empty());
}

} // namespace
