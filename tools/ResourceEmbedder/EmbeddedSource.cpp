/*
 * Generates C++ source that embeds resources at build time. Each resource with data becomes a
 * uint8_t array named by its index in the input. EmbeddedResourcesSource adds a static initializer
 * that hands RegisterResourceModule a table of type, name and array for HInstance.
 * EmbeddedVersionSource writes only the RT_VERSION arrays. These carry the version section
 * attribute and gnu::used, so the compiler keeps them although nothing refers to them.
 */
#include "tools/ResourceEmbedder/EmbeddedSource.h"

#include "platform/win/kernel/VersionInfo.h"

#include <sstream>

namespace {

// Only layout: the number of bytes on each line of a generated array.
constexpr size_t kBytesPerLine = 24;

// A C++ string literal of any bytes: printable ASCII as it is, the rest octal.
std::string Literal(const std::string& text)
{
    std::ostringstream out;
    out << '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Quote and backslash are escaped because they would end the literal or start an escape; ?
        // is escaped so it cannot form a trigraph.
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?')
            out << c;
        else
            out << '\\' << static_cast<char>('0' + (byte >> 6)) << static_cast<char>('0' + ((byte >> 3) & 7))
                << static_cast<char>('0' + (byte & 7));
    }
    out << '"';
    return out.str();
}

std::string NameExpression(const TResourceName& name)
{
    // Integer ids go through MAKEINTRESOURCEA; text names become string literals.
    return name.IsId() ? "MAKEINTRESOURCEA(" + std::to_string(name.Id()) + ")" : Literal(name.Text());
}

void WriteArray(std::ostream& out, const TEmbeddedResource& resource, size_t index)
{
    out << "// " << resource.Source << "\n";
    if (resource.Type == RT_VERSION)
        out << "[[gnu::section(\"" << kVersionSectionName << "\"), gnu::used]] ";
    out << "const uint8_t kResource" << index << "[] = {";
    for (size_t i = 0; i < resource.Data.size(); ++i)
        out << (i % kBytesPerLine == 0 ? "\n    " : " ") << static_cast<int>(resource.Data[i]) << ",";
    out << "\n};\n\n";
}

} // namespace

std::string EmbeddedResourcesSource(const std::vector<TEmbeddedResource>& resources)
{
    std::ostringstream out;
    out << "// Made by ResourceEmbedder at build time: the program's resources.\n"
           "#include \"platform/win/kernel/Resources.h\"\n\n"
           "#include <cstdint>\n\n"
           "namespace {\n\n";
    // Arrays keep the resource's index, so resource 3 is kResource3 even when earlier empty
    // resources wrote no array.
    for (size_t i = 0; i < resources.size(); ++i)
        if (!resources[i].Data.empty())
            WriteArray(out, resources[i], i);
    out << "const bool kRegistered = [] {\n"
           "    RegisterResourceModule(HInstance, {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const TEmbeddedResource& resource = resources[i];
        out << "        {" << NameExpression(resource.Type) << ", " << NameExpression(resource.Name) << ", "
            << (resource.Data.empty() ? std::string("{}") : "kResource" + std::to_string(i)) << "},\n";
    }
    out << "    });\n"
           "    return true;\n"
           "}();\n\n"
           "} // namespace\n";
    return out.str();
}

std::string EmbeddedVersionSource(const std::vector<TEmbeddedResource>& resources)
{
    std::ostringstream out;
    out << "// Made by ResourceEmbedder at build time: the library's version block.\n"
           "#include <cstdint>\n\n"
           "namespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i)
        if (resources[i].Type == RT_VERSION && !resources[i].Data.empty())
            WriteArray(out, resources[i], i);
    out << "} // namespace\n";
    return out.str();
}
