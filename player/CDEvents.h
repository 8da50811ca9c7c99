// TCDEvents: tells its owner when a disc arrives in a CD-ROM drive or leaves
// it, from the platform's WM_DEVICECHANGE broadcasts to a hidden window of its
// own, and holds the shell's CD autorun policy (TCDOptions).
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/classes/core/MetaClass.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/WinTypes.h"

#include <functional>
#include <memory>
#include <string>

enum TNotifyMode { nmNone, nmEvent, nmScan };
const TEnumType& NotifyModeType();

// Sender and the drive letter ('A' to 'Z').
using TDeviceChangeEvent = std::function<void(TObject* Sender, char Drive)>;

// The shell's autorun switch for CD-ROM drives: bit 0x20 of
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Policies\Explorer
// "NoDriveTypeAutoRun" (set = autorun off). Read and written live; a missing
// key or value reads as on and is never created. With Reset the value found at
// creation is written back on destruction.
class TCDOptions : public TPersistent {
public:
    TCDOptions();
    ~TCDOptions() override;
    TCDOptions(const TCDOptions&) = delete;
    TCDOptions& operator=(const TCDOptions&) = delete;

    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TCDOptions"; }

    bool AutoRun() const;
    void SetAutoRun(bool Value);
    bool Reset() const { return reset_; }
    void SetReset(bool Value) { reset_ = Value; }
    // The AutoRun value read at creation.
    bool InitialAutoRun() const { return initialAutoRun_; }
    // Writes back the value read at creation when Reset is set.
    void ApplyReset();

private:
    bool reset_ = true;
    bool initialAutoRun_ = true;
};

class TCDEvents : public TComponent {
public:
    explicit TCDEvents(TComponent* AOwner);
    ~TCDEvents() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    HWND Handle() const { return window_; }
    TCDOptions* Options() const { return options_.get(); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    TNotifyMode NotifyMode() const { return notifyMode_; }
    void SetNotifyMode(TNotifyMode Value) { notifyMode_ = Value; }
    // The root paths ("D:\") of the CD-ROM drives found at creation.
    const TStringList& CDDrives() const { return cdDrives_; }

    // True when the volume label of the drive's root, upper-cased, is
    // "AUDIO CD".
    bool IsAudioCD(char Drive) const;
    // The volume label of the drive's root ("" when it has none or no disc).
    std::string VolumeLabel(char Drive) const;

    TDeviceChangeEvent AfterArrival;
    TDeviceChangeEvent AfterRemove;

protected:
    // Handles one WM_DEVICECHANGE (while Enabled and in nmEvent mode).
    void DeviceChanged(WPARAM Event, LPARAM Data);

private:
    void Fire(const TDeviceChangeEvent& Event, char Drive);
    static LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = 0;
    std::unique_ptr<TCDOptions> options_;
    bool enabled_ = true;
    TNotifyMode notifyMode_ = nmEvent;
    TStringList cdDrives_;
};
