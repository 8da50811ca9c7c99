/*
 * Gives each new file group a default name from the count of file containers in its container, and
 * registers GroupName as a streamed string property.
 */
#include "installer/engine/cmp_TInstallFileGroup.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/NumberText.h"

// TInstallFileGroup

TInstallFileGroup::TInstallFileGroup(TComponent* AOwner) : TFileContainer(AOwner)
{
    // With no container the default "Unnamed File Group" stays; if two file containers are
    // counted, the name becomes "Group #2".
    if (Container())
        groupName_ = "Group #" + IntToStr(Container()->ChildCountOfKind(kFileContainerKind));
}

const TMetaClass& TInstallFileGroup::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallFileGroup>("TInstallFileGroup", &TFileContainer::StaticClass())
            .String("GroupName", &TInstallFileGroup::GroupName, &TInstallFileGroup::SetGroupName)
            .Build();
    return Class;
}
