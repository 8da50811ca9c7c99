// Filling string lists in one update, so a list box showing one repaints once;
// the update ends even when an item is refused.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TStrings;

void ReplaceStrings(TStrings* Strings, const std::vector<std::string>& Items);
// Replaces the items by "name=value" for each of Names.
void ReplaceWithNameValues(TStrings* Strings, const TStrings& Names,
                           const std::function<std::string(const std::string& Name)>& ValueOf);
