// Compressing 100 MB of mixed files into the archive at the default level,
// against zlib's own deflate of the same bytes in memory; and extracting them
// again, against zlib's inflate in memory.
#include "installer/engine/cmp_THrvcCompress.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TemporaryMachine.h"

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Text-like lines, random bytes, and records of mostly repeated fields.
std::string MixedContent(size_t Size, uint32_t Seed)
{
    std::mt19937 Random(Seed);
    static const char* const Words[] = {"track ", "disc ", "tape ", "side ", "artist ", "title ", "minutes ", "\r\n"};
    std::string Content;
    Content.reserve(Size);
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
            Content.append(reinterpret_cast<const char*>(&Record), 4);
            Content.append(12, static_cast<char>(Random() % 4));
        }
    }
    Content.resize(Size);
    return Content;
}

struct TDataSet {
    TTemporaryMachine Machine;
    std::vector<std::string> Names;
    std::vector<std::string> Contents;
    std::vector<std::vector<uint8_t>> Deflated;
    int64_t Bytes = 0;

    TDataSet()
    {
        ForceDirectories("C:\\src");
        constexpr size_t Sizes[] = {1 << 10, 40 << 10, 300 << 10, 2 << 20, 7 << 20, 15 << 20};
        for (uint32_t I = 0; Bytes < 100 << 20; ++I) {
            const size_t Size = std::min<size_t>(Sizes[I % 6], (100 << 20) - Bytes);
            Names.push_back("C:\\src\\file" + std::to_string(I) + ".dat");
            Contents.push_back(MixedContent(Size, I));
            TFileStream(Names.back(), fmCreate).WriteBuffer(Contents.back().data(), static_cast<int32_t>(Size));
            Bytes += static_cast<int64_t>(Size);
        }
        for (const std::string& Content : Contents)
            Deflated.push_back(Deflate(Content));
    }

    static std::vector<uint8_t> Deflate(const std::string& Content)
    {
        uLongf Size = compressBound(Content.size());
        std::vector<uint8_t> Out(Size);
        compress2(Out.data(), &Size, reinterpret_cast<const Bytef*>(Content.data()), Content.size(),
                  Z_DEFAULT_COMPRESSION);
        Out.resize(Size);
        return Out;
    }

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

void ArchiveExtract(benchmark::State& State)
{
    const TDataSet& Set = DataSet();
    THrvcCompress Archive(nullptr);
    Archive.SetCompressedFile("C:\\out\\extract.arc");
    Archive.SetCompressionLevel(colDefault);
    Set.Fill(Archive);
    Archive.Compress(false, 0);
    Archive.SetExtractDirectory("C:\\target");
    for (auto _ : State) {
        Set.Fill(Archive);
        Archive.Extract();
    }
    State.SetBytesProcessed(State.iterations() * Set.Bytes);
}
BENCHMARK(ArchiveExtract)->Unit(benchmark::kMillisecond)->Iterations(5);

void ZlibInflate(benchmark::State& State)
{
    const TDataSet& Set = DataSet();
    std::vector<uint8_t> Out(16 << 20);
    for (auto _ : State) {
        for (size_t I = 0; I < Set.Deflated.size(); ++I) {
            uLongf Size = Out.size();
            uncompress(Out.data(), &Size, Set.Deflated[I].data(), Set.Deflated[I].size());
            benchmark::DoNotOptimize(Out.data());
        }
    }
    State.SetBytesProcessed(State.iterations() * Set.Bytes);
}
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of extracting to files: zlib's inflate, each file's data read
// from one compressed file and written to its own file, 64 KB at a time.
void ZlibInflateToFiles(benchmark::State& State)
{
    const TDataSet& Set = DataSet();
    {
        TFileStream All("C:\\out\\deflated.bin", fmCreate);
        for (const auto& Data : Set.Deflated)
            All.WriteBuffer(Data.data(), static_cast<int32_t>(Data.size()));
    }
    ForceDirectories("C:\\plain");
    std::vector<uint8_t> In(65536);
    std::vector<uint8_t> Out(65536);
    for (auto _ : State) {
        TFileStream All("C:\\out\\deflated.bin", fmOpenRead);
        for (size_t I = 0; I < Set.Deflated.size(); ++I) {
            TFileStream Target("C:\\plain\\file" + std::to_string(I) + ".dat", fmCreate);
            z_stream Stream{};
            inflateInit(&Stream);
            int32_t Left = static_cast<int32_t>(Set.Deflated[I].size());
            int Result = Z_OK;
            while (Result != Z_STREAM_END) {
                if (Stream.avail_in == 0) {
                    const int32_t Count = All.Read(In.data(), std::min<int32_t>(Left, 65536));
                    Left -= Count;
                    Stream.next_in = In.data();
                    Stream.avail_in = static_cast<uInt>(Count);
                }
                Stream.next_out = Out.data();
                Stream.avail_out = static_cast<uInt>(Out.size());
                Result = inflate(&Stream, Z_NO_FLUSH);
                Target.WriteBuffer(Out.data(), static_cast<int32_t>(Out.size() - Stream.avail_out));
            }
            inflateEnd(&Stream);
        }
    }
    State.SetBytesProcessed(State.iterations() * Set.Bytes);
}
BENCHMARK(ZlibInflateToFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
