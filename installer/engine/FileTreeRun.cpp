#include "installer/engine/FileTreeRun.h"

#include "installer/engine/HrvcReplacementFile.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"

#include <optional>
#include <set>

namespace {

// The archives the running compress run of a container tree has begun
// anew: whoever names one of them later in the run adds to it, so nothing
// compressed into it is lost. None outside a run.
std::optional<std::set<std::string>>& ArchivesOfTheRun()
{
    static std::optional<std::set<std::string>> Archives;
    return Archives;
}

std::string ArchiveKey(const std::string& Archive)
{
    return UpperCase(ExpandFileName(Archive));
}

// The folders whose replacement leftovers this install run removed.
std::set<std::string>& CleanedFolders()
{
    static std::set<std::string> Folders;
    return Folders;
}

} // namespace

void BeginCompressRun()
{
    ArchivesOfTheRun().emplace();
}

void EndCompressRun()
{
    ArchivesOfTheRun().reset();
}

bool BegunInThisRun(const std::string& Archive)
{
    return ArchivesOfTheRun() && !ArchivesOfTheRun()->insert(ArchiveKey(Archive)).second;
}

void BeginInstallRun()
{
    CleanedFolders().clear();
}

void RemoveLeftoversOnce(const std::string& Folder)
{
    if (CleanedFolders().insert(UpperCase(Folder)).second)
        RemoveReplacementLeftovers(Folder);
}
