// One key read from and written to a "Velmorin.ini" of 2,000 disc sections,
// as the player does it: a fresh call each time, the file shared on disk.
#include "platform/win/kernel/ProfileApi.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Each section has 17 keys: Artist, Title, TapeSize, two side lists and Track1 to Track12.
constexpr int Sections = 2000;

void WriteLargeIni(const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::binary);
    // [Global] comes first, so every disc section follows it in the file.
    out << "[Global]\r\nAutoPlay=1\r\nMainLeft= 2.5E-0001\r\n";
    for (int disc = 0; disc < Sections; ++disc) {
        // Section names step by 37 from CD100000: CD100000, CD100037, and so on.
        out << "[CD" << 100000 + disc * 37 << "]\r\nArtist=Artist " << disc << "\r\nTitle=Title " << disc
            << "\r\nTapeSize=60 minutes\r\nSide1Tracks=1, 2, 3, 4, 5\r\nSide2Tracks=6, 7, 8, 9\r\n";
        for (int track = 1; track <= 12; ++track)
            out << "Track" << track << "=Track name number " << track << "\r\n";
    }
}

void ReadOneKey(benchmark::State& state)
{
    const TTemporaryMachine machine;
    WriteLargeIni(machine.DriveC() / "WINDOWS" / "Velmorin.ini");
    char buffer[1024];
    // The last section written: 100000 + 1999 * 37 gives CD173963. Track12 is its last key.
    const std::string section = "CD" + std::to_string(100000 + (Sections - 1) * 37);
    for (auto _ : state) {
        // Only the bare name is passed; the file was written to C:\WINDOWS, where a profile name
        // without a path is looked up.
        GetPrivateProfileStringA(section.c_str(), "Track12", "", buffer, sizeof buffer, "Velmorin.ini");
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(ReadOneKey)->Unit(benchmark::kMicrosecond);

void WriteOneKey(benchmark::State& state)
{
    const TTemporaryMachine machine;
    WriteLargeIni(machine.DriveC() / "WINDOWS" / "Velmorin.ini");
    // The middle section: 100000 + 1000 * 37 gives CD137000. The file has no CDPic key, so the
    // first write adds it and later writes replace it.
    const std::string section = "CD" + std::to_string(100000 + (Sections / 2) * 37);
    int round = 0;
    for (auto _ : state) {
        // The value changes every round ("1", "2", ...), so each write stores something different.
        const std::string value = std::to_string(++round);
        benchmark::DoNotOptimize(WritePrivateProfileStringA(section.c_str(), "CDPic", value.c_str(), "Velmorin.ini"));
    }
}
BENCHMARK(WriteOneKey)->Unit(benchmark::kMicrosecond);

} // namespace
