/*
 * Checks identifier syntax with ASCII-only tests, so letters outside A–Z and a–z fail.
 */
#include "platform/classes/core/Identifiers.h"

namespace {

bool IsIdentStart(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsIdentChar(char C)
{
    return IsIdentStart(C) || (C >= '0' && C <= '9');
}

} // namespace

bool IsValidIdent(std::string_view Ident)
{
    if (Ident.empty() || !IsIdentStart(Ident.front()))
        return false;
    // The first character passes this loop too, since every start character is also an identifier
    // character.
    for (char C : Ident)
        if (!IsIdentChar(C))
            return false;
    return true;
}
