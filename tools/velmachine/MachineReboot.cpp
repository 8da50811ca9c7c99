/*
 * Replays the work Windows does at start-up, in a fixed order: the delayed moves, then
 * WININIT.INI's renames, then the RunOnce commands. Each helper walks its own list and logs every
 * item through Logged. It folds the outcomes into one flag, so a failed item never stops the items
 * after it.
 */
#include "tools/velmachine/MachineReboot.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/Reboot.h"
#include "tools/velmachine/StartProgram.h"
#include "tools/velmachine/StartupWork.h"

namespace {

// Logs a step and its outcome; true when it succeeded.
bool Logged(std::ostream& log, const std::string& step, bool succeeded)
{
    log << step;
    if (succeeded)
        log << "\n";
    else
        log << ": failed (error " << GetLastError() << ")\n";
    return succeeded;
}

// MOVEFILE_COPY_ALLOWED lets a move to another volume copy the file and then delete the source.
// Without replaceExisting, an existing target makes the move fail.
bool Replace(const std::string& source, const std::string& target, bool replaceExisting)
{
    return MoveFileExA(source.c_str(), target.c_str(),
                       MOVEFILE_COPY_ALLOWED | (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0));
}

bool ApplyPendingMoves(std::ostream& log)
{
    bool allDone = true;
    for (const TPendingMove& move : TakePendingWork().moves) {
        if (move.to.empty())
            allDone &= Logged(log, "deleted " + move.from, DeleteFileA(move.from.c_str()));
        else
            allDone &= Logged(log, "moved " + move.from + " -> " + move.to, Replace(move.from, move.to, move.replace));
    }
    return allDone;
}

bool ApplyWininit(std::ostream& log)
{
    // Only the Windows 95 family reads WININIT.INI. On NT, or when the file is absent, there is
    // nothing to do and the step counts as done.
    if (Machine()->Settings().kind != TMachineKind::Windows95 ||
        GetFileAttributesA(WininitPath().c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    bool allDone = true;
    for (const TWininitRename& rename : WininitRenames()) {
        if (SameText(rename.target, "NUL"))
            allDone &= Logged(log, "deleted " + rename.source, DeleteFileA(rename.source.c_str()));
        else
            allDone &= Logged(log, "moved " + rename.source + " -> " + rename.target,
                              Replace(rename.source, rename.target, true));
    }
    // Logged runs before allDone is tested, so the file becomes WININIT.BAK even after a failed
    // line. The next reboot then finds no WININIT.INI.
    const std::string backup = ChangeFileExt(WininitPath(), ".BAK");
    return Logged(log, "renamed " + WininitPath() + " -> " + backup, Replace(WininitPath(), backup, true)) && allDone;
}

bool RunOnce(std::ostream& log)
{
    bool allDone = true;
    for (const TRunOnceCommand& command : RunOnceCommands()) {
        // A command whose value can't be removed is not run. Its value stays in the registry, so
        // it is listed again next time.
        if (!Logged(log, "removed RunOnce \"" + command.name + "\"", DeleteRunOnceCommand(command))) {
            allDone = false;
            continue;
        }
        DWORD exitCode = 0;
        allDone &= Logged(log, "ran " + command.command, RunAndWait(command.command, "", exitCode));
        if (exitCode)
            log << "  it ended with exit code " << exitCode << "\n";
    }
    return allDone;
}

} // namespace

bool RebootMachine(std::ostream& log)
{
    // Separate statements make all three steps run; in one && chain, the first failure would skip
    // the later steps.
    const bool moved = ApplyPendingMoves(log);
    const bool renamed = ApplyWininit(log);
    return RunOnce(log) && moved && renamed;
}
