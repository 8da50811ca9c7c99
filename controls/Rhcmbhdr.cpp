/*
 * Registers the combo-box header and builds its metaclass with the shared TabHeaderClass builder,
 * under its own name.
 */
#include "controls/Rhcmbhdr.h"

#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Registered = (RegisterClass(TrhTabComboHeader::StaticClass()), true);

} // namespace

const TMetaClass& TrhTabComboHeader::StaticClass()
{
    static const TMetaClass Class = TabHeaderClass<TrhTabComboHeader>("TrhTabComboHeader").Build();
    return Class;
}
