// Compressing 100 MB of mixed files into the archive at the default level,
// against zlib's own deflate of the same bytes in memory; inflating them
// again with zlib in memory; and extracting 200 MB of such files from an
// archive made at each compression level, against zlib's inflate of the same
// archive's data writing the same files, each into an empty folder (the last
// run's files removed and everything flushed untimed).
#include "benchmarks/installer/engine/BenchmarkMachine.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/Streams.h"

#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Text-like lines, random bytes, and records of mostly repeated fields.
std::string MixedContent(size_t Size, uint32_t Seed)
{
    // The seed is also the file's index, so each file gets the same bytes on every run of the
    // program.
    std::mt19937 Random(Seed);
    static const char* const Words[] = {"track ", "disc ", "tape ", "side ", "artist ", "title ", "minutes ", "\r\n"};
    std::string Content;
    Content.reserve(Size);
    // The seed picks the kind of content. Index % 6 fixes index % 3, so with SizeOfFile each kind
    // keeps two sizes. File 0 is 1 KB of words, file 1 is 40 KB of random bytes and file 2 is 300
    // KB of records. File 3 is 2 MB of words, file 4 is 7 MB of random bytes and file 5 is 15 MB
    // of records.
    switch (Seed % 3) {
    case 0:
        while (Content.size() < Size)
            Content += Words[Random() % 8];
        break;
    case 1:
        while (Content.size() < Size)
            Content += static_cast<char>(Random());
        break;
    default:
        for (uint32_t Record = 0; Content.size() < Size; ++Record) {
            // Each record is 16 bytes: its 4-byte counter in the host's byte order, then 12 copies
            // of one byte from 0 to 3.
            Content.append(reinterpret_cast<const char*>(&Record), 4);
            Content.append(12, static_cast<char>(Random() % 4));
        }
    }
    // The word and record loops can pass Size by up to one word or one record, and this trims the
    // content to the exact size.
    Content.resize(Size);
    return Content;
}

// Sizes from 1 KB to 15 MB, in turn.
size_t SizeOfFile(uint32_t Index)
{
    constexpr size_t Sizes[] = {1 << 10, 40 << 10, 300 << 10, 2 << 20, 7 << 20, 15 << 20};
    return Sizes[Index % 6];
}

struct TDataSet {
    std::vector<std::string> Names;
    std::vector<std::string> Contents;
    std::vector<std::vector<uint8_t>> Deflated;
    int64_t Bytes = 0;

    TDataSet()
    {
        UseBenchmarkMachine();
        ForceDirectories("C:\\src");
        for (uint32_t I = 0; Bytes < 100 << 20; ++I) {
            // The last file takes only what is left. Four cycles of six files come to 99,668 KB,
            // and files 24 to 27 bring that to 102,057 KB. File 28 is then cut from 7 MB to 343
            // KB, so 29 files make exactly 100 MB.
            const size_t Size = std::min<size_t>(SizeOfFile(I), (100 << 20) - Bytes);
            Names.push_back("C:\\src\\file" + std::to_string(I) + ".dat");
            Contents.push_back(MixedContent(Size, I));
            TFileStream(Names.back(), fmCreate).WriteBuffer(Contents.back().data(), static_cast<int32_t>(Size));
            Bytes += static_cast<int64_t>(Size);
        }
        // Every file is deflated here, once, so ZlibInflate times only the inflate.
        for (const std::string& Content : Contents)
            Deflated.push_back(Deflate(Content));
    }

    static std::vector<uint8_t> Deflate(const std::string& Content)
    {
        // compressBound is zlib's worst case for this input; compress2 writes the real length back
        // into Size, and the resize keeps only that.
        uLongf Size = compressBound(Content.size());
        std::vector<uint8_t> Out(Size);
        compress2(Out.data(), &Size, reinterpret_cast<const Bytef*>(Content.data()), Content.size(),
                  Z_DEFAULT_COMPRESSION);
        Out.resize(Size);
        return Out;
    }

    // Hands the archive every source file's name, in the order the files were made.
    void Fill(THrvcCompress& Archive) const
    {
        TStringList Lines;
        for (const std::string& Name : Names)
            Lines.Add(Name);
        Archive.SetFilesToProcess(&Lines);
    }
};

const TDataSet& DataSet()
{
    // Built on the first call, before that benchmark's timed loop, and shared by the three
    // benchmarks below, so the 100 MB are made once per program run.
    static const TDataSet Set;
    return Set;
}

void ArchiveCompress(benchmark::State& State)
{
    const TDataSet& Set = DataSet();
    THrvcCompress Archive(nullptr);
    Archive.SetCompressedFile("C:\\out\\files.arc");
    Archive.SetCompressionLevel(colDefault);
    for (auto _ : State) {
        Set.Fill(Archive);
        Archive.Compress(false, 0);
    }
    // Throughput counts the 100 MB of input once per run; Iterations(3) fixes the run count
    // because a single run is long.
    State.SetBytesProcessed(State.iterations() * Set.Bytes);
}
BENCHMARK(ArchiveCompress)->Unit(benchmark::kMillisecond)->Iterations(3);

void ZlibDeflate(benchmark::State& State)
{
    const TDataSet& Set = DataSet();
    for (auto _ : State)
        for (const std::string& Content : Set.Contents)
            benchmark::DoNotOptimize(TDataSet::Deflate(Content));
    State.SetBytesProcessed(State.iterations() * Set.Bytes);
}
BENCHMARK(ZlibDeflate)->Unit(benchmark::kMillisecond)->Iterations(3);

void ZlibInflate(benchmark::State& State)
{
    const TDataSet& Set = DataSet();
    // 16 MB holds the largest file, 15 MB, so every uncompress fits in this one buffer.
    std::vector<uint8_t> Out(16 << 20);
    for (auto _ : State) {
        for (size_t I = 0; I < Set.Deflated.size(); ++I) {
            // uncompress takes Size as the buffer's room and writes back the length it produced,
            // so Size is reset before each file.
            uLongf Size = Out.size();
            uncompress(Out.data(), &Size, Set.Deflated[I].data(), Set.Deflated[I].size());
            benchmark::DoNotOptimize(Out.data());
        }
    }
    State.SetBytesProcessed(State.iterations() * Set.Bytes);
}
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond)->Iterations(5);

// 200 MB of mixed files in C:\big, and an archive of them at each
// compression level.
struct TExtractionSet {
    // Eight cycles of six files come to 199,336 KB. Files 48 to 51 add 2,389 KB, and file 52 is
    // cut to 3,075 KB, making 53 files in all.
    static constexpr int64_t kBytes = 200 << 20;
    std::vector<std::string> Names;

    TExtractionSet()
    {
        UseBenchmarkMachine();
        ForceDirectories("C:\\big");
        int64_t Bytes = 0;
        for (uint32_t I = 0; Bytes < kBytes; ++I) {
            const size_t Size = std::min<size_t>(SizeOfFile(I), kBytes - Bytes);
            Names.push_back("C:\\big\\file" + std::to_string(I) + ".dat");
            const std::string Content = MixedContent(Size, I);
            TFileStream(Names.back(), fmCreate).WriteBuffer(Content.data(), static_cast<int32_t>(Size));
            Bytes += static_cast<int64_t>(Size);
        }
        // One archive per level, made untimed here, so ArchiveExtract and ZlibInflateToFiles read
        // the very same archive for a given level.
        for (const TCompressionLevel Level : {colNone, colFastest, colDefault, colMax}) {
            THrvcCompress Archive(nullptr);
            Archive.SetCompressedFile(ArchiveOf(Level));
            Archive.SetCompressionLevel(Level);
            Fill(Archive);
            Archive.Compress(false, 0);
        }
    }

    // The level's numeric value names the file, as level2.arc for a level whose value is 2.
    static std::string ArchiveOf(TCompressionLevel Level) { return "C:\\out\\level" + std::to_string(Level) + ".arc"; }

    void Fill(THrvcCompress& Archive) const
    {
        TStringList Lines;
        for (const std::string& Name : Names)
            Lines.Add(Name);
        Archive.SetFilesToProcess(&Lines);
    }
};

const TExtractionSet& ExtractionSet()
{
    static const TExtractionSet Set;
    return Set;
}

// Empties Folder of the last run's files and flushes, outside the time measured.
void EmptyFolder(benchmark::State& State, const std::string& Folder)
{
    State.PauseTiming();
    std::filesystem::remove_all(HostPathOf(Folder));
    // The folder is made again at once because the open calls of ZlibInflateToFiles create files
    // only in a folder that exists.
    ForceDirectories(Folder);
    ::sync();
    State.ResumeTiming();
}

void ArchiveExtract(benchmark::State& State)
{
    const TExtractionSet& Set = ExtractionSet();
    // The benchmark's argument, one value of DenseRange from colNone to colMax, picks the level
    // whose archive is read.
    const auto Level = static_cast<TCompressionLevel>(State.range(0));
    THrvcCompress Archive(nullptr);
    Archive.SetCompressedFile(TExtractionSet::ArchiveOf(Level));
    Archive.SetExtractDirectory("C:\\target");
    for (auto _ : State) {
        EmptyFolder(State, "C:\\target");
        // The names choose which files of the archive are extracted, here all of them.
        Set.Fill(Archive);
        Archive.Extract();
    }
    State.SetBytesProcessed(State.iterations() * TExtractionSet::kBytes);
}
BENCHMARK(ArchiveExtract)->ArgName("level")->DenseRange(colNone, colMax)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of extracting to files: zlib's inflate of the same archive's
// data through the host's own file calls, each file read from the archive
// and written to its own file, 64 KB at a time.
void ZlibInflateToFiles(benchmark::State& State)
{
    ExtractionSet(); // made before the first run is timed
    const auto Level = static_cast<TCompressionLevel>(State.range(0));
    // The headers are read in their own scope before timing, so the archive object is gone before
    // the timed runs open the archive file directly.
    std::vector<TFileHeaderRecord> Headers;
    {
        THrvcCompress Archive(nullptr);
        Archive.SetCompressedFile(TExtractionSet::ArchiveOf(Level));
        for (int32_t I = 0; I < Archive.FileCount(); ++I)
            Headers.push_back(Archive.GetFileStats(I).Header);
    }
    // The POSIX calls below need the host's path of the machine's files.
    const std::string Source = HostPathOf(TExtractionSet::ArchiveOf(Level));
    const std::string Folder = HostPathOf("C:\\plain");
    std::vector<uint8_t> In(65536);
    std::vector<uint8_t> Out(65536);
    for (auto _ : State) {
        EmptyFolder(State, "C:\\plain");
        const int All = ::open(Source.c_str(), O_RDONLY);
        for (size_t I = 0; I < Headers.size(); ++I) {
            const std::string Name = Folder + "/file" + std::to_string(I) + ".dat";
            const int Target = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::lseek(All, Headers[I].DataStart, SEEK_SET);
            // Zero-initialized so zlib uses its default allocators, and the first pass sees no
            // input and reads some.
            z_stream Stream{};
            inflateInit(&Stream);
            size_t Left = static_cast<size_t>(Headers[I].CompressedSize);
            int Result = Z_OK;
            // Z_BUF_ERROR means inflate could make no progress, here because the input ran dry, so
            // the loop reads more. Z_STREAM_END or any other error ends the loop.
            while (Result == Z_OK || Result == Z_BUF_ERROR) {
                if (Stream.avail_in == 0) {
                    // Reads at most what is left of this file's data, never into the next file.
                    // With a CompressedSize of 100,000, the reads are 65,536 and then 34,464
                    // bytes.
                    const ssize_t Count = ::read(All, In.data(), std::min(Left, In.size()));
                    // A count of zero means this file's data has all been read.
                    if (Count <= 0)
                        break;
                    Left -= static_cast<size_t>(Count);
                    Stream.next_in = In.data();
                    Stream.avail_in = static_cast<uInt>(Count);
                }
                Stream.next_out = Out.data();
                Stream.avail_out = static_cast<uInt>(Out.size());
                Result = inflate(&Stream, Z_NO_FLUSH);
                // Writes only the bytes inflate produced in this pass.
                if (::write(Target, Out.data(), Out.size() - Stream.avail_out) < 0)
                    break;
            }
            inflateEnd(&Stream);
            ::close(Target);
        }
        ::close(All);
    }
    // Counts the 200 MB of output once per run, as ArchiveExtract does, so the two rates compare.
    State.SetBytesProcessed(State.iterations() * TExtractionSet::kBytes);
}
BENCHMARK(ZlibInflateToFiles)->ArgName("level")->DenseRange(colNone, colMax)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
