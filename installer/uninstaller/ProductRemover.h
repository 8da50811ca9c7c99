// Removes an installed product by its uninstall logs: the files and links of
// "Files", "Files1" ... and the self-registering servers of "ActiveX"
// (unregistered before they go), their help registrations, the profile values
// of "Profile", the folders of "Folders" that are left empty, the product's
// uninstall key, and the keys of "Keys" that are left empty. A file in use is
// deleted at the next start.
// The logs live in a registry that any program may write, so no entry is
// trusted: every rule looks at where a path leads (LoggedPaths.h), and a path
// that leads off the machine's own drives is left alone. A file goes when it
// is no system file: one in the Windows folder, or one that another product
// counts as shared, goes only through the count that this product raised (as
// "Shared" lists), when that count falls to nothing. Lowering a count and
// taking the file out of "Shared" are one registry commit, made after the
// file went, so a kill leaves the count for the next run to release. A
// profile value goes from its file, and the file only when the install made
// it and nothing is left in it. The system's own folders stay.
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
    enum class TServer { None, Library, Program };

    void RemoveFile(const std::string& Path, TServer Server);
    void DeleteNowOrAtTheNextStart(const std::string& Path);
    void RemoveFolders(const std::vector<std::string>& Folders);

    std::string product_;
    std::string key_;
    std::vector<std::string> delayed_;
};
