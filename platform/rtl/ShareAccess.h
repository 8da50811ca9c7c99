// Windows share modes between the open handles of one host file, which Linux
// does not enforce by itself. Every handle opened through here records what it
// does (read, write) and what it denies others (read, write) as shared
// open-file-description locks on four marker bytes far beyond any real file
// size; a new handle is refused when it would do what an open one denies or
// deny what an open one does. A whole-file flock serialises the check and the
// claim between processes. The locks are advisory: they bind only handles that
// claim through here, and they go away with the handle (also when a process
// dies). A handle whose descriptor is not readable cannot hold the marker
// locks; it is then let through unchecked.
#pragma once

struct THostFileAccess {
    bool Read = false;
    bool Write = false;
    bool ShareRead = false;
    bool ShareWrite = false;
};

// Claims Access for the open file of Fd; false on a sharing violation, in which
// case nothing is claimed.
bool ClaimShareAccess(int Fd, const THostFileAccess& Access);

// Whether a handle that claimed access through here holds the file open. The
// Windows 95 family refused to delete, rename or replace such a file.
bool HostFileInUse(const char* HostPath);
