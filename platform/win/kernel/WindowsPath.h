// A full Windows path taken apart: a drive letter and the names below its
// root.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TWindowsPath {
    char drive = 'C'; // upper case
    std::vector<std::string> names;

    // Splits a full path ("X:\..." as ExpandFileName gives it). Each name loses
    // its trailing dots and blanks, as Windows drops them. Gives nothing for a
    // network path ("\\server\share") or a bad drive letter.
    static std::optional<TWindowsPath> Parse(const std::string& fullPath);

    // "C:\" for a root, else "C:\DIR\NAME".
    std::string Text() const;
    bool IsRoot() const { return names.empty(); }
    TWindowsPath Parent() const;
    TWindowsPath Child(const std::string& name) const;
    bool operator==(const TWindowsPath&) const = default;
};
