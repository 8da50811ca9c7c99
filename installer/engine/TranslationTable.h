// One language's table of numbered texts, parsed from its lines.
//
//   * comment                  ignored, also inside a memo; so are empty lines
//   12;Text                    a string entry: the number, then the text up to
//                              the next ";" (kept as it stands, cut to 255)
//   #40;                       opens memo 40: every later line, trimmed, is one
//   #                          of its lines until "#" closes it
//
// Lines are trimmed before they are read. A memo left open at the end is
// dropped. A malformed line raises Exception with its 0-based index and text.
#pragma once

#include "platform/rtl/StringList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLanguage;

class TLanguageElement {
public:
    TLanguageElement(int32_t GLID, TLanguage* Language, int32_t LineIndex)
        : GLID(GLID), Language(Language), LineIndex(LineIndex)
    {
    }
    virtual ~TLanguageElement() = default;

    int32_t GLID;
    TLanguage* Language; // not owned
    int32_t LineIndex;   // the line the entry was made from
};

class TLanguageString : public TLanguageElement {
public:
    static constexpr std::size_t MaxTextLength = 255;
    TLanguageString(int32_t GLID, TLanguage* Language, int32_t LineIndex, const std::string& Text)
        : TLanguageElement(GLID, Language, LineIndex), Text(Text.substr(0, MaxTextLength))
    {
    }

    std::string Text;
};

class TLanguageMemo : public TLanguageElement {
public:
    TLanguageMemo(int32_t GLID, TLanguage* Language, int32_t LineIndex, const std::vector<std::string>& Collected);

    TStringList Lines;
};

struct TLanguageEntries {
    std::vector<std::unique_ptr<TLanguageString>> Strings;
    std::vector<std::unique_ptr<TLanguageMemo>> Memos;
};

// The entries of Lines, each pointing at Language.
TLanguageEntries ParseLanguageTable(const TStrings& Lines, TLanguage* Language);
