// The CD events component: arrival and removal from the machine's real
// device-change broadcasts, the volume label tests, and the two autorun
// switches it keeps in the registry.
#include "player/AudioCDEvents.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/user/DeviceChange.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "tests/player/AutoRunRegistry.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/Eventually.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/Velmachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// D:, E: and F: are CD drives and C: and Z: are fixed ones, so CDDrives later lists exactly D:, E:
// and F:.
constexpr char kMachine[] = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nE=cdrom\r\nF=cdrom\r\nZ=fixed,/\r\n";

// Events compare by value, so a whole heard sequence can be checked with a single ==.
struct TEvent {
    bool Arrival;
    char Drive;
    bool operator==(const TEvent&) const = default;
};

// gtest uses this to print an event as "arrival E" in failure messages.
void PrintTo(const TEvent& Event, std::ostream* Out)
{
    *Out << (Event.Arrival ? "arrival " : "removal ") << Event.Drive;
}

class CDEventsTest : public ::testing::Test {
protected:
    // The handlers are installed for every test. Arrivals also check that the sender is the
    // component itself.
    CDEventsTest()
    {
        events.AfterArrival = [this](TObject* Sender, char Drive) {
            EXPECT_EQ(Sender, &events);
            heard.push_back({true, Drive});
        };
        events.AfterRemove = [this](TObject*, char Drive) { heard.push_back({false, Drive}); };
    }

    fs::path Disc(const std::string& Name = "disc") const
    {
        // Makes a three-track disc image under the temporary machine's folder; the Name parameter
        // allows more than one image.
        return MakeDiscImage(machine.Folder() / "discs", {300, 450, 900}, Name);
    }

    // Pumps messages until Count events were heard; false after ten seconds.
    bool HearEvents(size_t Count)
    {
        // Eventually checks every 2 ms and dispatches waiting messages between checks, so that
        // broadcasts reach the component's window.
        return Eventually([&] { return heard.size() >= Count; }, std::chrono::seconds(10), std::chrono::milliseconds(2),
                          DispatchWaitingMessages);
    }

    // Sends the component's window a volume record as Windows would.
    LRESULT SendVolume(WPARAM Event, const DEV_BROADCAST_VOLUME& Volume)
    {
        const ScopedPointerParam Record(&Volume);
        // Sent rather than posted, so the component handles the record and its result comes back
        // before this returns.
        return SendMessageA(events.Handle(), WM_DEVICECHANGE, Event, Record.Value());
    }

    // Members are built in declaration order and destroyed in reverse. The temporary machine
    // therefore exists before the application scope and the component, and outlives both.
    TTemporaryMachine machine{kMachine};
    TApplicationScope scope;
    TAudioCDEvents events{nullptr};
    std::vector<TEvent> heard;
};

// Builds a record for the drives whose bits are set in UnitMask, where bit 0 is A:. The flags
// default to the media flag.
DEV_BROADCAST_VOLUME Volume(DWORD UnitMask, WORD Flags = DBTF_MEDIA)
{
    DEV_BROADCAST_VOLUME Record;
    Record.dbcv_unitmask = UnitMask;
    Record.dbcv_flags = Flags;
    return Record;
}

} // namespace

TEST_F(CDEventsTest, VelmachineInAnotherProcessReportsArrivalAndRemoval)
{
    // The tool runs in another process, so the arrival reaches the component only as a broadcast;
    // 0 is its success code.
    ASSERT_EQ(RunVelmachine("insert E: \"" + Disc().string() + "\""), 0u);
    ASSERT_TRUE(HearEvents(1));
    ASSERT_EQ(RunVelmachine("eject E:"), 0u);
    ASSERT_TRUE(HearEvents(2));
    EXPECT_EQ(heard, (std::vector<TEvent>{{true, 'E'}, {false, 'E'}}));
}

TEST_F(CDEventsTest, TheComponentHearsOnlyWhileEnabledAndInEventMode)
{
    const fs::path Image = Disc();
    // Each of the three states below must leave the insert or eject unheard: disabled, scan mode
    // and no mode. Only event mode, set last, reports the drive.
    events.SetEnabled(false);
    InsertDisc('D', Image.string());
    Application->ProcessMessages();
    events.SetEnabled(true);
    events.SetNotifyMode(nmScan);
    EjectDisc('D');
    Application->ProcessMessages();
    events.SetNotifyMode(nmNone);
    InsertDisc('D', Image.string());
    Application->ProcessMessages();
    EXPECT_EQ(heard, std::vector<TEvent>{});
    events.SetNotifyMode(nmEvent);
    InsertDisc('F', Image.string());
    ASSERT_TRUE(HearEvents(1));
    EXPECT_EQ(heard, (std::vector<TEvent>{{true, 'F'}}));
}

TEST_F(CDEventsTest, VolumeRecordsTellEachDriveOfTheirMask)
{
    struct TRow {
        const char* Row;
        WPARAM Event;
        DEV_BROADCAST_VOLUME Record;
        std::vector<TEvent> Heard;
    };
    DEV_BROADCAST_VOLUME Short = Volume(1u << 3);
    // The size of the header alone is too short for a volume record.
    Short.dbcv_size = sizeof(DEV_BROADCAST_HDR);
    DEV_BROADCAST_VOLUME Port = Volume(1u << 3);
    // A device type other than a volume.
    Port.dbcv_devicetype = 3;
    // Bits 5, 3 and 0 give A:, D: and F:, in rising bit order. Of bits 25, 26 and 31 only bit 25,
    // Z:, is a drive letter.
    const TRow Rows[] = {
        {"one drive", DBT_DEVICEARRIVAL, Volume(1u << 3), {{true, 'D'}}},
        {"several drives, lowest first",
         DBT_DEVICEREMOVECOMPLETE,
         Volume(1u << 5 | 1u << 3 | 1u),
         {{false, 'A'}, {false, 'D'}, {false, 'F'}}},
        {"Z: is the last letter", DBT_DEVICEARRIVAL, Volume(1u << 25 | 1u << 26 | 1u << 31), {{true, 'Z'}}},
        {"no drive in the mask", DBT_DEVICEARRIVAL, Volume(0), {}},
        {"no media flag (a network volume)", DBT_DEVICEARRIVAL, Volume(1u << 3, 2), {}},
        {"not a volume", DBT_DEVICEARRIVAL, Port, {}},
        {"a record too short for a volume", DBT_DEVICEARRIVAL, Short, {}},
        {"another device event", 0x8001, Volume(1u << 3), {}},
    };
    for (const TRow& Row : Rows) {
        heard.clear();
        // The component answers TRUE to every record, whether or not it reports a drive.
        EXPECT_EQ(SendVolume(Row.Event, Row.Record), TRUE) << Row.Row;
        EXPECT_EQ(heard, Row.Heard) << Row.Row;
    }
}

TEST_F(CDEventsTest, AFailingHandlerGoesToTheExceptionDisplayAndTheOthersStillHear)
{
    std::vector<std::string> Shown;
    // Exceptions escaping a handler go to Application->OnException, and this hook collects their
    // messages.
    Application->OnException = [&](TObject*, const std::exception& Error) { Shown.push_back(Error.what()); };
    events.AfterArrival = [this](TObject*, char Drive) {
        heard.push_back({true, Drive});
        throw Exception("no room for " + std::string(1, Drive));
    };
    // The mask names D: and E:. The handler throws for each drive, yet both are heard and each
    // error is shown once, in drive order.
    EXPECT_EQ(SendVolume(DBT_DEVICEARRIVAL, Volume(1u << 3 | 1u << 4)), TRUE);
    EXPECT_EQ(heard, (std::vector<TEvent>{{true, 'D'}, {true, 'E'}}));
    EXPECT_EQ(Shown, (std::vector<std::string>{"no room for D", "no room for E"}));
}

TEST_F(CDEventsTest, AnAudioDiscIsKnownByItsVolumeLabel)
{
    InsertDisc('D', Disc().string());
    fs::create_directories(machine.Folder() / "data");
    InsertDisc('E', (machine.Folder() / "data").string());
    struct TRow {
        char Drive;
        const char* Label;
        bool Audio;
    };
    // A lower-case letter counts as the same drive. E: holds a data folder, F: is empty, C: is
    // fixed and Q: does not exist; none of these has a label or is audio.
    for (const TRow& Row : {TRow{'D', "Audio CD", true}, TRow{'d', "Audio CD", true}, TRow{'E', "", false},
                            TRow{'F', "", false}, TRow{'C', "", false}, TRow{'Q', "", false}}) {
        EXPECT_EQ(events.VolumeLabel(Row.Drive), Row.Label) << Row.Drive;
        EXPECT_EQ(events.IsAudioCD(Row.Drive), Row.Audio) << Row.Drive;
    }
    // Each CD drive's root is listed in letter order, one per line, separated by CR LF.
    EXPECT_EQ(events.CDDrives().Text(), "D:\\\r\nE:\\\r\nF:\\\r\n");
}

// ----------------------------------------------------------------- options

namespace {

class AutoRunOptionsTest : public ::testing::Test {
protected:
    // The policy key, made when Made.
    static bool OpenPolicies(TRegistry& Registry, bool Made) { return Registry.OpenKey(kPolicies, Made); }

    static bool KeyExists(HKEY Root, const std::string& Key)
    {
        TRegistry Registry;
        Registry.SetRootKey(Root);
        return Registry.KeyExists(Key);
    }

    // A new temporary machine per test means the policy key starts out missing.
    TTemporaryMachine machine;
};

} // namespace

TEST_F(AutoRunOptionsTest, ThePolicyBitIsWrittenBackInItsOwnTypeWithTheOtherBitsKept)
{
    struct TRow {
        const char* Row;
        std::optional<TRegDataType> Type; // nothing: the key without the value
        uint32_t Bits;
        bool Read;
        bool Write;
        uint32_t Written;
    };
    // Only the bit 0x20 is changed: switching off sets it (0x95 becomes 0xB5), switching on clears
    // it (0xFF becomes 0xDF), and the remaining bits stay as they were. A raw-bytes value is read
    // as four little-endian bytes and written back as binary.
    const TRow Rows[] = {
        {"integer, CD autorun on, switched off", rdInteger, 0x95, true, false, 0xB5},
        {"integer, CD autorun off, switched on", rdInteger, 0xFF, false, true, 0xDF},
        {"integer, switched to what it is", rdInteger, 0x91, true, true, 0x91},
        {"raw bytes, switched off", rdBinary, 0x56341295, true, false, 0x563412B5},
        {"raw bytes, switched on", rdBinary, 0xFFFFFFFF, false, true, 0xFFFFFFDF},
    };
    for (const TRow& Row : Rows) {
        {
            TRegistry Registry;
            ASSERT_TRUE(OpenPolicies(Registry, true));
            if (Row.Type == rdInteger)
                Registry.WriteInteger(kPolicy, int32_t(Row.Bits));
            else
                Registry.WriteBinaryData(kPolicy, &Row.Bits, sizeof Row.Bits);
        }
        TCDOptions Options;
        EXPECT_EQ(Options.AutoRun(), Row.Read) << Row.Row;
        Options.SetAutoRun(Row.Write);
        EXPECT_EQ(StoredPolicy(), std::pair(*Row.Type, Row.Written)) << Row.Row;
        EXPECT_EQ(Options.AutoRun(), Row.Write) << Row.Row;
        // Without this, destruction would put back the value found at creation and undo the write
        // before the next row.
        Options.SetReset(false);
    }
}

TEST_F(AutoRunOptionsTest, AMissingOrStrangePolicyReadsAsOnAndIsNeverWritten)
{
    TCDOptions Missing;
    EXPECT_TRUE(Missing.AutoRun());
    Missing.SetAutoRun(false);
    // With no key, switching off writes nothing at all.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kPolicies)) << "the key is not made";
    {
        TRegistry Registry;
        ASSERT_TRUE(OpenPolicies(Registry, true));
    }
    Missing.SetAutoRun(false);
    // With the key but no value, the value is still not created.
    EXPECT_EQ(StoredPolicy(), std::nullopt) << "the value is not made";
    {
        TRegistry Registry;
        ASSERT_TRUE(OpenPolicies(Registry, true));
        const uint8_t Two[2] = {0xFF, 0xFF};
        Registry.WriteBinaryData(kPolicy, Two, sizeof Two);
    }
    // Two bytes are too few to read as the four-byte policy, so it reads as on.
    EXPECT_TRUE(Missing.AutoRun()) << "two raw bytes are no policy";
    Missing.SetAutoRun(true);
    TRegistry Registry;
    ASSERT_TRUE(OpenPolicies(Registry, false));
    // Writing leaves the two-byte value untouched.
    EXPECT_EQ(Registry.GetDataSize(kPolicy), 2);
}

TEST_F(AutoRunOptionsTest, TheCDOptionsPutBackTheValueFoundAtCreationOnlyWithReset)
{
    for (const bool Reset : {true, false}) {
        {
            TRegistry Registry;
            ASSERT_TRUE(OpenPolicies(Registry, true));
            Registry.WriteInteger(kPolicy, 0xB5);
        }
        {
            TCDOptions Options;
            // 0xB5 has the bit 0x20 set, so the policy found at creation is off.
            EXPECT_FALSE(Options.InitialAutoRun());
            Options.SetReset(Reset);
            Options.SetAutoRun(true);
        }
        // With Reset, destruction restores 0xB5. Without it, the 0x95 written by switching on
        // stays.
        EXPECT_EQ(StoredPolicy(), std::pair(rdInteger, Reset ? 0xB5u : 0x95u)) << Reset;
    }
}

TEST_F(AutoRunOptionsTest, ThePlayVerbIsOnOnlyWhenBothShellKeysSayPlay)
{
    struct TRow {
        const char* Local;
        const char* Classes;
        bool On;
    };
    // HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\Software\Classes here, so the
    // two keys are one; a key without a default value reads as "".
    for (const TRow& Row : {TRow{"play", "play", true}, TRow{"PLAY", "PLAY", true}, TRow{"Play", "Play", true},
                            TRow{"", "", false}, TRow{"open", "open", false}, TRow{"play ", "play ", false}}) {
        SetKeyDefault(HKEY_LOCAL_MACHINE, kLocalShell, Row.Local);
        // Writing through HKEY_LOCAL_MACHINE and reading through HKEY_CLASSES_ROOT checks that the
        // two keys are the same here.
        EXPECT_EQ(KeyDefault(HKEY_CLASSES_ROOT, kClassesShell), Row.Classes);
        TAudioCDOptions Options;
        EXPECT_EQ(Options.AutoRun(), Row.On) << Row.Local;
        // A reset of 0 keeps destruction from putting back this row's value.
        Options.SetReset(0);
    }
}

TEST_F(AutoRunOptionsTest, ThePlayVerbAndCommandAreWrittenOnlyToKeysThatExist)
{
    {
        TAudioCDOptions Options;
        EXPECT_FALSE(Options.AutoRun());
        EXPECT_EQ(Options.Player(), "");
        Options.SetAutoRun(true);
        Options.SetPlayer("C:\\Players\\Other.exe /play %1");
    }
    // With no shell key, neither the verb nor the command creates any key.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "\\Software\\Classes\\AudioCD")) << "no key is made";

    // Once the shell key and the command key exist, even with an empty verb, both writes go
    // through.
    SetKeyDefault(HKEY_LOCAL_MACHINE, kLocalShell, "");
    SetKeyDefault(HKEY_LOCAL_MACHINE, std::string(kLocalShell) + "\\play\\command", "C:\\CDPLAYER.EXE /play %1");
    TAudioCDOptions Options;
    Options.SetAutoRun(true);
    Options.SetPlayer("C:\\Velmorin\\Velmorin32.exe /play %1");
    EXPECT_EQ(KeyDefault(HKEY_CLASSES_ROOT, kClassesShell), "play");
    EXPECT_EQ(KeyDefault(HKEY_CLASSES_ROOT, std::string(kClassesShell) + "\\play\\command"),
              "C:\\Velmorin\\Velmorin32.exe /play %1");
    EXPECT_TRUE(Options.AutoRun());
    Options.SetAutoRun(false);
    // Switching off writes an empty default value and keeps the key.
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalShell), "");
    EXPECT_FALSE(Options.AutoRun());
}

TEST_F(AutoRunOptionsTest, TextToExpandIsReadAndWrittenBackInItsType)
{
    const std::string Command = std::string(kLocalShell) + "\\play\\command";
    for (const std::string& Key : {std::string(kLocalShell), Command}) {
        TRegistry Registry;
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(Registry.OpenKey(Key, true));
        Registry.WriteExpandString("", Key == Command ? "%SystemRoot%\\CDPLAYER.EXE /play %1" : "Play");
    }
    {
        TAudioCDOptions Options;
        EXPECT_TRUE(Options.AutoRun());
        EXPECT_EQ(Options.Player(), "%SystemRoot%\\CDPLAYER.EXE /play %1");
        // Both reset flags are set, so destruction puts back the verb and the command found at
        // creation.
        Options.SetReset(AudioCDReset(rAutorun) | AudioCDReset(rPlayer));
        Options.SetAutoRun(false);
        Options.SetPlayer("C:\\Velmorin\\Velmorin32.exe /play %1");
    }
    for (const auto& [Key, Value] :
         {std::pair{std::string(kLocalShell), "play"}, std::pair{Command, "%SystemRoot%\\CDPLAYER.EXE /play %1"}}) {
        TRegistry Registry;
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(Registry.OpenKeyReadOnly(Key));
        // The restored verb is written as "play" rather than the "Play" that was found, and both
        // values keep the expand-string type.
        EXPECT_EQ(Registry.GetDataType(""), rdExpandString) << Key;
        EXPECT_EQ(Registry.ReadString(""), Value) << Key;
    }
}

TEST_F(AutoRunOptionsTest, TheResetPutsBackWhatItNamesAndRunsOnDestruction)
{
    struct TRow {
        TAudioCDResetOptions Reset;
        const char* Verb;
        const char* Command;
    };
    const std::string Command = std::string(kLocalShell) + "\\play\\command";
    for (const TRow& Row :
         {TRow{AudioCDReset(rAutorun), "", "new /play %1"}, TRow{AudioCDReset(rPlayer), "play", "old /play %1"},
          TRow{AudioCDReset(rAutorun) | AudioCDReset(rPlayer), "", "old /play %1"}, TRow{0, "play", "new /play %1"}}) {
        SetKeyDefault(HKEY_LOCAL_MACHINE, kLocalShell, "");
        SetKeyDefault(HKEY_LOCAL_MACHINE, Command, "old /play %1");
        TAudioCDOptions Options;
        // A new options object resets only the autorun verb by default.
        EXPECT_EQ(Options.Reset(), AudioCDReset(rAutorun)) << "the reset at creation";
        Options.SetReset(Row.Reset);
        Options.SetAutoRun(true);
        Options.SetPlayer("new /play %1");
        // ApplyReset restores on demand what the destructor would otherwise restore.
        Options.ApplyReset();
        EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalShell), Row.Verb) << Row.Reset;
        EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, Command), Row.Command) << Row.Reset;
    }
    SetKeyDefault(HKEY_LOCAL_MACHINE, kLocalShell, "");
    {
        // The events component's own options keep the default reset, so destroying the component
        // turns the verb set to "play" back to empty.
        TAudioCDEvents Events(nullptr);
        Events.OptionsAudioCD()->SetAutoRun(true);
    }
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalShell), "") << "destruction applies the reset";
}
