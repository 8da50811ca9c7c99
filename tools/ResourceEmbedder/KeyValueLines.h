// The line format of the embedder's small text sources: "Key=Value" lines,
// CR LF or LF, where empty lines and lines starting with ";" are skipped.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Calls back with each line's 1-based number, its key (trimmed) and its value
// (everything after the first "=", kept as written). Raises Exception for a
// line without "=" or with an empty key.
void ForEachKeyValueLine(const std::string& text,
                         const std::function<void(int32_t line, const std::string& key, const std::string& value)>& take);

// A decimal number 0..65535 written with digits only.
std::optional<WORD> DecimalWord(std::string_view text);
