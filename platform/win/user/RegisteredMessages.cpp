/*
 * Hands out message numbers from a name list kept in one file, read and extended inside
 * UpdateFileAtomically. A name's number is 0xC000 plus its line index, so a number stays the same
 * as long as lines are only appended.
 */
#include "platform/win/user/RegisteredMessages.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/MachineFolder.h"

#include <filesystem>
#include <sstream>

namespace {

constexpr UINT kFirstMessage = 0xC000;
constexpr UINT kLastMessage = 0xFFFF;
constexpr std::size_t kMaxFileSize = 1 << 20;

} // namespace

UINT RegisterWindowMessageA(const char* name)
{
    std::string wanted = name ? name : "";
    // A line break inside a name would split it across two lines of the list and shift the number
    // of every later name.
    if (wanted.empty() || wanted.find_first_of("\r\n") != std::string::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::filesystem::path messages = RunPath(MachineFolder(), kRunMessages);
    std::filesystem::create_directories(messages.parent_path());
    UINT message = 0;
    DWORD error = UpdateFileAtomically(messages, kMaxFileSize,
                                       [&](const std::string& current) -> std::optional<std::string> {
                                           std::istringstream lines(current);
                                           std::string line;
                                           UINT number = kFirstMessage;
                                           // Line n, counted from 0, holds message 0xC000 + n.
                                           // With the lines "Foo" and "Bar", "bar" matches the
                                           // second and gets 0xC001, while a new "Baz" is appended
                                           // as 0xC002.
                                           for (; std::getline(lines, line); ++number)
                                               if (SameText(line, wanted)) {
                                                   message = number;
                                                   return std::nullopt;
                                               }
                                           // Once 0x4000 names fill the range, number has passed
                                           // 0xFFFF: no line is added and message stays 0.
                                           if (number > kLastMessage)
                                               return std::nullopt;
                                           message = number;
                                           return current + wanted + "\n";
                                       });
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    return message;
}
