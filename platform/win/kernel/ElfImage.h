// Named sections of a 64-bit little-endian ELF file (our own programs), read
// with every offset and size checked against the file.
#pragma once

#include "platform/win/kernel/ByteSource.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

bool IsElfImage(const TByteSource& image);

// The bytes of the first section called `name`; nothing when there is none,
// it holds more than maxSize bytes, or the headers are malformed.
std::optional<std::vector<uint8_t>> ElfSectionBytes(const TByteSource& image, std::string_view name, uint64_t maxSize);
