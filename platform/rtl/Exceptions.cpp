/*
 * Holds the out-of-line constructors that store the message and error codes, the list-index error
 * builder, and Abort, which throws EAbort.
 */
#include "platform/rtl/Exceptions.h"

#include <utility>

Exception::Exception(std::string message, int32_t helpContext) : message_(std::move(message)), helpContext_(helpContext)
{
}

EListError EListError::IndexOutOfBounds(int32_t index)
{
    // Index -1 gives "List index out of bounds (-1)".
    return EListError("List index out of bounds (" + std::to_string(index) + ")");
}

EInOutError::EInOutError(std::string message, int32_t errorCode) : Exception(std::move(message)), errorCode_(errorCode)
{
}

EOSError::EOSError(std::string message, uint32_t errorCode) : Exception(std::move(message)), errorCode_(errorCode)
{
}

void Abort()
{
    throw EAbort("Operation aborted");
}
