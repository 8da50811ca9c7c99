#include "tools/velmachine/DemoSettings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/IniDocument.h"
#include "platform/win/kernel/ProfileApi.h"

namespace fs = std::filesystem;

namespace {

constexpr char kVelmorinIni[] = "Velmorin.ini";

// The keys that find the program and name the section, which are not settings
// ("DestinationDir" is one; "Dir1" is not).
bool FindsTheProgram(const std::string& Key)
{
    const std::string Upper = UpperCase(Key);
    return Upper == "APP" || Upper == "TYPE" || Upper.find("REGKEY") != std::string::npos || Upper.rfind("DIR", 0) == 0;
}

fs::path VelripBeside(const fs::path& OwnProgram)
{
    const fs::path Folder = OwnProgram.parent_path();
    for (const fs::path& Candidate : {Folder / "velrip", Folder.parent_path() / "velrip" / "velrip"}) {
        if (fs::exists(Candidate))
            return Candidate;
    }
    throw Exception("velrip is not installed beside " + OwnProgram.string());
}

std::string LameProgram(const IniDocument& PlugIn, const std::string& Section)
{
    return PlugIn.Value(Section, "Dir1").value_or("") + PlugIn.Value(Section, "App").value_or("lame");
}

} // namespace

void WritePlugInSettings(const std::string& PlugInText, const std::string& Program)
{
    const IniDocument PlugIn(PlugInText);
    const std::vector<std::string> Sections = PlugIn.SectionNames();
    if (Sections.empty())
        throw Exception("the plug-in file has no section");
    const std::string& Section = Sections.back();
    const std::string Target = PlugIn.Value(Section, "TYPE").value_or("");
    if (Target.empty())
        throw Exception("the plug-in file has no TYPE");
    WritePrivateProfileStringA(Target.c_str(), nullptr, nullptr, kVelmorinIni);
    WritePrivateProfileStringA(Target.c_str(), "App", Program.c_str(), kVelmorinIni);
    for (const std::string& Key : PlugIn.KeyNames(Section)) {
        if (!FindsTheProgram(Key))
            WritePrivateProfileStringA(Target.c_str(), Key.c_str(), PlugIn.Value(Section, Key)->c_str(), kVelmorinIni);
    }
}

void WriteDemoConversionSettings(const fs::path& OwnProgram)
{
    WritePlugInSettings(kVelripPlugIn, WindowsPathOf(VelripBeside(OwnProgram).string()));
    const IniDocument Lame{std::string_view(kLamePlugIn)};
    WritePlugInSettings(kLamePlugIn, LameProgram(Lame, Lame.SectionNames().back()));
}
