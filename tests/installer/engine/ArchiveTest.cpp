/*
 * Tests the archive component and its header table against the Python archive tool. Archives are
 * written here and checked field by field by the tool, or built by the tool and extracted here.
 * The tests cover appending, overwrite rules, aborts from handlers and from the message queue,
 * damaged data, corrupt headers, unsafe stored names, progress reports, full disks, file copying,
 * percentage rounding and case-insensitive name lookup. Headers are patched with raw bytes at
 * offsets relative to the first header, which starts at byte 5 after the count and flag.
 */
#include "ArchiveFixture.h"

#include "TestScripts.h"
#include "installer/engine/HrvcFileHeaders.h"
#include "installer/wizard/WizardInstallHost.h"
#include "platform/classes/controls/Application.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/Streams.h"
#include "platform/win/user/MessageQueue.h"

#include <filesystem>

namespace {

using Fields = std::map<std::string, std::string>;

int32_t Field(const Fields& F, const std::string& Key)
{
    // at() throws when the tool printed no such key, which fails the test; stoi then parses the
    // decimal text.
    return std::stoi(F.at(Key));
}

std::string FileKey(int Index, const std::string& Name)
{
    // For example, FileKey(2, "FileId") gives "file.2.FileId", the key the tool prints for the
    // third file.
    return "file." + std::to_string(Index) + "." + Name;
}

// Overwrites bytes of a file at an offset.
void Patch(const std::string& Name, int32_t At, const std::string& Bytes)
{
    TFileStream File(Name, fmOpenReadWrite);
    File.Seek(At, soFromBeginning);
    File.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
}

std::string Int32Bytes(int32_t Value)
{
    std::string Bytes(4, '\0');
    // Writes the value least significant byte first. For example, 1 becomes 01 00 00 00, and -1
    // becomes four bytes of 0xFF.
    for (int I = 0; I < 4; ++I)
        Bytes[I] = static_cast<char>(static_cast<uint32_t>(Value) >> (8 * I));
    return Bytes;
}

TEST_F(ArchiveTest, CompressedArchiveReadsBackFromOutside)
{
    std::filesystem::create_directories(machine_.DriveC() / "pe");
    RunTestScript("make_pe_versions.py", {Host("C:\\pe")});
    const std::string Text = Bytes(150000, 1, true);
    const std::string Noise = Bytes(70000, 2);
    // The file is written 3 s after noon but expected at 2 s after, because a DOS file date keeps
    // only even seconds.
    WriteFile("C:\\src\\readme.txt", Text, Noon() + EncodeTime(0, 0, 3, 0)); // odd seconds go down
    WriteFile("C:\\src\\noise.bin", Noise);
    WriteFile("C:\\src\\empty.dat", "");
    Archive().SetCompressedFile("C:\\out\\new\\files.arc"); // the folders are made
    Archive().SetCompressionLevel(colDefault);
    // All four files get FileId 7. Text after ';' in a line is not part of the name, so noise.bin
    // is stored under its bare path.
    Compress({"C:\\src\\readme.txt", "C:\\src\\noise.bin;text after the name", "C:\\src\\empty.dat", "C:\\pe\\font.dll"},
             false, 7);

    const Fields F = Inspect("C:\\out\\new\\files.arc");
    EXPECT_EQ(F.at("head.count"), "4");
    EXPECT_EQ(F.at("head.flag"), "0");
    const std::string Names[] = {"C:\\src\\readme.txt", "C:\\src\\noise.bin", "C:\\src\\empty.dat", "C:\\pe\\font.dll"};
    const std::string Contents[] = {Text, Noise, "", ReadFile("C:\\pe\\font.dll")};
    // Only three dates are listed, so the DLL's date is left unchecked (I < 3).
    const TDateTime Dates[] = {Noon() + EncodeTime(0, 0, 2, 0), Noon(), Noon()};
    // The archive head takes bytes 0 to 4, so the first header is at 5. Each header is 172 bytes,
    // so data start at At + 172, and each NextHeader must be the following header's position.
    // After the last file, At must equal the archive size.
    int32_t At = 5;
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(Names[I]);
        EXPECT_EQ(Field(F, FileKey(I, "at")), At);
        EXPECT_EQ(Field(F, FileKey(I, "Number")), I + 1);
        EXPECT_EQ(F.at(FileKey(I, "FileName")), Names[I]);
        EXPECT_EQ(Field(F, FileKey(I, "FileSize")), static_cast<int32_t>(Contents[I].size()));
        EXPECT_EQ(Field(F, FileKey(I, "FileId")), 7);
        EXPECT_EQ(Field(F, FileKey(I, "DataStart")), At + 172);
        EXPECT_EQ(Field(F, FileKey(I, "CompressedSize")),
                  Field(F, FileKey(I, "LastByte")) + 1 - Field(F, FileKey(I, "DataStart")));
        EXPECT_EQ(Field(F, FileKey(I, "NextHeader")), Field(F, FileKey(I, "LastByte")) + 1);
        EXPECT_EQ(Field(F, FileKey(I, "FirstVolume")), 0);
        EXPECT_EQ(Field(F, FileKey(I, "LastVolume")), 0);
        EXPECT_EQ(F.at(FileKey(I, "padding")), "zero");
        if (I < 3) {
            EXPECT_EQ(std::stod(F.at(FileKey(I, "FileDate"))), Dates[I]);
        }
        EXPECT_EQ(ReadFile("C:\\inspect\\" + std::to_string(I) + ".bin"), Contents[I]);
        At = Field(F, FileKey(I, "NextHeader"));
    }
    EXPECT_EQ(At, Field(F, "size"));
    EXPECT_EQ(F.at(FileKey(0, "FileVersion")), "");
    EXPECT_EQ(F.at(FileKey(3, "FileVersion")), "1.10.0.0");
    // The text-like data must shrink below a quarter of their 150000 bytes, i.e. under 37500
    // bytes.
    EXPECT_LT(Field(F, FileKey(0, "CompressedSize")), 150000 / 4);
}

TEST_F(ArchiveTest, AnArchiveWithoutFilesIsItsHead)
{
    Archive().SetCompressedFile("C:\\empty.arc");
    Compress({});
    // A head of five zero bytes, with a count of 0 and a flag of 0, is the whole archive.
    EXPECT_EQ(ReadFile("C:\\empty.arc"), std::string(5, '\0'));
    EXPECT_EQ(Archive().FileCount(), 0);
}

TEST_F(ArchiveTest, AppendingAddsBehindTheOldFilesAndRewritesOnlyTheHead)
{
    WriteFile("C:\\src\\a.txt", Bytes(5000, 3, true));
    WriteFile("C:\\src\\b.txt", Bytes(6000, 4, true));
    WriteFile("C:\\src\\c.txt", Bytes(7000, 5, true));
    Archive().SetCompressedFile("C:\\files.arc");
    Compress({"C:\\src\\a.txt", "C:\\src\\b.txt"}, false, 4);
    const std::string Before = ReadFile("C:\\files.arc");
    Compress({"C:\\src\\c.txt"}, true, 9);
    const std::string After = ReadFile("C:\\files.arc");

    // Everything from byte 4 onwards, including the flag and all old headers and data, stays
    // byte-for-byte the same. Only the four-byte count at the start may change, here from 2 to 3.
    EXPECT_EQ(After.substr(4, Before.size() - 4), Before.substr(4));
    const Fields F = Inspect("C:\\files.arc");
    EXPECT_EQ(F.at("head.count"), "3");
    EXPECT_EQ(Field(F, FileKey(1, "NextHeader")), static_cast<int32_t>(Before.size()));
    EXPECT_EQ(Field(F, FileKey(2, "at")), static_cast<int32_t>(Before.size()));
    EXPECT_EQ(Field(F, FileKey(2, "FileId")), 9);
    EXPECT_EQ(ReadFile("C:\\inspect\\2.bin"), ReadFile("C:\\src\\c.txt"));

    EXPECT_EQ(Archive().IndexOfId(9), 2);
    // a.txt and b.txt both carry id 4, and the later index, 1, is returned.
    EXPECT_EQ(Archive().IndexOfId(4), 1); // the last file with the id
    for (int32_t Unknown : {0, 5, -1, 2000})
        EXPECT_EQ(Archive().IndexOfId(Unknown), -1) << Unknown;
}

TEST_F(ArchiveTest, ArchivesBuiltOutsideExtractWithTheirDates)
{
    const std::string App = Bytes(100000, 6);
    WriteFile("C:\\src\\app.exe", App);
    WriteFile("C:\\src\\empty.txt", "");
    WriteFile("C:\\src\\notes.txt", "read me\r\n");
    const TDateTime Later = Noon() + EncodeTime(3, 4, 6, 0);
    // The archive starts 1000 bytes into setup.exe, which is why the reader is given
    // SetOffset(1000).
    RunTestScript("archive_tool.py",
                  {"build", Host("C:\\setup.exe"), "1000", Entry("C:\\dist\\app.exe", "C:\\src\\app.exe", 1),
                   Entry("C:\\dist\\empty.txt", "C:\\src\\empty.txt", 2, "", Later),
                   Entry("C:\\dist\\notes.txt", "C:\\src\\notes.txt", 3, "", Later)});
    Archive().SetCompressedFile("C:\\setup.exe");
    Archive().SetOffset(1000);
    Archive().SetExtractDirectory("C:\\target\\deep");
    Archive().OnBeforeExtracting = [](THrvcCompress* Sender, const TlzhFileStats& Stats) {
        if (Stats.FileName == "C:\\dist\\notes.txt")
            Sender->SetDestFileName("renamed.txt");
    };
    // Lookups ignore case in the stored name and ignore text after ';'. The deep target folder
    // does not exist beforehand.
    Extract({"c:\\DIST\\app.exe", "C:\\dist\\empty.txt;anything", "C:\\dist\\notes.txt"});

    EXPECT_EQ(ReadFile("C:\\target\\deep\\app.exe"), App);
    EXPECT_EQ(ReadFile("C:\\target\\deep\\empty.txt"), "");
    EXPECT_EQ(ReadFile("C:\\target\\deep\\renamed.txt"), "read me\r\n");
    EXPECT_EQ(DateOf("C:\\target\\deep\\app.exe"), Noon());
    EXPECT_EQ(DateOf("C:\\target\\deep\\empty.txt"), Later);
    EXPECT_EQ(Listing("C:\\target\\deep"), (std::vector<std::string>{"app.exe", "empty.txt", "renamed.txt"}));
    EXPECT_EQ(Archive().IndexOfId(3), 2);
    // After a run, both the list of files to process and the destination name are reset.
    EXPECT_EQ(Archive().FilesToProcess()->Count(), 0);
    EXPECT_EQ(Archive().DestFileName(), "");
}

TEST_F(ArchiveTest, AnotherArchiveOfTheSameStemIsReadAfresh)
{
    WriteFile("C:\\src\\a.txt", "a");
    WriteFile("C:\\src\\b.txt", "b");
    Archive().SetCompressedFile("C:\\files.one");
    Compress({"C:\\src\\a.txt"});
    Archive().SetCompressedFile("C:\\files.two");
    Compress({"C:\\src\\a.txt", "C:\\src\\b.txt"});
    Archive().SetCompressedFile("C:\\files.one");
    EXPECT_EQ(Archive().FileCount(), 1);
    Archive().SetCompressedFile("C:\\files.two"); // no volume of the first: its table goes
    EXPECT_EQ(Archive().FileCount(), 2);
}

// A table read from the archive is summed once; files added to it, or
// another archive, are summed again.
TEST_F(ArchiveTest, TotalsFollowTheTableAfterItChanges)
{
    WriteFile("C:\\src\\a.txt", Bytes(5000, 3, true));
    WriteFile("C:\\src\\b.txt", Bytes(6000, 4, true));
    Archive().SetCompressedFile("C:\\files.one");
    Archive().SetExtractDirectory("C:\\out");
    Compress({"C:\\src\\a.txt"});
    Extract({"C:\\src\\a.txt"});
    // The first extraction sums the table: 5000. After b.txt is appended, the total becomes 5000 +
    // 6000 = 11000. Switching to a new archive containing only b.txt gives 6000.
    EXPECT_EQ(Archive().GetFileStats(0).TotalSize, 5000);
    Compress({"C:\\src\\b.txt"}, true, 1);
    Extract({"C:\\src\\b.txt"});
    EXPECT_EQ(Archive().FileStats().TotalSize, 11000);
    EXPECT_EQ(Archive().GetFileStats(0).TotalSize, 11000);
    Archive().SetCompressedFile("C:\\files.two");
    Compress({"C:\\src\\b.txt"});
    Extract({"C:\\src\\b.txt"});
    EXPECT_EQ(Archive().GetFileStats(0).TotalSize, 6000);
}

TEST_F(ArchiveTest, NamesAreStoredCutToOneHundredCharacters)
{
    // Folder is 3 + 60 + 1 + 40 = 104 characters and Long is 116. The stored name keeps the first
    // 100: C:\, 60 f's, a backslash and 36 g's.
    const std::string Folder = "C:\\" + std::string(60, 'f') + "\\" + std::string(40, 'g');
    const std::string Long = Folder + "\\payload.txt";
    WriteFile(Long, "long");
    Archive().SetCompressedFile("C:\\files.arc");
    Compress({Long});
    EXPECT_EQ(Inspect("C:\\files.arc").at(FileKey(0, "FileName")), Long.substr(0, 100));

    Archive().SetExtractDirectory("C:\\target");
    try {
        // The full 116-character name matches nothing stored, so extraction throws and leaves
        // Abort set. Extracting the cut name works only with an explicit destination name, because
        // its own file part would be the run of g's.
        Extract({Long});
        FAIL() << "no exception";
    } catch (const EHrvcCompress& E) {
        EXPECT_EQ(E.Message(), "The file <" + Long + "> was not found in the archive <C:\\files.arc>");
    }
    EXPECT_TRUE(Archive().Abort());
    Archive().SetDestFileName("payload.txt");
    Extract({Long.substr(0, 100)});
    EXPECT_EQ(ReadFile("C:\\target\\payload.txt"), "long");
}

TEST_F(ArchiveTest, ExistingTargetsFollowTheOverwriteRule)
{
    std::filesystem::create_directories(machine_.DriveC() / "pe");
    RunTestScript("make_pe_versions.py", {Host("C:\\pe")});
    const std::string Versioned = ReadFile("C:\\pe\\driver.dll"); // version 1.2.3.4
    WriteFile("C:\\src\\new.txt", "new");
    struct Case {
        TOverwriteType Mode;
        const char* Version;
        TDateTime EntryDate;
        bool VersionedTarget;
        bool SkipOnReplace;
        bool Replaced;
    };
    const TDateTime Later = Noon() + EncodeTime(0, 0, 2, 0);
    const TDateTime Earlier = Noon() - EncodeTime(1, 0, 0, 0);
    // The versioned target carries 1.2.3.4. 1.2.10 beats it because components compare as numbers:
    // 10 > 3. Under owVersionDate, equal versions fall back to the dates: Later replaces and
    // Earlier does not. Under owDate, an equal date does not replace. Under owVersion, the date
    // alone decides nothing.
    const Case Cases[] = {
        {owAlways, "", Noon(), false, false, true},
        {owAlways, "", Noon(), false, true, false}, // OnReplace sets SkipFile
        {owNever, "9.9", Later, false, false, false},
        {owDate, "", Later, false, false, true},
        {owDate, "", Noon(), false, false, false},
        {owDate, "", Earlier, false, false, false},
        {owVersion, "2.0", Noon(), false, false, true}, // against a target without a version
        {owVersion, "", Later, false, false, false},
        {owVersion, "1.2.3.5", Earlier, true, false, true},
        {owVersion, "1.2.3.3", Later, true, false, false},
        {owVersionDate, "", Later, false, false, true},
        {owVersionDate, "1.2.10", Earlier, true, false, true},
        {owVersionDate, "1.2.3.4", Later, true, false, true},
        {owVersionDate, "1.2.3.4", Earlier, true, false, false},
    };
    // Each case rebuilds the archive, rewrites the target and uses a fresh component, so no table,
    // flag or handler carries over from the previous case.
    for (const Case& C : Cases) {
        SCOPED_TRACE("mode " + std::to_string(C.Mode) + " version " + C.Version);
        const std::string Old = C.VersionedTarget ? Versioned : "old";
        WriteFile("C:\\target\\new.txt", Old, Noon());
        RunTestScript(
            "archive_tool.py",
            {"build", Host("C:\\files.arc"), "0", Entry("new.txt", "C:\\src\\new.txt", 0, C.Version, C.EntryDate)});
        THrvcCompress Archive(nullptr);
        Archive.SetCompressedFile("C:\\files.arc");
        Archive.SetExtractDirectory("C:\\target");
        Archive.SetOverwrite(C.Mode);
        int Replaces = 0;
        std::vector<TlzhFileStats> Statuses;
        Archive.OnReplace = [&](THrvcCompress* Sender, const TlzhFileStats&) {
            ++Replaces;
            Sender->SetSkipFile(C.SkipOnReplace);
        };
        Archive.OnStatus = [&](THrvcCompress*, const TlzhFileStats& Stats) { Statuses.push_back(Stats); };
        TStringList Lines;
        Lines.Add("new.txt");
        Archive.SetFilesToProcess(&Lines);
        Archive.Extract();
        EXPECT_EQ(ReadFile("C:\\target\\new.txt") == "new", C.Replaced);
        // OnReplace fires exactly when the rule would replace the file. A SkipFile set inside it
        // keeps the old file, but still counts one call.
        EXPECT_EQ(Replaces, C.Replaced || C.SkipOnReplace ? 1 : 0);
        ASSERT_FALSE(Statuses.empty());
        EXPECT_TRUE(Statuses.back().Finished);
        if (!C.Replaced) {
            EXPECT_EQ(ReadFile("C:\\target\\new.txt"), Old);
            // A file that is kept gets a single status report, the finished one.
            EXPECT_EQ(Statuses.size(), 1u);
        }
    }
}

TEST_F(ArchiveTest, AHandlerThatAbortsEndsExtractionSilentlyAndATransferLoudly)
{
    WriteFile("C:\\src\\a.txt", "a");
    Archive().SetCompressedFile("C:\\files.arc");
    Compress({"C:\\src\\a.txt"});
    Archive().SetExtractDirectory("C:\\target");
    // ::Abort() throws EAbort. Raised from OnBeforeExtracting, it ends Extract quietly with the
    // Abort flag clear and nothing written. Raised from OnStatus during TransferToDisks, it
    // escapes to the caller and sets the flag.
    Archive().OnBeforeExtracting = [](THrvcCompress*, const TlzhFileStats&) { ::Abort(); };
    Extract({"C:\\src\\a.txt"});
    EXPECT_FALSE(Archive().Abort());
    EXPECT_FALSE(FileExists("C:\\target\\a.txt"));

    Archive().OnStatus = [](THrvcCompress*, const TlzhFileStats&) { ::Abort(); };
    ForceDirectories("C:\\disk1");
    EXPECT_THROW(Archive().TransferToDisks("C:\\disk1", "files.1"), EAbort);
    EXPECT_TRUE(Archive().Abort());
}

TEST_F(ArchiveTest, AnUndecidedComparisonStopsTheExtraction)
{
    WriteFile("C:\\src\\new.txt", "new");
    WriteFile("C:\\target\\new.txt", "old");
    RunTestScript("archive_tool.py", {"build", Host("C:\\files.arc"), "0", Entry("new.txt", "C:\\src\\new.txt")});
    Archive().SetCompressedFile("C:\\files.arc");
    Archive().SetExtractDirectory("C:\\target");
    Archive().SetOverwrite(owDate);
    // The exclusive lock stops the component from opening the target, so the date comparison that
    // owDate needs cannot be made.
    TFileStream Busy("C:\\target\\new.txt", fmOpenRead | fmShareExclusive); // nobody else may open it
    EXPECT_THROW(
        {
            try {
                Extract({"new.txt"});
            } catch (const EHrvcCompress& E) {
                EXPECT_EQ(E.Message(), "Error comparing file versions in THrvcCompress");
                throw;
            }
        },
        EHrvcCompress);
    EXPECT_TRUE(Archive().Abort());
}

TEST_F(ArchiveTest, AbortMidFileLeavesTheOldTargetAsItWas)
{
    WriteFile("C:\\src\\big.bin", Bytes(1 << 20, 7));
    RunTestScript("archive_tool.py", {"build", Host("C:\\files.arc"), "0", Entry("big.bin", "C:\\src\\big.bin")});
    WriteFile("C:\\target\\big.bin", "old", Noon() - 1);
    Archive().SetCompressedFile("C:\\files.arc");
    Archive().SetExtractDirectory("C:\\target");
    int Aborted = 0;
    int32_t DoneAtAbort = 0;
    Archive().OnStatus = [&](THrvcCompress* Sender, const TlzhFileStats& Stats) {
        // The !Abort() guard records only the first report past 100000 bytes, so DoneAtAbort shows
        // where the abort was asked for.
        if (Stats.Done > 100000 && !Sender->Abort()) {
            DoneAtAbort = Stats.Done;
            Sender->SetAbort(true);
        }
    };
    Archive().OnAborted = [&](TObject*) { ++Aborted; };
    Extract({"big.bin"});

    EXPECT_EQ(Aborted, 1);
    EXPECT_GT(DoneAtAbort, 0);
    EXPECT_LT(DoneAtAbort, 1 << 20);
    EXPECT_EQ(ReadFile("C:\\target\\big.bin"), "old");
    // TDateTime counts days, so Noon() - 1 is noon of the previous day. The target keeps that date
    // as well as its content, and Listing shows no other file left in the folder.
    EXPECT_EQ(DateOf("C:\\target\\big.bin"), Noon() - 1);
    EXPECT_EQ(Listing("C:\\target"), std::vector<std::string>{"big.bin"});
}

TEST_F(ArchiveTest, MessagesQueuedDuringAnOperationAreHandled)
{
    TApplicationScope Scope;
    Archive().SetHost(WizardInstallHost());
    WriteFile("C:\\src\\big.bin", Bytes(300000, 16));
    WriteFile("C:\\dest\\big.bin", "old");
    constexpr UINT kCancel = WM_USER + 7;
    // The handler runs for messages that the operation pumps while it works, and that is the only
    // way the abort flag can be set here.
    Application->OnMessage = [this](MSG& Msg, bool& Handled) {
        if (Msg.message == kCancel) {
            Archive().SetAbort(true);
            Handled = true;
        }
    };
    // A click on Cancel, queued before the copy starts, is seen while it runs.
    PostMessageA(Application->Handle(), kCancel, 0, 0);
    EXPECT_THROW(Archive().CopyFile("C:\\src\\big.bin", "C:\\dest\\big.bin"), EhcAborted);
    EXPECT_EQ(ReadFile("C:\\dest\\big.bin"), "old");

    Archive().SetCompressedFile("C:\\files.arc");
    int Aborted = 0;
    Archive().OnAborted = [&](TObject*) { ++Aborted; };
    PostMessageA(Application->Handle(), kCancel, 0, 0);
    Compress({"C:\\src\\big.bin"});
    EXPECT_EQ(Aborted, 1);
    // The aborted compression into a new archive leaves just an empty head.
    EXPECT_EQ(ReadFile("C:\\files.arc"), std::string(5, '\0'));
}

TEST_F(ArchiveTest, DamagedDataNeverReplaceTheOldTarget)
{
    WriteFile("C:\\src\\data.bin", Bytes(300000, 8, true));
    struct Case {
        const char* Name;
        std::string SizeOverride;
        std::function<void(const Fields&)> Damage;
        std::string Message;
    };
    const std::string Mismatch =
        "The decompressed file's size does not match with the actual size of the file.  The file is data.bin";
    // The size cases add one more '|' field to the entry line, so the stored size is off by one in
    // each direction. The damage cases patch the built archive: 16 bytes overwritten 200 bytes
    // into the data, or LastByte in the first header moved 10 bytes earlier. Every case must
    // throw, set Abort and leave only the old target.
    const Case Cases[] = {
        {"size too large", "|300001", nullptr, Mismatch},
        {"size too small", "|299999", nullptr, Mismatch},
        {"bad data", "",
         [](const Fields& F) { Patch("C:\\files.arc", Field(F, FileKey(0, "DataStart")) + 200, std::string(16, 'x')); },
         "error"},
        {"stream cut short", "",
         [](const Fields& F) { Patch("C:\\files.arc", 5 + 16, Int32Bytes(Field(F, FileKey(0, "LastByte")) - 10)); },
         "error"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteFile("C:\\target\\data.bin", "old");
        RunTestScript("archive_tool.py",
                      {"build", Host("C:\\files.arc"), "0", Entry("data.bin", "C:\\src\\data.bin") + C.SizeOverride});
        if (C.Damage)
            C.Damage(Inspect("C:\\files.arc"));
        THrvcCompress Archive(nullptr);
        Archive.SetCompressedFile("C:\\files.arc");
        Archive.SetExtractDirectory("C:\\target");
        TStringList Lines;
        Lines.Add("data.bin");
        Archive.SetFilesToProcess(&Lines);
        try {
            Archive.Extract();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
        EXPECT_TRUE(Archive.Abort());
        EXPECT_EQ(ReadFile("C:\\target\\data.bin"), "old");
        EXPECT_EQ(Listing("C:\\target"), std::vector<std::string>{"data.bin"});
    }
}

TEST_F(ArchiveTest, HostileHeadsAndHeadersAreRefused)
{
    WriteFile("C:\\src\\a.txt", Bytes(3000, 9, true));
    WriteFile("C:\\src\\b.txt", Bytes(3000, 10, true));
    const int32_t H0 = 5; // the first header
    struct Case {
        const char* Name;
        int32_t At;
        std::string Bytes;
    };
    // Each case names the header field its offset lands in and writes a value that contradicts the
    // archive. The offsets are relative to H0, except for the count (0) and the flag (4).
    const Case Cases[] = {
        {"negative count", 0, Int32Bytes(-1)},
        {"count beyond the file", 0, Int32Bytes(0x7FFFFFFF)},
        {"unknown flag", 4, std::string(1, '\2')},
        {"header chained to itself", H0 + 124, Int32Bytes(H0)},
        {"header chained backwards", H0 + 124, Int32Bytes(2)},
        {"negative data start", H0 + 132, Int32Bytes(-1)},
        {"data over the header", H0 + 132, Int32Bytes(H0 + 100)},
        {"data past the archive", H0 + 16, Int32Bytes(0x7FFFFFF0)},
        {"data ending before they start", H0 + 16, Int32Bytes(H0 + 100)},
        {"negative file size", H0 + 128, Int32Bytes(-5)},
        {"volumes in a single archive", H0 + 140, std::string(1, '\1')},
    };
    const std::string Corrupt =
        "Could not read the file headers for the compressed file. The Archive file could possible be corrupt";
    const auto WriteArchive = [] {
        THrvcCompress Writer(nullptr);
        Writer.SetCompressedFile("C:\\files.arc");
        TStringList Lines;
        Lines.Add("C:\\src\\a.txt");
        Lines.Add("C:\\src\\b.txt");
        Writer.SetFilesToProcess(&Lines);
        Writer.Compress(false, 0);
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A clean two-file archive is rewritten before each patch, so each case tests exactly one
        // damaged field. FileCount() makes a new reader load the table, which must then throw the
        // corrupt-header message.
        WriteArchive();
        Patch("C:\\files.arc", C.At, C.Bytes);

        THrvcCompress Reader(nullptr);
        Reader.SetCompressedFile("C:\\files.arc");
        try {
            Reader.FileCount();
            ADD_FAILURE() << "no exception";
        } catch (const EHrvcCompress& E) {
            EXPECT_EQ(E.Message(), Corrupt);
        }
    }

    // A name's length byte beyond its field reads as the whole field.
    WriteArchive();
    Patch("C:\\files.arc", H0 + 20, "\xFF");
    THrvcCompress Reader(nullptr);
    Reader.SetCompressedFile("C:\\files.arc");
    EXPECT_EQ(Reader.GetFileStats(0).FileName.size(), 100u);
    // Reopening the same path, even with different case, keeps the loaded table, so even a 1 MiB
    // offset does not cause a reread.
    Reader.SetOffset(1 << 20);
    Reader.SetCompressedFile("C:\\FILES.arc"); // the same name: the table stays
    EXPECT_EQ(Reader.FileCount(), 2);
}

TEST_F(ArchiveTest, StoredNamesNeverLeadOutOfTheTargetFolder)
{
    WriteFile("C:\\src\\x.txt", "x");
    const std::vector<std::string> Names = {
        "..\\..\\evil1.txt", "../evil2.txt", "C:evil3.txt", "sub/..", "..", ".", ". .", ""};
    std::vector<std::string> Entries = {"build", Host("C:\\files.arc"), "0"};
    for (const std::string& Name : Names)
        Entries.push_back(Entry(Name, "C:\\src\\x.txt"));
    RunTestScript("archive_tool.py", Entries);
    for (const std::string& Name : Names) {
        SCOPED_TRACE(Name);
        THrvcCompress Archive(nullptr);
        Archive.SetCompressedFile("C:\\files.arc");
        Archive.SetExtractDirectory("C:\\target\\inner");
        TStringList Lines;
        // An empty line cannot be added as is, so ";" stands for it: the name before ';' is empty.
        Lines.Add(Name.empty() ? ";" : Name);
        Archive.SetFilesToProcess(&Lines);
        if (Name.find("evil") != std::string::npos) {
            Archive.Extract();
        } else {
            try {
                Archive.Extract();
                ADD_FAILURE() << "no exception";
            } catch (const EHrvcCompress& E) {
                EXPECT_EQ(E.Message().rfind("Cannot create the file C:\\target\\inner\\", 0), 0u) << E.Message();
            }
        }
    }
    EXPECT_EQ(Listing("C:\\target\\inner"), (std::vector<std::string>{"evil1.txt", "evil2.txt", "evil3.txt"}));
    EXPECT_EQ(Listing("C:\\target"), std::vector<std::string>{"inner"});
    EXPECT_FALSE(FileExists("C:\\evil1.txt"));
}

TEST_F(ArchiveTest, ProgressCountsTheBytesDone)
{
    // Incompressible, so that its compressed data take several blocks.
    const std::string Text = Bytes(200000, 11);
    WriteFile("C:\\src\\empty.txt", "");
    WriteFile("C:\\src\\text.txt", Text);
    std::vector<TlzhFileStats> Statuses;
    Archive().OnStatus = [&](THrvcCompress*, const TlzhFileStats& Stats) { Statuses.push_back(Stats); };
    Archive().SetCompressedFile("C:\\files.arc");
    Compress({"C:\\src\\empty.txt", "C:\\src\\text.txt"});

    // The checks cover several rules: percentages never exceed 100, Done stays within the file's
    // size, TotalDone never goes down, and an empty file stays at 0%. A finished non-empty file
    // reports all of its bytes and 100%. The last report covers the 200000 bytes of both files.
    auto CheckRun = [&](const char* What) {
        SCOPED_TRACE(What);
        int32_t LastTotal = 0;
        for (const TlzhFileStats& S : Statuses) {
            EXPECT_LE(S.Percent, 100);
            EXPECT_LE(S.TotalPercent, 100);
            EXPECT_GE(S.Done, 0);
            EXPECT_LE(S.Done, S.FileSize);
            EXPECT_GE(S.TotalDone, LastTotal);
            LastTotal = S.TotalDone;
            if (S.FileSize == 0) {
                EXPECT_EQ(S.Percent, 0);
            }
            if (S.Finished && S.FileSize > 0) {
                EXPECT_EQ(S.Done, S.FileSize);
                EXPECT_EQ(S.Percent, 100);
            }
        }
        EXPECT_EQ(Statuses.back().TotalDone, 200000);
        EXPECT_EQ(Statuses.back().TotalPercent, 100);
    };
    CheckRun("compressing");
    EXPECT_GT(Statuses.size(), 2u);

    Statuses.clear();
    Archive().SetExtractDirectory("C:\\target");
    Extract({"C:\\src\\empty.txt", "C:\\src\\text.txt"});
    CheckRun("extracting");
    // 200000 / 4096 is 48, so extraction must report at least once per 4096 bytes.
    EXPECT_GT(Statuses.size(), 200000u / 4096);

    const TlzhFileStats Stats = Archive().GetFileStats(1);
    EXPECT_EQ(Stats.FileName, "C:\\src\\text.txt");
    EXPECT_EQ(Stats.FileSize, 200000);
    EXPECT_EQ(Stats.Ratio, PercentOf(Stats.CompressedSize, 200000));
    EXPECT_EQ(Stats.TotalSize, 200000);
    try {
        Archive().GetFileStats(5);
        FAIL() << "no exception";
    } catch (const EHrvcCompress& E) {
        // The index is shown as given, with "th", so 5 reads "5th".
        EXPECT_EQ(E.Message(), "Tried to access the 5th file. This file is not defined");
    }
}

TEST_F(ArchiveTest, AFullDiskStopsCompressingAndLeavesTheArchiveAsItWas)
{
    WriteFile("C:\\src\\small.txt", "small");
    WriteFile("C:\\src\\noise.bin", Bytes(200000, 12));
    Archive().SetCompressedFile("C:\\files.arc");
    Compress({"C:\\src\\small.txt"});
    const std::string Before = ReadFile("C:\\files.arc");
    try {
        // The limit is 100000 bytes against 200000 random bytes, so the append cannot fit. The
        // guard is destroyed when the exception leaves the try block, so the archive is reread
        // without the limit in force.
        TFileSizeLimit Disk(100000);
        Compress({"C:\\src\\noise.bin"}, true, 1);
        FAIL() << "no exception";
    } catch (const EhcDiskFull& E) {
        EXPECT_EQ(E.Message(), "The disk is full");
    }
    EXPECT_TRUE(Archive().Abort());
    EXPECT_EQ(ReadFile("C:\\files.arc"), Before);
    EXPECT_EQ(Archive().FileCount(), 1);
}

TEST_F(ArchiveTest, AMissingSourceLeavesASoundArchive)
{
    WriteFile("C:\\src\\a.txt", "a");
    Archive().SetCompressedFile("C:\\files.arc");
    // In a new archive, one missing source discards the whole run, including a.txt, which did
    // exist.
    EXPECT_THROW(Compress({"C:\\src\\a.txt", "C:\\src\\missing.txt"}), EHrvcCompress);
    EXPECT_EQ(ReadFile("C:\\files.arc"), std::string(5, '\0')); // a new archive stays empty

    Compress({"C:\\src\\a.txt"});
    const std::string Before = ReadFile("C:\\files.arc");
    try {
        Compress({"C:\\src\\missing.txt"}, true);
        FAIL() << "no exception";
    } catch (const EHrvcCompress& E) {
        EXPECT_EQ(E.Message(), "Cannot open the file C:\\src\\missing.txt");
    }
    EXPECT_EQ(ReadFile("C:\\files.arc"), Before);
}

TEST_F(ArchiveTest, AFullDiskStopsExtractingAndKeepsTheOldTarget)
{
    WriteFile("C:\\src\\noise.bin", Bytes(200000, 13));
    RunTestScript("archive_tool.py", {"build", Host("C:\\files.arc"), "0", Entry("noise.bin", "C:\\src\\noise.bin")});
    WriteFile("C:\\target\\noise.bin", "old");
    Archive().SetCompressedFile("C:\\files.arc");
    Archive().SetExtractDirectory("C:\\target");
    {
        // The limit lives only within the braces, so the checks that follow read the target
        // without it.
        TFileSizeLimit Disk(50000);
        EXPECT_THROW(Extract({"noise.bin"}), EhcDiskFull);
    }
    EXPECT_EQ(ReadFile("C:\\target\\noise.bin"), "old");
    EXPECT_EQ(Listing("C:\\target"), std::vector<std::string>{"noise.bin"});
}

TEST_F(ArchiveTest, CopyFileCopiesUnderTheOverwriteRule)
{
    const std::string Content = Bytes(50000, 14);
    WriteFile("C:\\src\\file.bin", Content, Noon() + 1);
    ForceDirectories("C:\\dest");
    std::vector<TlzhFileStats> Statuses;
    Archive().OnStatus = [&](THrvcCompress*, const TlzhFileStats& Stats) { Statuses.push_back(Stats); };
    // A SkipFile value left over from an earlier step must not stop the copy.
    Archive().SetSkipFile(true); // left over from elsewhere: CopyFile starts afresh
    Archive().CopyFile("C:\\src\\file.bin", "C:\\dest\\copy.bin");
    EXPECT_EQ(ReadFile("C:\\dest\\copy.bin"), Content);
    // The copy takes the source's date, one day after noon.
    EXPECT_EQ(DateOf("C:\\dest\\copy.bin"), Noon() + 1);
    ASSERT_FALSE(Statuses.empty());
    EXPECT_TRUE(Statuses.back().Finished);
    EXPECT_EQ(Statuses.back().Done, 50000);
    EXPECT_EQ(Statuses.back().Percent, 100);

    // The destination is now dated a day later than the source, so owDate keeps it and owNever
    // keeps it too.
    WriteFile("C:\\dest\\copy.bin", "newer", Noon() + 2);
    Archive().SetOverwrite(owDate);
    Archive().CopyFile("C:\\src\\file.bin", "C:\\dest\\copy.bin");
    EXPECT_EQ(ReadFile("C:\\dest\\copy.bin"), "newer");
    Archive().SetOverwrite(owNever);
    Archive().CopyFile("C:\\src\\file.bin", "C:\\dest\\copy.bin");
    EXPECT_EQ(ReadFile("C:\\dest\\copy.bin"), "newer");
}

TEST_F(ArchiveTest, AnAbortedCopyIsReportedAndKeepsTheOldFile)
{
    WriteFile("C:\\src\\file.bin", Bytes(100000, 15));
    WriteFile("C:\\dest\\file.bin", "old");
    Archive().OnStatus = [](THrvcCompress* Sender, const TlzhFileStats& Stats) {
        // Abort is requested once 16384 bytes are done. The copy must then throw, keep the old
        // file and leave no other file in the folder.
        if (Stats.Done >= 16384)
            Sender->SetAbort(true);
    };
    try {
        Archive().CopyFile("C:\\src\\file.bin", "C:\\dest\\file.bin");
        FAIL() << "no exception";
    } catch (const EhcAborted& E) {
        EXPECT_EQ(E.Message(), "Operation aborted by user");
    }
    EXPECT_EQ(ReadFile("C:\\dest\\file.bin"), "old");
    EXPECT_EQ(Listing("C:\\dest"), std::vector<std::string>{"file.bin"});
}

// Percentages come in whole numbers, halves to even, within 0..100, as the
// floating division rounds them.
TEST(ArchivePercentages, RoundHalvesToEvenWithinBounds)
{
    struct TCase {
        int64_t Part, Whole;
        int Percent;
    };
    // 1/8 is 12.5 and rounds to 12, 7/8 is 87.5 and rounds to 88, 1/200 is 0.5 and rounds to 0,
    // 3/200 is 1.5 and rounds to 2, and 199/200 is 99.5 and rounds to 100. A zero or negative part
    // or whole gives 0, and a part above the whole gives 100.
    const TCase cases[] = {{0, 0, 0},     {5, 0, 0},
                           {1, 200, 0},   {3, 200, 2},
                           {1, 8, 12},    {5, 8, 62},
                           {7, 8, 88},    {1, 3, 33},
                           {2, 3, 67},    {199, 200, 100},
                           {15, 10, 100}, {-5, 10, 0},
                           {5, -10, 0},   {2147483647, 2147483647, 100}};
    for (const TCase& c : cases)
        EXPECT_EQ(PercentOf(c.Part, c.Whole), c.Percent) << c.Part << " of " << c.Whole;
    // Every part of every whole up to 400 must match Round applied to the long double quotient
    // times 100.
    for (int64_t Whole = 1; Whole <= 400; ++Whole)
        for (int64_t Part = 0; Part <= Whole; ++Part)
            ASSERT_EQ(PercentOf(Part, Whole), Round(static_cast<long double>(Part) / Whole * 100))
                << Part << " of " << Whole;
}

// The table finds a name however its letters are cased, before and after
// headers are added or the table is cleared, and the first of equal names.
TEST(FileHeadersTest, NamesAreFoundIgnoringCaseAsTheTableChanges)
{
    TFileHeaders Table;
    const auto Add = [&Table](const std::string& Name) {
        auto Header = std::make_unique<TFileHeader>();
        Header->Record.FileName = Name;
        Table.Add(std::move(Header));
    };
    // The third name equals the first except for case, so lookups of a.txt in any case must return
    // 0, the first.
    Add("C:\\src\\a.txt");
    Add("C:\\src\\Caf\xE9.txt");
    Add("C:\\SRC\\A.TXT");
    const struct {
        const char* Line;
        int32_t Index;
    } Before[] = {{"c:\\SRC\\a.TXT", 0},
                  {"C:\\src\\a.txt;text after the name", 0},
                  {"C:\\src\\CAF\xC9.TXT", 1},
                  {"C:\\src\\b.txt", -1},
                  {"", -1}};
    for (const auto& Case : Before)
        EXPECT_EQ(Table.IndexOfName(Case.Line), Case.Index) << Case.Line;

    // Adding a header after lookups, and clearing the table, must both be reflected by the next
    // lookup.
    Add("C:\\src\\b.txt");
    EXPECT_EQ(Table.IndexOfName("C:\\SRC\\B.txt"), 3);
    EXPECT_EQ(Table.IndexOfName("C:\\src\\a.txt"), 0);
    Table.Clear();
    EXPECT_EQ(Table.IndexOfName("C:\\src\\a.txt"), -1);
    Add("C:\\src\\b.txt");
    EXPECT_EQ(Table.IndexOfName("c:\\src\\B.TXT"), 0);
}

} // namespace

// A failed run leaves no files behind for the next one.
TEST_F(ArchiveTest, FilesToProcessAreClearedAlsoWhenARunFails)
{
    Archive().SetCompressedFile("C:\\files.arc");
    // Even when Compress or Extract throws, the list of files to process is emptied.
    EXPECT_THROW(Compress({"C:\\src\\missing.txt"}), Exception);
    EXPECT_EQ(Archive().FilesToProcess()->Count(), 0);

    WriteFile("C:\\src\\a.txt", "a");
    Compress({"C:\\src\\a.txt"});
    Archive().SetExtractDirectory("C:\\target");
    EXPECT_THROW(Extract({"C:\\src\\not-stored.txt"}), Exception);
    EXPECT_EQ(Archive().FilesToProcess()->Count(), 0);
}

// Before extracting, a blank DestFileName shows the file part of the stored
// name, which is the name the file gets.
TEST_F(ArchiveTest, ABlankDestinationNameIsTheStoredNamesFilePart)
{
    WriteFile("C:\\src\\sub\\a.txt", "a");
    Archive().SetCompressedFile("C:\\files.arc");
    Compress({"C:\\src\\sub\\a.txt"});
    std::string Seen;
    // The name is captured in the handler, before extraction, when it already holds the stored
    // name's file part.
    Archive().OnBeforeExtracting = [&](THrvcCompress* Sender, const TlzhFileStats&) { Seen = Sender->DestFileName(); };
    Archive().SetExtractDirectory("C:\\target");
    Extract({"C:\\src\\sub\\a.txt"});
    EXPECT_EQ(Seen, "a.txt");
    EXPECT_EQ(ReadFile("C:\\target\\a.txt"), "a");
}

// A file whose compressed data fit one block gets a single status, the one
// that says it is finished: the stream's closing flush reports nothing.
TEST_F(ArchiveTest, ASmallFileIsReportedOnceWhenCompressed)
{
    // 1000 text-like bytes compress into a single block, so exactly one status report, with all
    // 1000 bytes done, is expected.
    WriteFile("C:\\src\\a.txt", Bytes(1000, 3, true));
    std::vector<TlzhFileStats> Statuses;
    Archive().OnStatus = [&](THrvcCompress*, const TlzhFileStats& Stats) { Statuses.push_back(Stats); };
    Archive().SetCompressedFile("C:\\files.arc");
    Compress({"C:\\src\\a.txt"});
    ASSERT_EQ(Statuses.size(), 1u);
    EXPECT_TRUE(Statuses[0].Finished);
    EXPECT_EQ(Statuses[0].Done, 1000);
}
