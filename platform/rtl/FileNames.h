// Taking Windows file names apart and putting them together, as text only:
// nothing here touches the file system. "\" and ":" delimit, as the runtime's
// own routines had it ("/" is a separator only to ExpandFileNameFrom).
#pragma once

#include <string>

// "C:\dir\name.ext": "C:\dir\", "C:\dir", "name.ext", ".ext", "C:".
std::string ExtractFilePath(const std::string& fileName);
std::string ExtractFileDir(const std::string& fileName);
std::string ExtractFileName(const std::string& fileName);
std::string ExtractFileExt(const std::string& fileName);
// "C:" for a drive-lettered name, "\\server\share" for a network name, else "".
std::string ExtractFileDrive(const std::string& fileName);

// Replaces the extension (from the last "." of the name part) or appends one.
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);

// "" -> "\", as the runtime did; "C:\" -> "C:".
std::string IncludeTrailingBackslash(const std::string& path);
std::string ExcludeTrailingBackslash(const std::string& path);

// Whether a full name is a root ("C:\", "\\server\share").
bool IsPathRoot(const std::string& fullName);

// The full name of fileName seen from currentDir (itself a full name): "/" is
// read as "\", "." and ".." are resolved (".." stops at the root), repeated
// separators fold, "\x" is on the current drive, and a drive-relative "D:x"
// is taken from the current folder when D is the current drive and from D's
// root otherwise. A trailing "\" stays. An empty name stays empty.
std::string ExpandFileNameFrom(const std::string& fileName, const std::string& currentDir);
