/*
 * Keeps the work for the machine's next start as lines of the machine folder's pending.txt.
 * AddPendingMove and ExitWindowsEx each append one tab-separated line through
 * UpdateFileAtomically. PendingWork only reads and parses the list. TakePendingWork parses it and
 * rewrites it in the same atomic update, leaving only the lines it could not read.
 * ParsePendingWork splits text into lines, and ReadLine turns each known line into a move or the
 * restart flag; rejected lines are collected, not dropped.
 */
#include "platform/win/kernel/Reboot.h"

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/MachineFolder.h"

#include <sstream>

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');)
        fields.push_back(field);
    return fields;
}

bool ReadLine(TPendingWork& work, const std::string& line)
{
    const std::vector<std::string> fields = Fields(line);
    // A move line needs exactly three fields with both paths non-empty, and "replace" instead of
    // "move" sets the replace flag.
    if (fields.size() == 3 && (fields[0] == "move" || fields[0] == "replace") && !fields[1].empty() &&
        !fields[2].empty()) {
        work.moves.push_back({fields[1], fields[2], fields[0] == "replace"});
        return true;
    }
    if (fields.size() == 2 && fields[0] == "delete" && !fields[1].empty()) {
        // A delete is kept as a move with an empty destination, the form AddPendingMove writes
        // back as a delete line.
        work.moves.push_back({fields[1], "", false});
        return true;
    }
    // The flags field is neither checked nor kept; any two-field restart line only sets the flag.
    if (fields.size() == 2 && fields[0] == "restart") {
        work.restartRequested = true;
        return true;
    }
    return false;
}

// The list never grows near this in use; a larger file is refused unread.
constexpr size_t kLargestList = 4u * 1024u * 1024u;

std::filesystem::path PendingFile()
{
    return MachineFolder() / "pending.txt";
}

bool Append(const std::string& line)
{
    // The whole list is read, extended by line and written back in one call; any result but
    // ERROR_SUCCESS counts as failure.
    return UpdateFileAtomically(PendingFile(), kLargestList,
                                [&](const std::string& current) { return current + line; }) == ERROR_SUCCESS;
}

} // namespace

TPendingWork ParsePendingWork(const std::string& text)
{
    TPendingWork work;
    std::istringstream lines(text);
    // Empty lines are skipped, and a last line without a newline is still read.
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
    return Append(line);
}

TPendingWork PendingWork()
{
    std::string text;
    // The read's result is not checked, and text starts empty, so parsing goes on with whatever
    // was read.
    ReadWholeFile(PendingFile(), kLargestList, text);
    return ParsePendingWork(text);
}

TPendingWork TakePendingWork()
{
    TPendingWork work;
    // The new content is only the unreadable lines, each given back its newline; work is filled
    // inside the callback, and the update's own result is not checked.
    UpdateFileAtomically(PendingFile(), kLargestList, [&](const std::string& current) {
        work = ParsePendingWork(current);
        std::string kept;
        for (const std::string& line : work.badLines)
            kept += line + "\n";
        return kept;
    });
    return work;
}

BOOL ExitWindowsEx(UINT flags, DWORD)
{
    // Only the request is recorded, with the flags as a decimal number; nothing here shuts
    // anything down.
    if (Append("restart\t" + std::to_string(flags) + "\n"))
        return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
