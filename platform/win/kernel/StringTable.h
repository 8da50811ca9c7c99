// String tables as resources: strings are grouped in blocks of 16 by id, as
// Windows grouped them; block (id / 16) + 1 is a resource of type RT_STRING.
// Each of a block's 16 slots is a 16-bit little-endian length followed by that
// many Windows-1252 characters; an empty slot is a string that does not exist.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr UINT kStringsPerBlock = 16;

using TStringBlock = std::array<std::string, kStringsPerBlock>;

// The resource name (block number) that holds string `id`.
WORD StringBlockOf(UINT id);

// Encodes a block; strings longer than 65535 characters are cut.
std::vector<uint8_t> EncodeStringBlock(const TStringBlock& strings);

// String `id` out of its encoded block; nothing when its slot is empty or the
// block is too short to hold it.
std::optional<std::string> StringOfBlock(std::span<const uint8_t> block, UINT id);
