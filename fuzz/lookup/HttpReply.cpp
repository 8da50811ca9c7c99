// Any bytes, in any cut, split into bounded lines that each read as a status
// line, a header field or neither.
#include "lookup/HttpReply.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    THttpLineSplitter lines;
    size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    for (std::string_view piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
        if (!lines.Append(piece))
            return 0;
        while (std::optional<std::string> line = lines.NextLine()) {
            if (line->size() > THttpLineSplitter::kMaxLine * 2)
                __builtin_trap();
            ParseStatusLine(*line);
            if (std::optional<THttpHeaderField> field = ParseHeaderField(*line))
                ParseContentLength(field->Value);
        }
    }
    lines.TakeRest();
    return 0;
}
