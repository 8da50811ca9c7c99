// Where a path of an uninstall log leads. The logs live in a registry that any
// program may write, so a path is judged by the file it reaches, not by its
// text: every symbolic link on the way and every drive that shows a folder of
// another drive are followed first, and every rule of the uninstaller looks at
// the path so resolved.
#pragma once

#include <optional>
#include <string>

// The full path that Path leads to, on the outermost of the machine's own
// drives that holds it (a fixed drive whose folder lies in the machine's
// folder): "C:\WINDOWS\WIN.INI" for "E:\WIN.INI" when E: shows C:\WINDOWS.
// Nothing when Path is no full path of plain names (none empty, none ending
// in a dot or a blank such as ".." or "WINDOWS.", no control character, no
// "/"), or when it leads off those drives: to the host (through the drive
// that shows it or a link), or to the machine's own files.
std::optional<std::string> ResolveMachinePath(const std::string& Path);

// Whether Folder leads to one of the system's own folders (a drive's root,
// the Windows, system, temporary, Program Files and common files folders,
// in any spelling the machine resolves to them, such as short names), which
// removing a product never deletes. The Start menu's folders and the desktop
// go when the install made them and leaves them empty.
bool IsSystemFolder(const std::string& Folder);
