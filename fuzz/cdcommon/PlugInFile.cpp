// Any text read as a plug-in file: the section chosen for a host version is
// one whose number lies between 1 and that version, the copied keys are never
// the search keys, a registry place splits without losing its fields, and
// only the two conversion sections can be a plug-in's target.
#include "cdcommon/Misc.h"
#include "cdcommon/vlnplugin.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/IniDocument.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void CheckRegKeyEntry(const std::string& Text)
{
    const TRegKeyPlace Entry = ParseRegKeySpec(Text);
    if (Entry.KeyPath.find(',') != std::string::npos)
        std::abort();
    if (Text.find(',') == std::string::npos && !(Entry == TRegKeyPlace{}))
        std::abort();
    if (Entry.KeyPath.size() + Entry.ValueName.size() > Text.size())
        std::abort();
}

void CheckKey(const std::string& Key)
{
    const std::string Upper = UpperCase(Key);
    if (detail::CopiedPlugInKey(Key) &&
        (Upper == "APP" || Upper == "TYPE" || Upper.find("REGKEY") != std::string::npos || Upper.rfind("DIR", 0) == 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t Host = data[0] * 4 + data[1];
    const IniDocument PlugIn(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    const std::string Section = detail::ChooseSection(PlugIn.SectionNames(), Host);
    if (Section.empty())
        return 0;
    const int32_t Version = StrToIntLenient(Section);
    if (Version < 1 || Version > Host)
        std::abort();
    for (const std::string& Key : PlugIn.KeyNames(Section)) {
        CheckKey(Key);
        CheckRegKeyEntry(PlugIn.Value(Section, Key).value_or(""));
    }
    const char* Target = detail::PlugInTargetSection(PlugIn.Value(Section, "TYPE").value_or(""));
    if (Target && std::strcmp(Target, "CD2Wav") != 0 && std::strcmp(Target, "Wav2MP3") != 0)
        std::abort();
    return 0;
}
