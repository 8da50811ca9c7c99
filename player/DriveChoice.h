// TDriveChoice: which CD-ROM drive the main window opens, apart from the
// window: the drive walk of the first tick, the drives found busy (their
// items marked " is in use by another program") and the user's change of
// drive. The drive list, the device and the user come through narrow
// interfaces, so the choice can be driven without a form.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The drive list: one item per CD-ROM drive ("E:", with the busy mark after
// a failed change to it), the chosen item and the index of the drive open.
class IDriveList {
public:
    virtual ~IDriveList() = default;
    virtual int32_t Count() const = 0;
    virtual std::string Item(int32_t Index) const = 0;
    virtual void SetItem(int32_t Index, const std::string& Text) = 0;
    virtual int32_t ItemIndex() const = 0;
    virtual void SetItemIndex(int32_t Index) = 0;
    virtual int32_t OpenIndex() const = 0;
    virtual void SetOpenIndex(int32_t Index) = 0;
};

// The device and the machine as the choice sees them.
class IDriveDevice {
public:
    virtual ~IDriveDevice() = default;
    // The first tick's opening of a list item (the device closed first when
    // open); false when it fails.
    virtual bool OpenItem(const std::string& Item) = 0;
    // A change's opening of drive Drive ("E:"), waiting; false when it fails.
    virtual bool OpenDrive(const std::string& Drive) = 0;
    // The last command's MCI error and its text.
    virtual uint32_t Error() const = 0;
    virtual std::string ErrorMessage() const = 0;
    // The drive's volume is an audio CD.
    virtual bool HoldsAudioCD(const std::string& Drive) = 0;
    // Another instance of the player has the drive.
    virtual bool TakenByInstance(char Letter) = 0;
    // A message box with OK.
    virtual void Tell(const std::string& Text) = 0;
};

// The end of the first tick's drive walk.
enum class TDriveWalk {
    Opened,        // a drive is open
    NotOpened,     // no drive opened; the last one failed, but not as busy
    AllBusy,       // every drive is in use (said so)
    DriverMissing, // the Audio CD driver is missing (nothing said yet)
};

constexpr char kDriveInUseMark[] = " is in use by another program";

class TDriveChoice {
public:
    TDriveChoice(IDriveList& Drives, IDriveDevice& Device) : drives_(Drives), device_(Device) {}

    // The items of the CD-ROM drives among the letters A to Z.
    static std::vector<std::string> CDROMDriveItems(const std::function<bool(char Letter)>& IsCDROM);
    // The item's drive, "E:".
    static std::string DriveOfItem(const std::string& Item) { return Item.substr(0, 2); }

    // The first tick's walk from the chosen item: a drive that fails goes for
    // the next one, whatever the failure (its error said unless it is busy);
    // an opened drive without an audio CD gives way to a later free drive
    // that holds one.
    TDriveWalk Walk();
    // After AllBusy: no drive is open, so choosing any one is a change.
    void ForgetOpenDrive();

    // The user chose item New instead of Old: opens it; a busy one is marked
    // and Old reopened (marked in turn when busy too); one that fails
    // otherwise loses a mark it had.
    void Change(int32_t New, int32_t Old);
    // After a change: the item now chosen loses its busy mark, unless it is
    // Old (the change failed).
    void ClearMarkUnlessKept(int32_t Old);

    void MarkBusy(int32_t Index);
    // The item back to plain "E:" (nothing for -1).
    void ClearMark(int32_t Index);

private:
    IDriveList& drives_;
    IDriveDevice& device_;
};
