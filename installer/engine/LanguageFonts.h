// The font each translated language needs: its character set, a face that
// has the language's characters and the smallest readable size.
#pragma once

#include <cstdint>
#include <string>

struct TLanguageFace {
    std::string Name;
    int32_t MinimumSize;
};

// Both take a THrvcLanguage value; a language without font settings raises
// Exception "Unrecognized language" (hlUser and values past the table; Hebrew
// has a character set but no face).
uint8_t LanguageCharset(uint8_t Language);
TLanguageFace LanguageFace(uint8_t Language);
