/*
 * Holds the registry as a tree of RegistryKey nodes under a nameless top key, and reads and writes
 * its text form. Each key keeps its subkeys and values in creation order, with an index from the
 * upper-cased name to the position for case-insensitive lookup; Erase keeps the two in step. Each
 * key caches its own block of text, which Text rebuilds once SetValue or DeleteValue marks it
 * stale. The document's text is a fixed heading followed by every key's block, depth first.
 * ReadKeyLines reads the other way, handing key paths and values parsed by LineReader to the
 * constructor or to ParseRegistryKeyBlock; errors throw ERegistryFileError naming the line.
 */
#include "platform/win/kernel/RegistryDocument.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace {

constexpr std::string_view HexDigits = "0123456789abcdef";

std::string Folded(std::string_view name)
{
    // Names compare after AnsiUpperCase, so "Run" and "RUN" name the same key or value.
    return AnsiUpperCase(name);
}

std::string_view NameOf(const RegistryKey& key)
{
    return key.Name();
}

std::string_view NameOf(const RegistryValue& value)
{
    return value.name;
}

// The value of a hexadecimal digit, or 16 for any other character.
unsigned HexValue(char c)
{
    // Lower-casing first lets both "A" and "a" give 10; the 16 for other characters lets callers
    // test a digit against a base with one comparison.
    const std::size_t found = HexDigits.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return found == std::string_view::npos ? 16u : static_cast<unsigned>(found);
}

bool IsPlain(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Printable ASCII only; control bytes, DEL and bytes from 0x80 up are escaped.
    return u >= 0x20 && u < 0x7F;
}

void AppendHexByte(std::string& out, char c)
{
    const auto u = static_cast<unsigned char>(c);
    // High nibble first, so the byte 0xA5 gives "a5".
    out.push_back(HexDigits[u >> 4]);
    out.push_back(HexDigits[u & 15]);
}

// Appends each byte as itself when it is printable ASCII and not special, else
// as escape writes it; runs of plain bytes go in whole.
template <typename Special, typename Escape>
void AppendEscaped(std::string& out, std::string_view text, Special isSpecial, Escape escape)
{
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Plain characters only extend the current run, which is copied in one append before each
        // escaped byte and once at the end.
        if (IsPlain(c) && !isSpecial(c))
            continue;
        out.append(text.substr(run, i - run));
        escape(out, c);
        run = i + 1;
    }
    out.append(text.substr(run));
}

void AppendKeyName(std::string& out, std::string_view name)
{
    // These four would break a key line: '%' starts an escape, brackets enclose the path and a
    // backslash separates names. A name a\b is written a%5cb.
    const auto isSpecial = [](char c) { return c == '%' || c == '[' || c == ']' || c == '\\'; };
    AppendEscaped(out, name, isSpecial, [](std::string& to, char c) {
        to.push_back('%');
        AppendHexByte(to, c);
    });
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out.push_back('"');
    const auto isSpecial = [](char c) { return c == '"' || c == '\\'; };
    AppendEscaped(out, text, isSpecial, [](std::string& to, char c) {
        to.push_back('\\');
        // A quote or backslash keeps its one-character escape; any other byte becomes \x and two
        // hex digits, so a newline is written \x0a.
        if (c == '"' || c == '\\') {
            to.push_back(c);
            return;
        }
        to.push_back('x');
        AppendHexByte(to, c);
    });
    out.push_back('"');
}

std::string HexList(std::string_view bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Commas go only between bytes; empty data gives an empty list, which HexBytes reads back
        // as no bytes.
        if (i > 0)
            out.push_back(',');
        AppendHexByte(out, bytes[i]);
    }
    return out;
}

// The strings of REG_MULTI_SZ data, when the data is exactly their
// NUL-terminated list followed by one more NUL.
std::optional<std::vector<std::string>> MultiStrings(std::string_view data)
{
    // The data must end with the list's extra NUL: "a\0b\0\0" gives {"a","b"}, and a lone "\0"
    // gives no strings.
    if (data.empty() || data.back() != '\0')
        return std::nullopt;
    data.remove_suffix(1);
    std::vector<std::string> strings;
    while (!data.empty()) {
        const std::size_t end = data.find('\0');
        // A last string without its own NUL means the data is not in this form, so it is written
        // as hex.
        if (end == std::string_view::npos)
            return std::nullopt;
        strings.emplace_back(data.substr(0, end));
        data.remove_prefix(end + 1);
    }
    return strings;
}

// The text of string data that is one NUL-terminated string.
std::optional<std::string_view> SingleString(std::string_view data)
{
    // Exactly one NUL, at the end; data with an inner NUL, or with none, falls back to hex.
    if (data.empty() || data.find('\0') != data.size() - 1)
        return std::nullopt;
    return data.substr(0, data.size() - 1);
}

void AppendData(std::string& out, const RegistryValue& value)
{
    const std::string_view data = value.data;
    // A string form is used only when the data reads back the same through it; otherwise the value
    // is written as a hex list so that no byte is lost.
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ)
        if (const auto text = SingleString(data)) {
            out.append(value.type == REG_SZ ? "sz:" : "expand:");
            AppendQuoted(out, *text);
            return;
        }
    if (value.type == REG_MULTI_SZ)
        if (const auto strings = MultiStrings(data)) {
            out.append("multi:");
            for (std::size_t i = 0; i < strings->size(); ++i) {
                if (i > 0)
                    out.push_back(',');
                AppendQuoted(out, (*strings)[i]);
            }
            return;
        }
    // DWORD data is written as one number, most significant byte first: the bytes 78 56 34 12 give
    // dword:12345678.
    if (value.type == REG_DWORD && data.size() == 4) {
        out.append("dword:");
        for (std::size_t i = 4; i-- > 0;)
            AppendHexByte(out, data[i]);
        return;
    }
    if (value.type == REG_BINARY)
        out.append("binary:");
    else
        out.append("hex(" + std::to_string(value.type) + "):");
    out.append(HexList(data));
}

// Visits the key and the keys below it; path holds the names from the top
// down to the key's parent and is left as it was, offset is where the key's
// lines start and is advanced past the lines visited.
void VisitKeyTree(const RegistryKey& key, std::vector<std::string_view>& path, std::size_t& offset,
                  const TRegistryKeyVisit& visit)
{
    // While the key and its subkeys are visited, the path holds the key's own name; it is popped
    // on the way out.
    path.push_back(key.Name());
    const std::string& text = key.Text(path);
    visit(path, offset, text);
    // offset follows the blocks in the same depth-first order that Text joins them, so it is where
    // each key's text starts.
    offset += text.size();
    for (const RegistryKey& subKey : key.SubKeys())
        VisitKeyTree(subKey, path, offset, visit);
    path.pop_back();
}

constexpr std::string_view TextHeading = "; The machine's registry\n";

// Reads one line of the text form, reporting errors with its number.
class LineReader {
public:
    LineReader(std::string_view line, std::size_t number) : rest_(line), number_(number) {}

    [[noreturn]] void Fail(const char* what) const
    {
        throw ERegistryFileError("registry line " + std::to_string(number_) + ": " + what);
    }

    bool AtEnd() const { return rest_.empty(); }

    bool Take(std::string_view token)
    {
        // A token that does not match leaves the rest untouched, so callers can try alternatives
        // in turn.
        if (rest_.substr(0, token.size()) != token)
            return false;
        rest_.remove_prefix(token.size());
        return true;
    }

    void Expect(std::string_view token, const char* what)
    {
        if (!Take(token))
            Fail(what);
    }

    void ExpectEnd()
    {
        if (!AtEnd())
            Fail("unexpected text at the end of the line");
    }

    char HexByte()
    {
        if (rest_.size() < 2 || HexValue(rest_[0]) > 15 || HexValue(rest_[1]) > 15)
            Fail("two hexadecimal digits expected");
        const auto byte = static_cast<char>(HexValue(rest_[0]) * 16 + HexValue(rest_[1]));
        rest_.remove_prefix(2);
        return byte;
    }

    std::string QuotedText()
    {
        Expect("\"", "a quoted string expected");
        std::string out;
        // The only escapes are \xHH, \" and \\; any other backslash fails, and any other byte is
        // taken as it is.
        while (!Take("\"")) {
            if (AtEnd())
                Fail("unterminated string");
            if (Take("\\x"))
                out.push_back(HexByte());
            else if (Take("\\\"") || Take("\\\\"))
                out.push_back(rest_.data()[-1]);
            else if (rest_.front() == '\\')
                Fail("unknown escape");
            else
                out.push_back(Next());
        }
        return out;
    }

    std::string HexBytes()
    {
        std::string out;
        if (AtEnd())
            return out;
        // At least one byte is read once anything is left, and bytes are separated by commas
        // alone.
        do
            out.push_back(HexByte());
        while (Take(","));
        return out;
    }

    // A number of at most maxDigits digits in base 10 or 16 that fits 32 bits.
    DWORD Number(unsigned base, std::size_t maxDigits)
    {
        unsigned long long value = 0;
        std::size_t digits = 0;
        // A digit outside the base ends the number, so in base 10 the "a" of "12a" stops it after
        // two digits. A number with more than maxDigits digits, or above 32 bits, fails at the
        // digit that makes it so.
        for (; digits < rest_.size() && HexValue(rest_[digits]) < base; ++digits) {
            value = value * base + HexValue(rest_[digits]);
            if (digits >= maxDigits || value > 0xFFFFFFFFull)
                Fail("number out of range");
        }
        if (digits == 0)
            Fail("number expected");
        rest_.remove_prefix(digits);
        return static_cast<DWORD>(value);
    }

    char Next()
    {
        const char c = rest_.front();
        rest_.remove_prefix(1);
        return c;
    }

private:
    std::string_view rest_;
    std::size_t number_;
};

TRegistryPath ParseKeyPath(LineReader& line)
{
    // Starts with one empty name, and each backslash opens the next, so [A\B] gives {"A","B"}; the
    // "[" was already taken by the caller.
    TRegistryPath path(1);
    while (!line.Take("]")) {
        if (line.AtEnd())
            line.Fail("\"]\" expected");
        if (line.Take("\\")) {
            // The count is checked before adding, so a path never holds more than MaxDepth names.
            if (path.size() == RegistryDocument::MaxDepth)
                line.Fail("keys nested too deeply");
            path.emplace_back();
        } else if (line.Take("%")) {
            path.back().push_back(line.HexByte());
        } else {
            path.back().push_back(line.Next());
        }
    }
    line.ExpectEnd();
    // Rejects forms such as [], [A\\B] and [A\], which would name an empty key.
    if (std::any_of(path.begin(), path.end(), [](const std::string& name) { return name.empty(); }))
        line.Fail("empty key name");
    return path;
}

std::string StringData(LineReader& line)
{
    // String data is stored with its terminating NUL, the form SingleString expects when writing.
    return line.QuotedText() + '\0';
}

RegistryValue ParseValue(LineReader& line)
{
    RegistryValue value;
    // "@" stands for the default value, whose name is empty.
    if (!line.Take("@"))
        value.name = line.QuotedText();
    line.Expect("=", "\"=\" expected after the value name");
    if (line.Take("sz:")) {
        value.type = REG_SZ;
        value.data = StringData(line);
    } else if (line.Take("expand:")) {
        value.type = REG_EXPAND_SZ;
        value.data = StringData(line);
    } else if (line.Take("multi:")) {
        value.type = REG_MULTI_SZ;
        // "multi:" with nothing after it is the empty list, stored as a single NUL.
        if (!line.AtEnd())
            do
                value.data += StringData(line);
            while (line.Take(","));
        value.data += '\0';
    } else if (line.Take("dword:")) {
        value.type = REG_DWORD;
        const DWORD number = line.Number(16, 8);
        // Stored least significant byte first, so dword:12345678 gives the bytes 78 56 34 12, the
        // reverse of AppendData's order.
        for (int shift = 0; shift < 32; shift += 8)
            value.data.push_back(static_cast<char>((number >> shift) & 0xFF));
    } else if (line.Take("binary:")) {
        value.type = REG_BINARY;
        value.data = line.HexBytes();
    } else if (line.Take("hex(")) {
        // The type in a hex( form is decimal, up to ten digits within 32 bits.
        value.type = line.Number(10, 10);
        line.Expect("):", "\"):\" expected");
        value.data = line.HexBytes();
    } else {
        line.Fail("unknown data form");
    }
    line.ExpectEnd();
    return value;
}

// Reads the lines of text, handing each key line's path and each value on.
template <typename OnKey, typename OnValue>
void ReadKeyLines(std::string_view text, OnKey onKey, OnValue onValue)
{
    // number counts every line, blank and comment lines included, so an error names the line's
    // place in the text.
    for (std::size_t number = 1; !text.empty(); ++number) {
        // A last line without a newline runs to the end of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string line = Trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank lines and lines starting with ';', such as the heading, are skipped.
        if (line.empty() || line.front() == ';')
            continue;
        LineReader reader(line, number);
        if (reader.Take("["))
            onKey(ParseKeyPath(reader), reader);
        else
            onValue(ParseValue(reader), reader);
    }
}

} // namespace

std::optional<std::size_t> RegistryKey::Position(const TNameIndex& index, std::string_view name)
{
    const auto found = index.find(Folded(name));
    return found == index.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

template <typename Items>
void RegistryKey::Erase(Items& items, TNameIndex& index, std::size_t position)
{
    // The erased name leaves the index first. Every later item moves down one place, so its
    // position is written again.
    index.erase(Folded(NameOf(items[position])));
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t later = position; later < items.size(); ++later)
        index[Folded(NameOf(items[later]))] = later;
}

const RegistryKey* RegistryKey::SubKey(std::string_view name) const
{
    const auto position = Position(subKeyIndex_, name);
    return position ? &subKeys_[*position] : nullptr;
}

RegistryKey* RegistryKey::SubKey(std::string_view name)
{
    return const_cast<RegistryKey*>(std::as_const(*this).SubKey(name));
}

RegistryKey& RegistryKey::CreateSubKey(std::string_view name, bool* created)
{
    // try_emplace keeps an existing entry, so an existing key comes back with its first spelling
    // and place; a new key is appended at the position just recorded.
    const auto [entry, made] = subKeyIndex_.try_emplace(Folded(name), subKeys_.size());
    if (created)
        *created = made;
    return made ? subKeys_.emplace_back(std::string(name)) : subKeys_[entry->second];
}

bool RegistryKey::DeleteSubKey(std::string_view name)
{
    const auto position = Position(subKeyIndex_, name);
    if (position)
        Erase(subKeys_, subKeyIndex_, *position);
    return position.has_value();
}

const RegistryValue* RegistryKey::Value(std::string_view name) const
{
    const auto position = Position(valueIndex_, name);
    return position ? &values_[*position] : nullptr;
}

const std::string& RegistryKey::Text(const std::vector<std::string_view>& path) const
{
    // The cached block is returned while no value of this key has changed; the path is used only
    // when rebuilding.
    if (!stale_)
        return text_;
    // A block is a blank line, the bracketed path, then one line per value in creation order, for
    // example [Software\App] followed by @=sz:"x".
    std::string text = "\n[";
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            text.push_back('\\');
        AppendKeyName(text, path[i]);
    }
    text.append("]\n");
    for (const RegistryValue& value : values_) {
        if (value.name.empty())
            text.push_back('@');
        else
            AppendQuoted(text, value.name);
        text.push_back('=');
        AppendData(text, value);
        text.push_back('\n');
    }
    text_ = std::move(text);
    stale_ = false;
    return text_;
}

void RegistryKey::SetValue(std::string_view name, DWORD type, std::string data)
{
    // Marked stale first, so the next Text call rebuilds this key's block.
    stale_ = true;
    const auto [entry, made] = valueIndex_.try_emplace(Folded(name), values_.size());
    // A new name is appended, keeping creation order; an existing one keeps its place and first
    // spelling, and only its type and data are replaced.
    if (made) {
        values_.push_back(RegistryValue{std::string(name), type, std::move(data)});
        return;
    }
    RegistryValue& value = values_[entry->second];
    value.type = type;
    value.data = std::move(data);
}

bool RegistryKey::DeleteValue(std::string_view name)
{
    const auto position = Position(valueIndex_, name);
    if (position) {
        Erase(values_, valueIndex_, *position);
        stale_ = true;
    }
    return position.has_value();
}

RegistryDocument::RegistryDocument(std::string_view text)
{
    RegistryKey* current = nullptr;
    ReadKeyLines(
        text, [&](TRegistryPath path, const LineReader&) { current = &Create(path); },
        [&](RegistryValue value, const LineReader& reader) {
            if (!current)
                reader.Fail("a value before any key");
            current->SetValue(value.name, value.type, std::move(value.data));
        });
}

RegistryKeyBlock ParseRegistryKeyBlock(std::string_view text)
{
    std::optional<RegistryKeyBlock> block;
    ReadKeyLines(
        text,
        [&](TRegistryPath path, const LineReader& reader) {
            // A block holds one key line and its values only; the values are kept in order, with
            // duplicates as they appear.
            if (block)
                reader.Fail("a second key in one key's lines");
            block.emplace(RegistryKeyBlock{std::move(path), {}});
        },
        [&](RegistryValue value, const LineReader& reader) {
            if (!block)
                reader.Fail("a value before any key");
            block->values.push_back(std::move(value));
        });
    if (!block)
        throw ERegistryFileError("registry key lines without a key");
    return std::move(*block);
}

std::string RegistryDocument::Text() const
{
    std::string out;
    // textSize_ holds the size of the last text built, so the next build reserves that much at the
    // start.
    out.reserve(textSize_);
    for (std::string_view piece : TextPieces())
        out.append(piece);
    textSize_ = out.size();
    return out;
}

std::vector<std::string_view> RegistryDocument::TextPieces() const
{
    std::vector<std::string_view> pieces{TextHeading};
    // keys_ holds the key count from the previous call and is used only to size this reservation.
    pieces.reserve(keys_ + 1);
    VisitKeys([&](const std::vector<std::string_view>&, std::size_t, std::string_view text) { pieces.push_back(text); });
    keys_ = pieces.size() - 1;
    return pieces;
}

void RegistryDocument::VisitKeys(const TRegistryKeyVisit& visit) const
{
    std::vector<std::string_view> path;
    // Offsets start past the heading, where the first key's block lies in Text.
    std::size_t offset = TextHeading.size();
    // The nameless top key has no block; only the keys below it are visited.
    for (const RegistryKey& key : top_.SubKeys())
        VisitKeyTree(key, path, offset, visit);
}

const RegistryKey* RegistryDocument::Find(const TRegistryPath& path) const
{
    const RegistryKey* key = &top_;
    // An empty path finds the top key; a missing name anywhere along the path gives null.
    for (auto name = path.begin(); key && name != path.end(); ++name)
        key = key->SubKey(*name);
    return key;
}

RegistryKey* RegistryDocument::Find(const TRegistryPath& path)
{
    return const_cast<RegistryKey*>(std::as_const(*this).Find(path));
}

RegistryKey& RegistryDocument::Create(const TRegistryPath& path, bool* created)
{
    RegistryKey* key = &top_;
    bool made = false;
    // made ends as the flag of the last name, so created tells whether the deepest key was new; an
    // empty path returns the top key with created false.
    for (const std::string& name : path)
        key = &key->CreateSubKey(name, &made);
    if (created)
        *created = made;
    return *key;
}

bool RegistryDocument::Delete(const TRegistryPath& path)
{
    // The top key cannot be deleted.
    if (path.empty())
        return false;
    RegistryKey* parent = Find(TRegistryPath(path.begin(), path.end() - 1));
    return parent && parent->DeleteSubKey(path.back());
}
