// Removing an item from a list of unique items, searched for from the back,
// where removals mostly are (an owner or parent destroys its items the last
// first), so emptying a list that way costs one step per item.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

template <typename Item>
void EraseFromBack(std::vector<Item>& List, const Item& Found)
{
    const auto At = std::find(List.rbegin(), List.rend(), Found);
    if (At != List.rend())
        List.erase(std::next(At).base());
}
