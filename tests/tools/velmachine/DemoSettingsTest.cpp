/*
 * Tests for writing plug-in settings into Velmorin.ini on a temporary machine. WritePlugInSettings
 * takes a plug-in description and a program path. WriteDemoConversionSettings is given a program
 * path with velrip beside it and writes the shipped plug-ins. Settings are read back through the
 * profile API, and an inotify watch counts how often the file is replaced by a rename.
 */
#include "tools/velmachine/DemoSettings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/kernel/ProfileApi.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

std::string Setting(const char* Section, const char* Key)
{
    // Using "(none)" as the default makes a missing key distinguishable from an empty value.
    char Value[256] = {};
    GetPrivateProfileStringA(Section, Key, "(none)", Value, sizeof Value, "Velmorin.ini");
    return Value;
}

TEST(DemoSettings, ThePlugInsSectionIsReplacedByItsSettings)
{
    TTemporaryMachine machine;
    WritePrivateProfileStringA("CD2Wav", "Stale", "1", "Velmorin.ini");
    WritePrivateProfileStringA("Global", "Kept", "1", "Velmorin.ini");
    // Only the last bracketed section is used. Its TYPE names the target section, App is replaced
    // by the given path, and keys beginning with Dir or RegKey are dropped along with TYPE itself.
    WritePlugInSettings("[0.50]\r\nTYPE=Wav2MP3\r\n[1.00]\r\nApp=rip.exe\r\nDir1=C:\\Rip\\\r\nRegKey1=-2147483646,"
                        "Software\\Rip,Folder\r\nTYPE=CD2Wav\r\nTrkParam=-t\r\nDestinationDir=C:\\Music\r\n",
                        "C:\\Rip\\rip.exe");
    EXPECT_EQ(Setting("CD2Wav", "App"), "C:\\Rip\\rip.exe");
    EXPECT_EQ(Setting("CD2Wav", "TrkParam"), "-t");
    EXPECT_EQ(Setting("CD2Wav", "DestinationDir"), "C:\\Music") << "a key with DIR after its start is a setting";
    EXPECT_EQ(Setting("CD2Wav", "Dir1"), "(none)");
    EXPECT_EQ(Setting("CD2Wav", "RegKey1"), "(none)");
    EXPECT_EQ(Setting("CD2Wav", "TYPE"), "(none)");
    EXPECT_EQ(Setting("CD2Wav", "Stale"), "(none)") << "the section is replaced";
    EXPECT_EQ(Setting("Global", "Kept"), "1");
    EXPECT_EQ(Setting("Wav2MP3", "App"), "(none)") << "the last section of the file is used";

    // A section without TYPE names no target section and raises an Exception.
    EXPECT_THROW(WritePlugInSettings("[1.00]\r\nApp=x\r\n", "C:\\x"), Exception);
}

std::filesystem::path OwnProgramWithVelrip(const TTemporaryMachine& machine)
{
    // Only the folder and an empty velrip beside it are created; the velmachine file itself need
    // not exist.
    const std::filesystem::path ownProgram = machine.Folder() / "bin" / "velmachine";
    std::filesystem::create_directories(ownProgram.parent_path());
    std::ofstream(ownProgram.parent_path() / "velrip") << "";
    return ownProgram;
}

// Counts the times a file of the folder is put in place by a rename, as
// every replacement of a settings file is.
class TReplacementCounter {
public:
    // The queue is non-blocking, so Replacements can drain it and stop when read finds nothing
    // instead of waiting.
    explicit TReplacementCounter(const std::filesystem::path& folder)
        : notify_(inotify_init1(IN_NONBLOCK)), watch_(inotify_add_watch(notify_, folder.c_str(), IN_MOVED_TO))
    {
    }
    ~TReplacementCounter() { close(notify_); }
    TReplacementCounter(const TReplacementCounter&) = delete;
    TReplacementCounter& operator=(const TReplacementCounter&) = delete;

    // Reads every queued event and counts renames onto the given name; the events are consumed, so
    // a call also resets the count for the next one.
    int Replacements(const std::string& name)
    {
        // Fails the test if the watch couldn't be added, rather than silently counting zero.
        EXPECT_GE(watch_, 0);
        int count = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t size; (size = read(notify_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                count += event->len > 0 && name == event->name;
                // Each event is a fixed header followed by len bytes of name, so the next event
                // starts after both.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int notify_;
    int watch_;
};

TEST(DemoSettings, TheSettingsFileIsReplacedOnceAndOnlyWhenItChanges)
{
    TTemporaryMachine machine;
    WritePrivateProfileStringA("Global", "Kept", "1", "Velmorin.ini");
    const std::filesystem::path ownProgram = OwnProgramWithVelrip(machine);
    // Velmorin.ini lives in C:\WINDOWS, so that folder is watched.
    TReplacementCounter counter(machine.DriveC() / "WINDOWS");
    // A run whose settings already match leaves the file alone; changing FileNameParam to -x makes
    // the next run write -o back with one replacement.
    const struct {
        const char* run;
        bool settingChangedBefore;
        int replacements;
    } runs[] = {{"first", false, 1}, {"unchanged", false, 0}, {"after a setting changed", true, 1}};
    for (const auto& run : runs) {
        if (run.settingChangedBefore)
            WritePrivateProfileStringA("CD2Wav", "FileNameParam", "-x", "Velmorin.ini");
        // Discards events from earlier writes, including the one that changed FileNameParam, so
        // only this run's replacements are counted.
        counter.Replacements("Velmorin.ini");
        WriteDemoConversionSettings(ownProgram);
        EXPECT_EQ(counter.Replacements("Velmorin.ini"), run.replacements) << run.run;
        EXPECT_EQ(Setting("CD2Wav", "FileNameParam"), "-o") << run.run;
    }
    EXPECT_EQ(Setting("Global", "Kept"), "1");
}

TEST(DemoSettings, TheShippedPlugInsSetUpVelripAndLame)
{
    TTemporaryMachine machine;
    WriteDemoConversionSettings(OwnProgramWithVelrip(machine));
    EXPECT_NE(Setting("CD2Wav", "App").find("velrip"), std::string::npos);
    EXPECT_EQ(Setting("CD2Wav", "FileNameParam"), "-o");
    EXPECT_EQ(Setting("Wav2MP3", "App"), "Z:\\usr\\bin\\lame");
    EXPECT_EQ(Setting("Wav2MP3", "noDestFileParamNeeded"), "1");
}

} // namespace
