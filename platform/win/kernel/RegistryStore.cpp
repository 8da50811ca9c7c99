#include "platform/win/kernel/RegistryStore.h"

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/MachineFolder.h"
#include "platform/win/kernel/RegistryHandles.h"
#include "platform/win/kernel/RegistryIndex.h"
#include "platform/win/kernel/RegistryJournal.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The longest a batch's change waits to be stored (checked at each change).
constexpr std::chrono::milliseconds BatchCommitInterval{500};

LONG Result(DWORD error)
{
    return static_cast<LONG>(error);
}

// The registry file and its journal as last read or written, with the parsed
// document (valid while loaded_ holds) and the changes of open batches not
// yet stored.
class ParsedRegistry {
public:
    static ParsedRegistry& Instance()
    {
        static ParsedRegistry registry;
        return registry;
    }

    ParsedRegistry()
    {
        // The root keys' table is made first, so it outlives the registry,
        // which stores an open batch when the process exits.
        RegistryDocument roots;
        AddRegistryRootKeys(roots);
    }

    // A process that exits (std::exit) with a batch open stores it.
    ~ParsedRegistry()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        CommitPending();
    }

    LONG Read(const std::function<LONG(const RegistryDocument&)>& read)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        FollowMachine();
        DropParentsChanges();
        return ReadWhole(read);
    }

    LONG ReadKey(const TRegistryPath& path, TRegistryKeyParts parts, const TRegistryKeyRead& read)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        FollowMachine();
        DropParentsChanges();
        // A registry read whole whose file is still current, or holding a
        // batch's changes, answers itself; else the key alone is read.
        const bool current = !pending_.empty() || (loaded_ && FileStampOf(path_) == baseStamp_);
        if (!current) {
            if (const std::optional<LONG> result = views_.Read(path, parts, read)) {
                Forget();
                document_.reset();
                return *result;
            }
            indexUnusable_ = true;
        }
        return ReadWhole([&](const RegistryDocument& document) { return read(document.Find(path)); }, current);
    }

    RegistryChangeResult Edit(const RegistryChange& change)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        FollowMachine();
        DropParentsChanges();
        if (batches_ > 0)
            return EditInBatch(change);
        const FileWriterLock writer(path_);
        if (writer.Error() != ERROR_SUCCESS)
            return RegistryChangeResult{Result(writer.Error())};
        if (const LONG error = Refresh(); error != ERROR_SUCCESS)
            return RegistryChangeResult{error};
        const RegistryChangeResult result = ApplyRegistryChange(*document_, change);
        if (result.error != ERROR_SUCCESS || !result.changed)
            return result;
        if (const LONG error = Store({change}); error != ERROR_SUCCESS)
            return RegistryChangeResult{error};
        return result;
    }

    void OpenBatch()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        ++batches_;
    }

    LONG CloseBatch()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        return --batches_ == 0 ? CommitHeard() : Result(ERROR_SUCCESS);
    }

    LONG Commit()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        return CommitHeard();
    }

    void CommitUnheard()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        CommitPending();
    }

    std::uint64_t Stores()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        return stores_;
    }

private:
    // fileCurrent: the file is known to be the one read.
    LONG ReadWhole(const std::function<LONG(const RegistryDocument&)>& read, bool fileCurrent = false)
    {
        // A batch's own changes stand until they are stored.
        if (pending_.empty()) {
            if (const LONG error = Refresh(fileCurrent); error != ERROR_SUCCESS)
                return error;
            StoreMissingIndex();
        }
        return read(*document_);
    }

    // Forgets the registry of another machine folder, storing what a batch
    // changed in it first.
    void FollowMachine()
    {
        const std::filesystem::path path = RegistryFilePath();
        if (path == path_)
            return;
        CommitPending();
        path_ = path;
        journal_ = RegistryJournal(RegistryJournalPath(path_));
        views_ = RegistryKeyViews(path_);
        Forget();
    }

    void Forget()
    {
        loaded_ = false;
        journal_.Forget();
        missingIndex_.clear();
    }

    RegistryChangeResult EditInBatch(const RegistryChange& change)
    {
        if (pending_.empty())
            if (const LONG error = Refresh(); error != ERROR_SUCCESS)
                return RegistryChangeResult{error};
        const RegistryChangeResult result = ApplyRegistryChange(*document_, change);
        if (result.error != ERROR_SUCCESS || !result.changed)
            return result;
        if (pending_.empty()) {
            pendingSince_ = std::chrono::steady_clock::now();
            pendingOwner_ = ::getpid();
        }
        pending_.push_back(change);
        // A long batch is stored step by step, so a kill loses little of it;
        // never inside a step, which is stored whole.
        if (steps_ == 0)
            if (const LONG error = CommitWhenDue(); error != ERROR_SUCCESS)
                return RegistryChangeResult{error};
        return result;
    }

    LONG CommitWhenDue()
    {
        if (pending_.empty() || std::chrono::steady_clock::now() - pendingSince_ < BatchCommitInterval)
            return ERROR_SUCCESS;
        return CommitPending();
    }

public:
    void OpenStep()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        ++batches_;
        ++steps_;
    }

    void CloseStep()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (--steps_ == 0)
            CommitWhenDue();
        if (--batches_ == 0)
            CommitHeard();
    }

private:
    // Commits, returning the error of this commit or of one since the last
    // such call that no caller heard of.
    LONG CommitHeard()
    {
        CommitPending();
        return std::exchange(failed_, ERROR_SUCCESS);
    }

    // Stores the pending changes, applied again on top of the registry as it
    // is now when another process stored changes meanwhile (those that no
    // longer apply are dropped, as they would have failed then).
    LONG CommitPending()
    {
        DropParentsChanges();
        if (pending_.empty())
            return ERROR_SUCCESS;
        std::vector<RegistryChange> changes = std::move(pending_);
        pending_.clear();
        const FileWriterLock writer(path_);
        if (writer.Error() != ERROR_SUCCESS) {
            Forget();
            return Failed(Result(writer.Error()));
        }
        if (ChangedOnDisk()) {
            Forget();
            if (const LONG error = Refresh(); error != ERROR_SUCCESS)
                return Failed(error);
            std::erase_if(changes, [&](const RegistryChange& change) {
                const RegistryChangeResult result = ApplyRegistryChange(*document_, change);
                return result.error != ERROR_SUCCESS || !result.changed;
            });
            if (changes.empty())
                return ERROR_SUCCESS;
        }
        return Failed(Store(changes));
    }

    // A forked child leaves the changes its parent has waiting to the parent.
    void DropParentsChanges()
    {
        if (pending_.empty() || pendingOwner_ == ::getpid())
            return;
        pending_.clear();
        Forget();
    }

    // Keeps a commit's error for the batch's next commit to report.
    LONG Failed(LONG error)
    {
        if (error != ERROR_SUCCESS)
            failed_ = error;
        return error;
    }

    bool ChangedOnDisk() const
    {
        return !loaded_ || FileStampOf(path_) != baseStamp_ ||
            FileStampOf(RegistryJournalPath(path_)) != journal_.State().stamp;
    }

    // Brings the document up to the files: the journal's new records when
    // only it grew, else the whole registry read again (fileCurrent: the
    // file is known to be the one read).
    LONG Refresh(bool fileCurrent = false)
    {
        if (!fileCurrent && (!loaded_ || FileStampOf(path_) != baseStamp_))
            return Load();
        std::vector<RegistryChange> changes;
        DWORD error = ERROR_SUCCESS;
        if (!journal_.Follow(generation_, changes, error))
            return Load();
        if (error != ERROR_SUCCESS) {
            Forget();
            return Result(error);
        }
        Apply(changes);
        return ERROR_SUCCESS;
    }

    // Another process may write the file whole (folding the journal in)
    // between the reads of the file and of the journal; the journal then
    // belongs to the new file and the read missed its records. So the read
    // is made again while the file changed under it, a few times at most
    // (a later call reads again anyway, as the stamps then differ).
    LONG Load()
    {
        constexpr int kAttempts = 4;
        LONG error = LoadOnce();
        for (int attempt = 1; attempt < kAttempts && error == ERROR_SUCCESS && FileStampOf(path_) != baseStamp_;
             ++attempt)
            error = LoadOnce();
        return error;
    }

    LONG LoadOnce()
    {
        Forget();
        std::string text;
        DWORD error = ReadFileFrom(path_, 0, RegistryDocument::MaxTextSize, text, baseStamp_);
        if (error == ERROR_FILE_NOT_FOUND)
            error = ERROR_SUCCESS;
        if (error != ERROR_SUCCESS)
            return Result(error);
        try {
            document_.emplace(text);
        } catch (const ERegistryFileError&) {
            return Result(ERROR_REGISTRY_CORRUPT);
        }
        AddRegistryRootKeys(*document_);
        generation_ = RegistryGeneration(text);
        if (!generation_.empty() &&
            (std::exchange(indexUnusable_, false) || !RegistryIndex::Open(RegistryIndexPath(path_), baseStamp_)))
            missingIndex_ = IndexOfNormalText(text);
        std::vector<RegistryChange> changes;
        journal_.Follow(generation_, changes, error);
        if (error != ERROR_SUCCESS)
            return Result(error);
        Apply(changes);
        loaded_ = true;
        return ERROR_SUCCESS;
    }

    // The index of text when it is the registry as it is written (a file
    // edited by hand is not indexed until it is written again); empty else.
    std::string IndexOfNormalText(std::string_view text) const
    {
        const std::string line = RegistryGenerationLine(generation_);
        std::size_t at = line.size();
        if (text.substr(0, at) != line)
            return std::string();
        for (std::string_view piece : document_->TextPieces()) {
            if (text.substr(at, piece.size()) != piece)
                return std::string();
            at += piece.size();
        }
        return at == text.size() ? RegistryIndexBytes(*document_, line.size(), baseStamp_) : std::string();
    }

    // Writes the index a large registry read whole lacked, unless the file
    // was replaced since.
    void StoreMissingIndex()
    {
        if (missingIndex_.empty())
            return;
        const std::string bytes = std::exchange(missingIndex_, std::string());
        const FileWriterLock writer(path_);
        FileStamp written;
        if (writer.Error() == ERROR_SUCCESS && FileStampOf(path_) == baseStamp_)
            ReplaceFileWithPieces(RegistryIndexPath(path_), TTextPieces{bytes}, written);
    }

    void Apply(const std::vector<RegistryChange>& changes)
    {
        for (const RegistryChange& change : changes)
            ApplyRegistryChange(*document_, change);
    }

    // Stores changes, already applied to the document: appended to the
    // journal while it stays small beside the file, else the file written
    // whole. On an error the registry is read again on next use.
    LONG Store(const std::vector<RegistryChange>& changes)
    {
        bool readOnly = false;
        FileStampOf(path_, &readOnly);
        LONG error = Result(ERROR_ACCESS_DENIED);
        if (!readOnly) {
            const std::string record = RegistryJournalRecord(changes);
            error = JournalTakes(record.size()) ? Result(journal_.Append(generation_, record)) : Rewrite();
        }
        if (error != ERROR_SUCCESS)
            Forget();
        else
            ++stores_;
        return error;
    }

    bool JournalTakes(std::size_t recordSize) const
    {
        const auto fileSize = static_cast<std::size_t>(std::max<std::int64_t>(baseStamp_.size, 0));
        return !generation_.empty() && fileSize >= RegistryJournalFromSize &&
            journal_.State().end + recordSize <= std::min(fileSize / 4, RegistryJournalMaxSize);
    }

    // Writes the registry whole, a large one under a new generation and then
    // its index, and drops the journal folded into it. A writer killed before
    // the index is written leaves the old one, which names the old file and
    // is ignored.
    LONG Rewrite()
    {
        TTextPieces pieces = document_->TextPieces();
        std::size_t size = 0;
        for (std::string_view piece : pieces)
            size += piece.size();
        const std::string generation = size >= RegistryJournalFromSize ? NewRegistryGeneration() : std::string();
        const std::string line = generation.empty() ? std::string() : RegistryGenerationLine(generation);
        if (size + line.size() > RegistryDocument::MaxTextSize)
            return Result(ERROR_NOT_ENOUGH_MEMORY);
        if (!line.empty())
            pieces.insert(pieces.begin(), line);
        if (const DWORD error = ReplaceFileWithPieces(path_, pieces, baseStamp_); error != ERROR_SUCCESS)
            return Result(error);
        generation_ = generation;
        StoreIndex(line.size());
        journal_.Remove();
        return ERROR_SUCCESS;
    }

    // The index of the registry as just written (none for a small one); the
    // index only speeds reads up, so a failure to write it is no error.
    void StoreIndex(std::size_t firstLineSize)
    {
        const std::filesystem::path index = RegistryIndexPath(path_);
        missingIndex_.clear();
        FileStamp written;
        if (generation_.empty())
            ::unlink(index.c_str());
        else
            ReplaceFileWithPieces(index, TTextPieces{RegistryIndexBytes(*document_, firstLineSize, baseStamp_)},
                                  written);
    }

    std::mutex mutex_;
    std::filesystem::path path_;
    bool loaded_ = false;
    FileStamp baseStamp_;
    std::string generation_;
    RegistryJournal journal_{std::filesystem::path()};
    std::optional<RegistryDocument> document_;
    // The index of the file read whole when it had none (or one that could
    // not be used), to be stored.
    std::string missingIndex_;
    bool indexUnusable_ = false;
    RegistryKeyViews views_{std::filesystem::path()};
    int batches_ = 0;
    // Open steps: while one is, the timed commit waits.
    int steps_ = 0;
    std::vector<RegistryChange> pending_;
    std::chrono::steady_clock::time_point pendingSince_;
    pid_t pendingOwner_ = 0;
    LONG failed_ = ERROR_SUCCESS;
    std::uint64_t stores_ = 0;
};

} // namespace

std::filesystem::path RegistryFilePath()
{
    // Asked for on every read: the last machine's is kept.
    static std::mutex guard;
    static std::filesystem::path folder;
    static std::filesystem::path file;
    std::filesystem::path machine = MachineFolder();
    const std::lock_guard<std::mutex> lock(guard);
    if (file.empty() || machine != folder) {
        file = machine / "registry.reg";
        folder = std::move(machine);
    }
    return file;
}

LONG ReadRegistry(const std::function<LONG(const RegistryDocument&)>& read)
{
    return ParsedRegistry::Instance().Read(read);
}

LONG ReadRegistryKey(const TRegistryPath& path, TRegistryKeyParts parts, const TRegistryKeyRead& read)
{
    return ParsedRegistry::Instance().ReadKey(path, parts, read);
}

RegistryChangeResult EditRegistry(const RegistryChange& change)
{
    return ParsedRegistry::Instance().Edit(change);
}

RegistryStep::RegistryStep()
{
    ParsedRegistry::Instance().OpenStep();
}

RegistryStep::~RegistryStep()
{
    ParsedRegistry::Instance().CloseStep();
}

RegistryBatch::RegistryBatch()
{
    ParsedRegistry::Instance().OpenBatch();
}

RegistryBatch::~RegistryBatch()
{
    ParsedRegistry::Instance().CloseBatch();
}

std::uint64_t RegistryStores()
{
    return ParsedRegistry::Instance().Stores();
}

LONG RegistryBatch::Commit()
{
    return ParsedRegistry::Instance().Commit();
}

void RegistryBatch::CommitUnheard()
{
    ParsedRegistry::Instance().CommitUnheard();
}
