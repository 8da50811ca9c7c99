// The items of a string list, for comparing with an expected vector.
#pragma once

#include "platform/rtl/StringList.h"

#include <string>
#include <vector>

inline std::vector<std::string> Items(const TStrings& list)
{
    std::vector<std::string> items;
    for (int32_t i = 0; i < list.Count(); ++i)
        items.push_back(list.Strings(i));
    return items;
}
