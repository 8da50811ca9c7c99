// Names in form files and published tables: identifiers, compared without
// regard to ASCII case as the class library compared them.
#pragma once

#include <string>
#include <string_view>

// A letter or '_' followed by letters, digits and '_'.
bool IsValidIdent(std::string_view Ident);

namespace detail {

bool SameName(std::string_view A, std::string_view B);
// The name with ASCII letters folded to lower case: a key for lookup tables.
std::string NameKey(std::string_view Name);

}  // namespace detail
