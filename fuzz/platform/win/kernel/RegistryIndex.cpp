// Any bytes read as the index of a registry file either are refused as a
// whole or answer every lookup with lines inside the file, or refuse the
// lookup as damaged; never more.
#include "platform/win/kernel/RegistryIndex.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::uint64_t NumberAt(std::string_view bytes, std::size_t offset)
{
    std::uint64_t value = 0;
    for (std::size_t i = 8; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The stamp the bytes name, so that their entries are reached.
FileStamp StampNamed(std::string_view bytes)
{
    if (bytes.size() < 48)
        return FileStamp{};
    return FileStamp{NumberAt(bytes, 16), NumberAt(bytes, 24), static_cast<std::int64_t>(NumberAt(bytes, 32)),
                     static_cast<std::int64_t>(NumberAt(bytes, 40))};
}

void CheckInside(const RegistryTextSpan& span, const FileStamp& stamp)
{
    if (std::uint64_t{span.offset} + span.length > static_cast<std::uint64_t>(stamp.size))
        std::abort();
}

void LookUp(const RegistryIndex& index, std::uint64_t parentHash, std::uint64_t pathHash, const FileStamp& stamp)
{
    try {
        if (const auto span = index.Find(parentHash, pathHash))
            CheckInside(*span, stamp);
        for (const RegistryTextSpan& span : index.Children(pathHash))
            CheckInside(span, stamp);
    } catch (const ERegistryFileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::size_t HeaderSize = 64;
    constexpr std::size_t EntrySize = 32;
    constexpr std::size_t MostLookups = 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FileStamp stamp = StampNamed(bytes);
    try {
        const RegistryIndex index(bytes, stamp);
        LookUp(index, RegistryTopHash, RegistryPathHash({"HKEY_LOCAL_MACHINE"}), stamp);
        for (std::size_t at = HeaderSize; at + EntrySize <= size && at < HeaderSize + MostLookups * EntrySize;
             at += EntrySize)
            LookUp(index, NumberAt(bytes, at), NumberAt(bytes, at + 8), stamp);
    } catch (const ERegistryFileError&) {
    }
    return 0;
}
