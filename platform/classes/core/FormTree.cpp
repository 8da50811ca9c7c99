/*
 * Turns a form parse failure into an EReadError that names the line.
 */
#include "platform/classes/core/FormTree.h"

#include "platform/rtl/Exceptions.h"

void FormError(int32_t Line, const std::string& Message)
{
    throw EReadError("Error reading form file at line " + std::to_string(Line) + ": " + Message);
}
