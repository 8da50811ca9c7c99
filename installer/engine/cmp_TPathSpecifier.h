// Path specifiers: components that turn an install object into the absolute
// folder of a named kind (the Program Files folder, the Start menu, the
// Windows folder ...). Every specifier joins the global specifier list while
// it lives, the standard ones the standard list as well. Paths come without a
// trailing backslash.
#pragma once

#include "installer/engine/cmp_TTranslator.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/Lists.h"

#include <functional>
#include <string>

class IEPathSpecifier : public IException {
public:
    using IException::IException;
};
class IEPathSpecifierList : public IException {
public:
    using IException::IException;
};

using TGetPathEvent = std::function<void(TComponent* Object, std::string& Path)>;

class TCustomPathSpecifier : public TComponent {
public:
    explicit TCustomPathSpecifier(TComponent* AOwner);
    ~TCustomPathSpecifier() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& KindName() const { return kindName_; }

    // Raises when the specifier can't serve Object; the base serves any.
    virtual void CheckUsable(TComponent* Object);
    virtual std::string GetDescription() const;
    virtual std::string GetDescriptionFor(TComponent* Object);
    // The base asks OnGetPath; empty without a handler.
    virtual void GetPath(TComponent* Object, std::string& Path);

    // For specifiers whose path the application gives.
    TGetPathEvent OnGetPath;

protected:
    void SetKindName(std::string Value) { kindName_ = std::move(Value); }

private:
    std::string kindName_;
};

class TStandardPathSpecifier : public TCustomPathSpecifier {
public:
    explicit TStandardPathSpecifier(TComponent* AOwner);
    ~TStandardPathSpecifier() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

class TPathSpecifierList : public TList {
public:
    std::string ClassName() const override { return "TPathSpecifierList"; }
    // IEPathSpecifierList for nil.
    int32_t Add(TCustomPathSpecifier* Specifier);
    TCustomPathSpecifier* Specifiers(int32_t Index) const;
    // The first specifier of Class; IEPathSpecifier when there is none.
    TCustomPathSpecifier* SpecifierOfClass(const TMetaClass& Class) const;
};

class TStandardPathSpecList : public TPathSpecifierList {
public:
    std::string ClassName() const override { return "TStandardPathSpecList"; }
};

TPathSpecifierList& PathSpecifiers();
TStandardPathSpecList& StandardPathSpecifiers();

// A standard kind whose folder needs nothing of the object.
struct TFolderKind {
    const char* ClassName;
    const char* KindName;
    const char* Description;
    std::string (*Folder)();
};

template <const TFolderKind& Kind>
class TFolderPathSpecifier : public TStandardPathSpecifier {
public:
    explicit TFolderPathSpecifier(TComponent* AOwner) : TStandardPathSpecifier(AOwner) { SetKindName(Kind.KindName); }
    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class =
            TClassBuilder<TFolderPathSpecifier>(Kind.ClassName, &TStandardPathSpecifier::StaticClass()).Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }
    std::string GetDescription() const override { return Kind.Description; }
    void GetPath(TComponent* Object, std::string& Path) override
    {
        CheckUsable(Object);
        Path = Kind.Folder();
    }
};

// The database engine's DLL folder: the first ";"-separated entry of the value
// "DLLPath" under HKEY_LOCAL_MACHINE\SOFTWARE\Database Engine, else the Program
// Files folder + "\Common Files\Database Engine".
std::string DatabaseEngineDir();

inline constexpr TFolderKind kBDEDLLKind{"TpsBDEDLL", "psBDEDLL", "Path of the database engine's DLL directory",
                                         &DatabaseEngineDir};
inline constexpr TFolderKind kCommonFilesKind{"TpsCommonFiles", "psCommonFiles",
                                              "Path of the common files directory under the program files directory",
                                              &GetCommonFilesDir};
inline constexpr TFolderKind kDesktopMenuKind{"TpsDesktopMenu", "psDesktopMenu", "Path of the Desktop",
                                              &GetDesktopFolder};
inline constexpr TFolderKind kProgramFilesKind{"TpsProgramFiles", "psProgramFiles",
                                               "Path of the program files directory", &GetProgramFilesDir};
inline constexpr TFolderKind kProgramMenuKind{"TpsProgramMenu", "psProgramMenu",
                                              "Path of the Programs folder under the Start Menu", &GetProgramsFolder};
inline constexpr TFolderKind kStartMenuKind{"TpsStartMenu", "psStartMenu", "Path of Start Menu", &GetStartMenuFolder};
inline constexpr TFolderKind kStartupMenuKind{"TpsStartupMenu", "psStartupMenu",
                                              "Path of the Startup folder in the Programs folder under the Start Menu",
                                              &GetStartupFolder};
inline constexpr TFolderKind kSystemKind{"TpsSystem", "psSystem", "Path of system directory", &GetSystemDir};
inline constexpr TFolderKind kWindowKind{"TpsWindow", "psWindow", "Path of the Windows directory", &GetWindowsDir};

using TpsBDEDLL = TFolderPathSpecifier<kBDEDLLKind>;
using TpsCommonFiles = TFolderPathSpecifier<kCommonFilesKind>;
using TpsDesktopMenu = TFolderPathSpecifier<kDesktopMenuKind>;
using TpsProgramFiles = TFolderPathSpecifier<kProgramFilesKind>;
using TpsProgramMenu = TFolderPathSpecifier<kProgramMenuKind>;
using TpsStartMenu = TFolderPathSpecifier<kStartMenuKind>;
using TpsStartupMenu = TFolderPathSpecifier<kStartupMenuKind>;
using TpsSystem = TFolderPathSpecifier<kSystemKind>;
using TpsWindow = TFolderPathSpecifier<kWindowKind>;

// The kinds that serve install objects and the install component.
class TpsContainerArchiveFile : public TStandardPathSpecifier {
public:
    explicit TpsContainerArchiveFile(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void CheckUsable(TComponent* Object) override;
    std::string GetDescription() const override;
    void GetPath(TComponent* Object, std::string& Path) override;
};

class TpsContainerDestDir : public TStandardPathSpecifier {
public:
    explicit TpsContainerDestDir(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void CheckUsable(TComponent* Object) override;
    std::string GetDescription() const override;
    std::string GetDescriptionFor(TComponent* Object) override;
    void GetPath(TComponent* Object, std::string& Path) override;
};

class TpsInstallSource : public TStandardPathSpecifier {
public:
    explicit TpsInstallSource(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void CheckUsable(TComponent* Object) override;
    std::string GetDescription() const override;
    void GetPath(TComponent* Object, std::string& Path) override;
};

class TpsMainInstall : public TStandardPathSpecifier {
public:
    explicit TpsMainInstall(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void CheckUsable(TComponent* Object) override;
    std::string GetDescription() const override;
    void GetPath(TComponent* Object, std::string& Path) override;
};

class TpsMainArchiveFile : public TStandardPathSpecifier {
public:
    explicit TpsMainArchiveFile(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void CheckUsable(TComponent* Object) override;
    std::string GetDescription() const override;
    void GetPath(TComponent* Object, std::string& Path) override;
};

class EAICannotExpandContainerDirMV : public EAI {
public:
    using EAI::EAI;
};
class EAICannotExpandInstallDirMV : public EAI {
public:
    using EAI::EAI;
};

// Makes, with Owner, one specifier of each of the fourteen standard kinds
// named by its kind name; with OnlyMissing only the kinds the global list
// lacks. Nothing happens without an owner.
void EnsureStandardSpecifiers(TComponent* Owner, bool OnlyMissing);
// The first live TpsContainerDestDir; null when there is none.
TCustomPathSpecifier* ContainerDestDirSpecifier();

// Text with its %-sequences replaced by folders (%a the object's destination,
// %c its container's, %i the install's, %b %d %f %m %p %s %w the system's).
void ExpandMetaVariables(const std::string& Text, TComponent* Object, std::string& Result);
