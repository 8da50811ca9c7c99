/*
 * Registers the list-box header and builds its metaclass with the shared TabHeaderClass builder.
 */
#include "controls/RHLstHdr.h"

#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Registered = (RegisterClass(TrhTabListHeader::StaticClass()), true);

} // namespace

const TMetaClass& TrhTabListHeader::StaticClass()
{
    static const TMetaClass Class = TabHeaderClass<TrhTabListHeader>("TrhTabListHeader").Build();
    return Class;
}
