// A 100,000-line string list: loading it from a file and sorting it, and
// loading it straight into a sorted list.
#include "platform/rtl/StringList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLines = 100000;

// A file of random mixed-case lines, made once per process and removed at exit.
class LinesFile {
public:
    LinesFile()
        : path_(std::filesystem::temp_directory_path() / ("velmorin-bench-" + std::to_string(getpid()) + ".txt"))
    {
        std::mt19937 random(42);
        std::uniform_int_distribution<int> length(4, 40);
        std::uniform_int_distribution<int> letter(0, 51);
        std::ofstream out(path_, std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            std::string line;
            for (int n = length(random); n > 0; --n) {
                const int l = letter(random);
                line += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
            }
            out << line << "\r\n";
        }
    }
    ~LinesFile() { std::filesystem::remove(path_); }

    // The host path as a Windows name through the Z: drive.
    std::string WindowsName() const
    {
        std::string name = "Z:" + path_.string();
        for (char& c : name)
            if (c == '/')
                c = '\\';
        return name;
    }

private:
    std::filesystem::path path_;
};

const LinesFile& File()
{
    static const LinesFile file;
    return file;
}

void LoadAndSort(benchmark::State& state)
{
    const std::string name = File().WindowsName();
    for (auto _ : state) {
        TStringList list;
        list.LoadFromFile(name);
        list.Sort();
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(LoadAndSort)->Unit(benchmark::kMillisecond);

void LoadIntoSortedList(benchmark::State& state)
{
    const std::string name = File().WindowsName();
    for (auto _ : state) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(dupIgnore);
        list.LoadFromFile(name);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(LoadIntoSortedList)->Unit(benchmark::kMillisecond);

} // namespace
