/*
 * Writes converter plug-in settings into Velmorin.ini. A plug-in text is INI whose last section
 * names the target section through TYPE. Its settings are kept, but the keys that locate the
 * program are replaced by one App line for the given program. All sections are applied in a single
 * edit of the profile file. WriteDemoConversionSettings does this for the built-in velrip and lame
 * plug-ins.
 */
#include "tools/velmachine/DemoSettings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/IniDocument.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/ProfileFile.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr char kVelmorinIni[] = "Velmorin.ini";

// The keys that find the program and name the section, which are not settings
// ("DestinationDir" is one; "Dir1" is not).
bool FindsTheProgram(const std::string& Key)
{
    const std::string Upper = UpperCase(Key);
    // Case-insensitive: APP, TYPE, "REGKEY" anywhere, or a "DIR" prefix, so "Dir1" matches and
    // "DestinationDir" does not.
    return Upper == "APP" || Upper == "TYPE" || Upper.find("REGKEY") != std::string::npos || Upper.rfind("DIR", 0) == 0;
}

fs::path VelripBeside(const fs::path& OwnProgram)
{
    const fs::path Folder = OwnProgram.parent_path();
    // First next to the program, then in a velrip folder beside the program's folder; the first
    // that exists wins.
    for (const fs::path& Candidate : {Folder / "velrip", Folder.parent_path() / "velrip" / "velrip"}) {
        if (fs::exists(Candidate))
            return Candidate;
    }
    throw Exception("velrip is not installed beside " + OwnProgram.string());
}

std::string LameProgram(const IniDocument& PlugIn, const std::string& Section)
{
    // Dir1 is glued directly to App, so it must end in its own separator. With neither key the
    // result is "lame".
    return PlugIn.Value(Section, "Dir1").value_or("") + PlugIn.Value(Section, "App").value_or("lame");
}

// The section a plug-in's settings go to and its lines there.
struct TPlugInSection {
    std::string Name;
    std::vector<std::string> Lines;
};

TPlugInSection PlugInSection(const std::string& PlugInText, const std::string& Program)
{
    const IniDocument PlugIn(PlugInText);
    const std::vector<std::string> Sections = PlugIn.SectionNames();
    if (Sections.empty())
        throw Exception("the plug-in file has no section");
    // Only the last section counts; earlier ones are ignored.
    const std::string& Section = Sections.back();
    // The App line comes first and points at the given program, in place of the plug-in's own
    // locating keys.
    TPlugInSection Target{PlugIn.Value(Section, "TYPE").value_or(""), {"App=" + Program}};
    if (Target.Name.empty())
        throw Exception("the plug-in file has no TYPE");
    for (const std::string& Key : PlugIn.KeyNames(Section)) {
        if (!FindsTheProgram(Key))
            Target.Lines.push_back(Key + "=" + *PlugIn.Value(Section, Key));
    }
    return Target;
}

// One edit of "Velmorin.ini" for every plug-in, stored only when it changes
// the file, so a program reading the settings meanwhile never misses one.
void WritePlugInSections(const std::vector<TPlugInSection>& Sections)
{
    const DWORD Error = EditProfileFile(kVelmorinIni, [&](IniDocument& Settings) {
        return std::all_of(Sections.begin(), Sections.end(), [&](const TPlugInSection& Section) {
            return Settings.ReplaceSection(Section.Name, Section.Lines);
        });
    });
    // Any result other than ERROR_SUCCESS becomes an Exception naming the file.
    if (Error != ERROR_SUCCESS)
        throw Exception(std::string("cannot write the plug-in settings to ") + kVelmorinIni);
}

} // namespace

void WritePlugInSettings(const std::string& PlugInText, const std::string& Program)
{
    WritePlugInSections({PlugInSection(PlugInText, Program)});
}

void WriteDemoConversionSettings(const fs::path& OwnProgram)
{
    // Parsed here as well, only to find the Dir1 and App that give the lame program.
    const IniDocument Lame{std::string_view(kLamePlugIn)};
    // Velrip's App is the Windows form of the velrip host path; both sections go into one edit.
    WritePlugInSections({PlugInSection(kVelripPlugIn, WindowsPathOf(VelripBeside(OwnProgram).string())),
                         PlugInSection(kLamePlugIn, LameProgram(Lame, Lame.SectionNames().back()))});
}
