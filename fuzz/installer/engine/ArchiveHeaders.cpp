// Reads the head and headers of arbitrary archive bytes as the archive does
// before it extracts, and sums the sizes the headers claim.
#include "installer/engine/HrvcFileHeaders.h"
#include "platform/rtl/Streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream;
    stream.Write(data, static_cast<int32_t>(size));
    TFileHeaders headers;
    try {
        headers.ReadTable(&stream, 0);
    } catch (const EHrvcCompress&) {
        return 0;
    }
    TlzhFileStats stats;
    headers.ComputeTotals(stats);
    for (int32_t i = 0; i < headers.Count(); ++i)
        headers.GetFileHeaders(i)->CopyToStats(stats);
    headers.IndexOfName("C:\\setup\\file.txt;x");
    return 0;
}
