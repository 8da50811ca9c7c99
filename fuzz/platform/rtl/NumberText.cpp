// The number parsers on arbitrary text, and the real formatting on whatever
// they read: no crash, and every error position lies within the text or just
// past its end.
#include "platform/rtl/NumberText.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/FormatFloat.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class T>
void ParseInteger(const std::string& text)
{
    T value;
    int32_t code;
    Val(text, value, code);
    Check(code >= 0 && code <= static_cast<int32_t>(text.size()) + 1);
    if (code == 0)
        Check(IntToStr(value).size() <= 20);
}

void ParseReal(const std::string& text)
{
    long double value;
    int32_t code;
    Val(text, value, code);
    Check(code >= 0 && code <= static_cast<int32_t>(text.size()) + 1);
    if (TryStrToFloat(text, value)) {
        FloatToStr(value);
        FloatToStrF(value, ffNumber, 18, 18);
        FormatFloat("#,##0.00;(0.00);\"zero\"", value);
        ShortExponentText(value);
        StrReal(value, 0, 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseInteger<int32_t>(text);
    ParseInteger<int64_t>(text);
    ParseReal(text);
    return 0;
}
