#include "platform/win/kernel/RegistryStore.h"

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/MachineFolder.h"
#include "platform/win/kernel/RegistryHandles.h"

#include <mutex>
#include <optional>
#include <string>

namespace {

// Whether the pieces joined are text; a file just read is compared whole, as
// the document's own record of changes starts only with its first text.
bool SameText(const TTextPieces& pieces, std::string_view text)
{
    for (std::string_view piece : pieces) {
        if (text.substr(0, piece.size()) != piece)
            return false;
        text.remove_prefix(piece.size());
    }
    return text.empty();
}

// The registry file as last read or written, with its parsed document. The
// document is valid exactly while file.known holds.
class ParsedRegistry {
public:
    static ParsedRegistry& Instance()
    {
        static ParsedRegistry registry;
        return registry;
    }

    LONG Read(const std::function<LONG(const RegistryDocument&)>& read)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        FollowMachine();
        bool changed = false;
        if (const DWORD error = RefreshKnownFile(path_, RegistryDocument::MaxTextSize, file_, changed);
            error != ERROR_SUCCESS)
            return static_cast<LONG>(error);
        if (changed)
            if (const LONG error = Parse(); error != ERROR_SUCCESS)
                return error;
        return read(*document_);
    }

    LONG Edit(const std::function<LONG(RegistryDocument&)>& edit)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        FollowMachine();
        LONG result = ERROR_SUCCESS;
        const DWORD storeError = UpdateKnownFilePieces(
            path_, RegistryDocument::MaxTextSize, file_,
            [&](const std::string& current, bool changed) -> std::optional<TTextPieces> {
                if (changed && (result = Parse()) != ERROR_SUCCESS)
                    return std::nullopt;
                file_.known = false; // until the edited document is the file's again
                if ((result = edit(*document_)) != ERROR_SUCCESS)
                    return std::nullopt;
                TTextPieces next = document_->TextPieces();
                if (changed ? !SameText(next, current) : document_->TextChanged())
                    return next;
                file_.known = true;
                return std::nullopt;
            });
        if (result == ERROR_SUCCESS && storeError == ERROR_SUCCESS)
            document_->MarkUnchanged();
        return result != ERROR_SUCCESS ? result : static_cast<LONG>(storeError);
    }

private:
    // Forgets the registry of another machine folder.
    void FollowMachine()
    {
        const std::filesystem::path path = RegistryFilePath();
        if (path == path_)
            return;
        path_ = path;
        file_ = KnownFile{};
    }

    LONG Parse()
    {
        try {
            document_.emplace(file_.text);
        } catch (const ERegistryFileError&) {
            file_.known = false;
            return static_cast<LONG>(ERROR_REGISTRY_CORRUPT);
        }
        AddRegistryRootKeys(*document_);
        return ERROR_SUCCESS;
    }

    std::mutex mutex_;
    std::filesystem::path path_;
    KnownFile file_;
    std::optional<RegistryDocument> document_;
};

} // namespace

std::filesystem::path RegistryFilePath()
{
    return MachineFolder() / "registry.reg";
}

LONG ReadRegistry(const std::function<LONG(const RegistryDocument&)>& read)
{
    return ParsedRegistry::Instance().Read(read);
}

LONG EditRegistry(const std::function<LONG(RegistryDocument&)>& edit)
{
    return ParsedRegistry::Instance().Edit(edit);
}
