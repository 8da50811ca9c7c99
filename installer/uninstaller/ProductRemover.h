// Removes an installed product by its uninstall logs: the self-registering
// servers of "ActiveX" (unregistered first), then the files and links of
// "Files", "Files1" ... (a file whose shared count the product raised, as
// "Shared" lists, only when that count falls to nothing), their help
// registrations, the profile values of "Profile", the folders of "Folders" that are
// left empty, the product's uninstall key, and the keys of "Keys" that are left empty. A file in use is deleted at the
// next start. The logs live in a registry that any program may write, so no entry is trusted: a file is removed only on
// one of the machine's own drives (never through the drive that shows the host), never by a path that climbs with
// "..", and in the Windows folder only through its shared count; a server is
// unregistered only when it may be removed so; the system's own folders stay.
#pragma once

#include <string>
#include <vector>

class TProductRemover {
public:
    explicit TProductRemover(std::string Product);
    // Whether the product (a name without a backslash) has its uninstall key.
    bool Installed() const;
    void Remove();
    // What could not be removed now and waits for the next start.
    const std::vector<std::string>& Delayed() const { return delayed_; }

private:
    void RemoveServers(const std::vector<std::string>& Entries);
    void RemoveFile(const std::string& Path);
    void RemoveFolders(const std::vector<std::string>& Folders);

    std::string product_;
    std::string key_;
    std::vector<std::string> delayed_;
};

// Whether Folder is one of the system's own folders (a drive's root, the
// Windows, system, temporary, Program Files and common files folders, in
// any spelling the machine resolves to them, such as short names), which
// removing a product never deletes. The Start menu's folders and the desktop
// go when the install made them and leaves them empty.
bool IsSystemFolder(const std::string& Folder);
// Whether Path names a file or folder that an uninstall log may remove: a
// full path on a fixed drive that lies in the machine's folder, every name
// of it a plain one (no empty name, none ending in a dot or a blank such as
// ".." or "WINDOWS.", no control character).
bool IsMachinePath(const std::string& Path);
