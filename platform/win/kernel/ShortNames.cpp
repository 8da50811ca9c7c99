/*
 * Decides which names already fit 8.3 and makes "BASE~N.EXT" aliases for the others. ShortNamesOf
 * first reserves the upper-cased forms of the names that fit. It then takes the rest in byte order
 * of their long names and gives each the lowest number whose alias is still free.
 */
#include "platform/win/kernel/ShortNames.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <set>

namespace {

// These characters keep a name from being 8.3, and they become "_" inside aliases.
constexpr std::string_view kNotInShortNames = " +,;=[]";

bool FitsShortName(const std::string& part, size_t longest)
{
    return part.size() <= longest && part.find_first_of(kNotInShortNames) == std::string::npos;
}

// The base and extension an alias is made from: blanks and all dots but the
// last one dropped, upper case, characters that short names lack as "_".
std::pair<std::string, std::string> AliasParts(const std::string& name)
{
    const size_t lastDot = name.find_last_of('.');
    // A dot at the start, as in ".profile", is no extension: the whole name is the base, so it
    // gives "PROFILE".
    const bool hasExtension = lastDot != std::string::npos && lastDot > 0;
    auto clean = [](std::string_view part) {
        std::string cleaned;
        for (char c : part) {
            if (c == ' ' || c == '.')
                continue;
            cleaned += kNotInShortNames.find(c) == std::string_view::npos ? c : '_';
        }
        return AnsiUpperCase(cleaned);
    };
    std::string base = clean(std::string_view(name).substr(0, hasExtension ? lastDot : name.size()));
    std::string extension = hasExtension ? clean(std::string_view(name).substr(lastDot + 1)) : "";
    return {base.empty() ? "_" : base, extension.substr(0, 3)};
}

std::string Alias(const std::pair<std::string, std::string>& parts, int number)
{
    const std::string tail = "~" + std::to_string(number);
    // The base is cut so that base and tail together are 8 characters: "~1" leaves 6 base
    // characters, and "~10" leaves 5. "Long File Name.html" gives "LONGFI~1.HTM".
    std::string alias = parts.first.substr(0, 8 - tail.size()) + tail;
    return parts.second.empty() ? alias : alias + "." + parts.second;
}

} // namespace

bool IsShortName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return FitsShortName(name, 8);
    // There must be exactly one dot, after a base of 1 to 8 characters and before an extension of
    // at most 3, so "README." fits.
    return dot > 0 && FitsShortName(name.substr(0, dot), 8) && FitsShortName(name.substr(dot + 1), 3) &&
        name.find('.', dot + 1) == std::string::npos;
}

std::vector<std::string> ShortNamesOf(const std::vector<std::string>& names)
{
    std::vector<std::string> shortNames(names.size());
    std::set<std::string> taken;
    std::vector<size_t> needAlias;
    for (size_t i = 0; i < names.size(); ++i) {
        if (IsShortName(names[i])) {
            shortNames[i] = names[i];
            // The name is reserved in upper case because aliases are upper case, so a kept
            // "readme.txt" blocks the alias "README.TXT".
            taken.insert(AnsiUpperCase(names[i]));
        } else {
            needAlias.push_back(i);
        }
    }
    // Sorting by long name makes the aliases independent of the order the names were given in.
    std::sort(needAlias.begin(), needAlias.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    for (size_t i : needAlias) {
        const auto parts = AliasParts(names[i]);
        int number = 1;
        // "Long File One.txt" and "Long File Two.txt" both give "LONGFI" and "TXT", so they become
        // LONGFI~1.TXT and LONGFI~2.TXT.
        while (taken.count(Alias(parts, number)))
            ++number;
        shortNames[i] = Alias(parts, number);
        taken.insert(shortNames[i]);
    }
    return shortNames;
}
