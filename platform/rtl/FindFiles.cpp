/*
 * Implements FindFirst, FindNext and FindClose over a host directory. FindFirst reads the whole
 * folder at once through List, which filters entries by excluded attributes and by the wildcard,
 * turns them into TFoundFile records and sorts them. The sorted records go into a TFindListing
 * held by the shared FindHandle. FindNext copies one record at a time into the search record and
 * advances the listing's cursor, and FindClose drops the handle. No host directory stays open
 * between calls, because List closes it before returning.
 */
#include "platform/rtl/FindFiles.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileWildcard.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr int32_t kErrorFileNotFound = 2;
constexpr int32_t kErrorPathNotFound = 3;
constexpr int32_t kErrorAccessDenied = 5;
constexpr int32_t kErrorInvalidHandle = 6;
constexpr int32_t kErrorNoMoreFiles = 18;

// These attributes are hidden from a search unless the caller's Attr includes them. faReadOnly and
// faArchive are not among them, so no entry is ever left out on their account.
constexpr int32_t kFlagsToAskFor = faHidden | faSysFile | faVolumeID | faDirectory;

struct TFoundFile {
    std::string name;
    int64_t size;
    int32_t attr;
    int32_t time;
};

bool IsDotEntry(const std::string& name)
{
    return name == "." || name == "..";
}

// Only faDirectory, faArchive, faHidden and faReadOnly are ever set. Read-only means there is no
// write bit for owner, group or others: mode 0444 is read-only, 0644 is not.
int32_t AttributesOf(const std::string& name, const struct stat& status)
{
    int32_t attr = S_ISDIR(status.st_mode) ? faDirectory : faArchive;
    if (name[0] == '.' && !IsDotEntry(name))
        attr |= faHidden;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attr |= faReadOnly;
    return attr;
}

// "." and ".." first, then without regard to case, then by bytes.
bool ListedBefore(const TFoundFile& a, const TFoundFile& b)
{
    const auto rank = [](const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
    if (rank(a.name) != rank(b.name))
        return rank(a.name) < rank(b.name);
    // Falling back to a byte comparison gives names that differ only in case, such as "a" and "A",
    // a fixed order, so the ordering stays strict for std::sort.
    const int32_t byText = CompareText(a.name, b.name);
    return byText != 0 ? byText < 0 : CompareStr(a.name, b.name) < 0;
}

// This is the deleter for unique_ptr, so the directory is closed on every return from List.
// unique_ptr never calls it for a null DIR.
struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

namespace detail {

// The entries that one FindFirst found, handed out by FindNext.
class TFindListing {
public:
    std::vector<TFoundFile> files;
    // Index of the entry FindNext hands out next. Copies of a TSearchRec share this listing and
    // therefore share the cursor.
    size_t next = 0;
};

} // namespace detail

namespace {

// Lists the folder's entries that match; an error code when it can't be read.
int32_t List(const std::string& folder, const std::string& wildcard, int32_t excluded, std::vector<TFoundFile>& files)
{
    const std::unique_ptr<DIR, TDirCloser> dir(opendir(HostPathOf(folder).c_str()));
    if (!dir)
        return errno == EACCES ? kErrorAccessDenied : kErrorPathNotFound;
    const bool atRoot = IsPathRoot(folder);
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = Utf8ToWin1252(entry->d_name);
        struct stat status;
        // fstatat follows symbolic links and is given the host's raw name, not the converted one.
        // An entry whose status cannot be read, such as a dangling link, is skipped.
        if ((atRoot && IsDotEntry(name)) || fstatat(dirfd(dir.get()), entry->d_name, &status, 0) != 0)
            continue;
        const int32_t attr = AttributesOf(name, status);
        if ((attr & excluded) != 0 || !MatchesFileWildcard(name, wildcard))
            continue;
        // Directories report size 0, and only the whole seconds of the modification time are used.
        files.push_back({name, S_ISDIR(status.st_mode) ? 0 : static_cast<int64_t>(status.st_size), attr,
                         UnixTimeToFileDate(status.st_mtim.tv_sec)});
    }
    std::sort(files.begin(), files.end(), ListedBefore);
    // A folder whose entries were all filtered out also reports file-not-found.
    return files.empty() ? kErrorFileNotFound : 0;
}

} // namespace

int32_t FindFirst(const std::string& Path, int32_t Attr, TSearchRec& F)
{
    // The previous listing is dropped first, so after a failure F holds no handle and a later
    // FindNext answers kErrorInvalidHandle.
    FindClose(F);
    const std::string folder = ExtractFilePath(Path);
    auto listing = std::make_shared<detail::TFindListing>();
    // Example: an Attr of faDirectory gives excluded faHidden | faSysFile | faVolumeID, so plain
    // files and directories come, but names starting with "." do not.
    const int32_t excluded = ~Attr & kFlagsToAskFor;
    // A path with no folder part, such as "*.TXT", searches the current directory.
    const int32_t result = List(ExpandFileName(folder.empty() ? "." : folder), ExtractFileName(Path), excluded,
                                listing->files);
    if (result != 0)
        return result;
    F.ExcludeAttr = excluded;
    F.FindHandle = std::move(listing);
    // List succeeds only with at least one entry, so this FindNext always answers 0.
    return FindNext(F);
}

int32_t FindNext(TSearchRec& F)
{
    if (!F.FindHandle)
        return kErrorInvalidHandle;
    detail::TFindListing& listing = *F.FindHandle;
    // Past the last entry the listing stays held; only FindClose or a new FindFirst releases it.
    if (listing.next >= listing.files.size())
        return kErrorNoMoreFiles;
    const TFoundFile& file = listing.files[listing.next++];
    F.Name = file.name;
    F.Size = file.size;
    F.Attr = file.attr;
    F.Time = file.time;
    return 0;
}

void FindClose(TSearchRec& F)
{
    F.FindHandle.reset();
}
