// Any bytes given as "filelist.lst" either give records that the bytes hold
// or are refused with the list's error.
#include "installer/engine/NetFileList.h"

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
            if (record.Name.size() > 39 || record.Version.size() > 20)
                std::abort();
    } catch (const IENetFileList&) {
    }
    return 0;
}
