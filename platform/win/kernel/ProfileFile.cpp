/*
 * Resolves a profile file name to its host path and keeps the parsed IniDocument in a process-wide
 * cache of up to MaxParsedFiles entries, guarded by one mutex. Each read or edit locks the cache
 * and lets RefreshKnownFile or UpdateKnownFile compare the file with the stored stamp. The
 * document is reparsed only when that comparison reports a change.
 */
#include "platform/win/kernel/ProfileFile.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"

#include <map>
#include <mutex>

namespace {

constexpr std::size_t MaxParsedFiles = 8;

bool IsBareName(const std::string& fileName)
{
    // A name with no backslash, slash or colon is bare: "a.ini" is, while "C:a.ini" and
    // "sub\a.ini" are not.
    return fileName.find_first_of("\\/:") == std::string::npos;
}

// Parsed documents by host path, each with the file it was parsed from. A
// document is used only while the file's stamp is unchanged, so a change by
// any process is always seen; it is valid exactly while file.known holds.
class ParsedFiles {
public:
    static ParsedFiles& Instance()
    {
        static ParsedFiles files;
        return files;
    }

    // Runs use over the entry of the file, under the cache's lock.
    template <typename Use>
    auto With(const std::string& hostPath, Use&& use)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        Entry& entry = EntryFor(hostPath);
        try {
            return use(entry);
        } catch (...) {
            entries_.erase(hostPath);
            throw;
        }
    }

    struct Entry {
        KnownFile file;
        IniDocument document;
    };

private:
    Entry& EntryFor(const std::string& hostPath)
    {
        // A new path beyond MaxParsedFiles clears the whole cache rather than one entry.
        if (!entries_.contains(hostPath) && entries_.size() >= MaxParsedFiles)
            entries_.clear();
        return entries_[hostPath];
    }

    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

} // namespace

std::string ProfileFilePath(const std::string& fileName)
{
    return IsBareName(fileName) ? std::string(kWindowsFolder) + "\\" + fileName : fileName;
}

DWORD ReadProfileFile(const std::string& fileName, const std::function<void(const IniDocument&)>& read)
{
    const std::string hostPath = HostPathOf(ProfileFilePath(fileName));
    return ParsedFiles::Instance().With(hostPath, [&](ParsedFiles::Entry& entry) {
        bool changed = false;
        const DWORD error = RefreshKnownFile(hostPath, IniDocument::MaxTextSize, entry.file, changed);
        // On a read error the document is reset to empty, so stale contents are never handed to
        // read.
        if (error != ERROR_SUCCESS)
            entry.document = IniDocument();
        else if (changed)
            entry.document = IniDocument(entry.file.text);
        read(entry.document);
        return error;
    });
}

DWORD EditProfileFile(const std::string& fileName, const std::function<bool(IniDocument&)>& edit)
{
    const std::string hostPath = HostPathOf(ProfileFilePath(fileName));
    bool refused = false;
    const DWORD error = ParsedFiles::Instance().With(hostPath, [&](ParsedFiles::Entry& entry) {
        return UpdateKnownFile(hostPath, IniDocument::MaxTextSize, entry.file,
                               [&](const std::string& current, bool changed) -> std::optional<std::string> {
                                   // A change by another process since the last parse is taken in
                                   // before editing, so its lines survive.
                                   if (changed)
                                       entry.document = IniDocument(current);
                                   entry.file.known = false; // until the edited document is the file's again
                                   if (!edit(entry.document)) {
                                       refused = true;
                                       return std::nullopt;
                                   }
                                   std::string next = entry.document.Text();
                                   // Unchanged text is not written; the document then matches the
                                   // file again, so known is restored.
                                   if (next != current)
                                       return next;
                                   entry.file.known = true;
                                   return std::nullopt;
                               });
    });
    // A refusal takes precedence over the error UpdateKnownFile returned.
    return refused ? ERROR_INVALID_PARAMETER : error;
}
