#include "platform/win/mm/CdDriveClaim.h"

#include "platform/win/kernel/Machine.h"

#include <cctype>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::unique_ptr<TCdDriveClaim> TCdDriveClaim::Take(char letter, bool shareable)
{
    const std::filesystem::path folder = Machine()->Folder() / "run" / "cdaudio";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string name(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    const int fd = open((folder / (name + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    if (flock(fd, (shareable ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<TCdDriveClaim>(new TCdDriveClaim(fd));
}

TCdDriveClaim::~TCdDriveClaim()
{
    close(fd_);
}
