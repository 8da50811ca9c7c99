#include "player/AudioCDEvents.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/StrUtils.h"

namespace {

// The AudioCD type's shell key, as HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT
// name it.
struct TShellKey {
    HKEY Root;
    const char* Path;
};

constexpr TShellKey kShellKeys[] = {
    {HKEY_LOCAL_MACHINE, "\\Software\\Classes\\AudioCD\\Shell"},
    {HKEY_CLASSES_ROOT, "\\AudioCD\\Shell"},
};
constexpr const char* kPlayCommand = "\\play\\command";

bool IsText(TRegDataType Type)
{
    return Type == rdString || Type == rdExpandString;
}

// The default value of an existing key, plain text or text to expand;
// nothing when the key does not open or holds no text.
std::optional<std::string> ReadDefault(HKEY Root, const std::string& Key)
{
    TRegistry Registry;
    Registry.SetRootKey(Root);
    if (!Registry.OpenKey(Key, false) || !IsText(Registry.GetDataType("")))
        return std::nullopt;
    return Registry.ReadString("");
}

// Writes the default value of an existing key, as text to expand when it is
// one already (a command naming "%SystemRoot%" must go on working); a missing
// key stays missing.
void WriteDefault(HKEY Root, const std::string& Key, const std::string& Value)
{
    TRegistry Registry;
    Registry.SetRootKey(Root);
    if (!Registry.OpenKey(Key, false))
        return;
    if (Registry.GetDataType("") == rdExpandString)
        Registry.WriteExpandString("", Value);
    else
        Registry.WriteString("", Value);
}

} // namespace

const TEnumType& AudioCDResetOptionType()
{
    static const TEnumType Type("TAudioCDResetOption", {"rAutorun", "rPlayer"});
    return Type;
}

// -------------------------------------------------------- TAudioCDOptions

const TMetaClass& TAudioCDOptions::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TAudioCDOptions>("TAudioCDOptions", nullptr)
                                        .Boolean("AutoRun", &TAudioCDOptions::AutoRun, &TAudioCDOptions::SetAutoRun)
                                        .String("Player", &TAudioCDOptions::Player, &TAudioCDOptions::SetPlayer)
                                        .Set("Reset", AudioCDResetOptionType(), &TAudioCDOptions::Reset,
                                             &TAudioCDOptions::SetReset)
                                        .Default(AudioCDReset(rAutorun))
                                        .Build();
    return Class;
}

TAudioCDOptions::TAudioCDOptions() : initialAutoRun_(AutoRun()), initialPlayer_(Player())
{
}

TAudioCDOptions::~TAudioCDOptions()
{
    try {
        ApplyReset();
    } catch (const Exception&) {
        // A registry that refuses the write on the way out loses nothing more.
    }
}

bool TAudioCDOptions::AutoRun() const
{
    for (const TShellKey& Key : kShellKeys)
        if (UpperCase(ReadDefault(Key.Root, Key.Path).value_or("")) != "PLAY")
            return false;
    return true;
}

void TAudioCDOptions::SetAutoRun(bool Value)
{
    for (const TShellKey& Key : kShellKeys)
        WriteDefault(Key.Root, Key.Path, Value ? "play" : "");
}

std::string TAudioCDOptions::Player() const
{
    return ReadDefault(kShellKeys[0].Root, std::string(kShellKeys[0].Path) + kPlayCommand).value_or("");
}

void TAudioCDOptions::SetPlayer(const std::string& Value)
{
    for (const TShellKey& Key : kShellKeys)
        WriteDefault(Key.Root, std::string(Key.Path) + kPlayCommand, Value);
}

void TAudioCDOptions::ApplyReset()
{
    if (reset_ & AudioCDReset(rAutorun))
        SetAutoRun(initialAutoRun_);
    if (reset_ & AudioCDReset(rPlayer))
        SetPlayer(initialPlayer_);
}

// --------------------------------------------------------- TAudioCDEvents

const TMetaClass& TAudioCDEvents::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TAudioCDEvents>("TAudioCDEvents", &TCDEvents::StaticClass())
                                        .Object("OptionsAudioCD", &TAudioCDEvents::OptionsAudioCD)
                                        .Build();
    return Class;
}

namespace {
const bool Registered = (RegisterClass(TAudioCDEvents::StaticClass()), true);
}

TAudioCDEvents::TAudioCDEvents(TComponent* AOwner)
    : TCDEvents(AOwner), optionsAudioCD_(std::make_unique<TAudioCDOptions>())
{
}

TAudioCDEvents::~TAudioCDEvents() = default;
