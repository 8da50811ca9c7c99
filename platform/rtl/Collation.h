// The user's locale sort order for Windows-1252 text without regard to case,
// as the runtime's AnsiCompareText gives it. Three levels: the base characters
// (symbols, then digits, then letters; hyphens and apostrophes count for
// nothing here), then their accents, then the case-folded characters apart
// from hyphens and apostrophes, then the fewer hyphens and apostrophes first
// (a word sort: "coop" before "co-op"), then the case-folded bytes themselves,
// so that only texts equal apart from case compare equal.
#pragma once

#include <cstdint>
#include <string_view>

namespace detail {

// -1, 0 or 1.
int32_t CollateIgnoringCase(std::string_view S1, std::string_view S2);

} // namespace detail
