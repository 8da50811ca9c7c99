// Any bytes given as "filelist.lst" either give records that the bytes hold,
// with sizes not below zero and dates that are numbers, or are refused with
// the list's error.
#include "installer/engine/NetFileList.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<TNetFileRecord> records = ParseNetFileList(bytes, "filelist.lst");
        if (4 + records.size() * kNetFileRecordSize > size)
            std::abort();
        for (const TNetFileRecord& record : records)
            if (record.Name.size() > 39 || record.Version.size() > 20 || record.Size < 0 || !std::isfinite(record.Date))
                std::abort();
    } catch (const IENetFileList&) {
    }
    return 0;
}
