// The resources of a PE image (EXE, DLL, OCX) as they lie in its file: the
// resource directory is walked from the optional header's data directory
// through the section table, every offset and size checked against the file.
#pragma once

#include "platform/win/kernel/ByteSource.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

// Whether the bytes start as an executable image does ("MZ").
bool IsExecutableImage(const TByteSource& image);

// The bytes of the image's first resource of an integer type (first name,
// first language), at most maxSize of them; nothing when the image has none or
// its headers or resource tree are malformed.
std::optional<std::vector<uint8_t>> PeResourceOfType(const TByteSource& image, WORD type, uint32_t maxSize);
