// The names of host folders kept between look-ups, so that finding a name
// without regard to case costs a stat and a read instead of listing the
// folder (installing thousands of files into one folder looks up each new
// name several times). A folder kept is watched through the kernel's change
// notices (inotify): every entry made, removed or renamed in it, by any
// process, is queued by the kernel before the change returns, and the queue
// is read before each look-up, so a look-up sees the folder exactly as a
// listing would. A folder is kept only while the path names the folder
// watched; when notices are lost (the queue overflowed) or the process was
// forked, everything kept is dropped. Without inotify every look-up lists.
#pragma once

#include <optional>
#include <string>

// The first host name (in byte order) of folder whose Windows-1252 form in
// upper case is upperName, or an empty string when there is none; nothing
// when the folder can't be kept (the caller lists it itself).
std::optional<std::string> FindFolderName(const std::string& folder, const std::string& upperName);
