// A saved side's text from the disc database, as anyone may have edited it:
// reading it always ends and names only tracks of the disc, each once.
#include "player/recording/Recrddlg.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto numbers = SavedTrackNumbers(text, 99);
    if (std::any_of(numbers.begin(), numbers.end(), [](int32_t n) { return n < 1 || n > 99; }))
        std::abort();
    std::sort(numbers.begin(), numbers.end());
    if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
        std::abort();
    return 0;
}
