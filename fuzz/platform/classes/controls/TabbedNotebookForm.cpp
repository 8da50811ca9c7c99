// Any text read as the form of a tabbed notebook either loads or raises
// EReadError, never anything worse; a notebook that loaded writes a text
// that reads back to the same text.
#include "platform/classes/controls/TabNotBk.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TTabbedNotebook Notebook(nullptr);
    try {
        ReadFormText(&Notebook, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EReadError&) {
        return 0;
    }
    const std::string Written = WriteFormText(&Notebook);
    TTabbedNotebook Again(nullptr);
    ReadFormText(&Again, Written);
    if (WriteFormText(&Again) != Written)
        std::abort();
    return 0;
}
