// The text of an INI file, parsed once and edited in place. Every line is kept
// as it was (comments, unknown lines, blank lines, each line's own ending), so
// writing a document back changes only the lines that were edited.
//
// Reading rules: a line whose first non-blank character is "[" opens a section
// named by the text up to "]" (or to the end of the line); a line holding "="
// and not starting with ";" is a key (name before the first "=", value after
// it); every other line belongs to no key. Lines end at CR LF, LF or a lone CR.
// Section and key names are trimmed and compared without regard to case
// (Windows-1252 letters included); the first section of a name and the first
// key of a name in it are the ones read and written. Values read back trimmed,
// with one pair of matching quotes ('' or "") stripped.
//
// Writing rules: values are written verbatim. A name or value that would make
// another line (CR, LF), another key ("=" in a key, a key starting with "[" or
// ";") or another section ("]" in a section name) is refused, as is an empty
// name, and the document stays as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniDocument {
public:
    // The longest text accepted as an INI file; larger files are refused whole
    // by the callers that read them, so parsing never runs without bound.
    static constexpr std::size_t MaxTextSize = 32u * 1024u * 1024u;

    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    std::string Text() const;

    bool HasSection(std::string_view section) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Names as written in the file, in file order, each name once.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The section's key lines as "name=value" with the value trimmed but not
    // unquoted, in file order.
    std::vector<std::string> SectionEntries(std::string_view section) const;

    // Returns false, and changes nothing, when a name or value is refused (see
    // the writing rules above).
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Replaces the lines of the section (creating it) by the given lines, as a
    // rule "name=value"; refused when a line holds CR or LF or starts with "[".
    bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines);
    // Removes every key of the name from the section, so none shows through.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of the name with all its lines.
    void EraseSection(std::string_view section);

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        std::string text;
        std::string ending;
        LineKind kind = LineKind::Other;
        std::size_t nameStart = 0; // the section or key name within text
        std::size_t nameLength = 0;
        std::size_t valueStart = 0;

        std::string_view Name() const { return std::string_view(text).substr(nameStart, nameLength); }
    };
    struct Range {
        std::size_t header;
        std::size_t end; // one past the section's last line
    };

    static Line ParseLine(std::string text, std::string ending);
    void Reindex();
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;
    Range SectionForWriting(std::string_view section);
    void InsertLine(std::size_t at, std::string text);
    void EraseLines(std::size_t from, std::size_t to);

    std::vector<Line> lines_;
    std::vector<std::size_t> headers_;                          // section header lines in file order
    std::unordered_map<std::string, std::size_t> firstSection_; // folded name -> index into headers_
};
