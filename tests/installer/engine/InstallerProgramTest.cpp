#include "InstallRig.h"

#include "platform/classes/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/Process.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

const std::string kRunOnce = "\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

const std::vector<TStoredFile>& Distribution()
{
    static const std::vector<TStoredFile> Files = [] {
        std::mt19937 random(7);
        const auto bytes = [&random](size_t Count) {
            std::string text(Count, '\0');
            for (char& c : text)
                c = static_cast<char>(random());
            return text;
        };
        return std::vector<TStoredFile>{{"app.dll", "new"},
                                        {"readme.txt", "read me"},
                                        {"tracks.bin", bytes(3 << 20)},
                                        {"pictures.bin", bytes(3 << 20)}};
    }();
    return Files;
}

// The test installer's Windows name on this machine.
std::string InstallerPath()
{
    return WindowsPathOf(TEST_INSTALLER);
}

class TStartedInstaller {
public:
    explicit TStartedInstaller(const std::string& Arguments)
    {
        std::string line = "\"" + InstallerPath() + "\" " + Arguments;
        started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", nullptr, &info_);
    }
    ~TStartedInstaller()
    {
        if (!started_)
            return;
        TerminateProcess(info_.hProcess, 1);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    bool Started() const { return started_; }
    // The exit code, or STILL_ACTIVE when it ran out of time.
    DWORD Wait(DWORD Milliseconds = 60000)
    {
        WaitForSingleObject(info_.hProcess, Milliseconds);
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }
    void Kill()
    {
        TerminateProcess(info_.hProcess, 9);
        Wait();
    }

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

bool KeyExists(const std::string& Key)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    return registry.KeyExists(Key);
}

class InstallerProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(InstallerProgram, ContinuesAfterTheRestartThatReplacesAFileInUse)
{
    TInstallRig rig(GetParam());
    rig.BuildArchive(Distribution());
    const std::string target = TInstallRig::Destination("app.dll");
    rig.Write(target, "old");
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TStartedInstaller first("\"-sC:\\SETUP\"");
    ASSERT_TRUE(first.Started());
    EXPECT_EQ(first.Wait(), 2u); // waits for the restart
    EXPECT_EQ(TInstallRig::Value(kRunOnce, "HarvicorUnfinished"), "\"" + InstallerPath() + "\" -r \"-sC:\\SETUP\"");
    EXPECT_EQ(rig.Read(target), "old");
    CloseHandle(held);

    EXPECT_EQ(rig.RebootMachine(), 0); // runs the continuation and waits for it
    EXPECT_EQ(rig.Read(target), "new");
    EXPECT_FALSE(FileExists(TInstallRig::Destination("app.1")));
    EXPECT_EQ(TInstallRig::Value(kRunOnce, "HarvicorUnfinished"), "");
    EXPECT_FALSE(KeyExists("\\SOFTWARE\\Harvicor")); // the continuation finished and cleaned up
}

INSTANTIATE_TEST_SUITE_P(BothKinds, InstallerProgram, ::testing::Values("Windows 95", "Windows NT"));

TEST(InstallerKill, NeverLeavesAHalfWrittenFileAndCompletesWhenStartedAgain)
{
    TInstallRig rig;
    rig.BuildArchive(Distribution());
    std::mt19937 random(1234);
    const auto expectWholeOrAbsent = [&rig](int Round) {
        for (const TStoredFile& file : Distribution()) {
            const std::string path = TInstallRig::Destination(file.Name);
            if (FileExists(path)) {
                EXPECT_TRUE(rig.Read(path) == file.Content) << file.Name << " after kill " << Round;
            }
        }
    };
    for (int round = 0; round < 50; ++round) {
        TStartedInstaller run("\"-sC:\\SETUP\"");
        ASSERT_TRUE(run.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
        run.Kill();
        expectWholeOrAbsent(round);
    }
    TStartedInstaller last("\"-sC:\\SETUP\"");
    EXPECT_EQ(last.Wait(), 0u);
    for (const TStoredFile& file : Distribution())
        EXPECT_TRUE(rig.Read(TInstallRig::Destination(file.Name)) == file.Content) << file.Name;
    EXPECT_FALSE(KeyExists("\\SOFTWARE\\Harvicor"));
}

} // namespace
