// Whole files by their Windows names, through the system's file functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Files larger than this are no pictures the library reads.
constexpr uint32_t MaxPictureFileSize = 256u << 20;

// None when the file can't be opened or read, or is too large.
std::optional<std::vector<uint8_t>> ReadPictureFile(const char* FileName);
// Writes the file whole; false when it could not.
bool WritePictureFile(const char* FileName, const std::vector<uint8_t>& Bytes);
