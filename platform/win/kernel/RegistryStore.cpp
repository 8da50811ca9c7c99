#include "platform/win/kernel/RegistryStore.h"

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/MachineFolder.h"

#include <optional>
#include <string>

namespace {

// The registry of a text, or the error that stops it from being one.
LONG Parse(const std::string& text, std::optional<RegistryDocument>& document)
{
    try {
        document.emplace(text);
        return ERROR_SUCCESS;
    } catch (const ERegistryFileError&) {
        return static_cast<LONG>(ERROR_REGISTRY_CORRUPT);
    }
}

} // namespace

std::filesystem::path RegistryFilePath()
{
    return MachineFolder() / "registry.reg";
}

LONG ReadRegistry(const std::function<LONG(RegistryDocument&)>& read)
{
    std::string text;
    const DWORD readError = ReadWholeFile(RegistryFilePath(), RegistryDocument::MaxTextSize, text);
    if (readError != ERROR_SUCCESS && readError != ERROR_FILE_NOT_FOUND)
        return static_cast<LONG>(readError);
    std::optional<RegistryDocument> document;
    if (const LONG error = Parse(text, document); error != ERROR_SUCCESS)
        return error;
    return read(*document);
}

LONG EditRegistry(const std::function<LONG(RegistryDocument&)>& edit)
{
    LONG result = ERROR_SUCCESS;
    const DWORD storeError = UpdateFileAtomically(
        RegistryFilePath(), RegistryDocument::MaxTextSize,
        [&](const std::string& current) -> std::optional<std::string> {
            std::optional<RegistryDocument> document;
            result = Parse(current, document);
            if (result == ERROR_SUCCESS)
                result = edit(*document);
            if (result != ERROR_SUCCESS)
                return std::nullopt;
            std::string next = document->Text();
            if (next == current)
                return std::nullopt;
            return next;
        });
    return result != ERROR_SUCCESS ? result : static_cast<LONG>(storeError);
}
