// The index of a large registry: a program that has read nothing yet reads
// its keys through it, with the journal's changes, and gets what a program
// that read the whole file gets; a missing, stale or damaged index gives the
// same answers (the file is read whole) and is written again.
#include "platform/win/kernel/RegistryIndex.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryJournal.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/platform/rtl/FileBytes.h"
#include "tests/platform/win/kernel/LargeRegistryWriter.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/TemporaryWindows.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t HeaderSize = 64;
constexpr std::size_t EntrySize = 32;

fs::path IndexPath()
{
    return RegistryIndexPath(RegistryFilePath());
}

// Reads the registry afresh, as a program started now: the registry of
// another machine is read in between, so nothing of this one is kept.
void ForgetRegistry()
{
    const TTemporaryMachine other;
    DWORD size = 0;
    RegQueryValueExA(HKEY_LOCAL_MACHINE, "", nullptr, nullptr, nullptr, &size);
}

LONG DeleteKey(const char* path)
{
    return RegDeleteKeyA(HKEY_LOCAL_MACHINE, path);
}

// The key of HKEY_LOCAL_MACHINE as the registry functions give it: its
// subkeys, then its values with their types and data; or the error.
std::string Described(const char* path)
{
    HKEY key = 0;
    if (const LONG error = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key); error != ERROR_SUCCESS)
        return "<error " + std::to_string(error) + ">";
    std::string out;
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        out += "[" + std::string(name, size) + "]";
    }
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        DWORD type = 0;
        BYTE data[256];
        DWORD dataSize = sizeof data;
        if (RegEnumValueA(key, index, name, &size, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        out += std::string(name, size) + "=" + std::to_string(type) + ":" +
            std::string(reinterpret_cast<const char*>(data), dataSize) + ";";
    }
    DWORD size = sizeof name;
    if (const LONG error = RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size);
        error != ERROR_FILE_NOT_FOUND)
        out += " Name: " + (error == ERROR_SUCCESS ? std::string(name, size) : std::to_string(error));
    RegCloseKey(key);
    return out;
}

// The keys read in each check: the top, a key with many subkeys, keys of the
// file and of the journal, keys deleted and made again, a missing one.
const std::vector<const char*>& KeysRead()
{
    static const std::vector<const char*> keys{
        "",
        "Software",
        "Software\\Key1",
        "Software\\Key2",
        "Software\\Key3",
        "Software\\Key3\\Below",
        "Software\\Key4",
        "Software\\Key4\\Again",
        "Software\\Made",
        "Software\\Made\\Deeper",
        "Software\\Made\\Deeper\\Deepest",
        "Software\\Missing",
        "Config\\0001",
    };
    return keys;
}

std::map<std::string, std::string> DescribedKeys()
{
    std::map<std::string, std::string> described;
    for (const char* key : KeysRead())
        described[key] = Described(key);
    return described;
}

// A registry written whole with its index, then changed through its journal.
class IndexedRegistry : public TemporaryWindows {
protected:
    void SetUp() override
    {
        TemporaryWindows::SetUp();
        WriteLargeRegistry();
        ASSERT_EQ(SetText("Software\\Key3\\Below", "Name", "below three"), ERROR_SUCCESS);
        ASSERT_EQ(SetText("Software\\Key4\\Old", "Name", "old of four"), ERROR_SUCCESS);
        ASSERT_TRUE(fs::exists(IndexPath()));
        indexOfFile_ = ReadHostFile(IndexPath());
        const std::string file = ReadHostFile(RegistryFilePath());
        ASSERT_EQ(SetText("Software\\Key1", "Name", "changed"), ERROR_SUCCESS);
        ASSERT_EQ(SetText("Software\\Key1", "Added", "added"), ERROR_SUCCESS);
        ASSERT_EQ(SetText("Software\\Made\\Deeper\\Deepest", "Name", "made"), ERROR_SUCCESS);
        ASSERT_EQ(DeleteKey("Software\\Key3"), ERROR_SUCCESS);
        ASSERT_EQ(DeleteKey("Software\\Key4"), ERROR_SUCCESS);
        ASSERT_EQ(SetText("Software\\Key4\\Again", "Name", "four again"), ERROR_SUCCESS);
        HKEY key = 0;
        ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Key2", &key), ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteValueA(key, "Name"), ERROR_SUCCESS);
        RegCloseKey(key);
        ASSERT_EQ(ReadHostFile(RegistryFilePath()), file) << "the changes went to the journal";
        // This process wrote last, so it reads the registry it read whole.
        expected_ = DescribedKeys();
    }

    std::string indexOfFile_;
    std::map<std::string, std::string> expected_;
};

TEST_F(IndexedRegistry, AProgramStartedNowReadsKeysThroughTheIndexAsTheWholeFileHasThem)
{
    ForgetRegistry();
    EXPECT_EQ(DescribedKeys(), expected_);
}

// A key is read from its own lines: a fault elsewhere in the file, which
// reading it whole would refuse, does not reach it.
TEST_F(IndexedRegistry, AKeyIsReadWithoutReadingTheWholeFile)
{
    const std::size_t far = ReadHostFile(RegistryFilePath()).find("\"Name\"=sz:\"Value of key 900\"");
    ASSERT_NE(far, std::string::npos);
    // The file keeps its stamp, so its index still names it.
    const fs::file_time_type modified = fs::last_write_time(RegistryFilePath());
    std::fstream(RegistryFilePath(), std::ios::binary | std::ios::in | std::ios::out).seekp(far + 7).put('?');
    fs::last_write_time(RegistryFilePath(), modified);
    ForgetRegistry();
    for (const char* key : KeysRead()) {
        if (std::string(key) != "Software") {
            EXPECT_EQ(Described(key), expected_[key]) << key;
        }
    }
    // Opening a key that exists with leave to create it reads it alone too.
    HKEY key = 0;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Key1", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    EXPECT_EQ(ReadRegistry([](const RegistryDocument&) { return LONG{ERROR_SUCCESS}; }), ERROR_REGISTRY_CORRUPT);
}

// The position of the entry of a key in the index.
std::size_t EntryOf(const std::string& index, const TRegistryPath& path)
{
    const std::uint64_t hash = RegistryPathHash(path);
    for (std::size_t at = HeaderSize; at + EntrySize <= index.size(); at += EntrySize) {
        std::uint64_t found = 0;
        for (int i = 7; i >= 0; --i)
            found = (found << 8) | static_cast<unsigned char>(index[at + 8 + static_cast<std::size_t>(i)]);
        if (found == hash)
            return at;
    }
    return 0;
}

const TRegistryPath Key1Path{"HKEY_LOCAL_MACHINE", "Software", "Key1"};

struct IndexFault {
    const char* name;
    // Makes the fault in the index of the registry, given that of the file
    // before its last whole write.
    std::function<void(std::string& index, const std::string& indexBefore)> make;
};

void Flip(std::string& index, std::size_t at)
{
    ASSERT_LT(at, index.size());
    index[at] = static_cast<char>(index[at] ^ 0x10);
}

const IndexFault IndexFaults[] = {
    {"missing", [](std::string& index, const std::string&) { index.clear(); }},
    {"of the file before (a writer killed between the file and its index)",
     [](std::string& index, const std::string& before) { index = before; }},
    {"cut short", [](std::string& index, const std::string&) { index.resize(index.size() / 2); }},
    {"cut inside the header", [](std::string& index, const std::string&) { index.resize(HeaderSize / 2); }},
    {"one entry too many", [](std::string& index, const std::string&) { index.append(EntrySize, '\0'); }},
    {"the stamp changed", [](std::string& index, const std::string&) { Flip(index, 20); }},
    {"the key's hash changed",
     [](std::string& index, const std::string&) { Flip(index, EntryOf(index, Key1Path) + 8); }},
    {"the key's parent hash changed",
     [](std::string& index, const std::string&) { Flip(index, EntryOf(index, Key1Path)); }},
    {"the key's lines moved",
     [](std::string& index, const std::string&) { Flip(index, EntryOf(index, Key1Path) + 16); }},
    {"the key's lines longer",
     [](std::string& index, const std::string&) { Flip(index, EntryOf(index, Key1Path) + 20); }},
    {"the key's entry swapped with the next",
     [](std::string& index, const std::string&) {
         const std::size_t at = EntryOf(index, Key1Path);
         const std::string entry = index.substr(at, EntrySize);
         index.replace(at, EntrySize, index.substr(at + EntrySize, EntrySize));
         index.replace(at + EntrySize, EntrySize, entry);
     }},
    {"the key's entry gone",
     [](std::string& index, const std::string&) { index.erase(EntryOf(index, Key1Path), EntrySize); }},
    {"the key's entry zeros",
     [](std::string& index, const std::string&) { index.replace(EntryOf(index, Key1Path), EntrySize, EntrySize, '\0'); }},
    {"all zeros", [](std::string& index, const std::string&) { index.assign(index.size(), '\0'); }},
};

TEST_F(IndexedRegistry, AMissingStaleOrDamagedIndexGivesTheSameAnswersAndIsWrittenAgain)
{
    // A write of the file whole: the index of the file before is now stale.
    std::string large(70000, 'x');
    for (int round = 0; fs::exists(RegistryJournalPath(RegistryFilePath())); ++round)
        ASSERT_EQ(SetText("Software\\Key5", ("Big" + std::to_string(round)).c_str(), large), ERROR_SUCCESS);
    expected_ = DescribedKeys();
    const std::string healthy = ReadHostFile(IndexPath());
    ASSERT_NE(healthy, indexOfFile_);
    for (const IndexFault& fault : IndexFaults) {
        SCOPED_TRACE(fault.name);
        std::string index = healthy;
        fault.make(index, indexOfFile_);
        fs::remove(IndexPath());
        if (!index.empty())
            WriteHostFile(IndexPath(), index);
        ForgetRegistry();
        EXPECT_EQ(DescribedKeys(), expected_);
        EXPECT_EQ(ReadHostFile(IndexPath()), healthy);
    }
}

// A writer killed at any moment, between the file and its index too, loses
// no change it reported done, and the index it leaves never misleads.
TEST_F(IndexedRegistry, AWriterKilledAtAnyMomentLeavesNoMisleadingIndex)
{
    for (const int killAfter : {3, 20, 60}) {
        const int last = LastWriteBeforeKill(killAfter, [](int n) {
            return SetText("Software\\Killed", ("V" + std::to_string(n % 8)).c_str(),
                           std::to_string(n) + std::string(20000, 'k')) == ERROR_SUCCESS;
        });
        ASSERT_GE(last, 0);
        ForgetRegistry();
        // The slot of the change after the last reported may hold it, done
        // but not reported; the others hold the last reported changes.
        for (int n = std::max(0, last - 6); n <= last; ++n) {
            std::string text(32768, '\0');
            DWORD size = static_cast<DWORD>(text.size());
            HKEY key = 0;
            ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Killed", &key), ERROR_SUCCESS);
            const LONG error = RegQueryValueExA(key, ("V" + std::to_string(n % 8)).c_str(), nullptr, nullptr,
                                                reinterpret_cast<BYTE*>(text.data()), &size);
            RegCloseKey(key);
            ASSERT_EQ(error, ERROR_SUCCESS);
            EXPECT_EQ(std::stoi(text), n) << "change " << n << " of " << last;
        }
        for (const char* kept : {"Software\\Key1", "Software\\Made\\Deeper\\Deepest"})
            EXPECT_EQ(Described(kept), expected_[kept]);
    }
}

} // namespace
