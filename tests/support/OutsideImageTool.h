// ImageMagick from Debian as an outside judge of the image files we write and
// read: what it says about a file, and the pixels it reads from it. Tests
// that need it start with REQUIRE_TOOL(outside_tool::Available(), ...).
#pragma once

#include "platform/win/gdi/GdiTypes.h"
#include "tests/support/RequiredTool.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace outside_tool {

bool Available();
// The standard output of a command, nothing when it failed.
std::optional<std::string> Run(const std::string& command);
// identify -format of a file.
std::string Identify(const std::filesystem::path& file, const std::string& format);
// The pixels of a file, row by row, as ImageMagick reads them.
std::vector<COLORREF> Pixels(const std::filesystem::path& file);
// Converts with the given options between two files; false on failure.
bool Convert(const std::filesystem::path& from, const std::string& options, const std::string& to);

} // namespace outside_tool
