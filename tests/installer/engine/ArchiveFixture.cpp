/*
 * Implements the archive fixture's helpers. Files are written with chosen contents and dates and
 * read back. Windows-style paths are mapped to host paths. Deterministic data is generated from a
 * seed. The Python archive tool is run, and its key-value output is returned as a map. Compress
 * and Extract load a string list into the archive component before calling it. A scoped guard
 * lowers the process's file-size limit and restores it afterwards.
 */
#include "ArchiveFixture.h"

#include "TestScripts.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Streams.h"

#include <csignal>
#include <filesystem>
#include <random>

TDateTime ArchiveTest::Noon()
{
    // Every default file date is derived from this one instant, so expected dates can be written
    // as offsets from Noon().
    return EncodeDate(2003, 7, 14) + EncodeTime(12, 0, 0, 0);
}

std::string ArchiveTest::Host(const std::string& WindowsName)
{
    return HostPathOf(WindowsName);
}

void ArchiveTest::WriteFile(const std::string& Name, const std::string& Content, TDateTime Date)
{
    // The parent folders are created first, so a test can write into any path without setting it
    // up.
    ForceDirectories(ExtractFileDir(Name));
    TFileStream File(Name, fmCreate);
    File.WriteBuffer(Content.data(), static_cast<int32_t>(Content.size()));
    // The date is set on the open handle after the content is written. A file date is DOS-style,
    // with two-second resolution.
    ASSERT_EQ(FileSetDate(File.Handle(), DateTimeToFileDate(Date)), 0);
}

std::string ArchiveTest::ReadFile(const std::string& Name)
{
    TFileStream File(Name, fmOpenRead | fmShareDenyNone);
    std::string Content(File.Size(), '\0');
    File.ReadBuffer(Content.data(), static_cast<int32_t>(Content.size()));
    return Content;
}

TDateTime ArchiveTest::DateOf(const std::string& Name)
{
    return FileDateToDateTime(FileAge(Name));
}

std::string ArchiveTest::Bytes(size_t Count, uint32_t Seed, bool Compressible)
{
    // Seeding mt19937 makes the same Count and Seed always give the same bytes. In compressible
    // mode, whole words from a seven-entry list are appended, which can overshoot Count, so the
    // result is cut back to exactly Count afterwards.
    std::mt19937 Random(Seed);
    static const std::string Words[] = {"track ", "disc ", "tape ", "side ", "one ", "two ", "\r\n"};
    std::string Result;
    while (Result.size() < Count)
        Result += Compressible ? Words[Random() % 7] : std::string(1, static_cast<char>(Random()));
    Result.resize(Count);
    return Result;
}

std::vector<std::string> ArchiveTest::Listing(const std::string& Folder)
{
    std::vector<std::string> Names;
    // Directory order is not specified, so the names are sorted to give stable comparisons.
    for (const auto& Item : std::filesystem::directory_iterator(Host(Folder)))
        Names.push_back(Item.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::map<std::string, std::string> ArchiveTest::Inspect(const std::string& Archive, int32_t Offset)
{
    // The tool writes each file's inflated data into this folder, so it must exist before the tool
    // runs.
    ForceDirectories("C:\\inspect");
    return KeyValueLines(
        RunTestScript("archive_tool.py", {"inspect", Host("C:\\inspect"), Host(Archive), std::to_string(Offset)}));
}

std::map<std::string, std::string> ArchiveTest::InspectSet(const std::vector<std::string>& Volumes)
{
    ForceDirectories("C:\\inspect");
    std::vector<std::string> Arguments = {"inspect-set", Host("C:\\inspect")};
    for (const std::string& Volume : Volumes)
        Arguments.push_back(Host(Volume));
    return KeyValueLines(RunTestScript("archive_tool.py", Arguments));
}

std::string ArchiveTest::Entry(const std::string& Stored, const std::string& Source, int32_t FileId,
                               const std::string& Version, TDateTime Date)
{
    char DateText[32];
    // %.17g prints the double with enough digits to read back exactly, so the tool stores the same
    // TDateTime that the test later compares against.
    std::snprintf(DateText, sizeof DateText, "%.17g", Date);
    return Stored + "|" + Host(Source) + "|" + std::to_string(FileId) + "|" + Version + "|" + DateText;
}

// The list is local, so SetFilesToProcess must be given it only for the duration of the call.
void ArchiveTest::Compress(const std::vector<std::string>& Files, bool Append, int32_t FileId)
{
    TStringList Lines;
    for (const std::string& File : Files)
        Lines.Add(File);
    archive_->SetFilesToProcess(&Lines);
    archive_->Compress(Append, FileId);
}

void ArchiveTest::Extract(const std::vector<std::string>& Lines)
{
    TStringList List;
    for (const std::string& Line : Lines)
        List.Add(Line);
    archive_->SetFilesToProcess(&List);
    archive_->Extract();
}

TFileSizeLimit::TFileSizeLimit(rlim_t Bytes)
{
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of terminating the
    // process. Only the soft limit is lowered; the hard limit is kept from the saved value so that
    // the destructor can restore the old soft limit.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit Limit{Bytes, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &Limit);
}

TFileSizeLimit::~TFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous_);
}
