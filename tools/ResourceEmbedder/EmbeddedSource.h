// The C++ source that carries a program's resources: each resource's bytes as
// a constant array and a registration of them all for HInstance that runs
// before main. The version block's array is placed in the ELF section
// kVersionSectionName, where GetFileVersionInfoA finds it in the program file.
#pragma once

#include "tools/ResourceEmbedder/ResourceFolder.h"

#include <string>
#include <vector>

std::string EmbeddedResourcesSource(const std::vector<TEmbeddedResource>& resources);
// The version block's array alone, without the platform: for a library that
// carries nothing but its version (and so registers nothing).
std::string EmbeddedVersionSource(const std::vector<TEmbeddedResource>& resources);
