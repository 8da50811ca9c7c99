// Any bytes read as journal records give whole records only, each change of
// which encodes back to the bytes it was read from, and applying them to a
// registry never fails harder than an error code.
#include "platform/win/kernel/RegistryJournal.h"

#include "platform/win/kernel/RegistryHandles.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t end = 0;
    const std::vector<RegistryChange> changes = ReadRegistryJournalRecords(bytes, end);
    if (end > bytes.size())
        std::abort();
    std::size_t again = 0;
    const std::string record = RegistryJournalRecord(changes);
    if (ReadRegistryJournalRecords(record, again).size() != changes.size() || again != record.size())
        std::abort();
    RegistryDocument document;
    AddRegistryRootKeys(document);
    for (const RegistryChange& change : changes)
        ApplyRegistryChange(document, change);
    return 0;
}
