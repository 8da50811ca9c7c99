#include "installer/engine/UninstallLog.h"

#include "installer/engine/routines_Registry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"

#include <algorithm>

namespace {

constexpr int32_t kHKLM = 4;
// More entries than any log of one product holds; a larger "Entries" is
// damaged and read no further.
constexpr int32_t kMaxLogEntries = 100000;

} // namespace

std::string FilesLogKey(const std::string& Key, int32_t Attempt)
{
    return Key + "\\Files" + (Attempt ? IntToStr(Attempt) : std::string());
}

void AppendLogEntry(const std::string& Subkey, const std::string& Entry)
{
    const std::string entries = RegReadString(kHKLM, Subkey, "Entries", "0");
    const int32_t count = StrToInt(entries);
    // An entry past what the log is read to would never be removed.
    if (count < 0 || count >= kMaxLogEntries)
        throw CreateFmt<EConvertError>("'%s' is no count of log entries", {entries});
    const int32_t n = count + 1;
    RegWriteString(kHKLM, Subkey, "File" + IntToStr(n), Entry);
    RegWriteString(kHKLM, Subkey, "Entries", IntToStr(n));
}

bool AppendFilesLogEntry(const std::string& Key, const std::string& Entry)
{
    for (int32_t attempt = 0; attempt <= kMaxFilesLogRetries; ++attempt) {
        try {
            AppendLogEntry(FilesLogKey(Key, attempt), Entry);
            return true;
        } catch (const Exception&) {
        }
    }
    return false;
}

std::vector<std::string> ReadLogEntries(const std::string& Subkey)
{
    const int32_t count = std::clamp(StrToIntDef(RegReadString(kHKLM, Subkey, "Entries", "0"), 0), 0, kMaxLogEntries);
    std::vector<std::string> entries;
    for (int32_t n = 1; n <= count; ++n) {
        const std::string entry = RegReadString(kHKLM, Subkey, "File" + IntToStr(n), "");
        if (!entry.empty())
            entries.push_back(entry);
    }
    return entries;
}
