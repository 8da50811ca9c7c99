/*
 * Turns the text of machine.ini into a TMachineSettings, and supplies the default text for a new
 * machine. ParseMachineIni reads the text line by line and tracks the current section. Each
 * key=value pair goes to ApplyMachineKey under [Machine] or to ApplyDriveKey under [Drives], and
 * these use the small parsers above them. Any malformed line throws EMachineError naming its
 * 1-based line, so a partly read file never yields settings. Drive looks up one letter's entry in
 * the parsed table.
 */
#include "platform/win/MachineSettings.h"

#include <charconv>
#include <cctype>
#include <sstream>

namespace {

// Pairs a lower-case kind word with its Windows drive type; ParseDrive scans kDriveKinds linearly
// for an exact match.
struct TDriveKindName {
    const char* name;
    UINT type;
};

constexpr TDriveKindName kDriveKinds[] = {
    {"removable", DRIVE_REMOVABLE}, {"fixed", DRIVE_FIXED},   {"remote", DRIVE_REMOTE},
    {"cdrom", DRIVE_CDROM},         {"ramdisk", DRIVE_RAMDISK},
};

// Strips spaces, tabs and carriage returns at both ends, so CRLF text split on '\n' loses its
// '\r'. An all-blank line gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

[[noreturn]] void BadLine(int lineNumber, const std::string& why)
{
    throw EMachineError("machine.ini, line " + std::to_string(lineNumber) + ": " + why);
}

// from_chars must consume the whole value, so "12x" fails (at != end) and so does "0x0409" in base
// 16, which stops at 'x'. With base 16, "0409" gives 0x409 = 1033.
int32_t ParseNumber(const std::string& value, int base, int32_t low, int32_t high, int lineNumber)
{
    int32_t number = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, number, base);
    if (error != std::errc() || at != end || value.empty() || number < low || number > high)
        BadLine(lineNumber, "\"" + value + "\" is not a number from " + std::to_string(low) +
                                " to " + std::to_string(high));
    return number;
}

// "kind" or "kind,target".
TDriveEntry ParseDrive(const std::string& value, int lineNumber)
{
    // Without a comma, substr(0, npos) takes the whole value as the kind.
    const size_t comma = value.find(',');
    const std::string kind = Lower(Trimmed(value.substr(0, comma)));
    TDriveEntry drive;
    for (const TDriveKindName& known : kDriveKinds)
        if (kind == known.name)
            drive.type = known.type;
    // A kind matching no table entry leaves the type unset, which Present() reports as absent.
    if (!drive.Present())
        BadLine(lineNumber, "unknown drive kind \"" + kind + "\"");
    if (comma != std::string::npos)
        drive.target = Trimmed(value.substr(comma + 1));
    // Only a cdrom may omit its folder; "fixed" and "fixed," both fail because the trimmed target
    // is empty.
    if (drive.target.empty() && drive.type != DRIVE_CDROM)
        BadLine(lineNumber, "a " + kind + " drive needs a host folder");
    return drive;
}

// The match ignores case but not spacing, so "WINDOWS NT" passes and "Windows95" fails.
TMachineKind ParseKind(const std::string& value, int lineNumber)
{
    const std::string kind = Lower(value);
    if (kind == "windows 95")
        return TMachineKind::Windows95;
    if (kind == "windows nt")
        return TMachineKind::WindowsNT;
    BadLine(lineNumber, "the platform is \"Windows 95\" or \"Windows NT\"");
}

void ApplyMachineKey(TMachineSettings& settings, const std::string& key, const std::string& value,
                     int lineNumber)
{
    if (key == "platform")
        settings.kind = ParseKind(value, lineNumber);
    else if (key == "screenwidth")
        settings.screenWidth = ParseNumber(value, 10, 640, 16384, lineNumber);
    else if (key == "screenheight")
        settings.screenHeight = ParseNumber(value, 10, 480, 16384, lineNumber);
    else if (key == "pixelsperinch")
        settings.pixelsPerInch = ParseNumber(value, 10, 48, 480, lineNumber);
    else if (key == "language")
        settings.language = static_cast<WORD>(ParseNumber(value, 16, 0, 0xFFFF, lineNumber));
    else
        BadLine(lineNumber, "unknown key \"" + key + "\"");
}

// The caller has already lowercased the key, so "C" arrives as 'c' and maps to index 2. A letter
// given twice keeps its last entry.
void ApplyDriveKey(TMachineSettings& settings, const std::string& key, const std::string& value,
                   int lineNumber)
{
    if (key.size() != 1 || key[0] < 'a' || key[0] > 'z')
        BadLine(lineNumber, "\"" + key + "\" is not a drive letter");
    settings.drives[key[0] - 'a'] = ParseDrive(value, lineNumber);
}

} // namespace

// Either case is accepted; anything but a letter gets a shared static empty entry, so the returned
// reference is always valid.
const TDriveEntry& TMachineSettings::Drive(char letter) const
{
    static const TDriveEntry none;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return upper >= 'A' && upper <= 'Z' ? drives[upper - 'A'] : none;
}

// Uses CRLF endings, which ParseMachineIni strips through Trimmed.
std::string DefaultMachineIni()
{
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

// Settings the text leaves out keep TMachineSettings' defaults, and a repeated key overwrites the
// earlier value. A section may appear more than once.
TMachineSettings ParseMachineIni(const std::string& text)
{
    TMachineSettings settings;
    std::istringstream lines(text);
    std::string line;
    std::string section;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        line = Trimmed(line);
        if (line.empty() || line[0] == ';')
            continue;
        // "[]" yields an empty section name and is rejected as an unknown section.
        if (line.front() == '[' && line.back() == ']') {
            section = Lower(Trimmed(line.substr(1, line.size() - 2)));
            if (section != "machine" && section != "drives")
                BadLine(lineNumber, "unknown section [" + section + "]");
            continue;
        }
        // Only the first '=' splits, so a value may itself contain '='. A pair before any section
        // header is an error.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || section.empty())
            BadLine(lineNumber, "expected key=value in a section");
        const std::string key = Lower(Trimmed(line.substr(0, equals)));
        const std::string value = Trimmed(line.substr(equals + 1));
        if (section == "machine")
            ApplyMachineKey(settings, key, value, lineNumber);
        else
            ApplyDriveKey(settings, key, value, lineNumber);
    }
    return settings;
}
