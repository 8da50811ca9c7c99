// The conversion result lists: file paths in double quotes, each with its
// track number as the item's object.
#pragma once

#include "platform/rtl/StringList.h"

#include <string>

std::string Quoted(const std::string& Path);
// The path without one pair of surrounding double quotes.
std::string Unquoted(const std::string& Path);

void AddTrackFile(TStrings& List, const std::string& Path, int32_t Track);
int32_t TrackOfItem(const TStrings& List, int32_t Index);

// Deletes a file given with or without double quotes; true on success.
bool DeleteUnquoted(const std::string& Path);
