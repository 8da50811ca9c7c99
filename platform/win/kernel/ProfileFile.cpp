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
    return fileName.find_first_of("\\/:") == std::string::npos;
}

// Parsed documents by host path, each with the text it was parsed from. A
// document is used only while the file still holds exactly that text, so a
// change by any process is always seen.
class ParsedFiles {
public:
    static ParsedFiles& Instance()
    {
        static ParsedFiles files;
        return files;
    }

    // Runs use over the document of text, under the cache's lock.
    template <typename Use>
    auto With(const std::string& hostPath, const std::string& text, Use&& use)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        Entry& entry = EntryFor(hostPath, text);
        try {
            return use(entry);
        } catch (...) {
            entries_.erase(hostPath);
            throw;
        }
    }

    struct Entry {
        std::string text;
        IniDocument document;
    };

private:
    Entry& EntryFor(const std::string& hostPath, const std::string& text)
    {
        auto found = entries_.find(hostPath);
        if (found != entries_.end() && found->second.text == text)
            return found->second;
        if (found == entries_.end() && entries_.size() >= MaxParsedFiles)
            entries_.clear();
        Entry& entry = entries_[hostPath];
        entry.text = text;
        entry.document = IniDocument(text);
        return entry;
    }

    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

} // namespace

std::string ProfileFilePath(const std::string& fileName)
{
    return IsBareName(fileName) ? std::string(kWindowsFolder) + "\\" + fileName : fileName;
}

void ReadProfileFile(const std::string& fileName, const std::function<void(const IniDocument&)>& read)
{
    const std::string hostPath = HostPathOf(ProfileFilePath(fileName));
    std::string text;
    if (ReadWholeFile(hostPath, IniDocument::MaxTextSize, text) != ERROR_SUCCESS)
        text.clear();
    ParsedFiles::Instance().With(hostPath, text, [&](const ParsedFiles::Entry& entry) { read(entry.document); });
}

DWORD EditProfileFile(const std::string& fileName, const std::function<bool(IniDocument&)>& edit)
{
    const std::string hostPath = HostPathOf(ProfileFilePath(fileName));
    bool refused = false;
    const DWORD error = UpdateFileAtomically(
        hostPath, IniDocument::MaxTextSize, [&](const std::string& current) -> std::optional<std::string> {
            return ParsedFiles::Instance().With(
                hostPath, current, [&](ParsedFiles::Entry& entry) -> std::optional<std::string> {
                    if (!edit(entry.document)) {
                        refused = true;
                        return std::nullopt;
                    }
                    std::string next = entry.document.Text();
                    if (next == current)
                        return std::nullopt;
                    entry.text = next;
                    return next;
                });
        });
    return refused ? ERROR_INVALID_PARAMETER : error;
}
