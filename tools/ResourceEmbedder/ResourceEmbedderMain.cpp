// ResourceEmbedder <resource folder> <output.cpp>: writes the C++ source that
// embeds every resource of the folder into the program that compiles it.
#include "platform/rtl/Exceptions.h"
#include "tools/ResourceEmbedder/EmbeddedSource.h"
#include "tools/ResourceEmbedder/ResourceFolder.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: ResourceEmbedder <resource folder> <output.cpp>\n", stderr);
        return 2;
    }
    try {
        const std::string source = EmbeddedResourcesSource(ReadResourceFolder(argv[1]));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << source;
        if (!out.flush())
            throw Exception(std::string(argv[2]) + ": cannot be written");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ResourceEmbedder: %s\n", error.what());
        return 1;
    }
    return 0;
}
