// Any text read as the form of a tab-column list or combo box either loads or
// raises EReadError, never anything worse; a box that loaded writes a text
// that settles after one more read: it then reads back to the same text.
#include "controls/RHTabBox.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The form text a new box writes after reading Text.
template <class TBox>
std::string ReadAndWrite(std::string_view Text)
{
    TBox Box(nullptr);
    ReadFormText(&Box, Text);
    return WriteFormText(&Box);
}

// A combo box's font change sets its height, even while it loads: a height
// read after the font stays, while the text written puts the height first,
// so that text may read back taller once. From then on it reads back the
// same.
template <class TBox>
void RoundTrip(std::string_view Text)
{
    std::string Written;
    try {
        Written = ReadAndWrite<TBox>(Text);
    } catch (const EReadError&) {
        return;
    }
    const std::string Settled = ReadAndWrite<TBox>(Written);
    if (ReadAndWrite<TBox>(Settled) != Settled)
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
