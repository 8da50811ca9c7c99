// Parses arbitrary text as one language's translation table: it either gives
// entries that point at real lines, with texts of at most 255 characters, or
// raises Exception.
#include "installer/engine/TranslationTable.h"
#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char*>(data), size));
    TLanguageEntries entries;
    try {
        entries = ParseLanguageTable(lines, nullptr);
    } catch (const Exception&) {
        return 0;
    }
    for (const auto& entry : entries.Strings)
        if (entry->Text.size() > TLanguageString::MaxTextLength || entry->LineIndex >= lines.Count())
            std::abort();
    for (const auto& memo : entries.Memos)
        if (memo->LineIndex >= lines.Count() || memo->Lines.Count() >= lines.Count())
            std::abort();
    return 0;
}
