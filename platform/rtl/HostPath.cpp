/*
 * Keeps the boundary between the system's Windows paths and host paths. It holds two replaceable
 * mappings, thin defaults for when none is installed, and a cached current folder, all in one
 * process-wide TBoundary behind a mutex. Mappings are copied out under the lock and called outside
 * it, so a mapping may call back into these functions. The current folder is filled lazily from
 * the host's working directory and cleared whenever a mapping is installed.
 */
#include "platform/rtl/HostPath.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/FileNames.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>

namespace {

std::string ThinHostPath(const std::string& windowsPath)
{
    std::string path = windowsPath;
    // Drops any drive prefix, so "C:\a" becomes "\a" and then "/a"; every drive maps to the host's
    // root.
    if (path.size() >= 2 && path[1] == ':')
        path.erase(0, 2);
    std::replace(path.begin(), path.end(), '\\', '/');
    return Win1252ToUtf8(path);
}

std::string ThinWindowsPath(const std::string& hostPath)
{
    std::string path = Utf8ToWin1252(hostPath);
    std::replace(path.begin(), path.end(), '/', '\\');
    // Only a host path with a leading separator gets drive Z:; a relative path stays relative.
    return path.empty() || path[0] != '\\' ? path : "Z:" + path;
}

// The mappings and the current folder, shared by every thread.
struct TBoundary {
    std::mutex lock;
    THostPathMapper toHost;
    TWindowsPathMapper toWindows;
    std::string currentDir; // empty: read it from the host when next asked
};

TBoundary& Boundary()
{
    // A function-local static is built once, on first use, even when threads race to it.
    static TBoundary boundary;
    return boundary;
}

// A mapping is copied out of the lock so that it may call back into here.
template <typename TMapper>
TMapper Installed(TMapper TBoundary::*member)
{
    TBoundary& boundary = Boundary();
    std::lock_guard<std::mutex> guard(boundary.lock);
    return boundary.*member;
}

template <typename TMapper>
void Install(TMapper TBoundary::*member, TMapper mapper)
{
    TBoundary& boundary = Boundary();
    std::lock_guard<std::mutex> guard(boundary.lock);
    boundary.*member = std::move(mapper);
    // The cached folder came from the previous mapping, so it is read again on next use.
    boundary.currentDir.clear();
}

std::string MapToHost(const std::string& fullPath)
{
    const THostPathMapper mapper = Installed(&TBoundary::toHost);
    return mapper ? mapper(fullPath) : ThinHostPath(fullPath);
}

std::string HostWorkingDirectory()
{
    char buffer[PATH_MAX];
    // The root is used when getcwd fails.
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::string WithoutTrailingBackslash(const std::string& fullPath)
{
    // A root such as "C:\" keeps its backslash; other paths lose a trailing one.
    return IsPathRoot(fullPath) ? fullPath : ExcludeTrailingBackslash(fullPath);
}

} // namespace

std::string HostPathOf(const std::string& windowsPath)
{
    return MapToHost(ExpandFileName(windowsPath));
}

std::string WindowsPathOf(const std::string& hostPath)
{
    const TWindowsPathMapper mapper = Installed(&TBoundary::toWindows);
    return mapper ? mapper(hostPath) : ThinWindowsPath(hostPath);
}

void SetHostPathMapper(THostPathMapper mapper)
{
    Install(&TBoundary::toHost, std::move(mapper));
}

void SetWindowsPathMapper(TWindowsPathMapper mapper)
{
    Install(&TBoundary::toWindows, std::move(mapper));
}

THostPathMapper InstalledHostPathMapper()
{
    return Installed(&TBoundary::toHost);
}

TWindowsPathMapper InstalledWindowsPathMapper()
{
    return Installed(&TBoundary::toWindows);
}

std::string GetCurrentDir()
{
    {
        TBoundary& boundary = Boundary();
        std::lock_guard<std::mutex> guard(boundary.lock);
        if (!boundary.currentDir.empty())
            return boundary.currentDir;
    }
    // Computed without the lock, because WindowsPathOf takes it and one thread cannot lock a
    // std::mutex twice.
    const std::string fromHost = WithoutTrailingBackslash(WindowsPathOf(HostWorkingDirectory()));
    TBoundary& boundary = Boundary();
    std::lock_guard<std::mutex> guard(boundary.lock);
    // A folder that another thread set meanwhile wins over the one just read.
    if (boundary.currentDir.empty())
        boundary.currentDir = fromHost;
    return boundary.currentDir;
}

bool SetCurrentDir(const std::string& dir)
{
    if (dir.empty())
        return false;
    const std::string fullPath = WithoutTrailingBackslash(ExpandFileName(dir));
    const std::string hostPath = MapToHost(fullPath);
    TBoundary& boundary = Boundary();
    std::lock_guard<std::mutex> guard(boundary.lock);
    // chdir runs under the lock, so the host's working directory and the cached folder change
    // together.
    if (chdir(hostPath.c_str()) != 0)
        return false;
    boundary.currentDir = fullPath;
    return true;
}

std::string ExpandFileName(const std::string& fileName)
{
    return ExpandFileNameFrom(fileName, GetCurrentDir());
}
