/*
 * Reads and writes version-resource blocks, the trees of keyed nodes in which each node has a
 * length, a value length, a key, a value and children, all aligned to 4 bytes. Wide (UTF-16)
 * blocks are parsed recursively into TVersionNode trees whose texts are held in Windows-1252. Any
 * tree can be encoded in either the wide or the 8-bit layout through AppendNode. 8-bit blocks are
 * never parsed into trees; FindAnsiVersionValue walks them in place along a backslash path, using
 * TAnsiNode views into the bytes.
 */
#include "platform/win/VersionBlock.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/ByteSource.h"

#include <algorithm>

namespace {

// Real blocks nest four deep (root, StringFileInfo, table, string); deeper
// trees are not version blocks and would only cost stack.
constexpr int kMaxDepth = 8;
// Wide header: length, value length, type (three 16-bit fields); the 8-bit header lacks the type
// field.
constexpr size_t kWideHeaderSize = 6;
constexpr size_t kAnsiHeaderSize = 4;
// An 8-bit leaf text value is padded to at least this many bytes from its start.
constexpr size_t kTextValueReach = 10;
constexpr uint16_t kWideTextType = 1;

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
size_t Aligned(size_t offset)
{
    return (offset + 3) & ~size_t{3};
}

// Example: U+00E9 is below 0x800, so it becomes 0xC0|3 = C3 and then 0x80|0x29 = A9.
void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A UTF-16 text from `offset` up to its NUL or `end`, in Windows-1252;
// `offset` is left after the NUL (or at `end`). Lone surrogates become "?".
std::string WideText(std::span<const uint8_t> block, size_t& offset, size_t end)
{
    std::string utf8;
    while (offset + 2 <= end) {
        uint32_t unit = LoadU16(block, offset);
        offset += 2;
        if (unit == 0)
            return Utf8ToWin1252(utf8);
        if (unit >= 0xD800 && unit < 0xDC00 && offset + 2 <= end) {
            const uint32_t low = LoadU16(block, offset);
            if (low >= 0xDC00 && low < 0xE000) {
                offset += 2;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        AppendUtf8(utf8, (unit >= 0xD800 && unit < 0xE000) ? '?' : unit);
    }
    offset = end;
    return Utf8ToWin1252(utf8);
}

// Requires start <= limit. A node's length is checked against limit, so a child can never reach
// past its parent; depth bounds recursion.
std::optional<TVersionNode> ParseWideNode(std::span<const uint8_t> block, size_t start, size_t limit,
                                          int depth)
{
    if (depth > kMaxDepth || limit - start < kWideHeaderSize)
        return std::nullopt;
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
    // Clamped so that a key running to the node's end does not push offset beyond it.
    offset = std::min(Aligned(offset), end);
    if (node.IsText) {
        size_t textOffset = offset;
        // A wide text value length counts UTF-16 characters, hence 2 bytes each; the text is
        // stored in Value as its Windows-1252 bytes.
        const size_t textEnd = std::min(offset + 2 * valueLength, end);
        const std::string text = WideText(block, textOffset, textEnd);
        node.Value.assign(text.begin(), text.end());
        offset = textEnd;
    } else {
        // A binary value length counts bytes.
        const size_t valueEnd = std::min(offset + valueLength, end);
        node.Value.assign(block.begin() + static_cast<std::ptrdiff_t>(offset),
                          block.begin() + static_cast<std::ptrdiff_t>(valueEnd));
        offset = valueEnd;
    }
    // Children start on the next 4-byte boundary. Example: a 34-byte child at offset 40 moves
    // offset to 74, which aligns to 76.
    for (offset = Aligned(offset); offset + kWideHeaderSize <= end; offset = Aligned(offset)) {
        // Anything after the last well-formed child (padding, junk) is ignored.
        std::optional<TVersionNode> child = ParseWideNode(block, offset, end, depth + 1);
        if (!child)
            break;
        // The recursive call has already checked this length against end, so offset stays within
        // the node.
        offset += LoadU16(block, offset);
        node.Children.push_back(std::move(*child));
    }
    return node;
}

// Writes little-endian into bytes already present, used to fill a reserved header afterwards.
void PutU16(std::vector<uint8_t>& out, size_t offset, size_t value)
{
    out[offset] = static_cast<uint8_t>(value & 0xFF);
    out[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Only grows, filling with zeros; used both to reserve header space and to pad.
void PadTo(std::vector<uint8_t>& out, size_t size)
{
    if (out.size() < size)
        out.resize(size, 0);
}

// The UTF-16 units of well-formed UTF-8 text.
std::vector<uint16_t> Utf16Units(const std::string& utf8)
{
    std::vector<uint16_t> units;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        // The lead byte gives the length, and 0x7F >> length keeps its payload bits. For C3 A9: C3
        // & 0x1F = 3, and (3 << 6) | 0x29 = 0xE9. Code points from 0x10000 up become a surrogate
        // pair.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            codePoint = (codePoint << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        i += length;
        if (codePoint >= 0x10000) {
            units.push_back(static_cast<uint16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(codePoint));
        }
    }
    return units;
}

// Appends a text and its NUL; gives the number of characters (units) written.
size_t AppendText(std::vector<uint8_t>& out, const std::string& text, bool wide)
{
    if (!wide) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
        return text.size() + 1;
    }
    std::vector<uint16_t> units = Utf16Units(Win1252ToUtf8(text));
    units.push_back(0);
    for (uint16_t unit : units) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return units.size();
}

// Appends a node in either layout. The wide layout has a type field (1 for
// text) and counts a text value in characters; the 8-bit one counts bytes.
bool AppendNode(std::vector<uint8_t>& out, const TVersionNode& node, bool wide)
{
    // The header is reserved as zeros and filled last, once the length including all children is
    // known. Every node ends on a 4-byte boundary, so each length includes its padding.
    const size_t start = out.size();
    PadTo(out, start + (wide ? kWideHeaderSize : kAnsiHeaderSize));
    AppendText(out, node.Key, wide);
    PadTo(out, Aligned(out.size()));
    const size_t valueStart = out.size();
    size_t valueLength = node.Value.size();
    if (node.IsText) {
        valueLength = AppendText(out, std::string(node.Value.begin(), node.Value.end()), wide);
        // The padding changes the node length but not valueLength, which stays the text length
        // including its NUL.
        if (!wide && node.Children.empty())
            PadTo(out, valueStart + kTextValueReach);
    } else {
        out.insert(out.end(), node.Value.begin(), node.Value.end());
    }
    PadTo(out, Aligned(out.size()));
    for (const TVersionNode& child : node.Children)
        if (!AppendNode(out, child, wide))
            return false;
    const size_t length = out.size() - start;
    // A failure here or in any child abandons the whole encoding through EncodeBlock.
    if (length > kMaxVersionBlockSize || valueLength > kMaxVersionBlockSize)
        return false;
    PutU16(out, start, length);
    PutU16(out, start + 2, valueLength);
    if (wide)
        PutU16(out, start + 4, node.IsText ? kWideTextType : 0);
    return true;
}

// The root goes at offset 0, so alignment inside out matches alignment within the finished block.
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
    size_t ChildrenStart = 0;
    size_t End = 0;
};

// The key must be NUL-terminated inside the node, and the value must fit between the aligned end
// of the key and the node's end.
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
    const auto keyEnd = std::find(keyBegin, nodeEnd, 0);
    if (keyEnd == nodeEnd)
        return std::nullopt;
    node.Key = std::string_view(reinterpret_cast<const char*>(&*keyBegin), static_cast<size_t>(keyEnd - keyBegin));
    // The +1 skips the NUL; alignment is measured from the start of the block.
    const size_t valueStart = Aligned(static_cast<size_t>(keyEnd - block.begin()) + 1);
    const size_t valueLength = LoadU16(block, start + 2);
    if (valueStart > node.End || valueLength > node.End - valueStart)
        return std::nullopt;
    node.Value = block.subspan(valueStart, valueLength);
    node.ChildrenStart = Aligned(valueStart + valueLength);
    return node;
}

// Takes the first child whose key matches by SameText. A malformed child ends the search with no
// result.
std::optional<TAnsiNode> FindAnsiChild(std::span<const uint8_t> block, const TAnsiNode& parent,
                                       std::string_view key)
{
    for (size_t offset = parent.ChildrenStart; offset + kAnsiHeaderSize <= parent.End;) {
        const std::optional<TAnsiNode> child = ReadAnsiNode(block, offset, parent.End);
        if (!child)
            return std::nullopt;
        if (SameText(child->Key, key))
            return child;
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

// Example: "\\A\\B" splits into "", "A" and "B"; the empty part is skipped, so the search finds
// the root's child A and then A's child B. An empty path gives the root's own value.
std::optional<std::span<const uint8_t>> FindAnsiVersionValue(std::span<const uint8_t> block,
                                                             std::string_view path)
{
    std::optional<TAnsiNode> node = ReadAnsiNode(block, 0, block.size());
    size_t from = 0;
    while (node && from < path.size()) {
        // When no further backslash exists, npos is clamped to the path size, so the last part
        // runs to the end.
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
