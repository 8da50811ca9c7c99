/*
 * Builds and reads the on-disk index of a registry file. RegistryIndexBytes hashes each key's path
 * while walking the document and sorts the keys by parent hash, then by their own hash. It writes
 * a header tied to the file's stamp, followed by fixed-size entries, each checked against its
 * position and the header. A RegistryIndex reads from bytes in memory or from an open descriptor,
 * and it must pass Check in its constructor before any lookup. Lookups binary-search unchecked
 * entries, then check the ones the answer rests on, throwing ERegistryFileError on any mismatch.
 */
#include "platform/win/kernel/RegistryIndex.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr std::string_view Magic = "VRGX";
constexpr std::uint32_t Version = 1;
constexpr std::size_t HeaderSize = 64;
constexpr std::size_t EntrySize = 32;
constexpr std::uint64_t HashPrime = 0x100000001b3ull;

// Writes the lowest byte first, so 0x2a in 4 bytes becomes 2a 00 00 00; NumberAt reads the same
// order back.
void PutNumber(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t NumberAt(std::string_view bytes, std::size_t offset, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return value;
}

// A well-mixed combination of two numbers (the finaliser of splitmix64).
std::uint64_t Mix(std::uint64_t seed, std::uint64_t value)
{
    std::uint64_t z = seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Folds whole 8-byte words only, so a shorter tail is not covered. The 56 header bytes before the
// check (4 + 4 + 6 × 8) are exactly 7 words.
std::uint64_t CheckOf(std::string_view bytes)
{
    std::uint64_t check = 0;
    for (std::size_t offset = 0; offset + 8 <= bytes.size(); offset += 8)
        check = Mix(check, NumberAt(bytes, offset, 8));
    return check;
}

// Offsets in the result: the count at 8, the stamp from 16 and the check at 56, where Check and
// RegistryIndexBytes read them back.
std::string HeaderBytes(std::size_t count, const FileStamp& stamp)
{
    std::string header(Magic);
    PutNumber(header, Version, 4);
    PutNumber(header, count, 8);
    PutNumber(header, stamp.device, 8);
    PutNumber(header, stamp.inode, 8);
    PutNumber(header, static_cast<std::uint64_t>(stamp.size), 8);
    PutNumber(header, static_cast<std::uint64_t>(stamp.modifiedNs), 8);
    PutNumber(header, 0, 8);
    PutNumber(header, CheckOf(header), 8);
    return header;
}

struct IndexKey {
    std::uint64_t parentHash;
    std::uint64_t pathHash;
    RegistryTextSpan span;

    auto Order() const { return std::tie(parentHash, pathHash); }
};

// Seeding with the header's check and the position makes an entry valid only at its own place, in
// an index with this very header. A moved entry fails, and so does an entry copied from another
// index.
std::uint64_t EntryCheck(const IndexKey& key, std::size_t position, std::uint64_t headerCheck)
{
    std::uint64_t check = Mix(headerCheck, position);
    check = Mix(check, key.parentHash);
    check = Mix(check, key.pathHash);
    return Mix(check, (std::uint64_t{key.span.length} << 32) | key.span.offset);
}

[[noreturn]] void Damaged(const char* what)
{
    throw ERegistryFileError(std::string("registry index: ") + what);
}

} // namespace

struct RegistryIndex::Entry : IndexKey {
    std::uint64_t check = 0;
};

std::filesystem::path RegistryIndexPath(const std::filesystem::path& registryFile)
{
    // For example, /data/registry.reg gives /data/.registry.reg.index.
    return registryFile.parent_path() / ("." + registryFile.filename().string() + ".index");
}

std::uint64_t RegistryPathHash(std::uint64_t parent, std::string_view name)
{
    const std::string folded = AnsiUpperCase(name);
    std::uint64_t hash = parent;
    const auto add = [&](unsigned char byte) { hash = (hash ^ byte) * HashPrime; };
    // The name's length goes in before its bytes, so paths that join to the same letters still
    // hash apart: A then BC differs from AB then C. Folding makes names that differ only in case
    // hash alike.
    for (int shift = 0; shift < 32; shift += 8)
        add(static_cast<unsigned char>((folded.size() >> shift) & 0xFF));
    for (const char c : folded)
        add(static_cast<unsigned char>(c));
    return hash;
}

std::uint64_t RegistryPathHash(const TRegistryPath& path)
{
    std::uint64_t hash = RegistryTopHash;
    for (const std::string& name : path)
        hash = RegistryPathHash(hash, name);
    return hash;
}

std::string RegistryIndexBytes(const RegistryDocument& document, std::size_t firstLineSize, const FileStamp& stamp)
{
    std::vector<IndexKey> keys;
    std::vector<std::uint64_t> hashes;
    document.VisitKeys([&](const std::vector<std::string_view>& path, std::size_t offset, std::string_view text) {
        // Keeps the hashes of the last visited key's ancestors, cut to this key's depth, so the
        // last one kept is the parent's hash. This relies on a key's parent being visited before
        // the key.
        hashes.resize(path.size() - 1);
        const std::uint64_t parent = hashes.empty() ? RegistryTopHash : hashes.back();
        hashes.push_back(RegistryPathHash(parent, path.back()));
        // Offsets are moved past the first line written before the document text, so they point
        // into the file rather than into the text.
        keys.push_back(IndexKey{parent, hashes.back(),
                                RegistryTextSpan{static_cast<std::uint32_t>(firstLineSize + offset),
                                                 static_cast<std::uint32_t>(text.size())}});
    });
    // Stable, so keys with equal hashes keep text order. Sorting by parent first puts each key's
    // children in one run, which Children relies on.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const IndexKey& a, const IndexKey& b) { return a.Order() < b.Order(); });
    std::string bytes = HeaderBytes(keys.size(), stamp);
    // The header's own check seeds every entry's check.
    const std::uint64_t headerCheck = NumberAt(bytes, HeaderSize - 8, 8);
    bytes.reserve(HeaderSize + keys.size() * EntrySize);
    for (std::size_t position = 0; position < keys.size(); ++position) {
        const IndexKey& key = keys[position];
        PutNumber(bytes, key.parentHash, 8);
        PutNumber(bytes, key.pathHash, 8);
        PutNumber(bytes, key.span.offset, 4);
        PutNumber(bytes, key.span.length, 4);
        PutNumber(bytes, EntryCheck(key, position, headerCheck), 8);
    }
    return bytes;
}

RegistryIndex::RegistryIndex(std::string_view bytes, const FileStamp& stamp) : bytes_(bytes)
{
    Check(bytes.substr(0, HeaderSize), bytes.size(), stamp);
}

RegistryIndex::RegistryIndex(int fd, std::size_t size, const FileStamp& stamp) : fd_(fd)
{
    char header[HeaderSize];
    Check(Bytes(0, std::min(size, HeaderSize), header), size, stamp);
}

void RegistryIndex::Check(std::string_view header, std::size_t size, const FileStamp& stamp)
{
    // A file shorter than the header fails here first, so size - HeaderSize below cannot wrap.
    if (header.size() < HeaderSize || header.substr(0, Magic.size()) != Magic || NumberAt(header, 4, 4) != Version)
        Damaged("not an index");
    const std::uint64_t count = NumberAt(header, 8, 8);
    // Rebuilding the header from its count and the expected stamp checks the magic, version,
    // stamp, zero bytes and header check in one comparison.
    if (HeaderBytes(count, stamp) != header)
        Damaged("of another registry file");
    // The file must hold exactly count entries after the header, with no partial entry.
    if (count != (size - HeaderSize) / EntrySize || (size - HeaderSize) % EntrySize != 0)
        Damaged("entries missing");
    count_ = static_cast<std::size_t>(count);
    headerCheck_ = NumberAt(header, HeaderSize - 8, 8);
    fileSize_ = static_cast<std::uint64_t>(stamp.size);
}

RegistryIndex::~RegistryIndex()
{
    // Only an index opened from a file holds a descriptor.
    if (fd_ >= 0)
        ::close(fd_);
}

std::unique_ptr<RegistryIndex> RegistryIndex::Open(const std::filesystem::path& file, const FileStamp& stamp)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO at that path; fstat then turns away
    // anything but a regular file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // A constructor that throws runs no destructor, so the descriptor is closed in the handler.
    try {
        return std::unique_ptr<RegistryIndex>(new RegistryIndex(fd, static_cast<std::size_t>(status.st_size), stamp));
    } catch (const ERegistryFileError&) {
        ::close(fd);
        return nullptr;
    }
}

std::string_view RegistryIndex::Bytes(std::size_t offset, std::size_t size, char* buffer) const
{
    if (fd_ < 0)
        return bytes_.substr(offset, size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd_, buffer + done, size - done, static_cast<off_t>(offset + done));
        // Interrupted reads are retried. Any other error, or a read of nothing because the file
        // ended before the entry, counts as damage.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            Damaged("unreadable");
        done += static_cast<std::size_t>(got);
    }
    return std::string_view(buffer, size);
}

RegistryIndex::Entry RegistryIndex::At(std::size_t position) const
{
    // Reads without checking; the binary search uses this, and LowerBound then checks only the
    // entries it ends between.
    char buffer[EntrySize];
    const std::string_view bytes = Bytes(HeaderSize + position * EntrySize, EntrySize, buffer);
    Entry entry;
    entry.parentHash = NumberAt(bytes, 0, 8);
    entry.pathHash = NumberAt(bytes, 8, 8);
    entry.span.offset = static_cast<std::uint32_t>(NumberAt(bytes, 16, 4));
    entry.span.length = static_cast<std::uint32_t>(NumberAt(bytes, 20, 4));
    entry.check = NumberAt(bytes, 24, 8);
    return entry;
}

std::optional<RegistryIndex::Entry> RegistryIndex::CheckedAt(std::size_t position) const
{
    if (position >= count_)
        return std::nullopt;
    const Entry entry = At(position);
    // The span must also lie within the registry file as stamped, so a found key's lines can be
    // read.
    if (entry.check != EntryCheck(entry, position, headerCheck_) ||
        std::uint64_t{entry.span.offset} + entry.span.length > fileSize_)
        Damaged("an entry damaged");
    return entry;
}

std::size_t RegistryIndex::LowerBound(std::uint64_t parentHash, std::uint64_t pathHash) const
{
    std::size_t low = 0;
    std::size_t high = count_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const Entry entry = At(middle);
        // Parent hashes are compared first and own hashes on a tie, the order the entries were
        // sorted in. For entries (1,5), (2,7), (2,9) and a search for (2,8), low ends at 2.
        if (std::tie(entry.parentHash, entry.pathHash) < std::tie(parentHash, pathHash))
            low = middle + 1;
        else
            high = middle;
    }
    // The search is only as good as the entries it ends between: both are
    // checked, and must bracket what was looked for.
    if (low > 0) {
        const Entry before = *CheckedAt(low - 1);
        if (std::tie(before.parentHash, before.pathHash) >= std::tie(parentHash, pathHash))
            Damaged("entries out of order");
    }
    if (const auto after = CheckedAt(low))
        if (std::tie(after->parentHash, after->pathHash) < std::tie(parentHash, pathHash))
            Damaged("entries out of order");
    return low;
}

std::optional<RegistryTextSpan> RegistryIndex::Find(std::uint64_t parentHash, std::uint64_t pathHash) const
{
    const std::size_t position = LowerBound(parentHash, pathHash);
    const auto entry = CheckedAt(position);
    if (!entry || entry->parentHash != parentHash || entry->pathHash != pathHash)
        return std::nullopt;
    // Two entries with both hashes equal would make the answer ambiguous, so they count as damage.
    if (const auto next = CheckedAt(position + 1); next && next->parentHash == parentHash && next->pathHash == pathHash)
        Damaged("two keys of one hash");
    return entry->span;
}

std::vector<RegistryTextSpan> RegistryIndex::Children(std::uint64_t pathHash) const
{
    std::vector<RegistryTextSpan> children;
    // A pathHash of 0 is the lowest, so this finds the key's first child. The loop stops at an
    // entry of another parent or past the end.
    std::size_t position = LowerBound(pathHash, 0);
    for (auto entry = CheckedAt(position); entry && entry->parentHash == pathHash; entry = CheckedAt(++position))
        children.push_back(entry->span);
    // Entries are in hash order; sorting by offset gives back the order of the file.
    std::sort(children.begin(), children.end(),
              [](const RegistryTextSpan& a, const RegistryTextSpan& b) { return a.offset < b.offset; });
    return children;
}
