// The text form of string tables: one "Id=Text" line per string (Id a decimal
// number 0..65535, Text the Windows-1252 characters up to the line's end).
// Empty lines and lines starting with ";" are skipped.
#pragma once

#include "platform/win/kernel/StringTable.h"

#include <map>
#include <string>

// Strings of a text added into their blocks, by block number. Raises
// Exception naming the line at fault, also for an id already present.
void AddStringTableSource(const std::string& text, std::map<WORD, TStringBlock>& blocks);
