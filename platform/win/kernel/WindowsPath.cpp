/*
 * Splits "X:\..." text into an upper-case drive letter and the names below the root. Text, Parent
 * and Child rebuild or edit only that list. Because Parse normalizes each name, differently spelt
 * paths can compare equal.
 */
#include "platform/win/kernel/WindowsPath.h"

namespace {

// Returns the upper-case form of an ASCII letter and 0 for anything else, so Parse uses it both as
// the letter test and as the conversion.
char UpperLetter(char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? c : 0;
}

std::string WithoutTrailingDotsAndBlanks(const std::string& name)
{
    // "a. ." becomes "a". A name made only of dots and blanks, such as "..", becomes empty and is
    // dropped by Parse, so it never goes up a level.
    const size_t last = name.find_last_not_of(". ");
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

} // namespace

std::optional<TWindowsPath> TWindowsPath::Parse(const std::string& fullPath)
{
    if (fullPath.size() < 2 || fullPath[1] != ':' || !UpperLetter(fullPath[0]))
        return std::nullopt;
    TWindowsPath path{UpperLetter(fullPath[0]), {}};
    size_t from = 2;
    // Empty pieces from doubled or trailing backslashes are skipped: "C:\A\\B\" gives A and B, and
    // "C:" alone gives a root.
    while (from < fullPath.size()) {
        size_t end = fullPath.find('\\', from);
        if (end == std::string::npos)
            end = fullPath.size();
        if (std::string name = WithoutTrailingDotsAndBlanks(fullPath.substr(from, end - from)); !name.empty())
            path.names.push_back(std::move(name));
        from = end + 1;
    }
    return path;
}

std::string TWindowsPath::Text() const
{
    std::string text{drive, ':'};
    for (const std::string& name : names)
        text += "\\" + name;
    // Only a root keeps the trailing backslash.
    return names.empty() ? text + "\\" : text;
}

TWindowsPath TWindowsPath::Parent() const
{
    // The parent of a root is the root itself.
    TWindowsPath parent = *this;
    if (!parent.names.empty())
        parent.names.pop_back();
    return parent;
}

TWindowsPath TWindowsPath::Child(const std::string& name) const
{
    TWindowsPath child = *this;
    child.names.push_back(name);
    return child;
}
