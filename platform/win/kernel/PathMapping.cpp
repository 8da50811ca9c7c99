/*
 * Maps between Windows paths and host paths using the drive targets in the machine settings.
 * HostPathFor walks a Windows path down from its drive's folder and resolves each name through
 * MatchHostName. MatchHostName tries the exact UTF-8 name, then FindFolderName, then a case-blind
 * scan, then a short-alias scan of the folder's byte-sorted listing. WindowsPathFor goes the other
 * way: it picks the drive whose target leads the absolute path furthest. ShortPathFor re-lists
 * each folder and takes the alias at the matched name's index, so every alias depends on the
 * sorted order.
 */
#include "platform/win/kernel/PathMapping.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FolderNames.h"
#include "platform/win/kernel/ShortNames.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string JoinHost(const std::string& folder, const std::string& name)
{
    // Avoids a doubled separator when the folder is the root: "/" + "a" gives "/a", while "/x" +
    // "a" gives "/x/a".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool Exists(const std::string& hostPath)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling symbolic link still counts as existing;
    // any error reads as absent.
    return fs::symlink_status(hostPath, error).type() != fs::file_type::not_found && !error;
}

// A folder's host names in byte order, so every choice among them is stable.
std::vector<std::string> SortedHostNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The listing stops at the first error, so an unreadable folder yields a partial or empty list
    // rather than a failure.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> WindowsNames(const std::vector<std::string>& hostNames)
{
    std::vector<std::string> names;
    names.reserve(hostNames.size());
    for (const std::string& hostName : hostNames)
        names.push_back(Utf8ToWin1252(hostName));
    return names;
}

std::optional<size_t> IndexOfName(const std::vector<std::string>& names, const std::string& wanted)
{
    // Both sides are upper-cased with AnsiUpperCase, and the first match in list order wins; with
    // a sorted listing that is the byte-smallest host name.
    const std::string upper = AnsiUpperCase(wanted);
    for (size_t i = 0; i < names.size(); ++i)
        if (AnsiUpperCase(names[i]) == upper)
            return i;
    return std::nullopt;
}

const std::string& DriveFolder(const TMachineSettings& settings, char letter)
{
    return settings.Drive(letter).target;
}

// How many names of the folder lead the path (0 when the folder does not hold
// it); targets have no trailing separator.
size_t DepthWithin(const fs::path& folder, const fs::path& path)
{
    // Path iteration splits "/home/u/c" into "/", "home", "u" and "c", so a folder that fully
    // leads the path gives 4. "/home/uc" against that folder gives 0, and the bare root "/" gives
    // 1.
    const auto mismatch = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return mismatch.first == folder.end() ? std::distance(folder.begin(), folder.end()) : 0;
}

struct TDriveMatch {
    TWindowsPath path;
    size_t depth = 0;
};

// The drive whose folder holds the path most closely, with the names below it.
TDriveMatch OnClosestDrive(const TMachineSettings& settings, const fs::path& path)
{
    TDriveMatch best;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string& target = DriveFolder(settings, letter);
        const size_t depth = target.empty() ? 0 : DepthWithin(fs::path(target), path);
        // A drive must lead strictly deeper to replace the best one, so on a tie the earlier
        // letter keeps the path, and a depth of 0 is never chosen.
        if (depth <= best.depth)
            continue;
        best = {TWindowsPath{letter, {}}, depth};
        // lexically_relative drops the drive folder's part. "." comes back when the path is the
        // folder itself, and an empty element comes from a trailing separator; neither becomes a
        // name.
        for (const fs::path& name : path.lexically_relative(target))
            if (name != "." && !name.empty())
                best.path.names.push_back(Utf8ToWin1252(name.string()));
    }
    return best;
}

} // namespace

std::optional<std::string> MatchHostName(const std::string& folder, const std::string& name)
{
    const std::string exact = Win1252ToUtf8(name);
    if (Exists(JoinHost(folder, exact)))
        return exact;
    // A value found by FindFolderName decides the answer, with an empty one meaning no entry. The
    // exception is an empty result for a name holding '~', which still falls through to the alias
    // scan below.
    if (const std::optional<std::string> kept = FindFolderName(folder, AnsiUpperCase(name)))
        if (!kept->empty() || name.find('~') == std::string::npos)
            return kept->empty() ? std::nullopt : kept;
    const std::vector<std::string> hostNames = SortedHostNames(folder);
    const std::vector<std::string> names = WindowsNames(hostNames);
    std::optional<size_t> index = IndexOfName(names, name);
    if (!index && name.find('~') != std::string::npos)
        index = IndexOfName(ShortNamesOf(names), name);
    if (!index)
        return std::nullopt;
    return hostNames[*index];
}

std::string HostPathFor(const TMachineSettings& settings, const TWindowsPath& path)
{
    std::string host = DriveFolder(settings, path.drive);
    if (host.empty())
        return {};
    // Once a name matches nothing, its folder does not exist, so the names after it are not looked
    // up. C:\NEW\A.TXT with NEW missing becomes <C's folder>/NEW/A.TXT.
    bool matching = true;
    for (const std::string& name : path.names) {
        std::optional<std::string> hostName;
        if (matching)
            hostName = MatchHostName(host, name);
        matching = hostName.has_value();
        host = JoinHost(host, hostName ? *hostName : Win1252ToUtf8(name));
    }
    return host;
}

std::optional<TWindowsPath> WindowsPathFor(const TMachineSettings& settings, const std::string& hostPath)
{
    std::error_code error;
    // lexically_normal folds "." and ".." without touching the disk, so the drive comparison works
    // on a plain absolute path.
    const fs::path absolute = fs::absolute(hostPath, error).lexically_normal();
    if (error || hostPath.empty())
        return std::nullopt;
    // A path reached through a symbolic link may lie on a drive only once the
    // link is resolved; the host's root alone is the weakest match.
    TDriveMatch match = OnClosestDrive(settings, absolute);
    // A depth of 1 means only the host root leads the path. The resolved path replaces the match
    // only when it lies deeper under some drive.
    if (match.depth <= 1) {
        const fs::path canonical = fs::weakly_canonical(absolute, error);
        TDriveMatch resolved = error ? TDriveMatch{} : OnClosestDrive(settings, canonical);
        if (resolved.depth > match.depth)
            match = resolved;
    }
    if (match.depth == 0)
        return std::nullopt;
    return match.path;
}

std::optional<TWindowsPath> ShortPathFor(const TMachineSettings& settings, const TWindowsPath& path)
{
    std::string host = DriveFolder(settings, path.drive);
    if (host.empty())
        return std::nullopt;
    TWindowsPath shortPath{path.drive, {}};
    for (const std::string& name : path.names) {
        const std::optional<std::string> hostName = MatchHostName(host, name);
        if (!hostName)
            return std::nullopt;
        // The listing is read again for each name so that the alias is computed among the same
        // sorted siblings as the one-by-one alias scan in MatchHostName.
        const std::vector<std::string> hostNames = SortedHostNames(host);
        const size_t index = std::find(hostNames.begin(), hostNames.end(), *hostName) - hostNames.begin();
        shortPath.names.push_back(ShortNamesOf(WindowsNames(hostNames))[index]);
        host = JoinHost(host, *hostName);
    }
    return shortPath;
}
