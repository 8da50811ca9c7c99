// Writes a TFormObject tree as text form format (see FormParser.h), two blanks
// of indent per level. Strings keep to printable ASCII: other bytes become
// #nn codes, and long strings continue on the next line after '+'.
#pragma once

#include "platform/classes/core/FormTree.h"

#include <string>

std::string PrintFormText(const TFormObject& Root);
