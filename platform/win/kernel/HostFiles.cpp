/*
 * Helpers the file services share: they map a Windows name to a host path and set the matching
 * last error, pick the error for a missing file, and stamp a file's current state.
 */
#include "platform/win/kernel/HostFiles.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"

#include <cstring>
#include <filesystem>

namespace detail {

std::string HostFileName(const char* fileName)
{
    if (!fileName || !*fileName || std::strpbrk(fileName, "*?<>|\"")) {
        // A null or empty name counts as a missing path. Only a name holding a wildcard or another
        // listed character is an invalid name.
        SetLastError(fileName && *fileName ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND);
        return {};
    }
    std::string host = HostPathOf(fileName);
    if (host.empty()) {
        const std::optional<TWindowsPath> path = TMachine::FullPath(fileName);
        const bool noDisc = path && Machine()->Settings().Drive(path->drive).Present();
        SetLastError(noDisc ? ERROR_NOT_READY : ERROR_PATH_NOT_FOUND);
    }
    return host;
}

DWORD MissingFileError(const std::string& hostPath)
{
    std::error_code error;
    const auto folder = std::filesystem::path(hostPath).parent_path();
    return std::filesystem::is_directory(folder, error) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

std::string FileStamp(const std::string& hostPath)
{
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0)
        return {};
    // Example: a change time of 12 s and 500 ns, 1024 bytes and file number 42 give
    // 12.500/1024/42.
    return std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec) + "/" +
        std::to_string(status.st_size) + "/" + std::to_string(status.st_ino);
}

} // namespace detail
