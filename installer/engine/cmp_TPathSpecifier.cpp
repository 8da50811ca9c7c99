/*
 * Registers path specifiers, the components that turn an install object into a directory or file
 * path, and provides the standard kinds and meta variable expansion. Each specifier adds itself to
 * PathSpecifiers on construction, and standard ones also to StandardPathSpecifiers; lookups match
 * the exact class. A caller asks CheckUsable to validate the object, GetDescriptionFor for a label
 * and GetPath for the path; the standard kinds' GetPath either calls CheckUsable first or does the
 * same check through RequiredInstall, so an unusable object throws IEPathSpecifier.
 * EnsureStandardSpecifiers creates one specifier of each standard kind, and ExpandMetaVariables
 * replaces %-letters in a text with folder paths.
 */
#include "installer/engine/cmp_TPathSpecifier.h"

#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/rtl/StrUtils.h"

// Every specifier is in PathSpecifiers from construction to destruction; the destructor removes
// it.
TCustomPathSpecifier::TCustomPathSpecifier(TComponent* AOwner) : TComponent(AOwner)
{
    PathSpecifiers().Add(this);
}

TCustomPathSpecifier::~TCustomPathSpecifier()
{
    PathSpecifiers().Remove(this);
}

const TMetaClass& TCustomPathSpecifier::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomPathSpecifier>("TCustomPathSpecifier", &TComponent::StaticClass()).Build();
    return Class;
}

// The base kind accepts any object.
void TCustomPathSpecifier::CheckUsable(TComponent*)
{
}

std::string TCustomPathSpecifier::GetDescription() const
{
    return "Unspecified";
}

std::string TCustomPathSpecifier::GetDescriptionFor(TComponent*)
{
    return GetDescription();
}

// Clears Path first, so with no OnGetPath handler the result is an empty string.
void TCustomPathSpecifier::GetPath(TComponent* Object, std::string& Path)
{
    Path.clear();
    if (OnGetPath)
        OnGetPath(Object, Path);
}

// A standard specifier sits in both lists, since the base constructor has already added it to
// PathSpecifiers.
TStandardPathSpecifier::TStandardPathSpecifier(TComponent* AOwner) : TCustomPathSpecifier(AOwner)
{
    StandardPathSpecifiers().Add(this);
}

TStandardPathSpecifier::~TStandardPathSpecifier()
{
    StandardPathSpecifiers().Remove(this);
}

const TMetaClass& TStandardPathSpecifier::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TStandardPathSpecifier>("TStandardPathSpecifier", &TCustomPathSpecifier::StaticClass()).Build();
    return Class;
}

// Rejects null with IEPathSpecifierList and otherwise returns the index the base list gives.
int32_t TPathSpecifierList::Add(TCustomPathSpecifier* Specifier)
{
    if (!Specifier)
        throw IEPathSpecifierList("Tried to add a nil object to the path specifier list");
    return TList::Add(Specifier);
}

TCustomPathSpecifier* TPathSpecifierList::Specifiers(int32_t Index) const
{
    return static_cast<TCustomPathSpecifier*>(Items(Index));
}

// Matches the exact class, not a subclass, and throws rather than return null when none is found.
TCustomPathSpecifier* TPathSpecifierList::SpecifierOfClass(const TMetaClass& Class) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (&Specifiers(i)->ClassType() == &Class)
            return Specifiers(i);
    throw IEPathSpecifier("Could not find the path specifier");
}

TPathSpecifierList& PathSpecifiers()
{
    static TPathSpecifierList List;
    return List;
}

TStandardPathSpecList& StandardPathSpecifiers()
{
    static TStandardPathSpecList List;
    return List;
}

// Takes the first ';'-separated entry of the DLLPath registry value, trimmed: "C:\DBE;D:\x" gives
// "C:\DBE". An empty value falls back to the Common Files folder under Program Files;
// RemoveBackslash is applied to the chosen path.
std::string DatabaseEngineDir()
{
    const std::string first = Trim(GetToken(RegReadString(4, "\\SOFTWARE\\Database Engine", "DLLPath", ""), 1, ';'));
    return RemoveBackslash(first.empty() ? GetProgramFilesDir() + "\\Common Files\\Database Engine" : first);
}

// The kinds that serve install objects and the install component.

#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TInstallFile.h"
#include "installer/engine/cmp_TInstallFileGroup.h"
#include "platform/rtl/Format.h"

#include <cctype>

namespace {

// Throws a message naming the kind when Object is not a TInstallObject; a null Object is named by
// an empty string.
TInstallObject* InstallObjectOf(TComponent* Object, const std::string& KindName)
{
    auto* object = dynamic_cast<TInstallObject*>(Object);
    if (!object)
        throw CreateFmt<IEPathSpecifier>(
            "%s must be a %s to use the %s path specifier",
            {Object ? Object->Name() : std::string(), std::string("TInstallObject"), KindName});
    return object;
}

// Throws when there is no current TInstall, naming the object the expansion was for.
TCustomInstall* RequiredInstall(TComponent* Object)
{
    TCustomInstall* install = CurrentInstall();
    if (!install)
        throw CreateFmt<IEPathSpecifier>(
            "There is no TInstall component so the path specifier could not be expanded for %s",
            {Object ? Object->Name() : std::string()});
    return install;
}

// Each kind gets its own static class built once, with TStandardPathSpecifier as parent.
template <class T>
const TMetaClass& SpecifierClass(const char* Name)
{
    static const TMetaClass Class = TClassBuilder<T>(Name, &TStandardPathSpecifier::StaticClass()).Build();
    return Class;
}

} // namespace

TpsContainerArchiveFile::TpsContainerArchiveFile(TComponent* AOwner) : TStandardPathSpecifier(AOwner)
{
    SetKindName("psContainerArchiveFile");
}

const TMetaClass& TpsContainerArchiveFile::StaticClass()
{
    return SpecifierClass<TpsContainerArchiveFile>("TpsContainerArchiveFile");
}

// Requires both a Container and one that derives from TFileRelated, which lets GetPath use the
// cast result without checking it.
void TpsContainerArchiveFile::CheckUsable(TComponent* Object)
{
    TInstallObject* object = InstallObjectOf(Object, KindName());
    if (!object->Container())
        throw CreateFmt<IEPathSpecifier>("Cannot use ddContainerArchiveFile for %s unless you assign a Container",
                                         {object->Name()});
    if (!dynamic_cast<TFileRelated*>(object->Container()))
        throw CreateFmt<IEPathSpecifier>(
            "Cannot use the ddContainerArchiveFile path specifier for %s because the Container is not a TFileRelated "
            "descendant",
            {object->Name()});
}

std::string TpsContainerArchiveFile::GetDescription() const
{
    return "Path to the archive file of the container";
}

void TpsContainerArchiveFile::GetPath(TComponent* Object, std::string& Path)
{
    CheckUsable(Object);
    Path = dynamic_cast<TFileRelated*>(static_cast<TInstallObject*>(Object)->Container())->ArchivePath();
}

TpsContainerDestDir::TpsContainerDestDir(TComponent* AOwner) : TStandardPathSpecifier(AOwner)
{
    SetKindName("psContainerDestDir");
}

const TMetaClass& TpsContainerDestDir::StaticClass()
{
    return SpecifierClass<TpsContainerDestDir>("TpsContainerDestDir");
}

void TpsContainerDestDir::CheckUsable(TComponent* Object)
{
    if (!InstallObjectOf(Object, KindName())->Container())
        throw CreateFmt<IEPathSpecifier>("Cannot use ddContainerDestDir for %s unless you assign a Container",
                                         {Object->Name()});
}

std::string TpsContainerDestDir::GetDescription() const
{
    return "Path of the group (container)";
}

// Uses the group name when the container is a TInstallFileGroup and the container's component name
// otherwise; with no install object or no container it falls back to the fixed text.
std::string TpsContainerDestDir::GetDescriptionFor(TComponent* Object)
{
    auto* object = dynamic_cast<TInstallObject*>(Object);
    if (!object || !object->Container())
        return GetDescription();
    const auto* group = dynamic_cast<const TInstallFileGroup*>(object->Container());
    return Format("Path of the <%s> group", {group ? group->GroupName() : object->Container()->Name()});
}

void TpsContainerDestDir::GetPath(TComponent* Object, std::string& Path)
{
    CheckUsable(Object);
    Path = static_cast<TInstallObject*>(Object)->Container()->DestinationDirectory();
}

TpsInstallSource::TpsInstallSource(TComponent* AOwner) : TStandardPathSpecifier(AOwner)
{
    SetKindName("psInstallSource");
}

const TMetaClass& TpsInstallSource::StaticClass()
{
    return SpecifierClass<TpsInstallSource>("TpsInstallSource");
}

void TpsInstallSource::CheckUsable(TComponent* Object)
{
    RequiredInstall(Object);
}

std::string TpsInstallSource::GetDescription() const
{
    return "Path from which the user ran the install";
}

// Needs only a current install; its source directory comes back without a trailing backslash.
void TpsInstallSource::GetPath(TComponent* Object, std::string& Path)
{
    Path = RemoveBackslash(RequiredInstall(Object)->SourceDir());
}

TpsMainInstall::TpsMainInstall(TComponent* AOwner) : TStandardPathSpecifier(AOwner)
{
    SetKindName("psMainInstall");
}

const TMetaClass& TpsMainInstall::StaticClass()
{
    return SpecifierClass<TpsMainInstall>("TpsMainInstall");
}

// Rejects the TInstall component itself, since its own destination is the path this kind returns.
void TpsMainInstall::CheckUsable(TComponent* Object)
{
    if (RequiredInstall(Object) == Object)
        throw IEPathSpecifier("Cannot use the ddMainInstallDir path specifier for a TInstall component");
}

std::string TpsMainInstall::GetDescription() const
{
    return "Path of the destination directory of the TInstall";
}

void TpsMainInstall::GetPath(TComponent* Object, std::string& Path)
{
    // After CheckUsable has passed, CurrentInstall() is known to be non-null.
    CheckUsable(Object);
    Path = CurrentInstall()->DestinationDirectory();
}

TpsMainArchiveFile::TpsMainArchiveFile(TComponent* AOwner) : TStandardPathSpecifier(AOwner)
{
    SetKindName("psMainArchiveFile");
}

const TMetaClass& TpsMainArchiveFile::StaticClass()
{
    return SpecifierClass<TpsMainArchiveFile>("TpsMainArchiveFile");
}

void TpsMainArchiveFile::CheckUsable(TComponent* Object)
{
    RequiredInstall(Object);
}

std::string TpsMainArchiveFile::GetDescription() const
{
    return "Archive containing most or all non-internet installation files";
}

// Without an E switch the path is the source folder plus "files.1", e.g. "C:\Setup\files.1"; with
// switch value "Setup.exe" it is "C:\Setup\Setup.exe". An E switch with an empty value throws.
void TpsMainArchiveFile::GetPath(TComponent* Object, std::string& Path)
{
    TCustomInstall* install = RequiredInstall(Object);
    const std::string folder = AddBackslash(install->SourceDir());
    if (!install->HasSwitch('E')) {
        Path = folder + "files.1";
        return;
    }
    if (install->SwitchValue('E').empty())
        throw IEInstall(
            "You forgot to pass in the name of the self-extracting executable. Usage example: \"-eSetup.exe\"");
    Path = folder + install->SwitchValue('E');
}

namespace {

using TSpecifierFactory = TCustomPathSpecifier* (*)(TComponent*);

template <class T>
TCustomPathSpecifier* Make(TComponent* Owner)
{
    return new T(Owner);
}

// Pairs a kind's class accessor with a factory that creates it for an owner.
struct TStandardKind {
    const TMetaClass& (*Class)();
    TSpecifierFactory Create;
};

// The order here is the order in which EnsureStandardSpecifiers creates the kinds.
const TStandardKind kStandardKinds[] = {
    {&TpsBDEDLL::StaticClass, &Make<TpsBDEDLL>},
    {&TpsCommonFiles::StaticClass, &Make<TpsCommonFiles>},
    {&TpsContainerArchiveFile::StaticClass, &Make<TpsContainerArchiveFile>},
    {&TpsContainerDestDir::StaticClass, &Make<TpsContainerDestDir>},
    {&TpsDesktopMenu::StaticClass, &Make<TpsDesktopMenu>},
    {&TpsInstallSource::StaticClass, &Make<TpsInstallSource>},
    {&TpsMainInstall::StaticClass, &Make<TpsMainInstall>},
    {&TpsProgramFiles::StaticClass, &Make<TpsProgramFiles>},
    {&TpsProgramMenu::StaticClass, &Make<TpsProgramMenu>},
    {&TpsStartMenu::StaticClass, &Make<TpsStartMenu>},
    {&TpsStartupMenu::StaticClass, &Make<TpsStartupMenu>},
    {&TpsSystem::StaticClass, &Make<TpsSystem>},
    {&TpsMainArchiveFile::StaticClass, &Make<TpsMainArchiveFile>},
    {&TpsWindow::StaticClass, &Make<TpsWindow>},
};

// Looks through all registered specifiers, whatever their owner, for one of exactly this class.
bool ListHolds(const TMetaClass& Class)
{
    for (int32_t i = 0; i < PathSpecifiers().Count(); ++i)
        if (&PathSpecifiers().Specifiers(i)->ClassType() == &Class)
            return true;
    return false;
}

} // namespace

// A null owner creates nothing. With OnlyMissing, a kind that already has any registered specifier
// is skipped.
void EnsureStandardSpecifiers(TComponent* Owner, bool OnlyMissing)
{
    if (!Owner)
        return;
    for (const TStandardKind& kind : kStandardKinds) {
        if (OnlyMissing && ListHolds(kind.Class()))
            continue;
        TCustomPathSpecifier* specifier = kind.Create(Owner);
        // The new specifier takes the kind name only when the owner has no component of that name
        // yet; otherwise it keeps no name.
        if (!Owner->FindComponent(specifier->KindName()))
            specifier->SetName(specifier->KindName());
    }
}

// Returns the first registered TpsContainerDestDir, or null when there is none.
TCustomPathSpecifier* ContainerDestDirSpecifier()
{
    for (int32_t i = 0; i < PathSpecifiers().Count(); ++i)
        if (&PathSpecifiers().Specifiers(i)->ClassType() == &TpsContainerDestDir::StaticClass())
            return PathSpecifiers().Specifiers(i);
    return nullptr;
}

namespace {

// Any object that is not a TInstallContainer, null included, throws with the "component is Nil"
// message.
std::string ObjectDestination(TComponent* Object)
{
    auto* container = dynamic_cast<TInstallContainer*>(Object);
    if (!container)
        throw EAICannotExpandContainerDirMV(
            TranslateText("Cannot expand the %a meta variable because the component is Nil"));
    return container->DestinationDirectory();
}

// A null Object and an object without a container give different messages; an object that is not a
// TInstallObject gets the Container message.
std::string ContainerDestination(TComponent* Object)
{
    auto* object = dynamic_cast<TInstallObject*>(Object);
    if (!Object)
        throw EAICannotExpandContainerDirMV(
            TranslateText("Cannot expand the %c meta variable because the component is Nil"));
    if (!object || !object->Container())
        throw EAICannotExpandContainerDirMV(
            TranslateText("Cannot expand the %c meta variable because the Container property is Nil"));
    return object->Container()->DestinationDirectory();
}

std::string InstallDestination()
{
    if (!CurrentInstall())
        throw EAICannotExpandInstallDirMV(
            TranslateText("Cannot expand the %i meta variable because there is no TInstall component"));
    return CurrentInstall()->DestinationDirectory();
}

// The letter is matched case-insensitively, so "%P" and "%p" both give the Program Files folder;
// an unknown letter gives an empty string.
std::string MetaVariable(char Letter, TComponent* Object)
{
    switch (static_cast<char>(std::tolower(static_cast<unsigned char>(Letter)))) {
    case '%': return "%";
    case 'a': return ObjectDestination(Object);
    case 'b': return GetProgramsFolder();
    case 'c': return ContainerDestination(Object);
    case 'd': return GetDesktopFolder();
    case 'f': return GetCommonFilesDir();
    case 'i': return InstallDestination();
    case 'm': return GetStartMenuFolder();
    case 'p': return GetProgramFilesDir();
    case 's': return GetSystemDir();
    case 'w': return GetWindowsDir();
    default: return "";
    }
}

} // namespace

// Example: "%p\App" becomes the Program Files folder without its trailing backslash, followed by
// "\App". "%%" gives one "%", and an unknown letter such as "%x" is dropped.
void ExpandMetaVariables(const std::string& Text, TComponent* Object, std::string& Result)
{
    std::string expanded;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '%') {
            expanded += Text[i];
            continue;
        }
        // A lone "%" at the end of the text is dropped.
        if (i + 1 == Text.size())
            break;
        const char letter = Text[++i];
        expanded += letter == '%' ? std::string("%") : RemoveBackslash(MetaVariable(letter, Object));
    }
    // Result is assigned only at the end, so it may be the same string as Text, and it is left
    // unchanged if a meta variable throws.
    Result = expanded;
}
