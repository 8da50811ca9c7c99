/*
 * Builds the shortcut part of an install tree: at most one main link group, sub groups inside it,
 * and links that each write one shortcut when installed. Links and sub groups add themselves to
 * process-wide lists when constructed, and the main group is found by scanning the install
 * containers. A link's target is ObjectLocationType's path followed by ObjectLocation; the
 * psObjectLink specifier resolves that path to the file or container in ObjectLink. On install a
 * link prepares what it points at, then writes a .URL file, a shell link or a Program Manager
 * item, and logs the path for the uninstaller.
 */
#include "installer/engine/cmp_TInstallShellLink.h"

#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TProgramManager.h"
#include "installer/engine/cmp_TUninstallEXE.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/ProfileApi.h"
#include "platform/win/user/ShellLink.h"

namespace {

const char* const kBlankLinkName = "The LinkName is blank for %s and therefore could not be installed";
// Filled with the link's name and the reported error text.
const char* const kNotInstalled = "The TCustomInstallShellLink %s name could not be installed. The following error was "
                                  "reported %s";

// Builds one metaclass per T, each derived from TStandardPathSpecifier; only the first call for a
// given T uses Name.
template <class T>
const TMetaClass& SpecifierClass(const char* Name)
{
    static const TMetaClass Class = TClassBuilder<T>(Name, &TStandardPathSpecifier::StaticClass()).Build();
    return Class;
}

TCustomPathSpecifier* StandardSpecifier(const TMetaClass& Class)
{
    return StandardPathSpecifiers().SpecifierOfClass(Class);
}

TCustomPathSpecifier* ObjectLinkSpecifier()
{
    return StandardSpecifier(TpsObjectLink::StaticClass());
}

// Makes one psObjectLink specifier with Owner unless one lives.
void EnsureObjectLinkSpecifier(TComponent* Owner)
{
    // With no owner nothing is made; otherwise any TpsObjectLink already in PathSpecifiers,
    // matched by exact class, stops a second one being created.
    if (!Owner)
        return;
    for (int32_t i = 0; i < PathSpecifiers().Count(); ++i)
        if (&PathSpecifiers().Specifiers(i)->ClassType() == &TpsObjectLink::StaticClass())
            return;
    // The new specifier belongs to Owner and takes KindName as its component name only when Owner
    // has no component of that name yet.
    auto* specifier = new TpsObjectLink(Owner);
    if (!Owner->FindComponent(specifier->KindName()))
        specifier->SetName(specifier->KindName());
}

TSubLinkGroup* FirstSubLinkGroup()
{
    // Only the first registered sub group is returned, and new TInstallSubLink components are
    // placed in it.
    return SubLinkGroups().Count() ? static_cast<TSubLinkGroup*>(SubLinkGroups().Items(0)) : nullptr;
}

// Throws IEShellLinkGroup with Message when there is no main group, so callers never receive null.
TMainLinkGroup* RequiredMainGroup(const char* Message)
{
    TMainLinkGroup* group = MainLinkGroup();
    if (!group)
        throw IEShellLinkGroup(Message);
    return group;
}

const char* const kNeedsMainGroup = "To create a TInstallMainLink you must first have a TMainLinkGroup component in "
                                    "your project";
const char* const kMainMustContain = "The TMainLinkGroup component must be the Container for TInstallMainLink and "
                                     "TSubLinkGroup components";

// The text the shell's error codes are reported with.
std::string OleErrorText(HRESULT Code)
{
    // Five specific codes get fixed translated texts, zero gives an empty string, and any other
    // code appears as a signed decimal in "System error %d".
    switch (static_cast<uint32_t>(Code)) {
    case 0x8000FFFFu: return TranslateText("Indicates an unexpected error occurred");
    case 0x80040110u: return TranslateText("Indicates this class cannot be created as part of an aggregate");
    case 0x80040154u:
        return TranslateText("Indicates that a specified class is not registered in the registration database");
    case 0x8007000Eu: return TranslateText("Out of memory");
    case 0x80070057u: return TranslateText("Indicates one or more arguments are invalid");
    case 0: return "";
    default: return Format("System error %d", {static_cast<int32_t>(Code)});
    }
}

// The text after Scheme ("HTTP://") in Location, found without regard to case.
bool TextAfterScheme(const std::string& Location, const std::string& Scheme, std::string& Rest)
{
    // Only Location is uppercased, so Scheme must be passed in upper case. The match may be
    // anywhere in Location, and Rest is everything after its first occurrence.
    const size_t at = UpperCase(Location).find(Scheme);
    if (at == std::string::npos)
        return false;
    Rest = Location.substr(at + Scheme.size());
    return true;
}

} // namespace

const TEnumType& MethodTypeType()
{
    // The names follow TMethodType's declaration order, so each name's index is its enum value.
    static const TEnumType Type("TMethodType", {"mtAutoDetect", "mtShellLinkInterface", "mtProgramManager"});
    return Type;
}

int32_t TShellLinkList::Add(TObject* Item)
{
    // A null item is refused with this list's own message and is not stored.
    if (!Item)
        throw IEInstallShellLinkList(blankMessage_);
    return TList::Add(Item);
}

TShellLinkList& ShellLinks()
{
    // Each of the three lists is a function-local static, built on first use and shared by every
    // component in the process.
    static TShellLinkList List("Cannot add a blank entry to the shell link list");
    return List;
}

TShellLinkList& MainLinks()
{
    static TShellLinkList List("Cannot add a blank entry to the shell link list");
    return List;
}

TShellLinkList& SubLinkGroups()
{
    static TShellLinkList List("Cannot add a blank entry to the shell link group list");
    return List;
}

TMainLinkGroup* MainLinkGroup()
{
    // Returns the first TMainLinkGroup among the install containers; the TMainLinkGroup
    // constructor relies on this to refuse a second one.
    for (int32_t i = 0; i < InstallContainers().Count(); ++i)
        if (auto* group = dynamic_cast<TMainLinkGroup*>(InstallContainers().Containers(i)))
            return group;
    return nullptr;
}

// psObjectLink

TpsObjectLink::TpsObjectLink(TComponent* AOwner) : TStandardPathSpecifier(AOwner)
{
    SetKindName("psObjectLink");
}

const TMetaClass& TpsObjectLink::StaticClass()
{
    return SpecifierClass<TpsObjectLink>("TpsObjectLink");
}

void TpsObjectLink::CheckUsable(TComponent* Object)
{
    auto* link = dynamic_cast<TCustomInstallShellLink*>(Object);
    // Only a link may use this specifier, and only once its ObjectLink is set; either failure
    // throws IEPathSpecifier.
    if (!link)
        throw CreateFmt<IEPathSpecifier>(
            "%s must be a %s to use the %s path specifier",
            {Object ? Object->Name() : std::string(), "TCustomInstallShellLink", KindName()});
    if (!link->ObjectLink())
        throw CreateFmt<IEPathSpecifier>("Cannot use ddObjectLink for %s unless you assign a value to ObjectLink",
                                         {link->Name()});
}

std::string TpsObjectLink::GetDescription() const
{
    return "Path of the file or file group in the ObjectLink property";
}

void TpsObjectLink::GetPath(TComponent* Object, std::string& Path)
{
    // After CheckUsable the object is known to be a link with a non-null ObjectLink, so the cast
    // and the dereference below hold.
    CheckUsable(Object);
    TInstallContainer* target = static_cast<TCustomInstallShellLink*>(Object)->ObjectLink();
    // A file resolves to its own destination path, and any other container resolves to its
    // destination directory.
    if (auto* file = dynamic_cast<TCustomInstallFile*>(target))
        Path = file->DestinationPath();
    else
        Path = target->DestinationDirectory();
}

// Link groups

TCustomShellLinkGroup::TCustomShellLinkGroup(TComponent* AOwner) : TInstallObject(AOwner)
{
}

const TMetaClass& TCustomShellLinkGroup::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomShellLinkGroup>("TCustomShellLinkGroup", &TInstallObject::StaticClass()).Build();
    return Class;
}

void TCustomShellLinkGroup::SetContainer(TInstallContainer* Value)
{
    // DestDir is read before the base call and set again after it, so the folder name survives the
    // move whatever the base does to it.
    const std::string folder = DestDir();
    TInstallObject::SetContainer(Value);
    SetDestDir(folder);
}

void TCustomShellLinkGroup::RemoveContainer(TInstallContainer* Node)
{
    // Compared before the base call, which may change Container(). Losing its own container
    // deletes the group unless it is already being destroyed.
    const bool ownContainer = Node == Container();
    TInstallObject::RemoveContainer(Node);
    if (ownContainer && !ComponentState().Contains(csDestroying))
        delete this;
}

void TCustomShellLinkGroup::CreateFolder()
{
    const std::string folder = DestinationDirectory();
    // ForceInstallDirectories also creates missing parents; a false result throws IEShellLinkGroup
    // naming the folder.
    if (!ForceInstallDirectories(folder))
        throw CreateFmt<IEShellLinkGroup>("Cannot create the folder %s", {folder});
}

void TCustomShellLinkGroup::InstallContent()
{
    // Other components are told which link folder is current before the folder is created and the
    // group's contents are installed.
    Broadcast(this, ncSelectLinkFolder, this);
    CreateFolder();
    TInstallObject::InstallContent();
}

TMainLinkGroup::TMainLinkGroup(TComponent* AOwner) : TCustomShellLinkGroup(AOwner)
{
    // Passes only when this is the first TMainLinkGroup among the install containers, so a second
    // one throws from its constructor.
    if (MainLinkGroup() != this)
        throw IEShellLinkGroup("You can only have one TMainLinkGroup component in your project");
    TCustomShellLinkGroup::SetDestDirType(StandardSpecifier(TpsProgramMenu::StaticClass()));
    TCustomInstall* install = CurrentInstall();
    // The folder is named after the current install's product, e.g. "\My product" with default
    // information; with no install it is "\MainFolderName".
    SetDestDir("\\" + (install ? install->Information()->ProductName() : std::string("MainFolderName")));
}

const TMetaClass& TMainLinkGroup::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TMainLinkGroup>("TMainLinkGroup", &TCustomShellLinkGroup::StaticClass()).Build();
    return Class;
}

void TMainLinkGroup::SetDestDirType(TCustomPathSpecifier*)
{
    // Any requested specifier is ignored, so the main group always stays on the program-menu path.
    TCustomShellLinkGroup::SetDestDirType(StandardSpecifier(TpsProgramMenu::StaticClass()));
}

TSubLinkGroup::TSubLinkGroup(TComponent* AOwner) : TCustomShellLinkGroup(AOwner)
{
    // A main group must already exist; the new sub group is registered, placed under it and given
    // a default folder name.
    TMainLinkGroup* group = RequiredMainGroup(kNeedsMainGroup);
    SubLinkGroups().Add(this);
    TSubLinkGroup::SetContainer(group);
    SetDestDir("\\ASubGroup");
}

TSubLinkGroup::~TSubLinkGroup()
{
    // Unregisters so that SubLinkGroups keeps no pointer to the deleted group.
    SubLinkGroups().Remove(this);
}

const TMetaClass& TSubLinkGroup::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TSubLinkGroup>("TSubLinkGroup", &TCustomShellLinkGroup::StaticClass()).Build();
    return Class;
}

void TSubLinkGroup::SetContainer(TInstallContainer* Value)
{
    // Only a TMainLinkGroup may contain a sub group; after the move the sub group takes its
    // destination specifier from that container.
    if (!dynamic_cast<TMainLinkGroup*>(Value))
        throw IEShellLinkGroup(kMainMustContain);
    TCustomShellLinkGroup::SetContainer(Value);
    TCustomShellLinkGroup::SetDestDirType(ContainerDestDirSpecifier());
}

void TSubLinkGroup::SetDestDirType(TCustomPathSpecifier*)
{
    // The argument is ignored so that a sub group's specifier always follows its container's.
    TCustomShellLinkGroup::SetDestDirType(ContainerDestDirSpecifier());
}

// Links

TCustomInstallShellLink::TCustomInstallShellLink(TComponent* AOwner) : TInstallObject(AOwner)
{
    // Each link makes sure a psObjectLink specifier exists under its owner, then joins ShellLinks.
    EnsureObjectLinkSpecifier(AOwner);
    ShellLinks().Add(this);
}

TCustomInstallShellLink::~TCustomInstallShellLink()
{
    // Removed from both lists because main links are in MainLinks as well as in ShellLinks.
    ShellLinks().Remove(this);
    MainLinks().Remove(this);
}

const TMetaClass& TCustomInstallShellLink::StaticClass()
{
    using L = TCustomInstallShellLink;
    // Every property here is streamed through the getters and setters named, so loading runs the
    // setter logic below with Loading() true.
    static const TMetaClass Class =
        TClassBuilder<L>("TCustomInstallShellLink", &TInstallObject::StaticClass())
            .Integer("HotKey", &L::HotKey, &L::SetHotKey)
            .Default(0)
            .String("LinkName", &L::LinkName, [](L& Link, const std::string& V) { Link.SetLinkName(V); })
            .Enum("Method", MethodTypeType(), &L::Method, &L::SetMethod)
            .Default(mtAutoDetect)
            .Component("ObjectLink", &L::ObjectLink, [](L& Link, TInstallContainer* V) { Link.SetObjectLink(V); })
            .String("ObjectLocation", &L::ObjectLocation,
                    [](L& Link, const std::string& V) { Link.SetObjectLocation(V); })
            .Component("ObjectLocationType", &L::ObjectLocationType,
                       [](L& Link, TCustomPathSpecifier* V) { Link.SetObjectLocationType(V); })
            .String("Parameters", &L::Parameters, &L::SetParameters)
            .Build();
    return Class;
}

void TCustomInstallShellLink::SetLinkName(const std::string& Value)
{
    // While loading, or when the name is empty, the value is kept exactly as given.
    if (Loading() || Value.empty()) {
        linkName_ = Value;
        return;
    }
    const std::string extension = ExtractFileExt(Value);
    // A .URL name clears ObjectLink, since an Internet shortcut links to no file; a .LNK name is
    // kept as given.
    if (SameText(extension, ".URL")) {
        SetObjectLink(nullptr);
        linkName_ = Value;
        return;
    }
    if (SameText(extension, ".LNK")) {
        linkName_ = Value;
        return;
    }
    // Any other value takes the current name's extension in upper case, or .LNK when there is
    // none: "Readme" becomes "Readme.URL" after "Old.url", and "Readme.LNK" after an empty name.
    const std::string previous = UpperCase(ExtractFileExt(linkName_));
    linkName_ = ChangeFileExt(Value, previous.empty() ? ".LNK" : previous);
}

void TCustomInstallShellLink::SetObjectLink(TInstallContainer* Value)
{
    // Free notification moves from the old object to the new one, so Notification can clear the
    // pointer if the linked object is freed.
    if (objectLink_)
        objectLink_->RemoveFreeNotification(this);
    // objectLink_ is stored before SetObjectLocationType is called below, because its CheckUsable
    // call needs ObjectLink to be set.
    objectLink_ = Value;
    if (Value)
        Value->FreeNotification(this);
    // While loading only the pointer is kept; the location type, location and name stay as
    // streamed.
    if (Loading())
        return;
    if (!Value) {
        SetObjectLocationType(nullptr);
        return;
    }
    // A linked object makes psObjectLink the target's source with an empty relative location. The
    // link is named after the object: a file's destination name with .lnk, a file group's
    // GroupName plus .lnk, or otherwise the component name plus .lnk.
    SetObjectLocationType(ObjectLinkSpecifier());
    objectLocation_.clear();
    if (auto* file = dynamic_cast<TCustomInstallFile*>(Value))
        linkName_ = ChangeFileExt(file->DestName(), ".lnk");
    else if (auto* group = dynamic_cast<TInstallFileGroup*>(Value))
        linkName_ = group->GroupName() + ".lnk";
    else
        linkName_ = Value->Name() + ".lnk";
    // A link with no container yet is placed inside the linked object.
    if (!Container())
        AttachTo(Value);
}

void TCustomInstallShellLink::SetObjectLocation(const std::string& Value)
{
    // When the location type is psObjectLink the stored location stays empty, because the target
    // is the linked object itself.
    objectLocation_ = objectLocationType_ == ObjectLinkSpecifier() && objectLocationType_ ? std::string() : Value;
    // A name is derived only outside loading, and only while LinkName is empty or just ".LNK".
    if (Loading() || !(linkName_.empty() || SameText(linkName_, ".LNK")))
        return;
    std::string rest;
    if (TextAfterScheme(Value, "HTTP://", rest) || TextAfterScheme(Value, "FTP://", rest))
        linkName_ = FileNameSafe(rest) + ".URL";
    else
        SetLinkName(ChangeFileExt(ExtractFileName(Value), ""));
}

void TCustomInstallShellLink::SetObjectLocationType(TCustomPathSpecifier* Value)
{
    // CheckUsable runs before anything changes, so a refused specifier throws and leaves the old
    // one in place. It is skipped while loading, when ObjectLink may not be set yet.
    if (Value && !Loading())
        Value->CheckUsable(this);
    if (objectLocationType_)
        objectLocationType_->RemoveFreeNotification(this);
    objectLocationType_ = Value;
    if (!Value)
        return;
    Value->FreeNotification(this);
    // Choosing psObjectLink empties ObjectLocation, which matches what SetObjectLocation stores
    // for that type.
    if (&Value->ClassType() == &TpsObjectLink::StaticClass())
        objectLocation_.clear();
}

std::string TCustomInstallShellLink::GetTargetPath()
{
    // With no type the location is used as a full path. With a type, its path and ObjectLocation
    // are joined with no separator added, so any needed backslash must be part of ObjectLocation.
    if (!objectLocationType_)
        return RemoveBackslash(objectLocation_);
    std::string base;
    objectLocationType_->GetPath(this, base);
    return base + objectLocation_;
}

std::string TCustomInstallShellLink::LinkFilePath()
{
    return AddBackslash(DestinationDirectory()) + linkName_;
}

void TCustomInstallShellLink::AttachTo(TInstallContainer* Value)
{
    // Calls the TInstallObject setter directly, so the container checks in the TInstallMainLink
    // and TInstallSubLink overrides do not run here.
    TInstallObject::SetContainer(Value);
}

void TCustomInstallShellLink::RemoveContainer(TInstallContainer* Node)
{
    // Checked before the base call. Losing either the container or the linked object deletes the
    // link unless it is already being destroyed, and a removed linked object is forgotten first.
    const bool linked = Node == Container() || Node == objectLink_;
    TInstallObject::RemoveContainer(Node);
    if (Node == objectLink_)
        objectLink_ = nullptr;
    if (linked && !ComponentState().Contains(csDestroying))
        delete this;
}

void TCustomInstallShellLink::Notification(TComponent* AComponent, TOperation Operation)
{
    TInstallObject::Notification(AComponent, Operation);
    // Only removals matter here: pointers to a freed specifier or a freed linked object are
    // cleared so they do not dangle.
    if (Operation != opRemove)
        return;
    if (AComponent == objectLocationType_)
        objectLocationType_ = nullptr;
    if (AComponent == objectLink_)
        objectLink_ = nullptr;
}

void TCustomInstallShellLink::InstallContent()
{
    // Cleared first so that a failed or skipped run leaves nothing for WriteUninstallLog to
    // record.
    written_.clear();
    if (Trim(linkName_).empty())
        throw CreateFmt<IEInstallShellLink>(kBlankLinkName, {Name()});
    // A link whose linked object was not installed is skipped quietly, and
    // TInstallObject::InstallContent is not called for it.
    if (objectLink_ && !objectLink_->Installed())
        return;
    // Preparation comes before the shortcut is written, so the parameters and the linked folder
    // are in place first.
    PrepareObjectLink();
    CreateShortcut();
    TInstallObject::InstallContent();
}

void TCustomInstallShellLink::PrepareObjectLink()
{
    // A link to the uninstaller gets the product name as its Parameters; with no current install
    // this throws.
    if (dynamic_cast<TUninstallEXE*>(objectLink_)) {
        TCustomInstall* install = CurrentInstall();
        if (!install)
            throw CreateFmt<IEInstallShellLink>("%s cannot perform operation because there is no TInstall component",
                                                {Name()});
        parameters_ = install->Information()->ProductName();
    }
    // A linked group's folder is created first so that the shortcut points at a folder that
    // exists.
    if (auto* group = dynamic_cast<TCustomShellLinkGroup*>(objectLink_))
        group->CreateFolder();
}

void TCustomInstallShellLink::CreateShortcut()
{
    // A .URL name always produces an Internet shortcut, whatever Method says; otherwise Method
    // chooses between a shell link and a Program Manager item.
    if (SameText(ExtractFileExt(linkName_), ".URL"))
        CreateUrlFile();
    else if (UsesShellLinks())
        CreateShellLinkFile();
    else
        CreateProgmanItem();
}

bool TCustomInstallShellLink::UsesShellLinks() const
{
    // An explicit Method wins; auto-detect uses shell links only on the two Windows kinds listed,
    // and Program Manager on all others.
    if (method_ != mtAutoDetect)
        return method_ == mtShellLinkInterface;
    const int32_t kind = GetWindowsKind();
    return kind == wkWindows95 || kind == wkWindowsNT;
}

void TCustomInstallShellLink::CreateUrlFile()
{
    // The folder is forced and the path logged before writing, so the uninstall log knows the file
    // even if the write stops partway.
    ForceInstallDirectories(DestinationDirectory());
    const std::string path = LinkFilePath();
    LogLinkFile(path);
    // Writes the INI section InternetShortcut with URL set to ObjectLocation; a zero return from
    // the profile call throws.
    if (!WritePrivateProfileStringA("InternetShortcut", "URL", objectLocation_.c_str(), path.c_str()))
        throw CreateFmt<IEInstallShellLink>(kNotInstalled, {Name(), "Unable to write to " + path});
    written_ = path;
}

void TCustomInstallShellLink::CreateShellLinkFile()
{
    ForceInstallDirectories(DestinationDirectory());
    std::string arguments;
    // Meta variables in Parameters are expanded against this link before being passed on as the
    // arguments.
    ExpandMetaVariables(parameters_, this, arguments);
    const std::string target = GetTargetPath();
    // Errors that are already IEInstallShellLink pass through unchanged; any other Exception is
    // rethrown with the link's name and its message.
    try {
        SaveShellLink(target, arguments);
    } catch (const IEInstallShellLink&) {
        throw;
    } catch (const Exception& E) {
        throw CreateFmt<IEInstallShellLink>(kNotInstalled, {Name(), E.Message()});
    }
}

void TCustomInstallShellLink::SaveShellLink(const std::string& Target, const std::string& Arguments)
{
    TShellLinkObject link;
    LogLinkFile(LinkFilePath());
    const std::string folder = RemoveBackslash(ExtractFilePath(Target));
    // The link path is cut to MAX_PATH characters before it is converted to the wide string that
    // Save needs.
    const std::u16string file = AnsiToWide(LinkFilePath().substr(0, MAX_PATH));
    // The braced list runs all five calls from left to right before any result is checked; the
    // first result other than S_OK throws with its text and code.
    for (const HRESULT result :
         {link.SetPath(Target.c_str()), link.SetHotkey(hotKey_), link.SetArguments(Arguments.c_str()),
          link.SetWorkingDirectory(folder.c_str()), link.Save(file.c_str(), TRUE)}) {
        if (result != S_OK)
            throw CreateFmt<IEInstallShellLink>(
                "The TCustomInstallShellLink %s name could not be installed. The following error was reported %s. "
                "Error code %d",
                {Name(), OleErrorText(result), static_cast<int32_t>(result)});
    }
    // Recorded only after every result was S_OK, so WriteUninstallLog later adds the path of a
    // link that was saved.
    written_ = LinkFilePath();
}

void TCustomInstallShellLink::CreateProgmanItem()
{
    // Program Manager items are made only under the program-menu specifier; any other destination
    // makes nothing and leaves written_ empty.
    if (!DestDirType() || &DestDirType()->ClassType() != &TpsProgramMenu::StaticClass())
        return;
    // The group is the last folder name of the destination, e.g. "My product" from a folder ending
    // in "\My product\". A blank group throws the blank-name error.
    const std::string group = Trim(ExtractFileName(RemoveBackslash(DestinationDirectory())));
    if (group.empty())
        throw CreateFmt<IEInstallShellLink>(kBlankLinkName, {Name()});
    TProgramManager& manager = ProgramManager();
    manager.CreateGroup(group);
    const std::string item = ChangeFileExt(linkName_, "");
    // When an item of the same name already exists, ReplaceItem is called for it before AddItem.
    if (manager.FindItem(item) != -1)
        manager.ReplaceItem(item);
    std::string arguments;
    ExpandMetaVariables(parameters_, this, arguments);
    const std::string target = GetTargetPath();
    // The command line is the quoted target followed by the arguments, and the working folder is
    // the target's folder in quotes.
    manager.AddItem("\"" + target + "\" " + arguments, item, "", "\"" + RemoveBackslash(ExtractFilePath(target)) + "\"",
                    0, "");
    // written_ records the link-file path even though the item itself is held by Program Manager.
    written_ = LinkFilePath();
}

void TCustomInstallShellLink::LogLinkFile(const std::string& Path)
{
    // An empty ProductLogKey skips logging; a failed append throws.
    const std::string key = ProductLogKey();
    if (!key.empty() && !AppendFilesLogEntry(key, Path))
        throw CreateFmt<IEInstallShellLink>("Cannot write the uninstall log entry of %s", {Path});
}

void TCustomInstallShellLink::WriteUninstallLog(const std::string& Key)
{
    // Nothing is logged when this run made no link.
    if (written_.empty())
        return;
    if (!AppendFilesLogEntry(Key, written_))
        throw CreateFmt<IEInstallShellLink>("Cannot write the uninstall log entry of %s", {written_});
}

const TMetaClass& TInstallShellLink::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallShellLink>("TInstallShellLink", &TCustomInstallShellLink::StaticClass()).Build();
    return Class;
}

TInstallMainLink::TInstallMainLink(TComponent* AOwner) : TCustomInstallShellLink(AOwner)
{
    // A main group must already exist; the link joins MainLinks and is placed under that group.
    TMainLinkGroup* group = RequiredMainGroup(kNeedsMainGroup);
    MainLinks().Add(this);
    TInstallMainLink::SetContainer(group);
}

const TMetaClass& TInstallMainLink::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallMainLink>("TInstallMainLink", &TCustomInstallShellLink::StaticClass()).Build();
    return Class;
}

void TInstallMainLink::SetContainer(TInstallContainer* Value)
{
    // Only a TMainLinkGroup may contain a main link; after attaching, the link's specifier follows
    // its container's.
    if (!dynamic_cast<TMainLinkGroup*>(Value))
        throw IEInstallShellLink(kMainMustContain);
    AttachTo(Value);
    TCustomInstallShellLink::SetDestDirType(ContainerDestDirSpecifier());
}

void TInstallMainLink::SetDestDirType(TCustomPathSpecifier*)
{
    // The argument is ignored so that a main link's specifier always follows its container's.
    TCustomInstallShellLink::SetDestDirType(ContainerDestDirSpecifier());
}

TInstallSubLink::TInstallSubLink(TComponent* AOwner) : TCustomInstallShellLink(AOwner)
{
    // New sub links go into the first registered sub group; when there is none this throws.
    TSubLinkGroup* group = FirstSubLinkGroup();
    if (!group)
        throw IEShellLinkGroup("To create a TInstallSubLink you must first have at least one TSubLinkGroup component "
                               "in your project");
    TInstallSubLink::SetContainer(group);
}

const TMetaClass& TInstallSubLink::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallSubLink>("TInstallSubLink", &TCustomInstallShellLink::StaticClass()).Build();
    return Class;
}

void TInstallSubLink::SetContainer(TInstallContainer* Value)
{
    // Only a TSubLinkGroup may contain a sub link; after attaching, the link's specifier follows
    // its container's.
    if (!dynamic_cast<TSubLinkGroup*>(Value))
        throw IEInstallShellLink("A TSubLinkGroup component must be the Container for TInstallSubLink components");
    AttachTo(Value);
    TCustomInstallShellLink::SetDestDirType(ContainerDestDirSpecifier());
}

void TInstallSubLink::SetDestDirType(TCustomPathSpecifier*)
{
    // The argument is ignored so that a sub link's specifier always follows its container's.
    TCustomInstallShellLink::SetDestDirType(ContainerDestDirSpecifier());
}
