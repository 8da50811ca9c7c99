#include "installer/engine/cmp_TPathSpecifier.h"

#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/rtl/StrUtils.h"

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

void TCustomPathSpecifier::CheckUsable(TComponent*) {}

std::string TCustomPathSpecifier::GetDescription() const
{
    return "Unspecified";
}

std::string TCustomPathSpecifier::GetDescriptionFor(TComponent*)
{
    return GetDescription();
}

void TCustomPathSpecifier::GetPath(TComponent* Object, std::string& Path)
{
    Path.clear();
    if (OnGetPath)
        OnGetPath(Object, Path);
}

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

std::string DatabaseEngineDir()
{
    const std::string first = Trim(GetToken(RegReadString(4, "\\SOFTWARE\\Database Engine", "DLLPath", ""), 1, ';'));
    return RemoveBackslash(first.empty() ? GetProgramFilesDir() + "\\Common Files\\Database Engine" : first);
}
