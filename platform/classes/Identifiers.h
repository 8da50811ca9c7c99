// Identifiers: component names, and the names of classes, properties and
// methods in form files.
#pragma once

#include <string_view>

// A letter or '_' followed by letters, digits and '_'.
bool IsValidIdent(std::string_view Ident);
