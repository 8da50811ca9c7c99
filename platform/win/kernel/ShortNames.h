// Short (8.3) names, as GetShortPathNameA gives them. A name that already
// fits 8.3 keeps its own form; every other name of a folder gets an alias
// "BASE~N.EXT". Aliases are handed out in byte order of the long names, so the
// same folder listing always gives the same aliases.
#pragma once

#include <string>
#include <vector>

bool IsShortName(const std::string& name);

// The short names of one folder's entries (Windows-1252 names), in the order
// given.
std::vector<std::string> ShortNamesOf(const std::vector<std::string>& names);
