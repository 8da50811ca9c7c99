// Any text is either refused with ERegistryFileError or read as a registry
// whose own text reads back to the same registry, and whose index finds each
// key's own lines in that text. Read as one key's lines, it is refused or
// gives a key the registry has.
#include "platform/win/kernel/RegistryDocument.h"

#include "platform/win/kernel/RegistryIndex.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckIndex(const RegistryDocument& document, const std::string& text)
{
    const FileStamp stamp{1, 2, static_cast<std::int64_t>(text.size()), 3};
    const std::string bytes = RegistryIndexBytes(document, 0, stamp);
    const RegistryIndex index(bytes, stamp);
    std::vector<std::uint64_t> hashes;
    document.VisitKeys([&](const std::vector<std::string_view>& path, std::size_t offset, std::string_view lines) {
        hashes.resize(path.size() - 1);
        const std::uint64_t parent = hashes.empty() ? RegistryTopHash : hashes.back();
        hashes.push_back(RegistryPathHash(parent, path.back()));
        try {
            const auto span = index.Find(parent, hashes.back());
            if (!span || span->offset != offset || span->length != lines.size())
                std::abort();
        } catch (const ERegistryFileError&) {
            // Two keys of one hash: the reader falls back to the whole file.
        }
    });
}

void CheckKeyBlock(const std::string& text, const RegistryDocument& document)
{
    try {
        if (!document.Find(ParseRegistryKeyBlock(text).path))
            std::abort();
    } catch (const ERegistryFileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        const RegistryDocument document(input);
        const std::string text = document.Text();
        if (RegistryDocument(text).Text() != text)
            std::abort();
        CheckIndex(document, text);
        CheckKeyBlock(input, document);
    } catch (const ERegistryFileError&) {
    }
    return 0;
}
