/*
 * Installs a plug-in file into the settings file. InstallPlugIn rejects a missing file or one
 * holding a NUL, then picks a section with ChoosePlugInSection and maps its TYPE to the
 * extractor's or the encoder's section. It then looks for the program in the current folder, in
 * registry folders, in listed folders, and finally asks the user. It writes the target section in
 * one WritePrivateProfileSectionA call, with the lines built by SectionLines. TPlugInSection
 * serves every read after the section is chosen.
 */
#include "cdcommon/vlnplugin.h"

#include "cdcommon/Misc.h"
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Dialogs.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/IniDocument.h"
#include "platform/win/kernel/ProfileApi.h"

#include <optional>

// While this stays 0, no section can be chosen, because a version must be above 0 and at most the
// host's.
int32_t PlugInHostVersion = 0;
const char* const kDefaultPlugInURL = "http://www.example.com/";

namespace {

constexpr char kAppKey[] = "App";
constexpr char kTypeKey[] = "TYPE";
constexpr char kURLKey[] = "URL";
constexpr char kRegKeyPrefix[] = "RegKey";
constexpr char kDirPrefix[] = "Dir";
// "RegKey1", "Dir1", ...: the walk stops at the first empty one, and at the
// latest after this many.
constexpr int32_t kMaxNumberedKeys = 999;
constexpr char kExecutableFilter[] = "Executable files (*.exe, *.com, *.bat)|*.exe; *.com; *.bat|All Files (*.*)|*.*";
// Filter indexes count from 1, so 2 is the "All Files" pair.
constexpr int32_t kAllFilesFilter = 2;

void ShowMessage(const std::string& Text)
{
    MessageDlg(Text, mtCustom, MsgDlgButton(mbOK), 0);
}

std::vector<std::string> ListOf(const TStrings& Strings)
{
    std::vector<std::string> List;
    for (int32_t I = 0; I < Strings.Count(); ++I)
        List.push_back(Strings.Strings(I));
    return List;
}

// The chosen section of one plug-in file.
class TPlugInSection {
public:
    TPlugInSection(const std::string& FileName, std::string Section) : ini_(FileName), section_(std::move(Section)) {}

    std::string Read(const std::string& Key, const std::string& Default = "")
    {
        return ini_.ReadString(section_, Key, Default);
    }
    // The values of Prefix1, Prefix2, ... up to the first empty one, trimmed.
    std::vector<std::string> Numbered(const std::string& Prefix)
    {
        std::vector<std::string> Values;
        for (int32_t I = 1; I <= kMaxNumberedKeys; ++I) {
            // A key that holds only spaces also ends the walk. With RegKey1 and RegKey2 set,
            // RegKey3 missing and RegKey4 set, only the first two are returned.
            std::string Value = Trim(Read(Prefix + std::to_string(I)));
            if (Value.empty())
                break;
            Values.push_back(std::move(Value));
        }
        return Values;
    }
    std::vector<std::string> Keys()
    {
        TStringList Keys;
        ini_.ReadSection(section_, &Keys);
        return ListOf(Keys);
    }

private:
    TIniFile ini_;
    std::string section_;
};

// The program Name in a folder that a "RegKey" names.
std::optional<std::string> FoundByRegKeys(TPlugInSection& PlugIn, const std::string& Name)
{
    for (const std::string& Entry : PlugIn.Numbered(kRegKeyPrefix)) {
        std::string Path = Name;
        // LocateByRegKey changes Path only when the file exists, so a changed Path marks a hit,
        // and the first hit wins.
        LocateByRegKey(Entry, Path);
        if (Path != Name)
            return Path;
    }
    return std::nullopt;
}

// The program Name in the folder of a "Dir" key.
std::optional<std::string> FoundInDirs(TPlugInSection& PlugIn, const std::string& Name)
{
    for (const std::string& Dir : PlugIn.Numbered(kDirPrefix)) {
        // ExtractFilePath keeps the text up to the last backslash, so "C:\Tools\Lame" searches
        // "C:\Tools\". A Dir value must end with a backslash to name the folder itself.
        const std::string Path = ExpandFileName(ExtractFilePath(Dir) + Name);
        if (FileExists(Path))
            return Path;
    }
    return std::nullopt;
}

// Where the program is, or why it isn't there.
struct TLocated {
    std::optional<std::string> Path;
    std::string Why;
};

// Asks the user to find the program, or tells where to get it. Programs
// here carry no extension: the dialog adds none and starts on all files.
TLocated FoundByUser(TPlugInSection& PlugIn, const std::string& Name)
{
    const std::string NotFound = Name + " was found neither here nor in the folders the plug-in file names";
    const std::string Question = "PlugIn app: " + Name + " could not be found! If you have already installed " +
        "this app and would like to locate it, please select" + " <Yes>.\nWould you like to find it for me?";
    // Any answer but Yes, closing the box included, leads to the address message.
    if (MessageDlg(Question, mtError, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) != mrYes) {
        ShowMessage("Please visit the WWW site: " + PlugIn.Read(kURLKey, kDefaultPlugInURL) + " to obtain" +
                    " more information (or download) this application.");
        return {std::nullopt, NotFound + "."};
    }
    TOpenDialog Dialog(nullptr);
    Dialog.SetFileName(Name);
    Dialog.SetFilter(kExecutableFilter);
    Dialog.SetFilterIndex(kAllFilesFilter);
    Dialog.SetInitialDir(".");
    Dialog.SetTitle("Please find " + Name + "...");
    if (!Dialog.Execute())
        return {std::nullopt, NotFound + ", and none was chosen."};
    // The dialog can return a typed name, so the file is checked again.
    if (!FileExists(Dialog.FileName()))
        return {std::nullopt, Dialog.FileName() + " does not exist."};
    return {Dialog.FileName(), ""};
}

// The program: in the current folder, in a registry folder, in a listed
// folder, or where the user finds it.
TLocated LocateProgram(TPlugInSection& PlugIn)
{
    // Any folder in App is dropped: "App=C:\Old\lame.exe" searches for "lame.exe", first relative
    // to the current folder.
    const std::string Name = ExtractFileName(PlugIn.Read(kAppKey));
    const std::string Here = ExpandFileName(Name);
    if (FileExists(Here))
        return {Here, ""};
    if (auto Path = FoundByRegKeys(PlugIn, Name))
        return {Path, ""};
    if (auto Path = FoundInDirs(PlugIn, Name))
        return {Path, ""};
    return FoundByUser(PlugIn, Name);
}

// The target section's new lines: the program, then the copied keys under
// their upper-case names, as one NUL-separated list.
std::string SectionLines(TPlugInSection& PlugIn, const std::string& Program)
{
    // Each line ends with its own NUL, and the App line comes first, so it takes the located path
    // and not the plug-in's own App value.
    std::string Lines = std::string(kAppKey) + "=" + Program + '\0';
    for (const std::string& Key : PlugIn.Keys())
        if (detail::CopiedPlugInKey(Key))
            Lines += UpperCase(Key) + "=" + PlugIn.Read(Key) + '\0';
    // The extra NUL ends the list as WritePrivateProfileSectionA expects. That call replaces all
    // the keys of the section with these lines.
    return Lines + '\0';
}

} // namespace

namespace detail {

const char* PlugInTargetSection(const std::string& Type)
{
    // The comparison ignores case, and the constant's own spelling is returned, so "cd2wav" writes
    // to [CD2Wav].
    for (const char* Section : {kCD2WavSection, kWav2MP3Section})
        if (SameText(Type, Section))
            return Section;
    return nullptr;
}

bool CopiedPlugInKey(const std::string& Key)
{
    const std::string Upper = UpperCase(Key);
    // "REGKEY" is dropped anywhere in the name. "DIR" is dropped only at the start: "Dir1" is
    // dropped, while "DestinationDir" (DIR at 11) is copied.
    if (Upper == "APP" || Upper == "TYPE" || Upper.find("REGKEY") != std::string::npos)
        return false;
    const std::size_t Dir = Upper.find("DIR");
    return Dir == std::string::npos || Dir > 0;
}

std::string ChooseSection(const std::vector<std::string>& Names, int32_t HostVersion)
{
    std::string Chosen;
    int32_t Best = 0;
    for (const std::string& Name : Names) {
        const int32_t Version = StrToIntLenient(Name);
        // Strict > keeps the first of equal numbers. With sections "150", "171" and "200" and host
        // 171, the result is "171".
        if (Version > Best && Version <= HostVersion) {
            Best = Version;
            Chosen = Name;
        }
    }
    return Chosen;
}

} // namespace detail

std::string ChoosePlugInSection(TCustomIniFile& PlugIn)
{
    TStringList Sections;
    PlugIn.ReadSections(&Sections);
    return detail::ChooseSection(ListOf(Sections), PlugInHostVersion);
}

TRegKeyPlace ParseRegKeySpec(const std::string& Text)
{
    TRegKeyPlace Entry;
    const std::size_t First = Text.find(',');
    if (First == std::string::npos)
        return Entry;
    // The root is read with a default of 0, and LocateByRegKey then ignores it.
    Entry.Root = StrToIntDef(Text.substr(0, First), 0);
    const std::size_t Second = Text.find(',', First + 1);
    // "-2147483646,Software\X,Path" gives KeyPath "Software\X" and ValueName "Path". Without a
    // second comma, the rest is the key path and the value name stays empty.
    Entry.KeyPath = Text.substr(First + 1, Second == std::string::npos ? std::string::npos : Second - First - 1);
    if (Second != std::string::npos)
        Entry.ValueName = Text.substr(Second + 1);
    return Entry;
}

void LocateByRegKey(const std::string& Entry, std::string& Path)
{
    const TRegKeyPlace Place = ParseRegKeySpec(Entry);
    // The predefined root handles have the top bit set, so read as signed 32-bit numbers they are
    // negative.
    if (Place.Root >= 0 || Place.KeyPath.empty() || Place.ValueName.empty())
        return;
    try {
        TRegistry Registry;
        // Casting through uint32_t gives back the handle's bit pattern from the signed number.
        Registry.SetRootKey(HKEY(uint32_t(Place.Root)));
        if (!Registry.OpenKeyReadOnly(Place.KeyPath))
            return;
        const std::string Folder = Registry.ReadString(Place.ValueName);
        if (Folder.empty())
            return;
        // Only the file name of Path is kept, joined to the registry folder with a single
        // backslash.
        const std::string Candidate = ExpandFileName(IncludeTrailingBackslash(Folder) + ExtractFileName(Path));
        if (FileExists(Candidate))
            Path = Candidate;
    } catch (const Exception&) {
        // A value of another type, or a key that can't be read: not there.
    }
}

namespace {

// The line (from 1) of the first NUL character of a plug-in file, 0 when it
// has none: a profile's reader would cut a value or name there, and the
// settings can't hold it.
int32_t LineOfNul(const std::string& PlugInFile)
{
    TFileStream File(PlugInFile, fmOpenRead | fmShareDenyNone);
    // The size is clamped to 0 through MaxTextSize, so the buffer is never negative or beyond that
    // limit. The resize then keeps only what Read actually returned.
    std::string Text(size_t(std::clamp<int64_t>(File.Size(), 0, IniDocument::MaxTextSize)), '\0');
    Text.resize(size_t(File.Read(Text.data(), int32_t(Text.size()))));
    const size_t Nul = Text.find('\0');
    return Nul == std::string::npos ? 0
                                    : int32_t(std::count(Text.begin(), Text.begin() + std::ptrdiff_t(Nul), '\n')) + 1;
}

} // namespace

bool InstallPlugIn(const std::string& Target, const std::string& PlugInFile)
{
    if (!FileExists(PlugInFile)) {
        ShowMessage(PlugInFile + " does not appear to exist.");
        return false;
    }
    // This check comes before any profile read, since a NUL would silently cut a name or value
    // there.
    if (const int32_t Line = LineOfNul(PlugInFile)) {
        ShowMessage("Plugin config file has a NUL character in line " + IntToStr(Line) + ".\nInstallation aborted!");
        return false;
    }
    TIniFile PlugInIni(PlugInFile);
    // This object is used only to choose the section; TPlugInSection opens the file again for its
    // reads.
    const std::string Section = ChoosePlugInSection(PlugInIni);
    if (Section.empty()) {
        ShowMessage("This plug-in does not support this version of Velmorin.");
        return false;
    }
    TPlugInSection PlugIn(PlugInFile, Section);
    const std::string Type = Trim(PlugIn.Read(kTypeKey));
    if (Type.empty()) {
        ShowMessage("Plugin config file has a missing TYPE= field.\nInstallation aborted!");
        return false;
    }
    const char* TargetSection = detail::PlugInTargetSection(Type);
    if (!TargetSection) {
        ShowMessage("Plugin config file has an unknown TYPE= field (" + Type + ").\nInstallation aborted!");
        return false;
    }
    const TLocated Program = LocateProgram(PlugIn);
    if (!Program.Path) {
        ShowMessage("PlugIn installation failed!\n" + Program.Why);
        return false;
    }
    const std::string Lines = SectionLines(PlugIn, *Program.Path);
    // A failed write throws, while every earlier failure shows a message and returns false.
    if (!WritePrivateProfileSectionA(TargetSection, Lines.c_str(), Target.c_str()))
        throw EIniFileException("Unable to write to " + Target);
    return true;
}
