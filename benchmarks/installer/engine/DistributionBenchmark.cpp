// Building a 200 MB stand-alone distribution of 2,000 declared files, against
// compressing the same files with the archive class alone; and downloading a
// 50 MB file over the loopback interface through a net install location,
// against curl fetching the same file in the same run.
#include "benchmarks/installer/engine/BenchmarkMachine.h"
#include "installer/engine/DistributionBuild.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/Streams.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

// The process environment, handed to posix_spawn so the server runs with this program's
// environment.
extern char** environ;

namespace {

constexpr int32_t kFiles = 2000;
// 2,000 files of 102,400 bytes make 204,800,000 bytes, the amount each build and compression run
// reports.
constexpr size_t kFileSize = 100 << 10;

std::string SourceName(int32_t Index)
{
    return "C:\\DIST\\SRC\\file" + std::to_string(Index) + ".dat";
}

struct TSources {
    // Writes the source files, three files in the library folder and a registry value naming that
    // folder as SearchPath.
    TSources()
    {
        UseBenchmarkMachine();
        SetCurrentDir("C:\\");
        ForceDirectories("C:\\DIST\\SRC");
        ForceDirectories("C:\\DIST\\LIB");
        std::mt19937 random(3);
        for (int32_t i = 0; i < kFiles; ++i) {
            std::string content(kFileSize, '\0');
            for (size_t at = 0; at < content.size(); ++at)
                content[at] = (i % 2) ? static_cast<char>(random()) : "track disc tape side\r\n"[at % 22];
            TFileStream(SourceName(i), fmCreate).WriteBuffer(content.data(), static_cast<int32_t>(content.size()));
        }
        TFileStream(std::string("C:\\DIST\\LIB\\H32V35.TXT"), fmCreate);
        TFileStream(std::string("C:\\DIST\\LIB\\HarvicorLoadProgram.exe"), fmCreate).WriteBuffer("LOADER", 6);
        TFileStream(std::string("C:\\DIST\\LIB\\Fendrel32.exe"), fmCreate).WriteBuffer("INSTALLER", 9);
        RegWriteString(4, "\\SOFTWARE\\Harvicor\\Library", "SearchPath", "C:\\DIST\\LIB");
    }
};

const TSources& Sources()
{
    // Made on the first call, before the timed loop of whichever benchmark comes first.
    static const TSources Set;
    return Set;
}

void CompressArchiveAlone(benchmark::State& State)
{
    Sources();
    for (auto _ : State) {
        // A fresh archive object each run, so its setup is timed along with the compression.
        THrvcCompress archive(nullptr);
        archive.SetCompressedFile("C:\\DIST\\ALONE\\files.1");
        for (int32_t i = 0; i < kFiles; ++i) {
            TStringList lines;
            lines.Add(SourceName(i));
            archive.SetFilesToProcess(&lines);
            archive.Compress(i > 0, i);
        }
    }
    State.SetBytesProcessed(State.iterations() * int64_t{kFiles} * int64_t{kFileSize});
}
BENCHMARK(CompressArchiveAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BuildStandAloneDistribution(benchmark::State& State)
{
    Sources();
    TApplicationScope scope;
    // Every install object below is created with form as its owner.
    auto* form = new TForm(Application);
    auto* install = new TInstall(form);
    install->SetName("Install");
    // One specifier, of the container-archive class, is given to the group and to each of its
    // files.
    TCustomPathSpecifier* containerArchive = PathSpecifiers().SpecifierOfClass(TpsContainerArchiveFile::StaticClass());
    auto* group = new TInstallFileGroup(form);
    group->SetContainer(install);
    group->SetArchiveFileType(containerArchive);
    for (int32_t i = 0; i < kFiles; ++i) {
        auto* file = new TInstallFile(form);
        file->SetUniqueID(i);
        file->SetContainer(group);
        file->SetArchiveFileType(containerArchive);
        file->SetIncludeFromDir("C:\\DIST\\SRC");
        file->SetFileName("file" + std::to_string(i) + ".dat");
    }
    // Each run builds the whole distribution into C:\DIST\OUT from the same declared tree.
    for (auto _ : State)
        BuildDistribution(*install, "C:\\DIST\\LIB\\Fendrel32.exe", "C:\\DIST\\OUT", true);
    State.SetBytesProcessed(State.iterations() * int64_t{kFiles} * int64_t{kFileSize});
    delete form;
}
BENCHMARK(BuildStandAloneDistribution)->Unit(benchmark::kMillisecond)->Iterations(3);

// Python's HTTP server on the loopback interface serving Folder.
class THttpFolderServer {
public:
    THttpFolderServer(const std::string& Folder, int Port) : port_(Port)
    {
        // Local copies are needed because argv takes writable char pointers; they live until
        // posix_spawn has returned.
        std::string port = std::to_string(Port);
        std::string folder = Folder;
        std::vector<char*> argv{const_cast<char*>("/usr/bin/python3"),
                                const_cast<char*>("-m"),
                                const_cast<char*>("http.server"),
                                port.data(),
                                const_cast<char*>("--bind"),
                                const_cast<char*>("127.0.0.1"),
                                const_cast<char*>("--directory"),
                                folder.data(),
                                nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's descriptors 2 and 1 are opened on /dev/null, keeping its request log out of
        // the benchmark's output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Waits a second for the server to start listening. This runs inside Downloads(), before
        // the timed loops, so the wait is untimed.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ~THttpFolderServer()
    {
        // Stops the server and waits for it, so no child process is left when the static
        // TDownloadSet is destroyed at exit.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int port_;
    pid_t pid_ = 0;
};

struct TDownloadSet {
    std::string Folder;
    std::unique_ptr<THttpFolderServer> Server;
    TDownloadSet()
    {
        UseBenchmarkMachine();
        ForceDirectories("C:\\DIST\\WWW");
        Folder = HostPathOf("C:\\DIST\\WWW");
        // 50 MB of random bytes, which gain nothing from compression on the way.
        std::string content(50 << 20, '\0');
        std::mt19937 random(5);
        for (char& c : content)
            c = static_cast<char>(random());
        std::ofstream(Folder + "/big.bin", std::ios::binary) << content;
        // The port comes from the process id: pid 12,345 gives port 38,345, and ports range from
        // 38,000 to 38,999.
        Server = std::make_unique<THttpFolderServer>(Folder, 38000 + getpid() % 1000);
    }
};

TDownloadSet& Downloads()
{
    static TDownloadSet Set;
    return Set;
}

void DownloadWithCurl(benchmark::State& State)
{
    TDownloadSet& set = Downloads();
    // curl writes its copy as curl.bin in the served folder, beside big.bin.
    const std::string command = "curl -s -o " + set.Folder + "/curl.bin http://" + set.Server->Host() + "/big.bin";
    for (auto _ : State)
        if (std::system(command.c_str()) != 0)
            State.SkipWithError("curl failed");
    // Each run counts the 52,428,800 bytes of big.bin.
    State.SetBytesProcessed(State.iterations() * int64_t{50 << 20});
}
BENCHMARK(DownloadWithCurl)->Unit(benchmark::kMillisecond)->Iterations(5);

void DownloadWithNetLocation(benchmark::State& State)
{
    TDownloadSet& set = Downloads();
    TNetInstallLocation location(nullptr);
    location.LoginInformation()->SetHostname(set.Server->Host());
    for (auto _ : State)
        location.Download("big.bin", "C:\\DIST\\WWW\\location.bin");
    State.SetBytesProcessed(State.iterations() * int64_t{50 << 20});
}
BENCHMARK(DownloadWithNetLocation)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
