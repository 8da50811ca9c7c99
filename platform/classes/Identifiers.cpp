/*
 * Checks identifiers and compares names in ASCII only, folding just A to Z, so any other byte must
 * match exactly.
 */
#include "platform/classes/Identifiers.h"

namespace {

bool IsIdentStart(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsIdentChar(char C)
{
    return IsIdentStart(C) || (C >= '0' && C <= '9');
}

char FoldCase(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

}  // namespace

bool IsValidIdent(std::string_view Ident)
{
    if (Ident.empty() || !IsIdentStart(Ident.front()))
        return false;
    for (char C : Ident)
        if (!IsIdentChar(C))
            return false;
    return true;
}

namespace detail {

bool SameName(std::string_view A, std::string_view B)
{
    // Lengths are compared first: folding never changes the length, so names of different sizes
    // cannot match.
    if (A.size() != B.size())
        return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (FoldCase(A[I]) != FoldCase(B[I]))
            return false;
    return true;
}

// Gives the same lookup key for names that SameName treats as equal: Button1 and BUTTON1 both
// become button1.
std::string NameKey(std::string_view Name)
{
    std::string Key(Name);
    for (char& C : Key)
        C = FoldCase(C);
    return Key;
}

}  // namespace detail
