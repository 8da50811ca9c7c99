// The drive choice on a fake drive list and device, without a form: the first
// tick's drive walk, busy drives and the user's change of drive.
#include "player/DriveChoice.h"

#include "platform/win/mm/MciErrors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Keeps the list's items, chosen index and open index as public fields that the tests set and read
// directly. Item and SetItem use at(), so an index out of range throws instead of reaching past
// the vector.
class FakeDrives : public IDriveList {
public:
    explicit FakeDrives(std::vector<std::string> Items) : Items(std::move(Items)) {}
    int32_t Count() const override { return int32_t(Items.size()); }
    std::string Item(int32_t Index) const override { return Items.at(size_t(Index)); }
    void SetItem(int32_t Index, const std::string& Text) override { Items.at(size_t(Index)) = Text; }
    int32_t ItemIndex() const override { return Index; }
    void SetItemIndex(int32_t Value) override { Index = Value; }
    int32_t OpenIndex() const override { return Open; }
    void SetOpenIndex(int32_t Value) override { Open = Value; }

    std::vector<std::string> Items;
    int32_t Index = 0;
    int32_t Open = 0;
};

// Drives fail to open with the error given for their letter; the log names
// each opening and message.
class FakeDevice : public IDriveDevice {
public:
    // OpenItem and OpenDrive share Opening but log with different prefixes ("open item D:" against
    // "open D:"), so the expected logs show which of the two calls opened a drive.
    bool OpenItem(const std::string& Item) override { return Opening("open item " + Item, Item); }
    bool OpenDrive(const std::string& Drive) override { return Opening("open " + Drive, Drive); }
    uint32_t Error() const override { return error_; }
    std::string ErrorMessage() const override { return "text"; }
    // Only the first character is looked up, so "D:" and "D" count as the same drive.
    bool HoldsAudioCD(const std::string& Drive) override { return AudioCDs.count(Drive[0]) != 0; }
    bool TakenByInstance(char Letter) override { return Taken.count(Letter) != 0; }
    // Only the first 13 characters are kept, so rows match a message by its start, e.g. "tell
    // Drive D: - MM" or "tell Sorry, all yo".
    void Tell(const std::string& Text) override { Events.push_back("tell " + Text.substr(0, 13)); }

    std::map<char, uint32_t> Errors;
    std::set<char> AudioCDs;
    std::set<char> Taken;
    Log Events;

private:
    // Logs the attempt before looking up the error, so failed openings appear in the log too.
    // error_ becomes the letter's error or 0 when the letter has none. It stays set until the next
    // opening, and Error() reports it.
    bool Opening(const std::string& Event, const std::string& Drive)
    {
        Events.push_back(Event);
        const auto Found = Errors.find(Drive[0]);
        error_ = Found == Errors.end() ? 0 : Found->second;
        return error_ == 0;
    }

    uint32_t error_ = 0;
};

// The three outcomes the rows use: a busy drive, a missing driver and any other failure.
constexpr uint32_t kInUse = MCIERR_MUST_USE_SHAREABLE;
constexpr uint32_t kNoDriver = MCIERR_CANNOT_LOAD_DRIVER;
constexpr uint32_t kOther = MCIERR_HARDWARE;

// The predicate tests E before D, yet the items come out as D:, E:, Z:. The list follows letter
// order, and no drive gives an empty list.
TEST(DriveChoiceTest, CDROMDriveItemsListTheLettersInOrder)
{
    const auto IsCDROM = [](char Letter) { return Letter == 'E' || Letter == 'D' || Letter == 'Z'; };
    EXPECT_EQ(TDriveChoice::CDROMDriveItems(IsCDROM), (std::vector<std::string>{"D:", "E:", "Z:"}));
    EXPECT_TRUE(TDriveChoice::CDROMDriveItems([](char) { return false; }).empty());
}

// One walk case: the fake device's errors, audio CDs and taken letters, then the expected result,
// the chosen index left in the list, and the device's log.
struct WalkRow {
    const char* Name;
    std::map<char, uint32_t> Errors;
    std::set<char> AudioCDs;
    std::set<char> Taken;
    TDriveWalk Result;
    int32_t Chosen;
    Log Events;
};

TEST(DriveChoiceTest, FirstTickWalk)
{
    // Worked example for "a busy drive gives way silently": D fails as in use and logs no message,
    // E opens and holds a CD, so index 1 is chosen. In "a later free drive…" E is never opened,
    // and its log shows only D and F.
    const WalkRow Rows[] = {
        {"first drive with an audio CD", {}, {'D'}, {}, TDriveWalk::Opened, 0, {"open item D:"}},
        {"a later free drive with an audio CD is preferred",
         {},
         {'F'},
         {},
         TDriveWalk::Opened,
         2,
         {"open item D:", "open item F:"}},
        {"an audio CD in a taken drive is not", {}, {'F'}, {'F'}, TDriveWalk::Opened, 0, {"open item D:"}},
        {"no audio CD anywhere keeps the first", {}, {}, {}, TDriveWalk::Opened, 0, {"open item D:"}},
        {"a busy drive gives way silently",
         {{'D', kInUse}},
         {'E'},
         {},
         TDriveWalk::Opened,
         1,
         {"open item D:", "open item E:"}},
        {"another failure is said and gives way",
         {{'D', kOther}},
         {'E'},
         {},
         TDriveWalk::Opened,
         1,
         {"open item D:", "tell Drive D: - MM", "open item E:"}},
        {"every drive busy",
         {{'D', kInUse}, {'E', kInUse}, {'F', kInUse}},
         {},
         {},
         TDriveWalk::AllBusy,
         2,
         {"open item D:", "open item E:", "open item F:", "tell Sorry, all yo"}},
        {"the last drive failing otherwise",
         {{'D', kInUse}, {'E', kInUse}, {'F', kOther}},
         {},
         {},
         TDriveWalk::NotOpened,
         2,
         {"open item D:", "open item E:", "open item F:", "tell Drive F: - MM"}},
        {"the driver missing ends the walk",
         {{'D', kInUse}, {'E', kNoDriver}},
         {},
         {},
         TDriveWalk::DriverMissing,
         1,
         {"open item D:", "open item E:"}},
    };
    for (const WalkRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        // Each row gets fresh fakes over D:, E:, F: with Index starting at 0. No row can see
        // another row's log or choice.
        FakeDrives Drives({"D:", "E:", "F:"});
        FakeDevice Device;
        Device.Errors = Row.Errors;
        Device.AudioCDs = Row.AudioCDs;
        Device.Taken = Row.Taken;
        TDriveChoice Choice(Drives, Device);
        EXPECT_EQ(Choice.Walk(), Row.Result);
        EXPECT_EQ(Drives.Index, Row.Chosen);
        EXPECT_EQ(Device.Events, Row.Events);
    }
}

// After ForgetOpenDrive, both the chosen index and the open index are -1, so no drive counts as
// open or chosen.
TEST(DriveChoiceTest, AllBusyForgetsTheOpenDrive)
{
    FakeDrives Drives({"D:", "E:"});
    FakeDevice Device;
    TDriveChoice Choice(Drives, Device);
    Choice.ForgetOpenDrive();
    EXPECT_EQ(Drives.Index, -1);
    EXPECT_EQ(Drives.Open, -1);
}

// One change case: the items and open index before the change, the device's errors, and the items,
// chosen index and log expected afterwards.
struct ChangeRow {
    const char* Name;
    std::vector<std::string> Items;
    int32_t Old;
    std::map<char, uint32_t> Errors;
    std::vector<std::string> ItemsAfter;
    int32_t ChosenAfter;
    Log Events;
};

TEST(DriveChoiceTest, ChangeOfDrive)
{
    // A busy drive's item is its letter followed by kDriveInUseMark. Opening it successfully
    // removes the mark again.
    const std::string BusyD = std::string("D:") + kDriveInUseMark;
    const std::string BusyE = std::string("E:") + kDriveInUseMark;
    // Worked example for "a busy drive is marked…": E fails as in use, so "E:" becomes BusyE,
    // "open D:" reopens the old drive and the choice goes back to 0. With Old at -1 nothing is
    // reopened.
    const ChangeRow Rows[] = {
        {"a free drive is taken and loses its mark", {"D:", BusyE}, 0, {}, {"D:", "E:"}, 1, {"open E:"}},
        {"a busy drive is marked and the old one reopened",
         {"D:", "E:"},
         0,
         {{'E', kInUse}},
         {"D:", BusyE},
         0,
         {"open E:", "open D:"}},
        {"both busy: both marked",
         {"D:", "E:"},
         0,
         {{'D', kInUse}, {'E', kInUse}},
         {BusyD, BusyE},
         0,
         {"open E:", "open D:"}},
        {"after all were busy nothing is reopened", {BusyD, "E:"}, -1, {{'E', kInUse}}, {BusyD, BusyE}, -1, {"open E:"}},
        {"another failure drops the mark and keeps the choice",
         {"D:", BusyE},
         0,
         {{'E', kOther}},
         {"D:", "E:"},
         1,
         {"open E:"}},
    };
    for (const ChangeRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        FakeDrives Drives(Row.Items);
        // The user has picked E (index 1) before Change runs. Change gets that new index together
        // with the old open one.
        Drives.Index = 1;
        Drives.Open = Row.Old;
        FakeDevice Device;
        Device.Errors = Row.Errors;
        TDriveChoice Choice(Drives, Device);
        Choice.Change(1, Row.Old);
        // Runs after Change in every row, so each expected item list is the state after both
        // calls.
        Choice.ClearMarkUnlessKept(Row.Old);
        EXPECT_EQ(Drives.Items, Row.ItemsAfter);
        EXPECT_EQ(Drives.Index, Row.ChosenAfter);
        EXPECT_EQ(Device.Events, Row.Events);
    }
}

} // namespace
