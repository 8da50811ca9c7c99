/*
 * Tests archives split over several volumes: writing a compressed archive onto size-limited disk
 * folders, reading such a set back, and the errors raised when a volume cannot be reached. Each
 * test either compresses sources through the fixture's archive and calls TransferToDisks under a
 * TFileSizeLimit, or builds a volume set with archive_tool.py and moves its files into the
 * C:\diskN folders. OnNewDisk handlers record each request as "number in current path", so the
 * order in which disks are asked for can be compared with an expected list. Inspect and InspectSet
 * give back header fields as key/value strings, looked up with FileKey.
 */
#include "ArchiveFixture.h"

#include "TestScripts.h"
#include "platform/rtl/FileRoutines.h"

#include <filesystem>

namespace {

using Fields = std::map<std::string, std::string>;

// Builds the keys used in the inspection output, where Index is the file's 0-based place in the
// archive; FileKey(2, "LastVolume") gives "file.2.LastVolume".
std::string FileKey(int Index, const std::string& Name)
{
    return "file." + std::to_string(Index) + "." + Name;
}

// Disk N is the folder C:\diskN.
std::string Disk(int32_t Number)
{
    return "C:\\disk" + std::to_string(Number);
}

// Adds source setup and a recording disk handler to the archive fixture; requests_ is filled by
// the handler and read by the tests.
class ArchiveVolumeTest : public ArchiveTest {
protected:
    // Three files, 100 KB in all, of which two do not compress.
    void CompressSources()
    {
        WriteFile("C:\\src\\one.bin", Bytes(30000, 21));
        WriteFile("C:\\src\\two.txt", Bytes(50000, 22, true));
        WriteFile("C:\\src\\three.bin", Bytes(40000, 23));
        // The archive is compressed into C:\build first, so TransferToDisks has a finished archive
        // to split.
        Archive().SetCompressedFile("C:\\build\\files.arc");
        Compress({"C:\\src\\one.bin", "C:\\src\\two.txt", "C:\\src\\three.bin"});
    }

    // OnNewDisk answers with the folder of the disk asked for and notes the request.
    void AnswerDisks()
    {
        // Path is recorded as it was on entry, which is the folder of the disk in use. The handler
        // then creates the requested folder and points Path at it. So "3 in C:\disk2" means disk 3
        // was asked for while disk 2 was current.
        Archive().OnNewDisk = [this](THrvcCompress*, int32_t Number, std::string& Path) {
            requests_.push_back(std::to_string(Number) + " in " + Path);
            ForceDirectories(Disk(Number));
            Path = Disk(Number);
        };
    }

    // Requests in the order they were made; tests clear it between phases.
    std::vector<std::string> requests_;
};

TEST_F(ArchiveVolumeTest, TransferSpansDisksAndTheSetExtractsAgain)
{
    CompressSources();
    AnswerDisks();
    ForceDirectories(Disk(1));
    {
        // Kept in its own block so the 20000-byte limit lasts only for the transfer and not for
        // the reads that follow.
        TFileSizeLimit Disks(20000);
        Archive().TransferToDisks(Disk(1) + "\\", "files.1");
    }
    std::vector<std::string> Volumes;
    // Volume N is named files.N on disk N, so volumes are found by probing 1, 2, 3 and so on until
    // a name is missing.
    for (int32_t N = 1; FileExists(Disk(N) + "\\files." + std::to_string(N)); ++N) {
        Volumes.push_back(Disk(N) + "\\files." + std::to_string(N));
        EXPECT_LE(std::filesystem::file_size(Host(Volumes.back())), 20000u);
    }
    // The two files that do not compress hold 70000 bytes between them, which three 20000-byte
    // volumes cannot hold.
    ASSERT_GE(Volumes.size(), 4u);
    std::vector<std::string> Expected;
    // Each later volume is asked for from the disk before it. With 4 volumes this gives "2 in
    // C:\disk1", "3 in C:\disk2", "4 in C:\disk3", and then "1 in C:\disk4" from the next line.
    for (size_t N = 2; N <= Volumes.size(); ++N)
        Expected.push_back(std::to_string(N) + " in " + Disk(static_cast<int32_t>(N) - 1));
    Expected.push_back("1 in " + Disk(static_cast<int32_t>(Volumes.size()))); // the first disk again, for the table
    EXPECT_EQ(requests_, Expected);

    const Fields F = InspectSet(Volumes);
    EXPECT_EQ(F.at("head.count"), "3");
    EXPECT_EQ(F.at("head.flag"), "1");
    const std::string Sources[] = {"C:\\src\\one.bin", "C:\\src\\two.txt", "C:\\src\\three.bin"};
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(Sources[I]);
        // The file table follows a 5-byte head with one 172-byte header per file, and each
        // NextHeader points just past its own header: 177 for file 0, 349 for file 1 and 521 for
        // file 2.
        EXPECT_EQ(F.at(FileKey(I, "NextHeader")), std::to_string(5 + 172 * (I + 1)));
        EXPECT_EQ(F.at(FileKey(I, "FileName")), Sources[I]);
        // InspectSet writes each file's data to C:\inspect\<index>.bin.
        EXPECT_EQ(ReadFile("C:\\inspect\\" + std::to_string(I) + ".bin"), ReadFile(Sources[I]));
    }
    EXPECT_EQ(F.at(FileKey(0, "FirstVolume")), "1");
    EXPECT_EQ(F.at(FileKey(2, "LastVolume")), std::to_string(Volumes.size()));

    // The same archive object now reads the set back, starting from volume 1 on disk 1.
    requests_.clear();
    THrvcCompress& Reader = Archive();
    Reader.SetCompressedFile(Disk(1) + "\\files.1");
    Reader.SetExtractDirectory("C:\\target");
    Extract({"C:\\src\\one.bin", "C:\\src\\two.txt", "C:\\src\\three.bin"});
    for (const std::string& Source : Sources)
        EXPECT_EQ(ReadFile("C:\\target\\" + ExtractFileName(Source)), ReadFile(Source));
    EXPECT_EQ(requests_.size(), Volumes.size() - 1); // every volume after the first was asked for once
}

// The set is built with 1500-byte volumes, and each volume is moved onto its own disk, so
// extraction must ask for every volume it needs through OnNewDisk.
TEST_F(ArchiveVolumeTest, ExtractionAsksForEachMissingVolumeFromTheFilesFirst)
{
    WriteFile("C:\\src\\small.txt", "small");
    WriteFile("C:\\src\\large.bin", Bytes(5000, 24));
    WriteFile("C:\\src\\tail.txt", "tail");
    // Volume 1 holds the table, "small" and the start of "large", which runs
    // on over the next three volumes.
    const Fields Set = KeyValueLines(
        RunTestScript("archive_tool.py",
                      {"build-set", Host("C:\\set"), "files", "1500", Entry("small.txt", "C:\\src\\small.txt"),
                       Entry("large.bin", "C:\\src\\large.bin"), Entry("tail.txt", "C:\\src\\tail.txt")}));
    ASSERT_GE(std::stoi(Set.at("volumes")), 4);
    ASSERT_EQ(Set.at(FileKey(1, "FirstVolume")), "1");
    for (int32_t N = 1; N <= std::stoi(Set.at("volumes")); ++N) {
        ForceDirectories(Disk(N));
        // After the move, C:\set is empty and volume N exists only on disk N.
        std::filesystem::rename(Host("C:\\set\\files." + std::to_string(N)),
                                Host(Disk(N)) + "/files." + std::to_string(N));
    }
    AnswerDisks();
    Archive().SetCompressedFile(Disk(1) + "\\files.1");
    Archive().SetExtractDirectory("C:\\target");
    // Extracting only large.bin asks for volumes 2 up to its last volume in turn, each one from
    // the disk before it.
    Extract({"large.bin"});
    EXPECT_EQ(ReadFile("C:\\target\\large.bin"), ReadFile("C:\\src\\large.bin"));
    const int32_t Last = std::stoi(Set.at(FileKey(1, "LastVolume")));
    std::vector<std::string> Expected;
    for (int32_t N = 2; N <= Last; ++N)
        Expected.push_back(std::to_string(N) + " in " + Disk(N - 1));
    EXPECT_EQ(requests_, Expected);

    // A new reader starts from the file's first volume.
    requests_.clear();
    THrvcCompress Reader(nullptr);
    // The copied handler still captures the fixture, so this reader's requests go to the same
    // requests_.
    Reader.OnNewDisk = Archive().OnNewDisk;
    Reader.SetCompressedFile(Disk(1) + "\\files.1");
    Reader.SetExtractDirectory("C:\\target");
    TStringList Lines;
    Lines.Add("tail.txt");
    Lines.Add("small.txt");
    Reader.SetFilesToProcess(&Lines);
    // tail.txt comes first in the list. The reader jumps from disk 1 straight to tail's first
    // volume, and then asks for volume 1 again to reach small.txt.
    Reader.Extract();
    EXPECT_EQ(ReadFile("C:\\target\\tail.txt"), "tail");
    EXPECT_EQ(ReadFile("C:\\target\\small.txt"), "small");
    const std::string TailFirst = Set.at(FileKey(2, "FirstVolume"));
    EXPECT_EQ(requests_, (std::vector<std::string>{TailFirst + " in " + Disk(1), "1 in " + Disk(std::stoi(TailFirst))}));
}

// Capacity is the 5-byte head, two 172-byte headers and the first file's compressed size, so that
// file ends exactly at the end of volume 1 and the second file starts volume 2.
TEST_F(ArchiveVolumeTest, AFileEndingWithItsVolume)
{
    WriteFile("C:\\src\\first.bin", Bytes(1000, 25));
    WriteFile("C:\\src\\second.bin", Bytes(1000, 26));
    // Capacity: the head, two headers and the first file's data exactly.
    RunTestScript("archive_tool.py", {"build", Host("C:\\probe.arc"), "0", Entry("first.bin", "C:\\src\\first.bin")});
    // The single-file probe archive supplies the first file's compressed size.
    const Fields Probe = Inspect("C:\\probe.arc");
    const int32_t Capacity = 5 + 2 * 172 + std::stoi(Probe.at(FileKey(0, "CompressedSize")));
    const Fields Set = KeyValueLines(
        RunTestScript("archive_tool.py",
                      {"build-set", Host("C:\\set"), "files", std::to_string(Capacity),
                       Entry("first.bin", "C:\\src\\first.bin"), Entry("second.bin", "C:\\src\\second.bin")}));
    EXPECT_EQ(Set.at(FileKey(0, "LastVolume")), "1");
    EXPECT_EQ(Set.at(FileKey(1, "FirstVolume")), "2");
    Archive().SetCompressedFile("C:\\set\\files.1");
    Archive().SetExtractDirectory("C:\\target");
    Extract({"first.bin", "second.bin"});
    EXPECT_EQ(ReadFile("C:\\target\\first.bin"), ReadFile("C:\\src\\first.bin"));
    EXPECT_EQ(ReadFile("C:\\target\\second.bin"), ReadFile("C:\\src\\second.bin"));

    // The same data transferred by the archive itself end its first volume
    // with the first file too.
    THrvcCompress Source(nullptr);
    Source.SetCompressedFile("C:\\probe.arc");
    TStringList Lines;
    Lines.Add("C:\\src\\first.bin");
    Lines.Add("C:\\src\\second.bin");
    Source.SetFilesToProcess(&Lines);
    Source.SetCompressionLevel(colDefault);
    // Builds C:\probe.arc again, now holding both files, so that it can be transferred.
    Source.Compress(false, 0);
    // The handler answers the same folder every time, so the volumes land side by side as files.1
    // and files.2 in C:\set2.
    Source.OnNewDisk = [](THrvcCompress*, int32_t, std::string& Path) { Path = "C:\\set2"; };
    ForceDirectories("C:\\set2");
    {
        TFileSizeLimit Disks(Capacity);
        Source.TransferToDisks("C:\\set2", "files.1");
    }
    const Fields Transferred = InspectSet({"C:\\set2\\files.1", "C:\\set2\\files.2"});
    EXPECT_EQ(Transferred.at(FileKey(0, "LastVolume")), "1");
    // LastByte is a 0-based offset, so Capacity - 1 is the final byte of volume 1.
    EXPECT_EQ(Transferred.at(FileKey(0, "LastByte")), std::to_string(Capacity - 1));
    // Index 1 is the second file, which is read entirely from volume 2.
    EXPECT_EQ(ReadFile("C:\\inspect\\1.bin"), ReadFile("C:\\src\\second.bin"));
}

// No OnNewDisk handler is set. The transfer therefore throws when it needs volume 2, and it leaves
// Abort() set.
TEST_F(ArchiveVolumeTest, WithoutADiskHandlerVolumesCannotChange)
{
    CompressSources();
    ForceDirectories(Disk(1));
    try {
        TFileSizeLimit Disks(20000);
        Archive().TransferToDisks(Disk(1), "files.1");
        FAIL() << "no exception";
    } catch (const EHrvcCompress& E) {
        EXPECT_EQ(E.Message(),
                  "There was no event handler for the OnNewDisk event, therefore no new disk could be inserted");
    }
    EXPECT_TRUE(Archive().Abort());

    // Second half: a set whose volume 2 has been deleted cannot be read without a handler.
    WriteFile("C:\\src\\large.bin", Bytes(5000, 27));
    RunTestScript("archive_tool.py",
                  {"build-set", Host("C:\\set"), "files", "3000", Entry("large.bin", "C:\\src\\large.bin")});
    DeleteFile("C:\\set\\files.2");
    THrvcCompress Reader(nullptr);
    Reader.SetCompressedFile("C:\\set\\files.1");
    Reader.SetExtractDirectory("C:\\target");
    TStringList Lines;
    Lines.Add("large.bin");
    Reader.SetFilesToProcess(&Lines);
    try {
        Reader.Extract();
        FAIL() << "no exception";
    } catch (const EHrvcCompress& E) {
        EXPECT_EQ(E.Message(), "Could not open the correct disk file 2");
    }
    // The failed extraction leaves no output file behind.
    EXPECT_FALSE(FileExists("C:\\target\\large.bin"));
}

TEST_F(ArchiveVolumeTest, DisksTooSmallForTheRestOfABlock)
{
    CompressSources();
    AnswerDisks();
    ForceDirectories(Disk(1));
    try {
        // With 3000-byte disks the transfer throws instead of asking for more disks.
        TFileSizeLimit Disks(3000);
        Archive().TransferToDisks(Disk(1), "files.1");
        FAIL() << "no exception";
    } catch (const EHrvcCompress& E) {
        EXPECT_EQ(E.Message(), "There is too little space on this disk to operate");
    }
}

TEST_F(ArchiveVolumeTest, AMissingVolumeIsAskedForFourTimes)
{
    WriteFile("C:\\src\\large.bin", Bytes(5000, 28));
    RunTestScript("archive_tool.py",
                  {"build-set", Host("C:\\set"), "files", "3000", Entry("large.bin", "C:\\src\\large.bin")});
    DeleteFile("C:\\set\\files.2");
    int Asked = 0;
    // The handler leaves Path unchanged and does not restore the file, so volume 2 stays missing
    // on every request.
    Archive().OnNewDisk = [&](THrvcCompress*, int32_t Number, std::string&) {
        EXPECT_EQ(Number, 2);
        ++Asked;
    };
    Archive().SetCompressedFile("C:\\set\\files.1");
    Archive().SetExtractDirectory("C:\\target");
    try {
        Extract({"large.bin"});
        FAIL() << "no exception";
    } catch (const EHrvcCompress& E) {
        EXPECT_EQ(E.Message(), "Could not open the correct disk file 2");
    }
    // The reader asks for the volume exactly four times before it gives up with the error.
    EXPECT_EQ(Asked, 4);
}

// OnStatus sets the abort flag once more than 40000 bytes are done. The transfer then returns
// without throwing, fires OnAborted once, and leaves Abort() true.
TEST_F(ArchiveVolumeTest, AbortDuringTheTransfer)
{
    CompressSources();
    AnswerDisks();
    ForceDirectories(Disk(1));
    Archive().OnStatus = [](THrvcCompress* Sender, const TlzhFileStats& Stats) {
        if (Stats.TotalDone > 40000)
            Sender->SetAbort(true);
    };
    int Aborted = 0;
    Archive().OnAborted = [&](TObject*) { ++Aborted; };
    Archive().TransferToDisks(Disk(1), "files.1");
    EXPECT_EQ(Aborted, 1);
    EXPECT_TRUE(Archive().Abort());
}

} // namespace
