// Makes a program the player of audio CDs: the CD track file type "cdafile"
// and the "AudioCD" autoplay type in HKEY_CLASSES_ROOT get the program's
// commands and icon. What they held before is kept in a backup key below
// each ("OrginalCommand", "OrginalIcon"), a value that did not exist as the
// mark "WasAbsent", so that the takeover can be undone exactly.
#pragma once

#include <string>

namespace AudioCDPlayer {

// Puts back an earlier takeover's backups, then saves the current values
// and writes ProgramPath's commands: "cdafile" ProgramPath + ",0" as icon
// and ProgramPath + " -play %1" to play, "AudioCD" ProgramPath + " /play %1".
// Types that are not registered are left alone.
void Take(const std::string& ProgramPath);
// Writes each backup back (removing a value that did not exist before)
// and deletes the backup key.
void Undo();

} // namespace AudioCDPlayer
