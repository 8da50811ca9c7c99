// Format and FormatFloat with hostile format strings: no crash, nothing but
// EConvertError raised, and output bounded by the format's length.
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatFloat.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Each field is at most 4096 characters, and a field takes at least two
// characters of the format.
constexpr size_t kMaxOutputPerFormatByte = 4096;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void FuzzFormat(const std::string& format)
{
    const std::string text = "text";
    try {
        const std::string out = Format(format,
                                       {42, int64_t(-7), 1.5, text, 'c', nullptr, 3, 1e300L, -0.001,
                                        std::numeric_limits<double>::quiet_NaN(), "tail"});
        Check(out.size() <= format.size() * kMaxOutputPerFormatByte);
    } catch (const EConvertError&) {
    }
}

void FuzzFormatFloat(const std::string& format)
{
    for (long double value :
         {0.0L, -0.001L, 123.456L, -1e300L, 1e4000L, 0.125L, std::numeric_limits<long double>::infinity()}) {
        const std::string out = FormatFloat(format, value);
        Check(out.size() <= format.size() + 4950);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string format(reinterpret_cast<const char*>(data), size);
    FuzzFormat(format);
    FuzzFormatFloat(format);
    return 0;
}
