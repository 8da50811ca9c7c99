// The registry as programs use it: one value read and written in a running
// process against a registry of 100,000 keys (a fresh call each time, the
// file shared on disk), and the first read of a program started anew against
// registries of 1,000 to 400,000 keys, with the peak memory of that program
// (a registry under 256 KB has no index and is read whole).
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int KeysPerGroup = 100;

std::string KeyPath(int key)
{
    return "Software\\Group" + std::to_string(key / KeysPerGroup) + "\\Key" + std::to_string(key);
}

void WriteLargeRegistry(const std::filesystem::path& file, int keys)
{
    std::ofstream out(file, std::ios::binary);
    out << "[HKEY_LOCAL_MACHINE]\n[HKEY_LOCAL_MACHINE\\Software]\n";
    for (int key = 0; key < keys; ++key) {
        if (key % KeysPerGroup == 0)
            out << "[HKEY_LOCAL_MACHINE\\Software\\Group" << key / KeysPerGroup << "]\n";
        out << "[HKEY_LOCAL_MACHINE\\" << KeyPath(key) << "]\n"
            << "\"Name\"=sz:\"Value of key " << key << "\"\n\"Size\"=dword:" << std::hex << key << std::dec << "\n";
    }
}

// The last key of a registry of 100,000 keys, opened for reading and writing.
class LastKey {
public:
    static constexpr int Keys = 100000;

    LastKey()
    {
        WriteLargeRegistry(RegistryFilePath(), Keys);
        RegOpenKeyA(HKEY_LOCAL_MACHINE, KeyPath(Keys - 1).c_str(), &key_);
    }
    ~LastKey() { RegCloseKey(key_); }
    LastKey(const LastKey&) = delete;
    LastKey& operator=(const LastKey&) = delete;

    operator HKEY() const { return key_; }

private:
    HKEY key_ = 0;
};

void ReadOneValue(benchmark::State& state)
{
    const TTemporaryMachine machine;
    const LastKey key;
    char buffer[64];
    for (auto _ : state) {
        DWORD size = sizeof buffer;
        benchmark::DoNotOptimize(
            RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size));
    }
}
BENCHMARK(ReadOneValue)->Unit(benchmark::kMicrosecond);

void WriteOneValue(benchmark::State& state)
{
    const TTemporaryMachine machine;
    const LastKey key;
    DWORD round = 0;
    for (auto _ : state) {
        ++round;
        benchmark::DoNotOptimize(
            RegSetValueExA(key, "Size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&round), sizeof round));
    }
}
BENCHMARK(WriteOneValue)->Unit(benchmark::kMillisecond);

// The RegistryRead program built beside this benchmark.
std::string RegistryReadProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "benchmarks_platform_win_kernel_RegistryRead";
}

// The last line of what fd gives until it ends.
std::string LastLine(int fd)
{
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

// Starts RegistryRead for the last key, sets the iteration's time to the
// program's and returns the program's peak resident memory in KB.
long RunFirstRead(benchmark::State& state, int keys)
{
    std::vector<std::string> args{RegistryReadProgram(), KeyPath(keys - 1), "Name"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int output[2];
    if (::pipe(output) != 0) {
        state.SkipWithError("no pipe");
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    ::close(output[1]);
    const std::string peak = LastLine(output[0]);
    int status = 0;
    const bool ran = spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ::close(output[0]);
    posix_spawn_file_actions_destroy(&actions);
    if (!ran || peak.empty()) {
        state.SkipWithError("RegistryRead failed");
        return 0;
    }
    return std::stol(peak);
}

// A registry of keys written by a program (so it has its index); without,
// as a file made by hand, which every program reads whole.
void FirstReadOfNewProcess(benchmark::State& state, bool indexed)
{
    const int keys = static_cast<int>(state.range(0));
    const TTemporaryMachine machine;
    WriteLargeRegistry(RegistryFilePath(), keys);
    if (indexed) {
        HKEY key = 0;
        RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Written", &key);
        RegCloseKey(key);
    }
    long peakKb = 0;
    for (auto _ : state)
        peakKb = std::max(peakKb, RunFirstRead(state, keys));
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(RegistryFilePath())) / 1048576.0;
}

void RegistrySizes(benchmark::internal::Benchmark* run)
{
    run->ArgName("keys")->Arg(1000)->Arg(100000)->Arg(400000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void FirstReadOfNewProcess_Indexed(benchmark::State& state)
{
    FirstReadOfNewProcess(state, true);
}
BENCHMARK(FirstReadOfNewProcess_Indexed)->Apply(RegistrySizes);

void FirstReadOfNewProcess_WholeFile(benchmark::State& state)
{
    FirstReadOfNewProcess(state, false);
}
BENCHMARK(FirstReadOfNewProcess_WholeFile)->Apply(RegistrySizes);

} // namespace
