/*
 * Notes one job's output path and whether a file of that name existed before Expect.
 * LeftUnfinished needs a noted path, a file absent beforehand and a file present now.
 * RemoveUnfinished always forgets the path afterwards.
 */
#include "player/recording/JobOutput.h"

#include "platform/rtl/FileRoutines.h"
#include "player/recording/ConversionLists.h"

void TJobOutput::Expect(const std::string& Path)
{
    path_ = Path;
    existedBefore_ = FileExists(Path);
}

void TJobOutput::Forget()
{
    path_.clear();
    existedBefore_ = false;
}

bool TJobOutput::LeftUnfinished() const
{
    return !path_.empty() && !existedBefore_ && FileExists(path_);
}

bool TJobOutput::RemoveUnfinished()
{
    const bool Removed = LeftUnfinished() && DeleteUnquoted(path_);
    Forget();
    return Removed;
}
