// Version blocks as a tree of keyed nodes, and their two byte layouts:
// - the wide layout of 32-bit images: each node is wLength, wValueLength,
//   wType, a UTF-16 key, the value and the child nodes, each part aligned to
//   4 bytes from the block's start;
// - the 8-bit layout that the ANSI functions hand out: wLength, wValueLength,
//   an 8-bit key, the value and the child nodes, aligned the same way. A
//   text value there starts right after its key's NUL and padding, so a key
//   of 11 characters ("FileVersion") has its value 12 bytes after its first
//   letter.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A version block is at most this long (its length is a 16-bit field).
constexpr size_t kMaxVersionBlockSize = 0xFFFF;

struct TVersionNode {
    std::string Key;
    // Text values are Windows-1252 characters (the layouts add the NUL);
    // binary values (the fixed file information, translations) are bytes.
    // Nodes that only hold others (StringFileInfo, a string table) have none.
    bool IsText = false;
    std::vector<uint8_t> Value;
    std::vector<TVersionNode> Children;
};

// The tree of a wide-layout block; nothing when the bytes are not one. Values
// that run past their node are cut at its end.
std::optional<TVersionNode> ParseWideVersionBlock(std::span<const uint8_t> block);

// The wide layout of a tree, as a resource compiler writes it; nothing when it
// would exceed kMaxVersionBlockSize.
std::optional<std::vector<uint8_t>> EncodeWideVersionBlock(const TVersionNode& root);

// The 8-bit layout of a tree; nothing when it would exceed kMaxVersionBlockSize.
// Each text value of a node without children (a string) is followed by NULs
// so that at least 10 bytes from its start belong to its own node: readers
// that take a fixed-width slice after a key see the text and NULs, never the
// next node's length fields.
std::optional<std::vector<uint8_t>> EncodeAnsiVersionBlock(const TVersionNode& root);

// The value of the node that a path names in an 8-bit block ("\" is the root;
// "\StringFileInfo\040904E4\FileVersion" a string; keys match without regard
// to case). Nothing when the path names no node or the block is malformed.
std::optional<std::span<const uint8_t>> FindAnsiVersionValue(std::span<const uint8_t> block, std::string_view path);
