/*
 * Handles Windows paths as text only, with backslash and colon as delimiters. ExpandFileNameFrom
 * turns slashes into backslashes, and RootOf picks the drive or network share and the path beneath
 * it, taking relative parts from currentDir. AppendResolved then splits that path and resolves "."
 * and "..". The result is the root followed by each name after a single backslash.
 */
#include "platform/rtl/FileNames.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kBackslash = '\\';
constexpr const char* kPathDelimiters = "\\:";
constexpr const char* kExtDelimiters = ".\\:";

bool HasDriveLetter(const std::string& name)
{
    return name.size() >= 2 && name[1] == ':';
}

bool IsNetworkName(const std::string& name)
{
    return name.size() >= 2 && name[0] == kBackslash && name[1] == kBackslash;
}

std::string WithBackslashes(std::string name)
{
    std::replace(name.begin(), name.end(), '/', kBackslash);
    return name;
}

// Splits a path below its root into names, resolving "." and "..".
void AppendResolved(std::vector<std::string>& names, const std::string& path)
{
    size_t start = 0;
    // The <= visits the piece after a trailing separator; empty pieces from leading or repeated
    // backslashes are skipped, so \a\.\b\..\c leaves a and c.
    while (start <= path.size()) {
        size_t end = path.find(kBackslash, start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        if (name == "..") {
            // A ".." at the root pops nothing.
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
}

// The root of an expanded name ("C:" or "\\server\share") and the path below
// it, still to be resolved.
struct TRootedName {
    std::string root;
    std::string path;
};

TRootedName RootOf(const std::string& name, const std::string& currentDir)
{
    if (IsNetworkName(name)) {
        std::string root = ExtractFileDrive(name);
        return {root, name.substr(root.size())};
    }
    const std::string currentRoot = ExtractFileDrive(currentDir);
    const std::string currentPath = currentDir.substr(currentRoot.size());
    if (HasDriveLetter(name)) {
        const std::string root = name.substr(0, 2);
        const std::string below = name.substr(2);
        const bool driveRelative = below.empty() || below[0] != kBackslash;
        // For "C:x" where C is the current drive, the path becomes the current folder's path +
        // "\x"; on another drive it is read from that drive's root.
        if (driveRelative && SameText(root, currentRoot))
            return {root, currentPath + kBackslash + below};
        return {root, below};
    }
    // name is never empty here, because ExpandFileNameFrom returns early for an empty one; "\x"
    // keeps the current drive's root.
    if (name[0] == kBackslash)
        return {currentRoot, name};
    return {currentRoot, currentPath + kBackslash + name};
}

} // namespace

std::string ExtractFilePath(const std::string& fileName)
{
    const size_t last = fileName.find_last_of(kPathDelimiters);
    return last == std::string::npos ? std::string() : fileName.substr(0, last + 1);
}

std::string ExtractFileDir(const std::string& fileName)
{
    size_t last = fileName.find_last_of(kPathDelimiters);
    if (last == std::string::npos)
        return {};
    // A backslash that ends a root ("C:\", "\\") stays; any other is dropped.
    const bool dropBackslash = last >= 1 && fileName[last] == kBackslash && fileName[last - 1] != kBackslash &&
        fileName[last - 1] != ':';
    // "C:\dir\name" gives "C:\dir", "C:\name" gives "C:\" and "C:name" gives "C:".
    return fileName.substr(0, dropBackslash ? last : last + 1);
}

std::string ExtractFileName(const std::string& fileName)
{
    const size_t last = fileName.find_last_of(kPathDelimiters);
    return last == std::string::npos ? fileName : fileName.substr(last + 1);
}

std::string ExtractFileExt(const std::string& fileName)
{
    // Searching for separators too means a dot in a folder's name is not taken: "C:\d.x\name" has
    // no extension.
    const size_t last = fileName.find_last_of(kExtDelimiters);
    if (last == std::string::npos || fileName[last] != '.')
        return {};
    return fileName.substr(last);
}

std::string ExtractFileDrive(const std::string& fileName)
{
    if (HasDriveLetter(fileName))
        return fileName.substr(0, 2);
    if (!IsNetworkName(fileName))
        return {};
    // "\\server\share": up to the backslash after the share's name.
    const size_t serverEnd = fileName.find(kBackslash, 2);
    const size_t shareEnd = serverEnd == std::string::npos ? std::string::npos
                                                           : fileName.find(kBackslash, serverEnd + 1);
    if (shareEnd != std::string::npos)
        return fileName.substr(0, shareEnd);
    // "\\server\" gives "\\server"; a bare "\\" stays as it is.
    if (fileName.size() > 2 && fileName.back() == kBackslash)
        return fileName.substr(0, fileName.size() - 1);
    return fileName;
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension)
{
    const size_t last = fileName.find_last_of(kExtDelimiters);
    if (last == std::string::npos || fileName[last] != '.')
        return fileName + extension;
    return fileName.substr(0, last) + extension;
}

std::string IncludeTrailingBackslash(const std::string& path)
{
    return !path.empty() && path.back() == kBackslash ? path : path + kBackslash;
}

std::string ExcludeTrailingBackslash(const std::string& path)
{
    return !path.empty() && path.back() == kBackslash ? path.substr(0, path.size() - 1) : path;
}

bool IsPathRoot(const std::string& fullName)
{
    // "C:\" gives 2 + 1 >= 3 and so counts as a root, while "C:\a" does not; an empty name counts
    // as a root too.
    return ExtractFileDrive(fullName).size() + 1 >= fullName.size();
}

std::string ExpandFileNameFrom(const std::string& fileName, const std::string& currentDir)
{
    if (fileName.empty())
        return {};
    const std::string name = WithBackslashes(fileName);
    const TRootedName rooted = RootOf(name, WithBackslashes(currentDir));
    std::vector<std::string> names;
    AppendResolved(names, rooted.path);

    std::string result = rooted.root;
    // A share with nothing below it keeps a trailing backslash only when the name had one.
    if (names.empty() && IsNetworkName(rooted.root))
        return name.back() == kBackslash ? result + kBackslash : result;
    for (const std::string& part : names)
        result += kBackslash + part;
    // A drive with no names left ends as "C:\". For "..\x" seen from "C:\a\b", the path \a\b\..\x
    // leaves a and x, giving "C:\a\x".
    if (names.empty() || name.back() == kBackslash)
        result += kBackslash;
    return result;
}
