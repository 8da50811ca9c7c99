// ResourceEmbedder <output.cpp> <resource folder>...: writes the C++ source
// that embeds every resource of the folders into the program that compiles it.
#include "platform/rtl/Exceptions.h"
#include "tools/ResourceEmbedder/EmbeddedSource.h"
#include "tools/ResourceEmbedder/ResourceFolder.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: ResourceEmbedder <output.cpp> <resource folder>...\n", stderr);
        return 2;
    }
    try {
        const std::vector<std::filesystem::path> folders(argv + 2, argv + argc);
        const std::string source = EmbeddedResourcesSource(ReadResourceFolders(folders));
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << source;
        if (!out.flush())
            throw Exception(std::string(argv[1]) + ": cannot be written");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ResourceEmbedder: %s\n", error.what());
        return 1;
    }
    return 0;
}
