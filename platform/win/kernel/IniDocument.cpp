/*
 * The constructor splits the text into Line records, each with its own ending, and ParseLine marks
 * every line as a header, a key or other, and records where its name and value sit. Reindex lists
 * the header lines and maps each folded section name to its first header. Lookups go through
 * FindSection, which bounds a section by the next header of any name, and FindKey, which scans
 * that range. Edits insert or erase whole lines and then reindex, because line numbers after the
 * edit have moved.
 */
#include "platform/win/kernel/IniDocument.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr std::string_view LineBreaks = "\r\n";
constexpr std::string_view NewLine = "\r\n";

bool IsBlank(char c)
{
    // Any byte up to space counts, control characters included; the unsigned cast keeps bytes from
    // 0x80 up, which are negative as char, from counting.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Folded(std::string_view name)
{
    return AnsiUpperCase(Trimmed(name));
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of(LineBreaks) != std::string_view::npos;
}

bool IsValidSectionName(std::string_view section)
{
    const std::string_view name = Trimmed(section);
    // The line-break test uses the untrimmed name, since trimming would strip a CR or LF at either
    // end and let it pass.
    return !name.empty() && !HasLineBreak(section) && name.find(']') == std::string_view::npos;
}

bool IsValidKeyName(std::string_view key)
{
    const std::string_view name = Trimmed(key);
    // An '=' would end the name early, and a leading '[' or ';' would read back as a section or a
    // comment.
    return !name.empty() && !HasLineBreak(key) && name.find('=') == std::string_view::npos && name.front() != '[' &&
        name.front() != ';';
}

bool IsValidSectionLine(std::string_view line)
{
    const std::string_view trimmed = Trimmed(line);
    return !HasLineBreak(line) && (trimmed.empty() || trimmed.front() != '[');
}

std::string UnquotedValue(std::string_view raw)
{
    std::string_view value = Trimmed(raw);
    // Example: a raw value of "a b" with spaces around it reads as a b; "a' keeps its quotes
    // because its two ends differ.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

} // namespace

IniDocument::IniDocument(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t breakAt = text.find_first_of(LineBreaks, start);
        if (breakAt == std::string_view::npos) {
            lines_.push_back(ParseLine(std::string(text.substr(start)), ""));
            break;
        }
        // A CR directly followed by LF is one ending. Example: "a\r\nb" gives a with ending CR LF
        // and b with no ending; a final break adds no empty line, and empty text gives no lines.
        const bool crlf = text[breakAt] == '\r' && breakAt + 1 < text.size() && text[breakAt + 1] == '\n';
        const std::size_t next = breakAt + (crlf ? 2 : 1);
        lines_.push_back(ParseLine(std::string(text.substr(start, breakAt - start)),
                                   std::string(text.substr(breakAt, next - breakAt))));
        start = next;
    }
    Reindex();
}

IniDocument::Line IniDocument::ParseLine(std::string text, std::string ending)
{
    Line line{std::move(text), std::move(ending)};
    const std::string_view view(line.text);
    const std::size_t first = static_cast<std::size_t>(std::find_if_not(view.begin(), view.end(), IsBlank) -
                                                       view.begin());
    if (first == view.size() || view[first] == ';')
        return line;
    std::size_t nameStart = 0;
    std::string_view name;
    if (view[first] == '[') {
        nameStart = first + 1;
        // Without ']', find gives npos, so substr stops at the line's end and the name runs to the
        // end of the line.
        name = view.substr(nameStart, view.find(']', nameStart) - nameStart);
        line.kind = LineKind::Section;
    } else {
        // The first '=' splits name from value, so a value may itself hold '='.
        const std::size_t equals = view.find('=');
        if (equals == std::string_view::npos)
            return line;
        name = view.substr(0, equals);
        line.valueStart = equals + 1;
        line.kind = LineKind::Key;
    }
    const std::string_view trimmed = Trimmed(name);
    // A key with an empty name becomes Other, but a header with an empty name stays a section.
    if (trimmed.empty() && line.kind == LineKind::Key) {
        line.kind = LineKind::Other;
        return line;
    }
    // Example: "  Foo = bar" gives nameStart 2, nameLength 3 and valueStart 7.
    line.nameStart = static_cast<std::size_t>(trimmed.data() - view.data());
    line.nameLength = trimmed.size();
    return line;
}

void IniDocument::Reindex()
{
    headers_.clear();
    firstSection_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != LineKind::Section)
            continue;
        // try_emplace keeps the first header of a folded name; later duplicates still go into
        // headers_, where each ends the section before it.
        firstSection_.try_emplace(Folded(lines_[i].Name()), headers_.size());
        headers_.push_back(i);
    }
}

std::string IniDocument::Text() const
{
    std::size_t size = 0;
    for (const Line& line : lines_)
        size += line.text.size() + line.ending.size();
    std::string text;
    text.reserve(size);
    for (const Line& line : lines_)
        text.append(line.text).append(line.ending);
    return text;
}

std::optional<IniDocument::Range> IniDocument::FindSection(std::string_view section) const
{
    const auto found = firstSection_.find(Folded(section));
    if (found == firstSection_.end())
        return std::nullopt;
    const std::size_t position = found->second;
    const std::size_t end = position + 1 < headers_.size() ? headers_[position + 1] : lines_.size();
    return Range{headers_[position], end};
}

std::optional<std::size_t> IniDocument::FindKey(const Range& range, std::string_view key) const
{
    const std::string folded = Folded(key);
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (lines_[i].kind == LineKind::Key && Folded(lines_[i].Name()) == folded)
            return i;
    return std::nullopt;
}

bool IniDocument::HasSection(std::string_view section) const
{
    return FindSection(section).has_value();
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const
{
    const auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    const auto line = FindKey(*range, key);
    if (!line)
        return std::nullopt;
    const Line& found = lines_[*line];
    return UnquotedValue(std::string_view(found.text).substr(found.valueStart));
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (std::size_t position = 0; position < headers_.size(); ++position) {
        const std::string_view name = lines_[headers_[position]].Name();
        // A header is listed only at the position the map holds for its folded name, so each name
        // appears once, spelled as in its first section.
        if (firstSection_.at(Folded(name)) == position)
            names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const auto range = FindSection(section);
    if (!range)
        return names;
    std::unordered_set<std::string> seen;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (lines_[i].kind == LineKind::Key && seen.insert(Folded(lines_[i].Name())).second)
            names.emplace_back(lines_[i].Name());
    return names;
}

std::vector<std::string> IniDocument::SectionEntries(std::string_view section) const
{
    std::vector<std::string> entries;
    const auto range = FindSection(section);
    if (!range)
        return entries;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = lines_[i];
        // Duplicate keys are all listed here, unlike in KeyNames.
        if (line.kind == LineKind::Key)
            entries.push_back(std::string(line.Name()) + "=" +
                              std::string(Trimmed(std::string_view(line.text).substr(line.valueStart))));
    }
    return entries;
}

void IniDocument::InsertLine(std::size_t at, std::string text)
{
    // A last line without an ending gets CR LF, or the new line would join it in Text; the new
    // line always ends with CR LF.
    if (at > 0 && lines_[at - 1].ending.empty())
        lines_[at - 1].ending = NewLine;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(std::move(text), std::string(NewLine)));
}

void IniDocument::EraseLines(std::size_t from, std::size_t to)
{
    // This leaves headers_ and firstSection_ stale, so every caller reindexes afterwards.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.begin() + static_cast<std::ptrdiff_t>(to));
}

IniDocument::Range IniDocument::SectionForWriting(std::string_view section)
{
    if (const auto range = FindSection(section))
        return *range;
    InsertLine(lines_.size(), "[" + std::string(Trimmed(section)) + "]");
    Reindex();
    return Range{lines_.size() - 1, lines_.size()};
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    // Every check runs before the first change, so a refused call leaves the document untouched.
    if (!IsValidSectionName(section) || !IsValidKeyName(key) || HasLineBreak(value))
        return false;
    const Range range = SectionForWriting(section);
    if (const auto line = FindKey(range, key)) {
        Line& found = lines_[*line];
        // The line count and headers don't change here, so no reindex is needed.
        found = ParseLine(std::string(found.Name()) + "=" + std::string(value), std::move(found.ending));
        return true;
    }
    std::size_t at = range.end;
    // The new key goes above blank lines at the section's end. Example: with the header at 3, a=1
    // at 4, a blank at 5 and the next header at 6, at steps from 6 back to 5.
    while (at > range.header + 1 && Trimmed(lines_[at - 1].text).empty())
        --at;
    InsertLine(at, std::string(Trimmed(key)) + "=" + std::string(value));
    Reindex();
    return true;
}

bool IniDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& lines)
{
    if (!IsValidSectionName(section) || !std::all_of(lines.begin(), lines.end(), IsValidSectionLine))
        return false;
    const Range range = SectionForWriting(section);
    EraseLines(range.header + 1, range.end);
    // Inserting at header+1+i keeps the given order; the stale index isn't read before the Reindex
    // below.
    for (std::size_t i = 0; i < lines.size(); ++i)
        InsertLine(range.header + 1 + i, lines[i]);
    Reindex();
    return true;
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    const auto range = FindSection(section);
    if (!range)
        return;
    const std::string folded = Folded(key);
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
    const auto last = lines_.begin() + static_cast<std::ptrdiff_t>(range->end);
    lines_.erase(
        std::remove_if(first, last,
                       [&](const Line& line) { return line.kind == LineKind::Key && Folded(line.Name()) == folded; }),
        last);
    Reindex();
}

void IniDocument::EraseSection(std::string_view section)
{
    // Once the first section of the name is erased and the index rebuilt, a later one becomes
    // first; each pass removes at least a header, so the loop ends.
    while (const auto range = FindSection(section)) {
        EraseLines(range->header, range->end);
        Reindex();
    }
}
