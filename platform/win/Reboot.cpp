/*
 * Keeps a queue of pending file moves, deletes and restart requests in pending.txt in the machine
 * folder, one tab-separated line per item. TPendingFile opens that file and holds an exclusive
 * flock for its lifetime. Each public call makes its own TPendingFile, so the lock spans exactly
 * one append, read, or read-and-rewrite. AddPendingMove and ExitWindowsEx append lines,
 * PendingWork only reads them, and TakePendingWork reads them and empties the file.
 */
#include "platform/win/Reboot.h"

#include "platform/win/LastError.h"
#include "platform/win/MachineFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sstream>

namespace {

// getline yields no trailing empty field, so "delete\t" splits into one field and is rejected as a
// bad line.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');)
        fields.push_back(field);
    return fields;
}

// A delete is stored as a move with an empty target. For restart only the field count is checked;
// the flags text is not read.
bool ReadLine(TPendingWork& work, const std::string& line)
{
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() == 3 && (fields[0] == "move" || fields[0] == "replace") && !fields[1].empty() &&
        !fields[2].empty()) {
        work.moves.push_back({fields[1], fields[2], fields[0] == "replace"});
        return true;
    }
    if (fields.size() == 2 && fields[0] == "delete" && !fields[1].empty()) {
        work.moves.push_back({fields[1], "", false});
        return true;
    }
    if (fields.size() == 2 && fields[0] == "restart") {
        work.restartRequested = true;
        return true;
    }
    return false;
}

// The pending file, locked for as long as the object lives.
class TPendingFile {
public:
    // If the open fails, fd_ stays -1 and every method returns empty or false. flock waits until
    // other holders release the lock.
    TPendingFile()
    {
        fd_ = open((MachineFolder() / "pending.txt").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0)
            flock(fd_, LOCK_EX);
    }
    ~TPendingFile()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    // pread from offset 0 leaves the file position alone; reading stops at end of file or on an
    // error.
    std::string Text() const
    {
        std::string text;
        char block[4096];
        ssize_t got;
        for (off_t at = 0; fd_ >= 0 && (got = pread(fd_, block, sizeof block, at)) > 0; at += got)
            text.append(block, static_cast<size_t>(got));
        return text;
    }

    // Seeks to the end before each write; a short write counts as failure.
    bool Append(const std::string& line) const
    {
        return fd_ >= 0 && lseek(fd_, 0, SEEK_END) >= 0 &&
               write(fd_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

    bool Replace(const std::string& text) const
    {
        return fd_ >= 0 && ftruncate(fd_, 0) == 0 && Append(text);
    }

private:
    int fd_ = -1;
};

} // namespace

TPendingWork ParsePendingWork(const std::string& text)
{
    TPendingWork work;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && !ReadLine(work, line))
            work.badLines.push_back(line);
    return work;
}

bool AddPendingMove(const TPendingMove& move)
{
    const std::string line = move.to.empty()
                                 ? "delete\t" + move.from + "\n"
                                 : (move.replace ? "replace\t" : "move\t") + move.from + "\t" + move.to + "\n";
    return TPendingFile().Append(line);
}

TPendingWork PendingWork()
{
    return ParsePendingWork(TPendingFile().Text());
}

// Reading and rewriting happen under one lock, so a line appended by another process cannot land
// in between and be lost. Unparseable lines are written back rather than dropped.
TPendingWork TakePendingWork()
{
    TPendingFile file;
    TPendingWork work = ParsePendingWork(file.Text());
    std::string kept;
    for (const std::string& line : work.badLines)
        kept += line + "\n";
    file.Replace(kept);
    return work;
}

// Records the request as "restart\t<flags in decimal>"; the second parameter is ignored. If the
// line cannot be queued, the call reports ERROR_ACCESS_DENIED.
BOOL ExitWindowsEx(UINT flags, DWORD)
{
    if (TPendingFile().Append("restart\t" + std::to_string(flags) + "\n"))
        return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
