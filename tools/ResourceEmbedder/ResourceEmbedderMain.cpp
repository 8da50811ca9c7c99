// ResourceEmbedder [--version-only] <output.cpp> <resource folder>...: writes
// the C++ source that embeds every resource of the folders into the program
// that compiles it; with --version-only just the version block.
#include "platform/rtl/Exceptions.h"
#include "tools/ResourceEmbedder/EmbeddedSource.h"
#include "tools/ResourceEmbedder/ResourceFolder.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const bool versionOnly = argc > 1 && std::string(argv[1]) == "--version-only";
    const int first = versionOnly ? 2 : 1;
    if (argc < first + 2) {
        std::fputs("usage: ResourceEmbedder [--version-only] <output.cpp> <resource folder>...\n", stderr);
        return 2;
    }
    try {
        const std::vector<std::filesystem::path> folders(argv + first + 1, argv + argc);
        const std::vector<TEmbeddedResource> resources = ReadResourceFolders(folders);
        const std::string source = versionOnly ? EmbeddedVersionSource(resources) : EmbeddedResourcesSource(resources);
        std::ofstream out(argv[first], std::ios::binary | std::ios::trunc);
        out << source;
        if (!out.flush())
            throw Exception(std::string(argv[first]) + ": cannot be written");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ResourceEmbedder: %s\n", error.what());
        return 1;
    }
    return 0;
}
