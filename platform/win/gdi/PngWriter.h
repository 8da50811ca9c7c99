// PNG files of surfaces (8-bit RGB, no interlace), to look at captures.
#pragma once

#include "platform/win/gdi/Surface.h"

#include <string>
#include <vector>

namespace detail {

std::vector<uint8_t> EncodePng(const TSurface& surface);
// Writes the PNG to a host path; false when the file can't be written.
bool SavePng(const TSurface& surface, const std::string& hostPath);

} // namespace detail
