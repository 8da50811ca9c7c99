/*
 * Parses machine.ini into TMachineSettings. The [Machine] keys set the platform, screen size,
 * pixels per inch and language, and each [Drives] key, a letter, fills that letter's slot. Section
 * and key names match whatever their case, and anything unknown or out of range throws
 * EMachineError naming the section and key. Keys not given leave the values of a
 * default-constructed TMachineSettings.
 */
#include "platform/win/kernel/MachineSettings.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/IniDocument.h"

#include <cctype>
#include <charconv>

namespace {

struct TDriveKindName {
    const char* name;
    UINT type;
};

// Matched against the kind after lowercasing, so "CDROM" and "cdrom" are the same.
constexpr TDriveKindName kDriveKinds[] = {
    {"removable", DRIVE_REMOVABLE}, {"fixed", DRIVE_FIXED},     {"remote", DRIVE_REMOTE},
    {"cdrom", DRIVE_CDROM},         {"ramdisk", DRIVE_RAMDISK},
};

// Where a setting stands, for messages: "[Drives] C".
using TPlace = std::string;

[[noreturn]] void BadSetting(const TPlace& place, const std::string& why)
{
    throw EMachineError("machine.ini, " + place + ": " + why);
}

int32_t ParseNumber(const std::string& value, int base, int32_t low, int32_t high, const TPlace& place)
{
    int32_t number = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, number, base);
    // The whole text must be the number: "96px" stops early and fails. Example: Language "0409" in
    // base 16 gives 0x409, which is 1033.
    if (error != std::errc() || at != end || value.empty() || number < low || number > high)
        BadSetting(place,
                   "\"" + value + "\" is not a number from " + std::to_string(low) + " to " + std::to_string(high));
    return number;
}

// "kind" or "kind,target".
TDriveEntry ParseDrive(const std::string& value, const TPlace& place)
{
    // Without a comma substr takes the whole value as the kind.
    const size_t comma = value.find(',');
    const std::string kind = LowerCase(Trim(value.substr(0, comma)));
    TDriveEntry drive;
    for (const TDriveKindName& known : kDriveKinds)
        if (kind == known.name)
            drive.type = known.type;
    if (!drive.Present())
        BadSetting(place, "unknown drive kind \"" + kind + "\"");
    if (comma != std::string::npos)
        drive.target = Trim(value.substr(comma + 1));
    // Only a CD-ROM drive may lack a target, as "D=cdrom" does in the default file.
    if (drive.target.empty() && drive.type != DRIVE_CDROM)
        BadSetting(place, "a " + kind + " drive needs a host folder");
    return drive;
}

TMachineKind ParseKind(const std::string& value, const TPlace& place)
{
    const std::string kind = LowerCase(value);
    if (kind == "windows 95")
        return TMachineKind::Windows95;
    if (kind == "windows nt")
        return TMachineKind::WindowsNT;
    // BadSetting never returns, so no value is needed after it.
    BadSetting(place, "the platform is \"Windows 95\" or \"Windows NT\"");
}

void ApplyMachineKey(TMachineSettings& settings, const std::string& key, const std::string& value, const TPlace& place)
{
    if (key == "platform")
        settings.kind = ParseKind(value, place);
    else if (key == "screenwidth")
        settings.screenWidth = ParseNumber(value, 10, 800, 16384, place);
    else if (key == "screenheight")
        settings.screenHeight = ParseNumber(value, 10, 600, 16384, place);
    else if (key == "pixelsperinch")
        settings.pixelsPerInch = ParseNumber(value, 10, 48, 480, place);
    else if (key == "language")
        settings.language = static_cast<WORD>(ParseNumber(value, 16, 0, 0xFFFF, place));
    else
        BadSetting(place, "unknown key");
}

void ApplyDriveKey(TMachineSettings& settings, const std::string& key, const std::string& value, const TPlace& place)
{
    // The caller lowercases the key, so "C" arrives as "c" and fills slot 2.
    if (key.size() != 1 || key[0] < 'a' || key[0] > 'z')
        BadSetting(place, "not a drive letter");
    settings.drives[key[0] - 'a'] = ParseDrive(value, place);
}

} // namespace

const TDriveEntry& TMachineSettings::Drive(char letter) const
{
    static const TDriveEntry none;
    // Lowercase letters are accepted, and anything outside A to Z gets the one shared empty entry.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return upper >= 'A' && upper <= 'Z' ? drives[upper - 'A'] : none;
}

std::string DefaultMachineIni()
{
    // Lines end in CRLF; drives/c is resolved under the machine's folder when loaded, and Z shows
    // the host's root.
    return "; The emulated Windows machine. Drive targets are host folders,\r\n"
           "; relative ones under the machine's own folder.\r\n"
           "[Machine]\r\n"
           "Platform=Windows 95\r\n"
           "ScreenWidth=800\r\n"
           "ScreenHeight=600\r\n"
           "PixelsPerInch=96\r\n"
           "Language=0409\r\n"
           "\r\n"
           "[Drives]\r\n"
           "C=fixed,drives/c\r\n"
           "D=cdrom\r\n"
           "Z=fixed,/\r\n";
}

TMachineSettings ParseMachineIni(const std::string& text)
{
    const IniDocument ini(text);
    TMachineSettings settings;
    for (const std::string& section : ini.SectionNames()) {
        const std::string name = LowerCase(section);
        if (name != "machine" && name != "drives")
            BadSetting("[" + section + "]", "unknown section");
        for (const std::string& key : ini.KeyNames(section)) {
            const TPlace place = "[" + section + "] " + key;
            const std::string value = ini.Value(section, key).value_or("");
            if (name == "machine")
                ApplyMachineKey(settings, LowerCase(key), value, place);
            else
                ApplyDriveKey(settings, LowerCase(key), value, place);
        }
    }
    return settings;
}
