/*
 * Parses, writes and searches version resources. ParseWideNode reads the 32-bit layout recursively
 * into a TVersionNode tree, converting UTF-16 keys and texts into Windows-1252. AppendNode writes
 * a tree back in either layout, and fills in each node's length fields only after its children are
 * written. ReadAnsiNode and FindAnsiChild walk an 8-bit block in place, key by key, without
 * building a tree. Offsets are aligned to 4 bytes from the block's start, and lengths are checked
 * against the enclosing node's end before bytes are read.
 */
#include "platform/win/kernel/VersionBlock.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/ByteSource.h"

#include <algorithm>

namespace {

// Real blocks nest four deep (root, StringFileInfo, table, string); deeper
// trees are not version blocks and would only cost stack.
constexpr int kMaxDepth = 8;
// The wide header holds three 16-bit fields and the 8-bit header holds two.
constexpr size_t kWideHeaderSize = 6;
constexpr size_t kAnsiHeaderSize = 4;
constexpr size_t kTextValueReach = 10;
constexpr uint16_t kWideTextType = 1;

size_t Aligned(size_t offset)
{
    // Rounds up to a multiple of 4, so 6 becomes 8 and 8 stays 8.
    return (offset + 3) & ~size_t{3};
}

bool InRange(uint32_t unit, uint32_t first, uint32_t last)
{
    return unit >= first && unit <= last;
}

// A UTF-16 text from `offset` up to its NUL or `end`, in Windows-1252;
// `offset` is left after the NUL (or at `end`). Characters without a
// Windows-1252 form become "?", a surrogate pair one "?".
std::string WideText(std::span<const uint8_t> block, size_t& offset, size_t end)
{
    std::string text;
    while (offset + 2 <= end) {
        const uint32_t unit = LoadU16(block, offset);
        offset += 2;
        if (unit == 0)
            return text;
        // When a high surrogate is followed by a low one, the low unit is skipped, so the pair
        // adds only one character.
        if (InRange(unit, 0xD800, 0xDBFF) && offset + 2 <= end && InRange(LoadU16(block, offset), 0xDC00, 0xDFFF))
            offset += 2;
        text += Win1252Of(unit);
    }
    offset = end;
    return text;
}

std::optional<TVersionNode> ParseWideNode(std::span<const uint8_t> block, size_t start, size_t limit, int depth)
{
    // Nesting deeper than kMaxDepth is rejected. A remaining span shorter than a header cannot
    // hold a node.
    if (depth > kMaxDepth || limit - start < kWideHeaderSize)
        return std::nullopt;
    // wLength counts the whole node, children included, and must fit inside the parent. A value
    // below the header size would never move the reader forward.
    const size_t length = LoadU16(block, start);
    if (length < kWideHeaderSize || length > limit - start)
        return std::nullopt;
    const size_t end = start + length;
    const size_t valueLength = LoadU16(block, start + 2);

    TVersionNode node;
    // A text node without a value (a string table, StringFileInfo) is kept
    // as a node without value, so that it is written back the same way.
    node.IsText = LoadU16(block, start + 4) == kWideTextType && valueLength > 0;
    size_t offset = start + kWideHeaderSize;
    node.Key = WideText(block, offset, end);
    // The key ends at its NUL, and the value starts at the next 4-byte boundary, clamped to the
    // node's end.
    offset = std::min(Aligned(offset), end);
    if (node.IsText) {
        size_t textOffset = offset;
        // A text value's length counts UTF-16 characters, so a wValueLength of 6 covers 12 bytes.
        // The span is cut at the node's end.
        const size_t textEnd = std::min(offset + 2 * valueLength, end);
        const std::string text = WideText(block, textOffset, textEnd);
        node.Value.assign(text.begin(), text.end());
        offset = textEnd;
    } else {
        // A binary value's length counts bytes.
        const size_t valueEnd = std::min(offset + valueLength, end);
        node.Value.assign(block.begin() + static_cast<std::ptrdiff_t>(offset),
                          block.begin() + static_cast<std::ptrdiff_t>(valueEnd));
        offset = valueEnd;
    }
    for (offset = Aligned(offset); offset + kWideHeaderSize <= end; offset = Aligned(offset)) {
        // Anything after the last well-formed child (padding, junk) is ignored.
        std::optional<TVersionNode> child = ParseWideNode(block, offset, end, depth + 1);
        if (!child)
            break;
        // The child's own wLength moves the reader to the next sibling. The child's parse already
        // required that length to be at least 6, so the loop always advances.
        offset += LoadU16(block, offset);
        node.Children.push_back(std::move(*child));
    }
    return node;
}

void PutU16(std::vector<uint8_t>& out, size_t offset, size_t value)
{
    // Writes the value little-endian into bytes reserved earlier.
    out[offset] = static_cast<uint8_t>(value & 0xFF);
    out[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void PadTo(std::vector<uint8_t>& out, size_t size)
{
    if (out.size() < size)
        out.resize(size, 0);
}

// Appends a text and its NUL; gives the number of characters (units) written.
size_t AppendText(std::vector<uint8_t>& out, const std::string& text, bool wide)
{
    if (!wide) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
        // The count includes the NUL, so "1.0" gives 4 in either layout: 4 bytes here, 8 bytes in
        // the wide form.
        return text.size() + 1;
    }
    for (char c : text) {
        // Each Windows-1252 byte becomes its code point, written as one little-endian UTF-16 unit.
        const char32_t unit = CodePointOf(static_cast<unsigned char>(c));
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return text.size() + 1;
}

// Appends a node in either layout. The wide layout has a type field (1 for
// text) and counts a text value in characters; the 8-bit one counts bytes.
bool AppendNode(std::vector<uint8_t>& out, const TVersionNode& node, bool wide)
{
    const size_t start = out.size();
    // Header bytes are reserved as zeros and filled in once the node's size is known.
    PadTo(out, start + (wide ? kWideHeaderSize : kAnsiHeaderSize));
    AppendText(out, node.Key, wide);
    PadTo(out, Aligned(out.size()));
    const size_t valueStart = out.size();
    size_t valueLength = node.Value.size();
    if (node.IsText) {
        valueLength = AppendText(out, std::string(node.Value.begin(), node.Value.end()), wide);
        // In the 8-bit layout, a string value "1" takes 2 bytes and is padded with NULs to 10
        // bytes from its start.
        if (!wide && node.Children.empty())
            PadTo(out, valueStart + kTextValueReach);
    } else {
        out.insert(out.end(), node.Value.begin(), node.Value.end());
    }
    PadTo(out, Aligned(out.size()));
    for (const TVersionNode& child : node.Children)
        if (!AppendNode(out, child, wide))
            return false;
    // The length runs from the header through the last child's padding, so a parent's length
    // always covers its children.
    const size_t length = out.size() - start;
    // The check runs after the children are written. EncodeBlock then drops the partial output
    // whenever any node fails.
    if (length > kMaxVersionBlockSize || valueLength > kMaxVersionBlockSize)
        return false;
    PutU16(out, start, length);
    PutU16(out, start + 2, valueLength);
    if (wide)
        PutU16(out, start + 4, node.IsText ? kWideTextType : 0);
    return true;
}

std::optional<std::vector<uint8_t>> EncodeBlock(const TVersionNode& root, bool wide)
{
    std::vector<uint8_t> out;
    if (!AppendNode(out, root, wide))
        return std::nullopt;
    return out;
}

// One node of an 8-bit block as it lies in the bytes.
struct TAnsiNode {
    std::string_view Key;
    std::span<const uint8_t> Value;
    // This is where the first child may start, at the aligned end of the value.
    size_t ChildrenStart = 0;
    // This is one past the node's last byte, taken from wLength.
    size_t End = 0;
};

std::optional<TAnsiNode> ReadAnsiNode(std::span<const uint8_t> block, size_t start, size_t limit)
{
    if (limit - start < kAnsiHeaderSize)
        return std::nullopt;
    const size_t length = LoadU16(block, start);
    if (length < kAnsiHeaderSize || length > limit - start)
        return std::nullopt;
    TAnsiNode node;
    node.End = start + length;
    const auto keyBegin = block.begin() + static_cast<std::ptrdiff_t>(start + kAnsiHeaderSize);
    const auto nodeEnd = block.begin() + static_cast<std::ptrdiff_t>(node.End);
    // A key with no NUL inside the node makes the node malformed.
    const auto keyEnd = std::find(keyBegin, nodeEnd, 0);
    if (keyEnd == nodeEnd)
        return std::nullopt;
    node.Key = std::string_view(reinterpret_cast<const char*>(&*keyBegin), static_cast<size_t>(keyEnd - keyBegin));
    // With the node at offset 0, the key "FileVersion" fills bytes 4 to 14 and its NUL sits at 15.
    // The value therefore starts at 16, which is 12 bytes after 'F'.
    const size_t valueStart = Aligned(static_cast<size_t>(keyEnd - block.begin()) + 1);
    const size_t valueLength = LoadU16(block, start + 2);
    // The value must lie wholly inside the node, otherwise the node is rejected.
    if (valueStart > node.End || valueLength > node.End - valueStart)
        return std::nullopt;
    node.Value = block.subspan(valueStart, valueLength);
    node.ChildrenStart = Aligned(valueStart + valueLength);
    return node;
}

std::optional<TAnsiNode> FindAnsiChild(std::span<const uint8_t> block, const TAnsiNode& parent, std::string_view key)
{
    // Siblings are read one after another, and the first malformed one ends the search with
    // nothing.
    for (size_t offset = parent.ChildrenStart; offset + kAnsiHeaderSize <= parent.End;) {
        const std::optional<TAnsiNode> child = ReadAnsiNode(block, offset, parent.End);
        if (!child)
            return std::nullopt;
        if (SameText(child->Key, key))
            return child;
        // The next sibling starts at the aligned end of this one.
        offset = Aligned(child->End);
    }
    return std::nullopt;
}

} // namespace

std::optional<TVersionNode> ParseWideVersionBlock(std::span<const uint8_t> block)
{
    return ParseWideNode(block, 0, block.size(), 0);
}

std::optional<std::vector<uint8_t>> EncodeWideVersionBlock(const TVersionNode& root)
{
    return EncodeBlock(root, true);
}

std::optional<std::vector<uint8_t>> EncodeAnsiVersionBlock(const TVersionNode& root)
{
    return EncodeBlock(root, false);
}

std::optional<std::span<const uint8_t>> FindAnsiVersionValue(std::span<const uint8_t> block, std::string_view path)
{
    // The walk starts at the root, and each backslash-separated key descends one level. Empty keys
    // from leading, doubled or trailing backslashes are skipped, so "\" and "" both name the root.
    std::optional<TAnsiNode> node = ReadAnsiNode(block, 0, block.size());
    size_t from = 0;
    while (node && from < path.size()) {
        const size_t separator = std::min(path.find('\\', from), path.size());
        const std::string_view key = path.substr(from, separator - from);
        if (!key.empty())
            node = FindAnsiChild(block, *node, key);
        from = separator + 1;
    }
    if (!node)
        return std::nullopt;
    return node->Value;
}
