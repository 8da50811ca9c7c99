// Any text read as the form of a tab-column list or combo box either loads or
// raises EReadError, never anything worse; a box that loaded writes a text
// that reads back to the same text.
#include "controls/RHTabBox.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <class TBox>
void RoundTrip(std::string_view Text)
{
    TBox Box(nullptr);
    try {
        ReadFormText(&Box, Text);
    } catch (const EReadError&) {
        return;
    }
    const std::string Written = WriteFormText(&Box);
    TBox Again(nullptr);
    ReadFormText(&Again, Written);
    if (WriteFormText(&Again) != Written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view Text(reinterpret_cast<const char*>(data), size);
    RoundTrip<TrhTabListBox>(Text);
    RoundTrip<TrhTabComboBox>(Text);
    return 0;
}
