// Installing a 200 MB archive of 2,000 files through the install tree, against
// extracting the same files with the archive class alone, each into an empty
// folder (the last run's files removed and everything flushed untimed, so
// neither pays for freeing the blocks of files written before; the install
// onto a machine without the product, its uninstall log removed untimed as
// well), on a machine whose registry holds no other keys and on one whose
// registry holds 100,000 ("keys:"); and a run of a tree of 10,000 install
// objects with its notifications.
#include "benchmarks/installer/engine/BenchmarkMachine.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/Streams.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/support/TemporaryMachine.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int32_t kFiles = 2000;
constexpr size_t kFileSize = 100 << 10;

std::string Content(uint32_t Seed)
{
    std::mt19937 random(Seed);
    static const char* const Words[] = {"track ", "disc ", "tape ", "side ", "artist ", "\r\n"};
    std::string text;
    while (text.size() < kFileSize)
        text += (Seed % 2) ? std::string(1, static_cast<char>(random())) : Words[random() % 6];
    text.resize(kFileSize);
    return text;
}

std::string SourceName(int32_t Index)
{
    return "C:\\INSTALL\\SRC\\file" + std::to_string(Index) + ".dat";
}

// C:\INSTALL\SETUP\files.1 holding file i under id i.
struct TDistribution {
    TDistribution()
    {
        UseBenchmarkMachine();
        SetCurrentDir("C:\\");
        RegWriteString(4, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files");
        ForceDirectories("C:\\INSTALL\\SRC");
        THrvcCompress archive(nullptr);
        archive.SetCompressedFile("C:\\INSTALL\\SETUP\\files.1");
        for (int32_t i = 0; i < kFiles; ++i) {
            const std::string content = Content(static_cast<uint32_t>(i));
            TFileStream(SourceName(i), fmCreate).WriteBuffer(content.data(), static_cast<int32_t>(content.size()));
            TStringList lines;
            lines.Add(SourceName(i));
            archive.SetFilesToProcess(&lines);
            archive.Compress(i > 0, i);
        }
    }
};

// Removes what the last run put into Folder, outside the time measured.
void EmptyFolder(benchmark::State& State, const std::string& Folder)
{
    State.PauseTiming();
    std::filesystem::remove_all(HostPathOf(Folder));
    ::sync();
    State.ResumeTiming();
}

const TDistribution& Distribution()
{
    static const TDistribution Set;
    return Set;
}

const std::string kOtherKeys = "\\SOFTWARE\\Classes\\Others";

// Gives the machine's registry Count keys besides the install's, each with
// a value, all in one commit.
void RegistryOfKeys(int64_t Count)
{
    static int64_t Present = 0;
    if (Count == Present)
        return;
    const RegistryStep step;
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // The machine is of the Windows 95 kind: a key goes with its subkeys.
    registry.DeleteKey(kOtherKeys);
    for (int64_t i = 0; i < Count; ++i)
        RegWriteString(4, kOtherKeys + "\\Key" + std::to_string(i), "Name", "Value " + std::to_string(i));
    Present = Count;
}

void KeyCounts(benchmark::internal::Benchmark* Benchmark)
{
    Benchmark->ArgName("keys")->Arg(0)->Arg(100000);
}

void ExtractArchiveAlone(benchmark::State& State)
{
    Distribution();
    RegistryOfKeys(State.range(0));
    THrvcCompress archive(nullptr);
    archive.SetCompressedFile("C:\\INSTALL\\SETUP\\files.1");
    archive.SetExtractDirectory("C:\\INSTALL\\Extracted");
    for (auto _ : State) {
        EmptyFolder(State, "C:\\INSTALL\\Extracted");
        TStringList lines;
        for (int32_t i = 0; i < kFiles; ++i)
            lines.Add(SourceName(i));
        archive.SetFilesToProcess(&lines);
        archive.Extract();
    }
    State.SetBytesProcessed(State.iterations() * int64_t{kFiles} * int64_t{kFileSize});
}
BENCHMARK(ExtractArchiveAlone)->Apply(KeyCounts)->Unit(benchmark::kMillisecond)->Iterations(3);

void InstallArchive(benchmark::State& State)
{
    Distribution();
    RegistryOfKeys(State.range(0));
    TApplicationScope scope;
    auto* form = new TForm(Application);
    auto* install = new TInstall(form);
    install->SetName("Install");
    install->Information()->SetProductName("Benchmark");
    install->SetCommandLine({"-sC:\\INSTALL\\SETUP"});
    install->SetRunAutomatic(false);
    auto* group = new TInstallFileGroup(form);
    group->SetContainer(install);
    group->SetArchiveFileType(PathSpecifiers().SpecifierOfClass(TpsContainerArchiveFile::StaticClass()));
    for (int32_t i = 0; i < kFiles; ++i) {
        auto* file = new TInstallFile(form);
        file->SetUniqueID(i);
        file->SetContainer(group);
        file->SetArchiveFileType(PathSpecifiers().SpecifierOfClass(TpsContainerArchiveFile::StaticClass()));
        file->SetIncludeFromDir("C:\\INSTALL\\SRC");
        file->SetFileName("file" + std::to_string(i) + ".dat");
    }
    for (auto _ : State) {
        State.PauseTiming();
        RegDeleteKeyTree(4, UninstallKey("Benchmark"));
        State.ResumeTiming();
        EmptyFolder(State, "C:\\Program Files\\MyApplication");
        install->Execute();
    }
    State.SetBytesProcessed(State.iterations() * int64_t{kFiles} * int64_t{kFileSize});
    delete form;
}
BENCHMARK(InstallArchive)->Apply(KeyCounts)->Unit(benchmark::kMillisecond)->Iterations(3);

// A node that takes part in the run and installs nothing of its own.
class TPlainObject : public TInstallObject {
public:
    using TInstallObject::TInstallObject;
    int32_t KindId() const override { return 3000; }
};

class TReceiver : public TInstallObject {
public:
    using TInstallObject::TInstallObject;
    int32_t KindId() const override { return kReceiverKind; }
    void Notify(TInstallContainer*, int32_t, TObject*) override { ++Heard; }
    int64_t Heard = 0;
};

// 100 groups of 100 objects, a receiver in each group: each object's run
// sends its notifications, each group's its own.
void TreeNotifications(benchmark::State& State)
{
    TTemporaryMachine machine;
    TComponent owner(nullptr);
    TInstallObject root(&owner);
    for (int32_t g = 0; g < 100; ++g) {
        auto* group = new TPlainObject(&owner);
        group->SetContainer(&root);
        (new TReceiver(&owner))->SetContainer(group);
        for (int32_t i = 0; i < 100; ++i)
            (new TPlainObject(&owner))->SetContainer(group);
    }
    for (auto _ : State)
        root.Run();
}
BENCHMARK(TreeNotifications)->Unit(benchmark::kMillisecond);

} // namespace
