/*
 * Runs the install component's life: it parses the command line into one-letter switches, picks a
 * mode (build, transfer to floppies, continuation after a reboot, or a normal run started when the
 * main form is first shown), and drives a run through archive reading, broadcast phases, one
 * registry commit, deferred ActiveX registrations, an optional reboot and cleanup. Each run is
 * tied to a registry record under the install key, found by the program's file date and size. That
 * record holds pending after-reboot work, the chosen language and local file copies, and
 * CleanupRegistry deletes it at the end. Only one TCustomInstall may exist at a time; a file-level
 * pointer holds it, and CurrentInstall, CurrentInstallHost and the shared archive's host follow
 * that pointer. While a run is active, host exceptions go to HandleException, which turns them
 * into a bad-install notice and a shutdown.
 */
#include "installer/engine/cmp_TInstall.h"

#include "installer/engine/DistributionBuild.h"
#include "installer/engine/FloppyTransfer.h"
#include "installer/engine/NetFileList.h"
#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/CommandLine.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/ProgramCommandLine.h"
#include "platform/win/kernel/Reboot.h"
#include "platform/win/kernel/RegistryStore.h"
#include "platform/win/kernel/SystemInfo.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

// Passed as the root argument of every RegDeleteKeyTree, RegReadString, RegWriteString,
// RegReadInteger and RegWriteInteger call in this file.
constexpr int32_t kHKLM = 4;
// Parent of all run records; each record is a subkey named InstallN, and CleanupRegistry removes
// this key and its parent once they are left empty.
const char* const kInstallKey = "\\SOFTWARE\\Harvicor\\Install";
// Set by the constructor and cleared by the destructor; the constructor throws if it is already
// set, so at most one component owns it.
TCustomInstall* TheInstall = nullptr;

// Format text for ParseInstallCommandLine; the rejected parameter fills the %s.
const char* const kInvalidParameter =
    "Invalid parameter <%s>. Valid command line parameters are: -b (Build), -d (Debug), -f (Transfer to floppies), -e "
    "(Called by self-extractor), -r (After reboot)";

// Pending after-reboot items live under the current run record, so this throws when no record was
// found or made; StartRun or ContinueInstall must set the run key first.
std::string UnfinishedKey()
{
    if (CurrentRunKey().empty())
        throw IEInstall("The TInstall could not either write or read unfinished business from the registry");
    return CurrentRunKey() + "\\Unfinished";
}

// Rooted at HKEY_LOCAL_MACHINE so that paths such as kInstallKey resolve under it.
class TLocalMachineRegistry : public TRegistry {
public:
    TLocalMachineRegistry() { SetRootKey(HKEY_LOCAL_MACHINE); }
};

// The program's identity for matching a run record: modification time and size in bytes, both left
// at zero when they cannot be read.
struct TProgramStamp {
    TDateTime Date = 0;
    int32_t Size = 0;
};

// FileAge returns -1 for a missing file, which leaves Date at zero; the stream opens at its end
// (ios::ate), so tellg gives the length, which is clamped to INT32_MAX to fit the stored integer.
TProgramStamp StampOf(const std::string& Program)
{
    TProgramStamp stamp;
    const int32_t age = FileAge(Program);
    if (age != -1)
        stamp.Date = FileDateToDateTime(age);
    std::ifstream file(HostPathOf(Program), std::ios::binary | std::ios::ate);
    if (file)
        stamp.Size = static_cast<int32_t>(std::min<std::streamoff>(file.tellg(), INT32_MAX));
    return stamp;
}

// A record matches when its stored CreationDate lies within 1e-7 of the stamp's date and its Size
// is equal; any Exception during the reads closes the key and gives false, so an unreadable record
// is treated as another program's.
bool RecordMatches(TRegistry& Registry, const std::string& Key, const TProgramStamp& Stamp)
{
    try {
        if (!Registry.OpenKeyReadOnly(Key))
            return false;
        Registry.ReadString("Path");
        const bool match = std::fabs(Registry.ReadFloat("CreationDate") - Stamp.Date) < 1e-7 &&
            Registry.ReadInteger("Size") == Stamp.Size;
        Registry.CloseKey();
        return match;
    } catch (const Exception&) {
        Registry.CloseKey();
        return false;
    }
}

// A record whose making was cut short (the program was killed): it has no
// size, so it can never match a program again.
bool IsAbandonedRecord(TRegistry& Registry, const std::string& Key)
{
    if (!Registry.OpenKeyReadOnly(Key))
        return false;
    const bool abandoned = !Registry.ValueExists("Size");
    Registry.CloseKey();
    return abandoned;
}

} // namespace

// Null when no install component exists.
TCustomInstall* CurrentInstall()
{
    return TheInstall;
}

// A function-local static, so every caller shares one key; empty means the run has no record, and
// the register-writing methods below skip or throw on that case.
std::string& CurrentRunKey()
{
    static std::string Key;
    return Key;
}

// One archive for the whole process; the constructor, SetHost and the destructor point its host at
// the live install or back at PlainInstallHost.
THrvcCompress& MainArchive()
{
    static THrvcCompress Archive(nullptr);
    return Archive;
}

// Falls back to PlainInstallHost when no component exists, so callers always get a host.
TInstallHost& CurrentInstallHost()
{
    return TheInstall ? TheInstall->Host() : PlainInstallHost();
}

// Each parameter must be '-' followed by one of B, D, F, E, R, S or C in either case, and the rest
// becomes that switch's value: "-sC:\Build" gives switches['S'] = "C:\Build". A repeated letter
// keeps the last value, and "-" alone or text without a dash throws.
TInstallSwitches ParseInstallCommandLine(const std::vector<std::string>& Parameters)
{
    TInstallSwitches switches;
    for (const std::string& parameter : Parameters) {
        const char letter = parameter.size() >= 2
            ? static_cast<char>(std::toupper(static_cast<unsigned char>(parameter[1])))
            : 0;
        if (parameter.size() < 2 || parameter[0] != '-' || std::string("BDFERSC").find(letter) == std::string::npos)
            throw IException(kInvalidParameter, {parameter});
        switches[letter] = parameter.substr(2);
    }
    return switches;
}

// Builds the RunOnce command that restarts the program with -r, carrying the -e value, the source
// folder and -c. For example, Program "C:\T\setup.exe", no E and SourceDir "C:\B" give
// "C:\T\setup.exe" -r "-sC:\B", with the quotes kept.
std::string ContinuationCommand(const std::string& Program, const TInstallSwitches& Switches,
                                const std::string& SourceDir)
{
    std::string command = "\"" + Program;
    const auto selfExtract = Switches.find('E');
    if (selfExtract != Switches.end())
        command += "\" -r \"-e" + selfExtract->second + "\" \"-s" + SourceDir + "\"";
    else
        command += "\" -r \"-s" + SourceDir + "\"";
    if (Switches.count('C'))
        command += " -c";
    return command;
}

// Returns the full key of the record whose date and size match Program, after refreshing its
// LastRunDate and Path. With Create set and no match, it makes a new record under the first unused
// InstallN name. It returns an empty string when the parent key cannot be opened, nothing matches
// without Create, or a registry Exception occurs.
std::string FindRunRecord(const std::string& Program, bool Create, const std::string& SelfExtract)
{
    const TProgramStamp stamp = StampOf(Program);
    TLocalMachineRegistry registry;
    if (!registry.OpenKey(kInstallKey, Create))
        return "";
    TStringList names;
    registry.GetKeyNames(&names);
    registry.CloseKey();
    // Existing records only get LastRunDate and Path; fresh ones also get the self-extractor path
    // (when one is given), CreationDate and Size.
    const auto writeRecord = [&](const std::string& Key, bool Fresh) {
        if (!registry.OpenKey(Key, true))
            return false;
        registry.WriteFloat("LastRunDate", Now());
        registry.WriteString("Path", Program);
        if (Fresh) {
            if (!SelfExtract.empty())
                registry.WriteString("SelfExtract", SelfExtract);
            registry.WriteFloat("CreationDate", stamp.Date);
            // Last: a record is complete once it has its size.
            registry.WriteInteger("Size", stamp.Size);
        }
        registry.CloseKey();
        return true;
    };
    try {
        for (int32_t i = 0; i < names.Count(); ++i) {
            const std::string key = std::string(kInstallKey) + "\\" + names.Strings(i);
            if (IsAbandonedRecord(registry, key)) {
                RegDeleteKeyTree(kHKLM, key);
                // Deleting the name and stepping i back keeps the loop on the next name, and it
                // frees that name for reuse by a new record.
                names.Delete(i--);
                continue;
            }
            if (RecordMatches(registry, key, stamp))
                return writeRecord(key, false) ? key : "";
        }
        if (!Create)
            return "";
        // Takes the lowest free number: with Install0 and Install2 present, the new record is
        // Install1. The name list is finite, so the loop ends.
        for (int32_t n = 0;; ++n) {
            const std::string name = "Install" + IntToStr(n);
            if (names.IndexOf(name) >= 0)
                continue;
            const std::string key = std::string(kInstallKey) + "\\" + name;
            return writeRecord(key, true) ? key : "";
        }
    } catch (const Exception&) {
        return "";
    }
}

// True when the program sits in a direct subfolder of the temp folder: temp "C:\Temp\" and program
// "C:\Temp\ab12\setup.exe" give parent "C:\Temp\", which matches. The comparison ignores case and
// trailing backslashes.
bool RunsFromTemporaryFolder(const std::string& Program)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder = ExtractFileDir(ExpandFileName(Program));
    return SameText(IncludeTrailingBackslash(ExtractFileDir(folder)), IncludeTrailingBackslash(temp));
}

// The order matters: the batch erases the program, removes its folder tree, erases the .PIF beside
// the batch, and erases itself last. Quotes keep paths with spaces whole.
std::vector<std::string> CleanupBatchLines(const std::string& Program, const std::string& Batch)
{
    const auto quoted = [](const std::string& Path) { return "\"" + Path + "\""; };
    return {"ERASE " + quoted(Program), "DELTREE /Y " + quoted(ExtractFileDir(Program)),
            "ERASE " + quoted(ChangeFileExt(Batch, ".PIF")), "ERASE " + quoted(Batch)};
}

namespace {

// memcpy avoids an unaligned read and takes the host's byte order.
int32_t Int32At(const uint8_t* Bytes)
{
    int32_t value = 0;
    std::memcpy(&value, Bytes, sizeof value);
    return value;
}

bool TrailerFits(const TSelfExtractTrailer& T, int32_t Size)
{
    const auto inFile = [Size](int32_t First, int32_t Last) { return First >= 0 && First <= Last && Last < Size; };
    const bool noFiles = T.FilesFirst == 0 && T.FilesLast == 0;
    // The program is the loader, then the setup copy, then the files copy.
    return inFile(T.SetupFirst, T.SetupLast) &&
        (noFiles || (inFile(T.FilesFirst, T.FilesLast) && T.FilesFirst > T.SetupLast));
}

} // namespace

// Reads the last kSelfExtractTrailerSize bytes: a length byte of 14, the 14-byte marker
// "SELFEXTRACTING", then four int32 values at offsets 16, 20, 24 and 28 that fill the trailer's
// fields in order. Every failure throws the same IEInstall naming the program.
TSelfExtractTrailer ReadSelfExtractTrailer(const std::string& Program)
{
    const auto unreadable = [&Program] {
        return IEInstall("Could not read the extraction info from the archive file %s when trying to find the correct "
                         "offset into the self extracting file",
                         {Program});
    };
    uint8_t bytes[kSelfExtractTrailerSize] = {};
    int32_t size = 0;
    try {
        TFileStream file(Program, fmOpenRead | fmShareDenyNone);
        size = file.Size();
        if (size < kSelfExtractTrailerSize)
            throw unreadable();
        file.Seek(-kSelfExtractTrailerSize, soFromEnd);
        if (file.Read(bytes, kSelfExtractTrailerSize) != kSelfExtractTrailerSize)
            throw unreadable();
    } catch (const IEInstall&) {
        throw;
    } catch (const Exception&) {
        throw unreadable();
    }
    // Only a trailer that is one, and whose copies lie inside the program
    // before it, is trusted: the offsets come from a file on disk.
    if (bytes[0] != 14 || std::memcmp(bytes + 1, "SELFEXTRACTING", 14) != 0)
        throw unreadable();
    const TSelfExtractTrailer trailer{Int32At(bytes + 16), Int32At(bytes + 20), Int32At(bytes + 24),
                                      Int32At(bytes + 28)};
    // The trailer's own bytes are excluded, so both copies must end before it.
    if (!TrailerFits(trailer, size - kSelfExtractTrailerSize))
        throw unreadable();
    return trailer;
}

namespace {

// A new install on a form being designed brings the form's translator,
// unless the form has one (a form being read makes its own).
void EnsureMainTranslator(TComponent& Owner)
{
    if (Owner.ComponentState().Contains(csLoading))
        return;
    for (int32_t i = 0; i < Owner.ComponentCount(); ++i)
        if (dynamic_cast<TTranslator*>(Owner.Components(i)))
            return;
    auto* translator = new TTranslator(&Owner);
    translator->SetName("MainTranslator");
}

} // namespace

// TCustomInstall

TCustomInstall::TCustomInstall(TComponent* AOwner) : TFileContainer(AOwner)
{
    if (TheInstall)
        throw IEInstall(
            "The TInstall component does not currently support the use of 2 TInstall components in the same project");
    if (!dynamic_cast<TCustomForm*>(AOwner))
        throw IEInstall("The TInstall component must be placed on a form");
    TheInstall = this;
    if (auto* owner = dynamic_cast<TInstallHostOwner*>(AOwner))
        host_ = &owner->InstallHost();
    MainArchive().SetHost(*host_);
    SetDestDir("\\MyApplication");
    SetDestDirType(PathSpecifiers().SpecifierOfClass(TpsProgramFiles::StaticClass()));
    SetArchiveFileType(PathSpecifiers().SpecifierOfClass(TpsMainArchiveFile::StaticClass()));
    if (const HBITMAP Theme = LoadBitmapA(HInstance, "INSTALLTHEME1"))
        dialogThemeBitmap_->Bitmap()->SetHandle(Theme);
    if (ComponentState().Contains(csDesigning))
        EnsureMainTranslator(*AOwner);
    else
        CatchExceptions();
}

TCustomInstall::~TCustomInstall()
{
    if (hookedShow_ && !mainForm_->ComponentState().Contains(csDestroying))
        mainForm_->OnShow = savedOnShow_;
    // The handler names this component: it must not outlive it.
    if (!ComponentState().Contains(csDesigning))
        host_->CatchExceptions(nullptr);
    if (TheInstall == this) {
        TheInstall = nullptr;
        MainArchive().SetHost(PlainInstallHost());
    }
    if (!batchFile_.empty())
        WinExec(batchFile_.c_str(), SW_HIDE);
}

namespace {

// Turns a string member pointer into the setter lambda that the class builder expects, so each
// text property needs only its member named.
auto TextSetter(std::string TBuildInfo::*Field)
{
    return [Field](TBuildInfo& Info, const std::string& Value) { Info.*Field = Value; };
}

} // namespace

// Registers TBuildInfo's streamed properties; only SignCode declares a default (false).
const TMetaClass& TBuildInfo::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TBuildInfo>("TBuildInfo", nullptr)
            .String("AppName", &TBuildInfo::AppName, TextSetter(&TBuildInfo::AppName))
            .String("AppURL", &TBuildInfo::AppURL, TextSetter(&TBuildInfo::AppURL))
            .String("BuildDirectory", &TBuildInfo::BuildDirectory, TextSetter(&TBuildInfo::BuildDirectory))
            .String("CredentialsFile", &TBuildInfo::CredentialsFile, TextSetter(&TBuildInfo::CredentialsFile))
            .String("OCXName", &TBuildInfo::OCXName, TextSetter(&TBuildInfo::OCXName))
            .String("PrivateKeyFile", &TBuildInfo::PrivateKeyFile, TextSetter(&TBuildInfo::PrivateKeyFile))
            .Boolean("SignCode", &TBuildInfo::SignCode, [](TBuildInfo& Info, bool Value) { Info.SignCode = Value; })
            .Default(false)
            .String("URLPath", &TBuildInfo::URLPath, TextSetter(&TBuildInfo::URLPath))
            .Build();
    return Class;
}

// Another TBuildInfo is copied field by field; any other source goes to TPersistent::Assign.
void TBuildInfo::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TBuildInfo*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    *this = *other;
}

const TEnumType& DistributeTypeType()
{
    static const TEnumType Type("TDistributeType", {"dtTraditional", "dtWeb", "dtTraditionalNet"});
    return Type;
}

// Registers the component's streamed properties and events on top of TFileContainer's, with the
// defaults that the streaming system compares against.
const TMetaClass& TCustomInstall::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomInstall>("TCustomInstall", &TFileContainer::StaticClass())
            .Object("BuildInfo", &TCustomInstall::BuildInfo, &TCustomInstall::SetBuildInfo)
            .Object("Information", &TCustomInstall::Information, &TCustomInstall::SetInformation)
            .Object("PresetupFiles", &TCustomInstall::PresetupFiles, &TCustomInstall::SetPresetupFiles)
            .Object("DialogThemeBitmap", &TCustomInstall::DialogThemeBitmap, &TCustomInstall::SetDialogThemeBitmap)
            .String("GroupName", &TCustomInstall::GroupName, &TCustomInstall::SetGroupName)
            .Boolean("Reboot", &TCustomInstall::Reboot, &TCustomInstall::SetReboot)
            .Default(false)
            .Boolean("AutoMaximizeWindow", &TCustomInstall::AutoMaximizeWindow, &TCustomInstall::SetAutoMaximizeWindow)
            .Default(true)
            .Boolean("HideMainForm", &TCustomInstall::HideMainForm, &TCustomInstall::SetHideMainForm)
            .Default(false)
            .Boolean("RunAutomatic", &TCustomInstall::RunAutomatic, &TCustomInstall::SetRunAutomatic)
            .Default(true)
            .Boolean("UseLoadingProgram", &TCustomInstall::UseLoadingProgram, &TCustomInstall::SetUseLoadingProgram)
            .Default(true)
            .Enum("DistributeType", DistributeTypeType(), &TCustomInstall::DistributeType,
                  &TCustomInstall::SetDistributeType)
            .Default(dtTraditional)
            .Event("OnAfterInitialized", &TCustomInstall::OnAfterInitialized)
            .Event("OnBeforeReadArchiveInfo", &TCustomInstall::OnBeforeReadArchiveInfo)
            .Event("OnAfterReadArchiveInfo", &TCustomInstall::OnAfterReadArchiveInfo)
            .Event("OnBeforeNotifyGoodInstall", &TCustomInstall::OnBeforeNotifyGoodInstall)
            .Event("OnAfterNotifyGoodInstall", &TCustomInstall::OnAfterNotifyGoodInstall)
            .Event("OnBeforeNotifyBadInstall", &TCustomInstall::OnBeforeNotifyBadInstall)
            .Event("OnAfterNotifyBadInstall", &TCustomInstall::OnAfterNotifyBadInstall)
            .Event("OnFailedReboot", &TCustomInstall::OnFailedReboot)
            .Event("OnBeforeReboot", &TCustomInstall::OnBeforeReboot)
            .Event("OnBeforeRunFile", &TCustomInstall::OnBeforeRunFile)
            .Event("OnBeforeShutdown", &TCustomInstall::OnBeforeShutdown)
            .Event("OnUserAbort", &TCustomInstall::OnUserAbort)
            .Event("OnBeforeCleanup", &TCustomInstall::OnBeforeCleanup)
            .Build();
    return Class;
}

const TMetaClass& TInstall::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TInstall>("TInstall", &TCustomInstall::StaticClass()).Build();
    return Class;
}

// Value must not be null; blank or whitespace-only lines are dropped, and the rest keep their
// order.
void TCustomInstall::SetPresetupFiles(TStrings* Value)
{
    presetupFiles_->Clear();
    for (int32_t i = 0; i < Value->Count(); ++i)
        if (!Trim(Value->Strings(i)).empty())
            presetupFiles_->Add(Value->Strings(i));
}

// Turning the loading program on outside of loading resets the archive to the main-archive
// specifier and clears any explicit file. While loading, the streamed values are left as they are.
void TCustomInstall::SetUseLoadingProgram(bool Value)
{
    useLoadingProgram_ = Value;
    if (Value && !Loading()) {
        SetArchiveFileType(PathSpecifiers().SpecifierOfClass(TpsMainArchiveFile::StaticClass()));
        SetArchiveFile("");
    }
}

// While loading, the value is taken without checks, so a stored setting always loads. Otherwise it
// may change only at design time, and any type but dtTraditional needs a net location.
void TCustomInstall::SetDistributeType(TDistributeType Value)
{
    if (!Loading()) {
        if (!ComponentState().Contains(csDesigning))
            throw IEInstall("DistributeType can only be set at design-time");
        if (Value != dtTraditional && !NetLocation())
            throw IEInstallNetLocNil(
                "Must assign a net location via the NetLocation property before you can set the distribute type");
    }
    distributeType_ = Value;
}

// Clearing the location forces dtTraditional, so a net distribution type never stays without a
// location.
void TCustomInstall::SetNetLocation(TCustomNetInstallLocation* Value)
{
    TFileContainer::SetNetLocation(Value);
    if (!Value)
        distributeType_ = dtTraditional;
}

void TCustomInstall::Notification(TComponent* AComponent, TOperation Operation)
{
    // Tested before the base handler runs, so it compares against the location as it was when the
    // removal arrived.
    const bool location = Operation == opRemove && AComponent == NetLocation();
    TFileContainer::Notification(AComponent, Operation);
    if (location)
        distributeType_ = dtTraditional;
}

// Outside of loading, maximizing and hiding exclude each other; SetHideMainForm keeps the same
// rule from the other side.
void TCustomInstall::SetAutoMaximizeWindow(bool Value)
{
    autoMaximizeWindow_ = Value;
    if (Value && !Loading())
        hideMainForm_ = false;
}

void TCustomInstall::SetHideMainForm(bool Value)
{
    hideMainForm_ = Value;
    if (Value && !Loading())
        autoMaximizeWindow_ = false;
}

// The old host's exception handler is removed before the switch and the new one is hooked after
// it; at design time neither happens, matching the constructor.
void TCustomInstall::SetHost(TInstallHost& Value)
{
    if (!ComponentState().Contains(csDesigning))
        host_->CatchExceptions(nullptr);
    host_ = &Value;
    if (TheInstall == this)
        MainArchive().SetHost(Value);
    if (!ComponentState().Contains(csDesigning))
        CatchExceptions();
}

void TCustomInstall::CatchExceptions()
{
    host_->CatchExceptions([this](TObject* Sender, const Exception& E) { HandleException(Sender, E); });
}

// Returns an empty string both for an absent switch and for one given without text; use HasSwitch
// to tell them apart.
std::string TCustomInstall::SwitchValue(char Letter) const
{
    const auto found = switches_.find(Letter);
    return found == switches_.end() ? std::string() : found->second;
}

// Full path of the running executable, found through the module handle 0.
std::string TCustomInstall::ProgramPath() const
{
    char buffer[MAX_PATH + 1] = {};
    GetModuleFileNameA(0, buffer, sizeof buffer);
    return buffer;
}

// -d without an -s value throws. The source folder is the -s value, or else the program's folder,
// without a trailing backslash. The existing run record is looked up without creating one.
// itAlways is selected first, then the first available of default, compact, full and custom.
void TCustomInstall::SetCommandLine(const std::vector<std::string>& Parameters)
{
    switches_ = ParseInstallCommandLine(Parameters);
    if (HasSwitch('D') && SwitchValue('S').empty())
        throw IEInstall("You forgot to pass in the build directory. In Run | Parameters, follow this format: -d "
                        "\"-sC:\\My Build\"");
    sourceDir_ = HasSwitch('S') ? RemoveBackslash(SwitchValue('S')) : RemoveBackslash(ExtractFileDir(ProgramPath()));
    CurrentRunKey() = FindRunRecord(ProgramPath(), false, "");
    TakeRecordedLocalCopy();
    const TInstallType types[] = {itDefault, itCompact, itFull, itCustom};
    SelectInstallType(itAlways);
    for (TInstallType type : types)
        if (InstallTypes() & InstallTypeBit(type)) {
            SelectInstallType(type);
            break;
        }
}

// At run time the process command line, minus the program name, starts the install as soon as the
// component finishes loading.
void TCustomInstall::Loaded()
{
    TFileContainer::Loaded();
    if (ComponentState().Contains(csDesigning))
        return;
    std::vector<std::string> parameters = SplitCommandLine(GetCommandLineA());
    if (!parameters.empty())
        parameters.erase(parameters.begin());
    StartFromCommandLine(parameters);
}

void TCustomInstall::StartFromCommandLine(const std::vector<std::string>& Parameters)
{
    SetCommandLine(Parameters);
    ChooseMainForm();
    Dispatch();
}

// Uses the host's main form, or else the owning form; a missing form is an error only when the
// install must start by itself.
void TCustomInstall::ChooseMainForm()
{
    mainForm_ = host_->MainForm();
    if (!mainForm_)
        mainForm_ = dynamic_cast<TCustomForm*>(Owner());
    if (!mainForm_ && runAutomatic_)
        throw IEInstall("Application.MainForm is undefined and the TInstall is not on a form. Therefore, therefore the "
                        "TInstall can't run the installation automatically");
}

// Switch priority is B, then F, then R; otherwise OnShow is hooked to start the run. A hidden form
// moves to minus twice its size: a 400-wide form gets left -800, off screen but keeping its size.
void TCustomInstall::Dispatch()
{
    if (HasSwitch('B'))
        Build("BUILD.INF");
    else if (HasSwitch('F'))
        TransferToFloppies("a:");
    else if (HasSwitch('R'))
        ContinueInstall();
    else if (mainForm_) {
        savedOnShow_ = mainForm_->OnShow;
        mainForm_->OnShow = [this](TObject* Sender) { MainFormShow(Sender); };
        hookedShow_ = true;
        if (hideMainForm_)
            mainForm_->SetBounds(-2 * mainForm_->Width(), -2 * mainForm_->Height(), mainForm_->Width(),
                                 mainForm_->Height());
    }
}

// A failure is shown through the host; if the host cannot show it, the exception goes up.
// Otherwise the host is asked to terminate, whether the work failed or not.
void TCustomInstall::ShowAndTerminate(const std::function<void()>& Work)
{
    try {
        Work();
    } catch (const Exception& E) {
        if (!host_->ShowMessage(E.Message()))
            throw;
    }
    host_->Terminate();
}

// The file name argument is not used; the build folder comes from the build info instead.
void TCustomInstall::Build(const std::string&)
{
    ShowAndTerminate([this] { BuildDistribution(*this, ProgramPath(), BuildFolderFromBuildInfo(ProgramPath()), true); });
}

void TCustomInstall::TransferToFloppies(const std::string& Drive)
{
    ShowAndTerminate([this, &Drive] {
        if (!HasSwitch('E'))
            throw IEInstall("Sorry... You can only transfer this installation to floppies through the self-extracting "
                            "file. Usage example: setup.exe *TODISK");
        TransferSetupToFloppies(*this, ArchivePath(), Drive);
    });
}

// shown_ makes this run once. It chains the earlier OnShow handler and maximizes if asked. Only
// with RunAutomatic does it restore the old handler and start Execute; otherwise the hook stays,
// and the destructor restores it.
void TCustomInstall::MainFormShow(TObject* Sender)
{
    if (shown_)
        return;
    shown_ = true;
    if (savedOnShow_)
        savedOnShow_(Sender);
    if (autoMaximizeWindow_) {
        mainForm_->SetWindowState(wsMaximized);
        mainForm_->Invalidate();
    }
    if (!runAutomatic_)
        return;
    mainForm_->OnShow = savedOnShow_;
    hookedShow_ = false;
    Execute();
}

// Resets the run state. deferRegistration_ queues ActiveX registrations until RetryRegistrations,
// and running_ routes later exceptions to the bad-install path. It makes or finds the run record,
// wipes stale unfinished items, and for a self-extractor starts the archive at its files copy.
void TCustomInstall::StartRun()
{
    deferRegistration_ = true;
    RegistrationRetries().clear();
    unfinishedCount_ = 0;
    batchFile_.clear();
    running_ = true;
    if (useLoadingProgram_ && !HasSwitch('S'))
        throw IEInstall(
            "The path of the loading program was not passed correctly. If you are running your install project in the "
            "IDE, then you need to add two command line parameters. In Run | Parameters, enter -d \"-sBUILDPATH\", "
            "BUILDPATH being the folder into which the distributables were built, for example -d \"-sC:\\My Build\"");
    const std::string selfExtract = HasSwitch('E') ? AddBackslash(SwitchValue('S')) + SwitchValue('E') : "";
    CurrentRunKey() = FindRunRecord(ProgramPath(), true, selfExtract);
    if (!CurrentRunKey().empty())
        RegDeleteKeyTree(kHKLM, CurrentRunKey() + "\\Unfinished");
    if (HasSwitch('E'))
        MainArchive().SetOffset(ReadSelfExtractTrailer(ArchivePath()).FilesFirst);
}

// The before-event and broadcast come first. The hourglass lasts only for the reading, and the
// remote list is read only for net distribution types.
void TCustomInstall::ReadArchiveInformation()
{
    if (OnBeforeReadArchiveInfo)
        OnBeforeReadArchiveInfo(this);
    Broadcast(this, ncBeforeReadArchiveInfo, nullptr);
    PushStatus("Reading file information...");
    try {
        const THostCursor hourGlass(*host_, crHourGlass);
        ReadArchiveInfo();
        if (distributeType_ != dtTraditional) {
            if (!NetLocation())
                throw IEInstall("Cannot read the remote list of files without a NetLocation");
            ReadRemoteFileList(*NetLocation());
        }
    } catch (...) {
        // The status goes before the failure is shown, not over it.
        PopStatus();
        throw;
    }
    PopStatus();
    if (OnAfterReadArchiveInfo)
        OnAfterReadArchiveInfo(this);
    Broadcast(this, ncAfterReadArchiveInfo, nullptr);
}

// Listeners get these codes in this fixed order, with the welcome between phases 3 and 4.
void TCustomInstall::BroadcastStartPhases()
{
    for (int32_t code :
         {ncStartPhase1, ncStartPhase2, ncStartPhase3, ncWelcome, ncStartPhase4, ncStartPhase5, ncBeforeInstall})
        Broadcast(this, code, nullptr);
}

// Order: prepare the run, read the archive, announce the phases, install with one registry commit,
// register queued ActiveX files, then register a continuation if work is left or a reboot is
// wanted. Finishing happens only when no reboot path took over.
void TCustomInstall::Execute()
{
    StartRun();
    // A Cancel of an earlier run ended that run only.
    MainArchive().SetAbort(false);
    DownloadAborted() = false;
    ReadArchiveInformation();
    if (OnAfterInitialized)
        OnAfterInitialized(this);
    BroadcastStartPhases();
    RunInOneRegistryBatch();
    RetryRegistrations();
    if (unfinishedCount_ > 0 || reboot_)
        WriteContinuation();
    if (RebootIfAsked())
        return;
    FinishGood();
}

void TCustomInstall::RunInOneRegistryBatch()
{
    // The registry writes of the run (each file's uninstall log entry above
    // all) are stored together, and all of them before the run goes on to
    // report its end.
    const RegistryBatch batch;
    Run();
    // A failed commit becomes an exception, which HandleException reports as a bad install while
    // running_ is set.
    if (RegistryBatch::Commit() != ERROR_SUCCESS)
        throw EIRCannotWriteValue("Cannot install into registry");
}

// Clearing the flag first makes registrations happen at once; the list is copied and emptied
// before the calls, so the loop walks a fixed set.
void TCustomInstall::RetryRegistrations()
{
    deferRegistration_ = false;
    const std::vector<TCustomInstallFile*> retries = RegistrationRetries();
    RegistrationRetries().clear();
    for (TCustomInstallFile* file : retries)
        file->RegisterActiveX();
}

// Written under one fixed name, unlike the per-file batch entries in QueueBatchReplacement.
void TCustomInstall::WriteContinuation()
{
    if (!WriteRunOnce("HarvicorUnfinished", ContinuationCommand(ProgramPath(), switches_, sourceDir_), false))
        throw IEInstall("Cannot register the install to be run on reboot in the RunOnce key in the registry");
}

// Returns true whenever a reboot was asked, even if OnBeforeReboot cancelled it, so Execute then
// skips FinishGood and only terminates. The language is saved to the run record so that
// RestoreLanguage can use it after the restart.
bool TCustomInstall::RebootIfAsked()
{
    const bool asked = reboot_;
    if (!asked)
        return false;
    Broadcast(this, ncReboot, nullptr);
    if (reboot_ && OnBeforeReboot) {
        bool proceed = reboot_;
        OnBeforeReboot(this, proceed);
        reboot_ = proceed;
    }
    if (reboot_) {
        if (!CurrentRunKey().empty() && MainTranslator())
            RegWriteInteger(kHKLM, CurrentRunKey(), "Language", MainTranslator()->TranslateIntoLanguage());
        RebootWindows();
    }
    running_ = false;
    host_->Terminate();
    return true;
}

// When the reboot fails, OnFailedReboot replaces the default message.
void TCustomInstall::RebootWindows()
{
    if (ExitWindowsEx(EWX_REBOOT, 0))
        return;
    if (OnFailedReboot)
        OnFailedReboot(this);
    else
        host_->ShowMessage(TranslateText("Could not reboot windows. Please manually reboot windows."));
}

void TCustomInstall::FinishGood()
{
    NotifyGoodInstall();
    WriteCleanupBatch();
    CleanupRegistry();
    // Terminate only asks the loop to end, so the files below still start.
    if (runAutomatic_)
        Shutdown();
    RunFilesAfterInstall();
    running_ = false;
}

// Runs under -r after a reboot: it reopens the run record without creating one, restores the
// language, and gathers every "name;kind" entry. It deletes the Unfinished key before acting, so a
// failure there is not repeated on the next start. Kind 1 entries are batch files to delete;
// others go to the containers of that name, walked from the last, and the run then finishes as a
// good install.
void TCustomInstall::ContinueInstall()
{
    running_ = true;
    CurrentRunKey() = FindRunRecord(ProgramPath(), false, "");
    RestoreLanguage();
    // Throws when the run record was not found, since the entries live under it.
    const std::string key = UnfinishedKey();
    TLocalMachineRegistry registry;
    std::vector<std::string> entries;
    if (registry.OpenKey(key, false)) {
        TStringList names;
        registry.GetValueNames(&names);
        for (int32_t i = 0; i < names.Count(); ++i)
            entries.push_back(names.Strings(i) + ";" + registry.ReadString(names.Strings(i)));
        registry.CloseKey();
    }
    RegDeleteKeyTree(kHKLM, key);
    for (const std::string& entry : entries) {
        // rfind splits at the last ';', so "a;b;2" gives name "a;b" and kind 2.
        const size_t split = entry.rfind(';');
        const std::string name = entry.substr(0, split);
        int32_t kind = 0;
        if (!TryStrToInt(entry.substr(split + 1), kind))
            throw IEInstall("There is an invalid entry for the unfinished install list %s", {entry});
        if (kind == 1) {
            DeleteFileA(name.c_str());
            continue;
        }
        for (int32_t i = InstallContainers().Count() - 1; i >= 0; --i)
            if (SameText(InstallContainers().Containers(i)->Name(), name))
                InstallContainers().Containers(i)->ContinueAfterReboot();
    }
    FinishGood();
}

// The current language is the default read, so a missing value changes nothing.
void TCustomInstall::RestoreLanguage()
{
    TTranslator* translator = MainTranslator();
    if (!translator || CurrentRunKey().empty())
        return;
    const int32_t stored = RegReadInteger(kHKLM, CurrentRunKey(), "Language",
                                          static_cast<int32_t>(translator->TranslateIntoLanguage()));
    // A number that names no language leaves the translator as it is.
    if (stored >= 0 && stored < HrvcLanguageType().Count())
        translator->SetTranslateIntoLanguage(static_cast<THrvcLanguage>(stored));
}

// Outside a run, the exception is just shown. Inside one, running_ is cleared first so that a
// second exception during handling only gets shown. A user abort cleans up quietly and quits only
// under RunAutomatic; any other error is shown and always shuts down, keeping the run record. A
// failure while handling terminates only under RunAutomatic.
void TCustomInstall::HandleException(TObject*, const Exception& E)
{
    if (!running_) {
        host_->ShowException(E);
        return;
    }
    running_ = false;
    try {
        NotifyBadInstall();
        RemoveEmptyMadeFolders();
        if (dynamic_cast<const EAIUserAbort*>(&E)) {
            WriteCleanupBatch();
            CleanupRegistry();
        } else {
            host_->ShowException(E);
        }
        if (runAutomatic_ || !dynamic_cast<const EAIUserAbort*>(&E))
            Shutdown();
    } catch (const Exception&) {
        if (runAutomatic_)
            host_->Terminate();
    }
}

// Order: OnBeforeNotifyGoodInstall, the two broadcasts, then OnAfterNotifyGoodInstall;
// NotifyBadInstall mirrors it.
void TCustomInstall::NotifyGoodInstall()
{
    if (OnBeforeNotifyGoodInstall)
        OnBeforeNotifyGoodInstall(this);
    Broadcast(this, ncGoodInstall, nullptr);
    Broadcast(this, ncAfterGoodInstall, nullptr);
    if (OnAfterNotifyGoodInstall)
        OnAfterNotifyGoodInstall(this);
}

void TCustomInstall::NotifyBadInstall()
{
    if (OnBeforeNotifyBadInstall)
        OnBeforeNotifyBadInstall(this);
    Broadcast(this, ncBadInstall, nullptr);
    Broadcast(this, ncAfterBadInstall, nullptr);
    if (OnAfterNotifyBadInstall)
        OnAfterNotifyBadInstall(this);
}

// Quitting is the default; OnUserAbort may set it to false to keep going.
bool TCustomInstall::AskUserAbort()
{
    bool quitOut = true;
    if (OnUserAbort)
        OnUserAbort(this, quitOut);
    return quitOut;
}

// OnBeforeShutdown may veto termination by clearing quitOut.
void TCustomInstall::Shutdown()
{
    bool quitOut = true;
    if (OnBeforeShutdown)
        OnBeforeShutdown(this, quitOut);
    if (quitOut)
        host_->Terminate();
}

// Duplicates are judged by file name alone, ignoring case, so "A\x.dll" and "B\X.DLL" count as the
// same.
void TCustomInstall::AddPresetupFile(const std::string& Path, bool RefuseDuplicates)
{
    if (RefuseDuplicates)
        for (int32_t i = 0; i < presetupFiles_->Count(); ++i)
            if (SameText(ExtractFileName(presetupFiles_->Strings(i)), ExtractFileName(Path)))
                return;
    presetupFiles_->Add(Path);
}

// The value's name is the item and its data is the kind. The count makes Execute register a
// continuation command.
void TCustomInstall::AddUnfinished(const std::string& Name, int32_t Kind)
{
    RegWriteString(kHKLM, UnfinishedKey(), Name, IntToStr(Kind));
    ++unfinishedCount_;
}

// The batch erases the old file, moves the new one in its place and erases itself. It is also
// recorded as unfinished kind 1, so ContinueInstall deletes it if it is still there.
void TCustomInstall::QueueBatchReplacement(const std::string& OldPath, const std::string& NewPath,
                                           const std::string& FileName)
{
    const std::string batch = ChangeFileExt(GetTempFile(false), ".bat");
    TStringList lines;
    lines.Add("erase \"" + OldPath + "\"");
    lines.Add("move \"" + NewPath + "\" \"" + OldPath + "\"");
    lines.Add("erase \"" + batch + "\"");
    lines.SaveToFile(batch);
    AddUnfinished(batch, 1);
    // A name of its own per file, so a second batch never replaces the first.
    if (!WriteRunOnce("HarvicorBatFile", batch, true))
        throw CreateFmt<IECustomInstallFile>(
            "%s cannot register a routine in the register to move the files after the computer is reboot", {FileName});
}

// Acts only with a loading program, without -d and with -c, and OnBeforeCleanup may veto it. The
// presetup copies in the program's folder are deleted by file name.
void TCustomInstall::WriteCleanupBatch()
{
    if (!useLoadingProgram_ || HasSwitch('D') || !HasSwitch('C'))
        return;
    bool proceed = true;
    if (OnBeforeCleanup)
        OnBeforeCleanup(this, proceed);
    if (!proceed)
        return;
    const std::string folder = AddBackslash(ExtractFileDir(ProgramPath()));
    for (int32_t i = 0; i < presetupFiles_->Count(); ++i)
        DeleteFileA((folder + ExtractFileName(presetupFiles_->Strings(i))).c_str());
    // Only the loader's own folder is removed: one of the machine's
    // temporary folder, where the loader unpacked the program.
    if (!RunsFromTemporaryFolder(ProgramPath()))
        return;
    // The batch lies in the folder it removes, so a run killed before the
    // batch ran leaves it with that folder, which the next setup removes.
    const std::string batch = folder + "CLEANUP.BAT";
    TStringList lines;
    for (const std::string& line : CleanupBatchLines(ProgramPath(), batch))
        lines.Add(line);
    lines.SaveToFile(batch);
    batchFile_ = batch;
}

// Each subkey of the run record may name a LocalFile, which is deleted before the whole record
// goes. The run key is then cleared, so later calls do nothing. The install key and then its
// parent are removed only while empty, stopping at the first one that is missing or still has
// subkeys.
void TCustomInstall::CleanupRegistry()
{
    if (CurrentRunKey().empty())
        return;
    TLocalMachineRegistry registry;
    TStringList names;
    if (registry.OpenKey(CurrentRunKey(), false)) {
        registry.GetKeyNames(&names);
        registry.CloseKey();
    }
    for (int32_t i = 0; i < names.Count(); ++i) {
        const std::string subkey = CurrentRunKey() + "\\" + names.Strings(i);
        const std::string local = RegReadString(kHKLM, subkey, "LocalFile", "");
        if (!local.empty())
            DeleteFileA(local.c_str());
    }
    RegDeleteKeyTree(kHKLM, CurrentRunKey());
    CurrentRunKey().clear();
    for (const char* key : {kInstallKey, "\\Software\\Harvicor"}) {
        if (!registry.OpenKey(key, false))
            return;
        const bool empty = !registry.HasSubKeys();
        registry.CloseKey();
        if (!empty)
            return;
        RegDeleteKeyTree(kHKLM, key);
    }
}

// Walks a copy of the file list. OnBeforeRunFile may clear defaultAction to stop the program from
// being started with WinExec.
void TCustomInstall::RunFilesAfterInstall()
{
    for (TCustomInstallFile* file : std::vector<TCustomInstallFile*>(InstallFiles())) {
        if (!file->RunAfterInstall())
            continue;
        bool defaultAction = true;
        if (OnBeforeRunFile)
            OnBeforeRunFile(this, file, defaultAction);
        if (defaultAction)
            WinExec(file->DestinationPath().c_str(), SW_SHOW);
    }
}

// HandleException treats this type as a quiet abort: it cleans up without showing the message.
EAIUserAbort::EAIUserAbort() : EAI(TranslateText("Installation aborted by the user"))
{
}
