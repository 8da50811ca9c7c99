/*
 * Chooses and opens a CD-ROM drive only through IDriveList and IDriveDevice. Walk tries items from
 * the chosen one onward on the first tick, and Change opens the user's pick. A busy item is marked
 * by appending the in-use text to its "E:" prefix, and the selection is saved and restored around
 * each rewrite.
 */
#include "player/DriveChoice.h"

#include "platform/rtl/NumberText.h"
#include "platform/win/mm/MciErrors.h"

namespace {

constexpr uint32_t kDriverMissing = MCIERR_CANNOT_LOAD_DRIVER;
constexpr uint32_t kDeviceInUse = MCIERR_MUST_USE_SHAREABLE;

} // namespace

std::vector<std::string> TDriveChoice::CDROMDriveItems(const std::function<bool(char Letter)>& IsCDROM)
{
    std::vector<std::string> Items;
    // Items come out in letter order, so the list runs from A to Z.
    for (char Letter = 'A'; Letter <= 'Z'; ++Letter) {
        if (IsCDROM(Letter))
            Items.push_back(std::string(1, Letter) + ":");
    }
    return Items;
}

TDriveWalk TDriveChoice::Walk()
{
    const int32_t Count = drives_.Count();
    bool Opened = false;
    // Example with E:, F: and G:, E: chosen: E: is busy, so F: is tried. F: opens without an audio
    // CD, while G: holds one that no other instance has, so G: is chosen, Opened is reset and the
    // next pass opens G:.
    while (drives_.ItemIndex() >= 0 && drives_.ItemIndex() < Count && !Opened) {
        const int32_t Index = drives_.ItemIndex();
        Opened = device_.OpenItem(drives_.Item(Index));
        if (!Opened) {
            const uint32_t Error = device_.Error();
            if (Error == kDriverMissing)
                return TDriveWalk::DriverMissing;
            if (Error != kDeviceInUse)
                device_.Tell("Drive " + drives_.Item(Index) + " - MMSystem error #" + IntToStr(Error) + " " +
                             device_.ErrorMessage());
            // A drive that fails goes for the next one, whatever the failure.
            if (Index + 1 < Count) {
                drives_.SetItemIndex(Index + 1);
                continue;
            }
            // Only the last drive's error decides between NotOpened and AllBusy.
            if (Error != kDeviceInUse)
                return TDriveWalk::NotOpened;
            device_.Tell("Sorry, all your CDROM devices are currently busy. Please free one of those devices before "
                         "continuing to use this program!");
            return TDriveWalk::AllBusy;
        }
        if (device_.HoldsAudioCD(drives_.Item(Index)))
            break;
        // No audio CD here: prefer a later free drive that holds one.
        for (int32_t I = Index + 1; I < Count; ++I) {
            if (device_.HoldsAudioCD(drives_.Item(I)) && !device_.TakenByInstance(drives_.Item(I)[0])) {
                drives_.SetItemIndex(I);
                Opened = false;
                break;
            }
        }
    }
    return Opened ? TDriveWalk::Opened : TDriveWalk::NotOpened;
}

void TDriveChoice::ForgetOpenDrive()
{
    drives_.SetItemIndex(-1);
    drives_.SetOpenIndex(-1);
}

void TDriveChoice::Change(int32_t New, int32_t Old)
{
    if (device_.OpenDrive(DriveOfItem(drives_.Item(New))))
        return;
    if (device_.Error() != kDeviceInUse) {
        ClearMark(New);
        return;
    }
    MarkBusy(New);
    drives_.SetItemIndex(Old);
    // With no earlier choice, there is nothing to reopen.
    if (Old < 0)
        return;
    if (!device_.OpenDrive(DriveOfItem(drives_.Item(Old))) && device_.Error() == kDeviceInUse)
        MarkBusy(Old);
}

void TDriveChoice::ClearMarkUnlessKept(int32_t Old)
{
    if (drives_.ItemIndex() != Old)
        ClearMark(drives_.ItemIndex());
}

void TDriveChoice::MarkBusy(int32_t Index)
{
    const int32_t Selected = drives_.ItemIndex();
    // The selection is saved and put back, so rewriting an item's text leaves the chosen item as
    // it was.
    drives_.SetItem(Index, DriveOfItem(drives_.Item(Index)) + kDriveInUseMark);
    drives_.SetItemIndex(Selected);
}

void TDriveChoice::ClearMark(int32_t Index)
{
    if (Index < 0)
        return;
    const int32_t Selected = drives_.ItemIndex();
    drives_.SetItem(Index, DriveOfItem(drives_.Item(Index)));
    drives_.SetItemIndex(Selected);
}
