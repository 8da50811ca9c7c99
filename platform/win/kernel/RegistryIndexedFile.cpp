/*
 * Reads single keys of one version of a large registry file through its index, keeping the file
 * descriptor open so every read sees that version. Open reads the generation line, stamps the open
 * descriptor and opens the index against that stamp. AddKey hashes the asked path level by level,
 * asks the index for the deepest span it knows, and reads only those bytes with pread. Block
 * parses each span and checks its names, since the index is found by hashes alone.
 */
#include "platform/win/kernel/RegistryIndexedFile.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/RegistryJournal.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Enough of the file's start for its generation line.
constexpr std::size_t GenerationLineSize = 64;

// Whether names is a path of depth names whose first ones are those of path.
bool IsPathOfDepth(const TRegistryPath& names, const TRegistryPath& path, std::size_t depth)
{
    // A block of another depth can't be the key sought, whatever its names.
    if (names.size() != depth)
        return false;
    // For a child block depth exceeds path.size(), so its last name, the child's own, goes
    // unchecked; names compare case-insensitively.
    for (std::size_t i = 0; i < depth && i < path.size(); ++i)
        if (AnsiUpperCase(names[i]) != AnsiUpperCase(path[i]))
            return false;
    return true;
}

} // namespace

RegistryIndexedFile::RegistryIndexedFile(int fd, const FileStamp& stamp, std::string generation,
                                         std::unique_ptr<RegistryIndex> index)
    : fd_(fd), stamp_(stamp), generation_(std::move(generation)), index_(std::move(index))
{
}

RegistryIndexedFile::~RegistryIndexedFile()
{
    ::close(fd_);
}

std::unique_ptr<RegistryIndexedFile> RegistryIndexedFile::Open(const std::filesystem::path& file)
{
    // The descriptor is owned by the object from the next line on, so each early return below
    // closes it through the destructor.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    // The stamp comes from the open descriptor, so it describes the version this object reads even
    // if the path is replaced later.
    std::unique_ptr<RegistryIndexedFile> opened(new RegistryIndexedFile(fd, FileStampOf(fd), std::string(), nullptr));
    try {
        // The view RegistryGeneration returns points into the temporary read text, which lives
        // until this assignment copies it.
        opened->generation_ = RegistryGeneration(opened->Read(RegistryTextSpan{0, GenerationLineSize}));
    } catch (const ERegistryFileError&) {
        return nullptr;
    }
    if (opened->generation_.empty())
        return nullptr;
    opened->index_ = RegistryIndex::Open(RegistryIndexPath(file), opened->stamp_);
    // A null index means this version has no usable index of its own.
    return opened->index_ ? std::move(opened) : nullptr;
}

std::string RegistryIndexedFile::Read(RegistryTextSpan span) const
{
    std::string text(span.length, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        // Reads at an absolute offset, so reads need no shared file position; a short read
        // continues from where it stopped.
        const ssize_t got = ::pread(fd_, text.data() + done, text.size() - done, static_cast<off_t>(span.offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ERegistryFileError("registry file unreadable");
        // End of file: a span past it yields fewer bytes, e.g. span {100, 50} in a 120-byte file
        // gives 20.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    text.resize(done);
    return text;
}

RegistryKeyBlock RegistryIndexedFile::Block(RegistryTextSpan span, const TRegistryPath& path, std::size_t depth) const
{
    RegistryKeyBlock block = ParseRegistryKeyBlock(Read(span));
    if (!IsPathOfDepth(block.path, path, depth))
        throw ERegistryFileError("registry index: an entry names another key");
    return block;
}

void RegistryIndexedFile::AddKey(RegistryDocument& document, const TRegistryPath& path, bool subKeys) const
{
    // hashes[i] is the hash of the first i names, chained from RegistryTopHash.
    std::vector<std::uint64_t> hashes{RegistryTopHash};
    for (const std::string& name : path)
        hashes.push_back(RegistryPathHash(hashes.back(), name));
    std::size_t depth = path.size();
    std::optional<RegistryTextSpan> span;
    // Walks up until the index knows a key; for {A,B,C} it tries the pairs (hashes[2],hashes[3]),
    // then (hashes[1],hashes[2]), then (hashes[0],hashes[1]).
    for (; depth > 0 && !(span = index_->Find(hashes[depth - 1], hashes[depth])); --depth) {}
    if (!span)
        return;
    const RegistryKeyBlock block = Block(*span, path, depth);
    RegistryKey& key = document.Create(block.path);
    // An ancestor found instead is only created, without its values or subkeys.
    if (depth < path.size())
        return;
    for (const RegistryValue& value : block.values)
        key.SetValue(value.name, value.type, value.data);
    if (!subKeys)
        return;
    // Each child span is read and checked at depth + 1; only its last name is added.
    for (const RegistryTextSpan child : index_->Children(hashes[depth]))
        key.CreateSubKey(Block(child, path, depth + 1).path.back());
}
