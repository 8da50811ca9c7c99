// One value read from and written to a registry of 100,000 keys, as programs
// do it: a fresh call each time, the file shared on disk.
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int Keys = 100000;
constexpr int KeysPerGroup = 100;

void WriteLargeRegistry(const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::binary);
    out << "[HKEY_LOCAL_MACHINE]\n[HKEY_LOCAL_MACHINE\\Software]\n";
    for (int key = 0; key < Keys; ++key) {
        if (key % KeysPerGroup == 0)
            out << "[HKEY_LOCAL_MACHINE\\Software\\Group" << key / KeysPerGroup << "]\n";
        out << "[HKEY_LOCAL_MACHINE\\Software\\Group" << key / KeysPerGroup << "\\Key" << key << "]\n"
            << "\"Name\"=sz:\"Value of key " << key << "\"\n\"Size\"=dword:" << std::hex << key << std::dec << "\n";
    }
}

// The last key of the registry, opened for reading and writing.
class LastKey {
public:
    LastKey()
    {
        WriteLargeRegistry(RegistryFilePath());
        const std::string path = "Software\\Group" + std::to_string((Keys - 1) / KeysPerGroup) + "\\Key" +
            std::to_string(Keys - 1);
        RegOpenKeyA(HKEY_LOCAL_MACHINE, path.c_str(), &key_);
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

} // namespace
