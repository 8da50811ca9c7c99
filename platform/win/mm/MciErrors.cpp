/*
 * Gives the fixed English message for an MCI error code, found by a linear scan of a constant
 * table of code and text pairs. A code that is not in the table yields nullptr, so callers must
 * handle a missing text.
 */
#include "platform/win/mm/MciErrors.h"

namespace {

// One table row: an error code and its null-terminated message. The text has static storage, so
// the returned pointer stays valid for the whole process.
struct TMciErrorText {
    MCIERROR error;
    const char* text;
};

// If a code were listed twice, only its first text would ever be returned, because the lookup
// stops at the first match. Apart from that, the order of rows does not matter.
constexpr TMciErrorText kTexts[] = {
    {MCIERR_INVALID_DEVICE_ID, "Invalid MCI device ID. Use the ID returned when opening the MCI device."},
    {MCIERR_UNRECOGNIZED_KEYWORD, "The driver cannot recognize the specified command parameter."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
    {MCIERR_HARDWARE,
     "There is a problem with your media device. Make sure it is working correctly or "
     "contact the device manufacturer."},
    {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized by MCI."},
    {MCIERR_CANNOT_LOAD_DRIVER, "There is an undetectable problem in loading the specified device driver."},
    {MCIERR_MISSING_COMMAND_STRING, "No command was specified."},
    {MCIERR_PARAM_OVERFLOW,
     "The output string was too large to fit in the return buffer. Increase the size "
     "of the buffer."},
    {MCIERR_MISSING_STRING_ARGUMENT,
     "The specified command requires a character-string parameter. Please "
     "provide one."},
    {MCIERR_BAD_INTEGER, "The specified integer is invalid for this command."},
    {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter. Please supply one."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The MCI device you are using does not support the specified command."},
    {MCIERR_FILE_NOT_FOUND, "Cannot find the specified file. Make sure the path and filename are correct."},
    {MCIERR_OUTOFRANGE, "The specified parameter is out of range for the specified command."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "The specified parameters cannot be used together."},
    {MCIERR_DUPLICATE_ALIAS,
     "The specified alias is already being used in this application. Use a unique "
     "alias."},
    {MCIERR_BAD_CONSTANT, "The specified parameter is invalid for this command."},
    {MCIERR_MUST_USE_SHAREABLE,
     "The device driver is already in use. To share it, use the 'shareable' "
     "parameter with each 'open' command."},
    {MCIERR_MISSING_DEVICE_NAME,
     "The specified command requires an alias, file, driver, or device name. "
     "Please supply one."},
    {MCIERR_BAD_TIME_FORMAT,
     "The specified value for the time format is invalid. Refer to the MCI "
     "documentation for valid formats."},
    {MCIERR_NO_CLOSING_QUOTE,
     "A closing double-quotation mark is missing from the parameter value. Please "
     "supply one."},
    {MCIERR_DUPLICATE_FLAGS, "A parameter or value was specified twice. Only specify it once."},
    {MCIERR_INVALID_FILE,
     "The specified file cannot be played on the specified MCI device. The file may be "
     "corrupt, or not in the correct format."},
    {MCIERR_NULL_PARAMETER_BLOCK, "A null parameter block was passed to MCI."},
};

} // namespace

const char* MciErrorText(MCIERROR error)
{
    // Walks the rows in order and returns at the first matching code. With this few rows a scan
    // costs little and the table needs no sorting.
    for (const TMciErrorText& known : kTexts)
        if (known.error == error)
            return known.text;
    // An unknown code gets no text rather than a generic message, so the caller decides what to
    // show.
    return nullptr;
}
