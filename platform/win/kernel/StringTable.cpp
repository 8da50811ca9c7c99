/*
 * Converts between a block of 16 strings and its resource bytes. EncodeStringBlock writes each
 * slot as a little-endian 16-bit length followed by its characters. StringOfBlock walks those
 * slots from the start, skipping each by its length, until it reaches the slot an id names.
 * StringBlockOf picks the block that holds a given id.
 */
#include "platform/win/kernel/StringTable.h"

#include "platform/win/kernel/ByteSource.h"

#include <algorithm>

WORD StringBlockOf(UINT id)
{
    // Ids 0 to 15 lie in block 1 and ids 16 to 31 in block 2. For example, id 35 gives 35 / 16 + 1
    // = 3, so no block is ever numbered 0.
    return static_cast<WORD>(id / kStringsPerBlock + 1);
}

std::vector<uint8_t> EncodeStringBlock(const TStringBlock& strings)
{
    std::vector<uint8_t> block;
    for (const std::string& text : strings) {
        const size_t length = std::min<size_t>(text.size(), 0xFFFF);
        block.push_back(static_cast<uint8_t>(length & 0xFF));
        block.push_back(static_cast<uint8_t>(length >> 8));
        block.insert(block.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return block;
}

std::optional<std::string> StringOfBlock(std::span<const uint8_t> block, UINT id)
{
    size_t offset = 0;
    for (UINT slot = 0;; ++slot) {
        // Each step checks that the length field and then the text fit before reading them.
        // Because of this, offset never passes the block's size and the subtraction cannot wrap.
        if (block.size() - offset < 2)
            return std::nullopt;
        const size_t length = LoadU16(block, offset);
        offset += 2;
        if (block.size() - offset < length)
            return std::nullopt;
        // Id 35 sits in slot 35 % 16 = 3, so the loop first skips slots 0, 1 and 2 by their
        // lengths.
        if (slot == id % kStringsPerBlock) {
            if (length == 0)
                return std::nullopt;
            return std::string(block.begin() + static_cast<std::ptrdiff_t>(offset),
                               block.begin() + static_cast<std::ptrdiff_t>(offset + length));
        }
        offset += length;
    }
}
