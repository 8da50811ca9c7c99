// Removes an installed product by its uninstall logs: the self-registering
// servers of "ActiveX" (unregistered first), then the files and links of
// "Files", "Files1" ... (a shared library only when its shared count falls to
// nothing), their help registrations, the folders they leave empty (never the
// system's own folders) and finally the product's uninstall key. A file in
// use is deleted at the next start. Nothing outside the logs is touched.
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
    void RemoveServers();
    void RemoveFiles();
    void RemoveFile(const std::string& Path);
    bool ReleaseSharedCount(const std::string& Path);
    void RemoveHelpRegistration(const std::string& Path);
    void RemoveEmptyFolders(std::string Folder);

    std::string product_;
    std::string key_;
    std::vector<std::string> delayed_;
};

// Whether Folder is one of the system's own folders (a drive's root, the
// Windows, system and Program Files folders, the Start menu's folders, the
// desktop), which removing a product never deletes.
bool IsSystemFolder(const std::string& Folder);
