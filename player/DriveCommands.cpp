/*
 * Restore empties the list before the callbacks run.
 */
#include "player/DriveCommands.h"

void TDriveCommands::Restore()
{
    const std::vector<std::function<void()>> Held = std::move(restore_);
    restore_.clear();
    for (const std::function<void()>& Back : Held)
        Back();
}
