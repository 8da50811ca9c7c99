#include "platform/win/kernel/RegistryKeyViews.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/RegistryHandles.h"
#include "platform/win/kernel/RegistryIndex.h"

#include <utility>

namespace {

// The most keys kept read; past it they are read again as asked for.
constexpr std::size_t MaxViews = 4096;

TRegistryPath Folded(const TRegistryPath& path)
{
    TRegistryPath folded;
    folded.reserve(path.size());
    for (const std::string& name : path)
        folded.push_back(AnsiUpperCase(name));
    return folded;
}

} // namespace

RegistryKeyViews::RegistryKeyViews(std::filesystem::path file)
    : file_(std::move(file)), journal_(RegistryJournalPath(file_))
{
}

void RegistryKeyViews::Forget()
{
    indexed_.reset();
    journal_.Forget();
    changes_.clear();
    views_.clear();
}

std::optional<LONG> RegistryKeyViews::Read(const TRegistryPath& path, TRegistryKeyParts parts,
                                           const TRegistryKeyRead& read)
{
    const View* view = nullptr;
    try {
        const std::optional<DWORD> error = Follow();
        if (!error)
            return std::nullopt;
        if (*error != ERROR_SUCCESS)
            return static_cast<LONG>(*error);
        view = &ViewOf(path, parts);
    } catch (const ERegistryFileError&) {
        Forget();
        return std::nullopt;
    }
    return read(view->document.Find(path));
}

// A writer may replace the file between the reads of the file and of its
// journal, whose records then belong to the new file; when either was read
// anew, the reads are made again while the file changed under them, a few
// times at most.
std::optional<DWORD> RegistryKeyViews::Follow()
{
    constexpr int Attempts = 4;
    for (int attempt = 1;; ++attempt) {
        bool read = false;
        const std::optional<DWORD> error = FollowOnce(read);
        if (!error || *error != ERROR_SUCCESS || !read || FileStampOf(file_) == indexed_->Stamp())
            return error;
        if (attempt == Attempts) {
            Forget();
            return std::nullopt;
        }
    }
}

std::optional<DWORD> RegistryKeyViews::FollowOnce(bool& read)
{
    const FileStamp journalRead = journal_.State().stamp;
    if (!indexed_ || FileStampOf(file_) != indexed_->Stamp()) {
        read = true;
        Forget();
        indexed_ = RegistryIndexedFile::Open(file_);
        if (!indexed_)
            return std::nullopt;
    }
    std::vector<RegistryChange> added;
    DWORD error = ERROR_SUCCESS;
    if (!journal_.Follow(indexed_->Generation(), added, error)) {
        journal_.Forget();
        changes_.clear();
        views_.clear();
        journal_.Follow(indexed_->Generation(), added, error);
    }
    if (error != ERROR_SUCCESS) {
        Forget();
        return error;
    }
    read = read || journal_.State().stamp != journalRead;
    if (!added.empty())
        views_.clear();
    for (RegistryChange& change : added) {
        const std::uint64_t keyHash = RegistryPathHash(change.key);
        changes_.push_back(JournalChange{keyHash, std::move(change)});
    }
    return ERROR_SUCCESS;
}

// The key as the file holds it, with the journal's changes that start from
// it or from a key above it: no other change can touch its values or make or
// remove it or its subkeys.
const RegistryKeyViews::View& RegistryKeyViews::ViewOf(const TRegistryPath& path, TRegistryKeyParts parts)
{
    TRegistryPath folded = Folded(path);
    if (const auto found = views_.find(folded);
        found != views_.end() && (found->second.parts == parts || parts == TRegistryKeyParts::Values))
        return found->second;
    if (views_.size() >= MaxViews)
        views_.clear();
    View view{parts, RegistryDocument()};
    indexed_->AddKey(view.document, path, parts == TRegistryKeyParts::ValuesAndSubKeys);
    AddRegistryRootKeys(view.document);
    std::vector<std::uint64_t> hashes{RegistryTopHash};
    for (const std::string& name : path)
        hashes.push_back(RegistryPathHash(hashes.back(), name));
    for (const JournalChange& journal : changes_)
        if (journal.change.key.size() < hashes.size() && hashes[journal.change.key.size()] == journal.keyHash)
            ApplyRegistryChange(view.document, journal.change);
    return views_.insert_or_assign(std::move(folded), std::move(view)).first->second;
}
