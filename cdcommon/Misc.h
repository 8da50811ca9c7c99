// Small routines that both programs share: numbers from text that may carry
// other characters, and the version text of a file.
#pragma once

#include <cstdint>
#include <string>

// The integer in a text, dropping each character at which parsing fails until
// the rest parses: "Track 12" gives 12, "1a2" 12, "abc" and "" 0. Only the
// first 255 characters count, as the programs kept such texts.
int32_t StrToIntLenient(const std::string& Text);
// The same for reals: "30.0" gives 30, "0.25x" 0.25, a text without digits 0.
long double StrToFloatLenient(const std::string& Text);

// The 10 characters that follow the key "FileVersion" in the first 254 bytes of
// the file's version block (NULs and padding included; callers trim them);
// "UNKNOWN" for a missing file or a block without the key, "" when the block
// cannot be read.
std::string GetFileVersionStr(const std::string& FileName);
// The version text as a number times 100 ("1.5" gives 150, "1.2.3.4" 123);
// 0 for "UNKNOWN". Values beyond 32 bits give the nearest 32-bit value.
int32_t FileVersionNumber(const std::string& FileName);

namespace detail {

// The version text of a version block in the 8-bit layout, as GetFileVersionStr
// takes it; the 10 characters are cut at the block's end.
std::string VersionTextOfBlock(const std::string& Block);

} // namespace detail

// The nearest 32-bit value of a whole number: values beyond the range give its
// ends, NaN gives 0.
int32_t SaturatedInt32(long double Whole);
