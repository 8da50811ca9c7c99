// Any bytes, in any cut, decoded as a chunked body: refused or decoded,
// never more document than input, and an error exactly when refused.
#include "lookup/HttpChunks.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    THttpChunkDecoder decoder;
    std::string document;
    size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    bool accepted = decoder.Decode(bytes.substr(0, cut), document) && decoder.Decode(bytes.substr(cut), document);
    if (document.size() > size || accepted == !decoder.Error().empty())
        __builtin_trap();
    return 0;
}
