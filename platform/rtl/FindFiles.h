// Listing a folder's files by wildcard and attributes, as FindFirst did.
//
// Entries come in a fixed order: "." and ".." first (never at a drive's
// root), then by name without regard to case. Names are Windows-1252. The
// host has no hidden or system flag: a name starting with "." (other than "."
// and "..") counts as hidden, a file nobody may write to as read-only, and
// every other file carries faArchive. Host file times outside the DOS range
// show as its nearest end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faVolumeID = 0x08;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;
constexpr int32_t faAnyFile = 0x3F;

namespace detail {
class TFindListing;
}

struct TSearchRec {
    int32_t Time = 0; // DOS date and time of the last write
    int64_t Size = 0;
    int32_t Attr = 0;
    std::string Name;
    int32_t ExcludeAttr = 0;
    std::shared_ptr<detail::TFindListing> FindHandle;
};

// Path is a folder and a wildcard ("C:\DATA\*.TXT"; see FileWildcard.h).
// Entries flagged faHidden, faSysFile, faVolumeID or faDirectory are left
// out unless Attr asks for them; plain files always come. Answers 0 with the
// first entry in F, or a Windows error code: 2 when nothing matches, 3 when
// the folder does not exist, 5 when it may not be read.
int32_t FindFirst(const std::string& Path, int32_t Attr, TSearchRec& F);
// Answers 0 with the next entry, 18 after the last, 6 when F is not open.
int32_t FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);
