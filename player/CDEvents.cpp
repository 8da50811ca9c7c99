/*
 * Implements CD autorun options and CD change notifications. TCDOptions reads and writes the
 * Explorer policy value "NoDriveTypeAutoRun" in its stored type, and on destruction restores the
 * state read at construction when Reset is set. TCDEvents lists the CD-ROM drives and creates a
 * hidden window whose procedure, found through a handle map, turns media arrival and removal
 * broadcasts into AfterArrival and AfterRemove calls, one per drive letter, while enabled and in
 * event mode.
 */
#include "player/CDEvents.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/WindowClasses.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/DeviceChange.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/Window.h"

#include <bit>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

constexpr const char* kEventsWindowClass = "TCDEventsWindow";
constexpr const char* kExplorerPolicies = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr const char* kNoDriveTypeAutoRun = "NoDriveTypeAutoRun";
constexpr uint32_t kNoCdRomAutoRun = 0x20;
constexpr DWORD kDriveStringsSize = 501;
constexpr DWORD kLabelSize = 64;

std::unordered_map<HWND, TCDEvents*>& EventWindows()
{
    // Maps each hidden window to its component so the static window procedure can reach the
    // object.
    static std::unordered_map<HWND, TCDEvents*> Map;
    return Map;
}

// "NoDriveTypeAutoRun" as found: its bits and whether it is stored as raw
// bytes rather than as an integer.
struct TAutoRunPolicy {
    uint32_t Bits = 0;
    bool Raw = false;
};

// The policy value, when the key opens and holds it as an integer or as 4 raw
// bytes.
std::optional<TAutoRunPolicy> ReadAutoRunPolicy(TRegistry& Registry)
{
    if (!Registry.OpenKey(kExplorerPolicies, false))
        return std::nullopt;
    switch (Registry.GetDataType(kNoDriveTypeAutoRun)) {
    case rdInteger: return TAutoRunPolicy{uint32_t(Registry.ReadInteger(kNoDriveTypeAutoRun)), false};
    case rdBinary: {
        if (Registry.GetDataSize(kNoDriveTypeAutoRun) != 4)
            return std::nullopt;
        uint8_t Bytes[4] = {};
        Registry.ReadBinaryData(kNoDriveTypeAutoRun, Bytes, sizeof Bytes);
        // The four bytes are little-endian: bytes 20 00 00 00 give bits 0x20.
        return TAutoRunPolicy{
            uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16 | uint32_t(Bytes[3]) << 24, true};
    }
    default: return std::nullopt;
    }
}

void WriteAutoRunPolicy(TRegistry& Registry, const TAutoRunPolicy& Policy)
{
    // The value is written back in the form it was read, so a raw-bytes policy stays raw.
    if (!Policy.Raw) {
        Registry.WriteInteger(kNoDriveTypeAutoRun, int32_t(Policy.Bits));
        return;
    }
    const uint8_t Bytes[4] = {uint8_t(Policy.Bits), uint8_t(Policy.Bits >> 8), uint8_t(Policy.Bits >> 16),
                              uint8_t(Policy.Bits >> 24)};
    Registry.WriteBinaryData(kNoDriveTypeAutoRun, Bytes, sizeof Bytes);
}

// The root paths of the CD-ROM drives, in drive order.
void FindCDDrives(TStringList& Drives)
{
    char Buffer[kDriveStringsSize] = {};
    const DWORD Length = GetLogicalDriveStringsA(kDriveStringsSize, Buffer);
    // Zero means failure and a length at or above the buffer size means the strings did not fit;
    // either way no drives are added.
    if (Length == 0 || Length >= kDriveStringsSize)
        return;
    // The buffer holds NUL-terminated roots one after another, ending at an empty string.
    for (const char* Root = Buffer; *Root; Root += std::strlen(Root) + 1)
        if (GetDriveTypeA(Root) == DRIVE_CDROM)
            Drives.Add(Root);
}

std::string RootOf(char Drive)
{
    return std::string(1, Drive) + ":\\";
}

} // namespace

const TEnumType& NotifyModeType()
{
    static const TEnumType Type("TNotifyMode", {"nmNone", "nmEvent", "nmScan"});
    return Type;
}

// ------------------------------------------------------------- TCDOptions

const TMetaClass& TCDOptions::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCDOptions>("TCDOptions", nullptr)
                                        .Boolean("AutoRun", &TCDOptions::AutoRun, &TCDOptions::SetAutoRun)
                                        .Boolean("Reset", &TCDOptions::Reset, &TCDOptions::SetReset)
                                        .Default(true)
                                        .Build();
    return Class;
}

// The policy state at construction is what ApplyReset restores.
TCDOptions::TCDOptions() : initialAutoRun_(AutoRun())
{
}

TCDOptions::~TCDOptions()
{
    try {
        ApplyReset();
    } catch (const Exception&) {
        // A registry that refuses the write on the way out loses nothing more.
    }
}

bool TCDOptions::AutoRun() const
{
    TRegistry Registry;
    const auto Policy = ReadAutoRunPolicy(Registry);
    // A missing key or value, or one of another type, counts as autorun on; only a set
    // kNoCdRomAutoRun bit turns it off.
    return !Policy || !(Policy->Bits & kNoCdRomAutoRun);
}

void TCDOptions::SetAutoRun(bool Value)
{
    TRegistry Registry;
    auto Policy = ReadAutoRunPolicy(Registry);
    // Without an existing value of a readable type nothing is written; the value is never created.
    if (!Policy)
        return;
    if (Value)
        Policy->Bits &= ~kNoCdRomAutoRun;
    else
        Policy->Bits |= kNoCdRomAutoRun;
    WriteAutoRunPolicy(Registry, *Policy);
}

void TCDOptions::ApplyReset()
{
    if (reset_)
        SetAutoRun(initialAutoRun_);
}

// -------------------------------------------------------------- TCDEvents

const TMetaClass& TCDEvents::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCDEvents>("TCDEvents", &TComponent::StaticClass())
                                        .Object("Options", &TCDEvents::Options)
                                        .Boolean("Enabled", &TCDEvents::Enabled, &TCDEvents::SetEnabled)
                                        .Default(true)
                                        .Enum("NotifyMode", NotifyModeType(), &TCDEvents::NotifyMode,
                                              &TCDEvents::SetNotifyMode)
                                        .Default(nmEvent)
                                        .Event("AfterArrival", &TCDEvents::AfterArrival)
                                        .Event("AfterRemove", &TCDEvents::AfterRemove)
                                        .Build();
    return Class;
}

namespace {
const bool Registered = (RegisterClass(TCDEvents::StaticClass()), true);
}

TCDEvents::TCDEvents(TComponent* AOwner) : TComponent(AOwner), options_(std::make_unique<TCDOptions>())
{
    // The drive list is taken once, at construction.
    FindCDDrives(cdDrives_);
    window_ = detail::CreateHiddenWindow(kEventsWindowClass, &TCDEvents::WindowProcedure, "");
    // A failed window creation leaves the component unmapped, so it never receives notifications.
    if (window_)
        EventWindows()[window_] = this;
}

TCDEvents::~TCDEvents()
{
    // Unmapping first means messages the window gets while being destroyed go to DefWindowProcA
    // instead of this object.
    EventWindows().erase(window_);
    if (IsWindow(window_))
        DestroyWindow(window_);
}

std::string TCDEvents::VolumeLabel(char Drive) const
{
    char Label[kLabelSize] = {};
    if (!GetVolumeInformationA(RootOf(Drive).c_str(), Label, kLabelSize, nullptr, nullptr, nullptr, nullptr, 0))
        return "";
    // strnlen keeps the copy within the buffer even if the label fills it without a terminator.
    return std::string(Label, strnlen(Label, kLabelSize));
}

bool TCDEvents::IsAudioCD(char Drive) const
{
    // The comparison ignores case, so "Audio CD" and "AUDIO CD" both match.
    return UpperCase(VolumeLabel(Drive)) == "AUDIO CD";
}

void TCDEvents::DeviceChanged(WPARAM Event, LPARAM Data)
{
    if (Event != DBT_DEVICEARRIVAL && Event != DBT_DEVICEREMOVECOMPLETE)
        return;
    const auto* Header = PointerFromParam<const DEV_BROADCAST_HDR>(Data);
    // The size check makes sure the header really holds a volume broadcast before it is read as
    // one.
    if (!Header || Header->dbch_devicetype != DBT_DEVTYP_VOLUME || Header->dbch_size < sizeof(DEV_BROADCAST_VOLUME))
        return;
    const auto* Volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(Header);
    // Only media changes count; volume changes without the media flag are ignored.
    if (!(Volume->dbcv_flags & DBTF_MEDIA))
        return;
    // A unit mask of 0x14, bits 2 and 4, fires the handler for C and then E; bits above 25 are
    // dropped.
    const TDeviceChangeEvent& Handler = Event == DBT_DEVICEARRIVAL ? AfterArrival : AfterRemove;
    // Every drive of the mask is told, lowest first; a mask without drives
    // tells nobody.
    for (uint32_t Mask = Volume->dbcv_unitmask & ((1u << 26) - 1); Mask != 0; Mask &= Mask - 1)
        Fire(Handler, char('A' + std::countr_zero(Mask)));
}

void TCDEvents::Fire(const TDeviceChangeEvent& Event, char Drive)
{
    if (!Event)
        return;
    try {
        Event(this, Drive);
    } catch (...) {
        // With no Application the exception propagates to the caller; otherwise the application
        // handles it with this component as the sender.
        if (!Application)
            throw;
        Application->HandleException(this);
    }
}

LRESULT TCDEvents::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto Found = EventWindows().find(hwnd);
    if (message != WM_DEVICECHANGE || Found == EventWindows().end())
        return DefWindowProcA(hwnd, message, wParam, lParam);
    TCDEvents& Events = *Found->second;
    // Disabled components and modes other than nmEvent leave the message to the default procedure.
    if (!Events.enabled_ || Events.notifyMode_ != nmEvent)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    Events.DeviceChanged(wParam, lParam);
    // TRUE is returned for every device-change message that reaches here, including those
    // DeviceChanged ignores.
    return TRUE;
}
