// Any bytes read as Text or CommaText give a list that writes back to text
// reading as the same list; a sorted list stays in order and, unless it
// accepts duplicates, holds no two equal items.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(const TStringList& list)
{
    std::vector<std::string> items;
    for (int32_t i = 0; i < list.Count(); ++i)
        items.push_back(list.Strings(i));
    return items;
}

void CheckOrder(const TStringList& list)
{
    if (!list.Sorted())
        return;
    for (int32_t i = 1; i < list.Count(); ++i) {
        const int32_t order = AnsiCompareText(list.Strings(i - 1), list.Strings(i));
        if (order > 0 || (order == 0 && list.Duplicates() != dupAccept))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool sorted = data[0] & 1;
    const auto duplicates = static_cast<TDuplicates>((data[0] >> 1) % 3);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    TStringList lines;
    TStringList commas;
    for (TStringList* list : {&lines, &commas}) {
        list->SetSorted(sorted);
        list->SetDuplicates(duplicates);
    }
    // dupError may meet a duplicate; what was added before it must still hold.
    auto fill = [](auto&& set) {
        try {
            set();
        } catch (const EStringListError&) {
        }
    };
    fill([&] { lines.SetText(text); });
    fill([&] { commas.SetCommaText(text); });
    CheckOrder(lines);
    CheckOrder(commas);

    TStringList again;
    again.SetText(lines.Text());
    if (Items(again) != Items(lines))
        std::abort();
    again.SetCommaText(commas.CommaText());
    if (Items(again) != Items(commas))
        std::abort();
    return 0;
}
