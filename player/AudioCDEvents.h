// TAudioCDEvents: TCDEvents with the Audio CD autoplay options
// (TAudioCDOptions): the "play" verb of the AudioCD type and its command.
#pragma once

#include "player/CDEvents.h"

#include <cstdint>
#include <memory>
#include <string>

enum TAudioCDResetOption { rAutorun, rPlayer };
// Bit n stands for TAudioCDResetOption n: rAutorun is 1, rPlayer 2.
using TAudioCDResetOptions = uint32_t;
constexpr TAudioCDResetOptions AudioCDReset(TAudioCDResetOption Option)
{
    return TAudioCDResetOptions(1) << Option;
}
const TEnumType& AudioCDResetOptionType();

// The Audio CD autoplay switches, read and written live:
// - AutoRun: the default values of HKEY_LOCAL_MACHINE
//   "Software\Classes\AudioCD\Shell" and HKEY_CLASSES_ROOT "AudioCD\Shell"
//   ("play" for on, empty for off; on when both read "PLAY" in any case);
// - Player: the default value of "...\AudioCD\Shell\play\command" (read from
//   HKEY_LOCAL_MACHINE, written to both).
// Keys are never created. ApplyReset (also run on destruction) writes back the
// values read at creation that Reset names.
class TAudioCDOptions : public TPersistent {
public:
    TAudioCDOptions();
    ~TAudioCDOptions() override;
    TAudioCDOptions(const TAudioCDOptions&) = delete;
    TAudioCDOptions& operator=(const TAudioCDOptions&) = delete;

    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TAudioCDOptions"; }

    bool AutoRun() const;
    void SetAutoRun(bool Value);
    std::string Player() const;
    void SetPlayer(const std::string& Value);
    TAudioCDResetOptions Reset() const { return reset_; }
    void SetReset(TAudioCDResetOptions Value) { reset_ = Value; }
    bool InitialAutoRun() const { return initialAutoRun_; }
    const std::string& InitialPlayer() const { return initialPlayer_; }

    void ApplyReset();

private:
    TAudioCDResetOptions reset_ = AudioCDReset(rAutorun);
    bool initialAutoRun_ = false;
    std::string initialPlayer_;
};

class TAudioCDEvents : public TCDEvents {
public:
    explicit TAudioCDEvents(TComponent* AOwner);
    ~TAudioCDEvents() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TAudioCDOptions* OptionsAudioCD() const { return optionsAudioCD_.get(); }

private:
    std::unique_ptr<TAudioCDOptions> optionsAudioCD_;
};
