/*
 * Builds each enumeration's name table once, on first call, with the names in declaration order.
 */
#include "installer/engine/types_Harvicor.h"

const TEnumType& OverwriteTypeType()
{
    static const TEnumType Type("TOverwriteType", {"owAlways", "owNever", "owVersion", "owDate", "owVersionDate"});
    return Type;
}

const TEnumType& LzhCommandType()
{
    static const TEnumType Type("TlzhCommand", {"lzcOverwrite", "lzcOnlyAdd"});
    return Type;
}
