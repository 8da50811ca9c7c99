/*
 * Turns resource folders into TEmbeddedResource entries. ReadResourceFolders walks each folder's
 * type subfolders in sorted order. TypeFolder maps a subfolder name to a standard type, or keeps
 * it as a text type. It reads each file: bitmaps lose their file header, VERSION files are
 * compiled from text, and the rest stay raw bytes. STRING folders are merged into string-table
 * blocks instead. NamingFile puts the file's path in front of errors raised while reading a file,
 * and duplicate type and name pairs are refused as resources are added.
 */
#include "tools/ResourceEmbedder/ResourceFolder.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/StringTable.h"
#include "platform/win/kernel/VersionBlock.h"
#include "tools/ResourceEmbedder/KeyValueLines.h"
#include "tools/ResourceEmbedder/StringTableSource.h"
#include "tools/ResourceEmbedder/VersionDescription.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr size_t kBitmapFileHeaderSize = 14;

// Runs a reader of one file; its errors name the file.
template <typename TRead>
auto NamingFile(const fs::path& file, TRead read) -> decltype(read())
{
    // Only Exception is caught and renamed; other exceptions, such as filesystem errors, pass
    // unchanged.
    try {
        return read();
    } catch (const Exception& error) {
        throw Exception(file.string() + ": " + error.Message());
    }
}

std::vector<uint8_t> FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Exception("cannot be read");
    // An empty file gives empty data, which later becomes a registration entry without an array.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileText(const fs::path& file)
{
    const std::vector<uint8_t> bytes = FileBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// The entries of a folder, sorted by name, leaving out hidden ones.
std::vector<fs::path> EntriesOf(const fs::path& folder)
{
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind('.', 0) != 0)
            entries.push_back(entry.path());
    // Sorting makes the output independent of the order the directory lists its entries.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A file name's stem: all digits is an integer id, anything else a text.
TResourceName NameOf(const fs::path& file)
{
    const std::string stem = file.stem().string();
    // Example: "101.bmp" and "0101.bmp" both give id 101 (and then clash as duplicates); "70000"
    // and "Logo" stay text names.
    if (const std::optional<WORD> id = DecimalWord(stem))
        return *id;
    return stem;
}

// A bitmap resource is the BMP file without its 14-byte file header.
std::vector<uint8_t> BitmapData(const fs::path& file)
{
    std::vector<uint8_t> bytes = FileBytes(file);
    // The file must be longer than the 14-byte header and start with "BM". The resource form
    // begins at the info header that follows.
    if (bytes.size() <= kBitmapFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        throw Exception("not a BMP file");
    bytes.erase(bytes.begin(), bytes.begin() + kBitmapFileHeaderSize);
    return bytes;
}

std::vector<uint8_t> VersionData(const fs::path& file)
{
    // Parses the text, builds the tree and encodes it in wide form; nullopt from the encoder means
    // the block is too large.
    const auto block = EncodeWideVersionBlock(VersionTreeOf(ParseVersionDescription(FileText(file))));
    if (!block)
        throw Exception("the version block would be too large");
    return *block;
}

std::vector<TEmbeddedResource> StringTables(const fs::path& folder)
{
    // All files of the folder fill one shared map, so an id given in two files is reported as
    // defined twice. The map's order makes the tables come out by ascending block number.
    std::map<WORD, TStringBlock> blocks;
    for (const fs::path& file : EntriesOf(folder))
        NamingFile(file, [&] { AddStringTableSource(FileText(file), blocks); });
    std::vector<TEmbeddedResource> tables;
    for (const auto& [block, strings] : blocks)
        tables.push_back(
            {RT_STRING, block, EncodeStringBlock(strings), folder.string() + " block " + std::to_string(block)});
    return tables;
}

// The standard types by folder name; any other folder is a type of that name.
std::optional<WORD> StandardType(const std::string& folder)
{
    static const std::pair<const char*, WORD> kTypes[] = {
        {"CURSOR", RT_CURSOR}, {"BITMAP", RT_BITMAP}, {"ICON", RT_ICON},
        {"STRING", RT_STRING}, {"RCDATA", RT_RCDATA}, {"VERSION", RT_VERSION},
    };
    for (const auto& [name, type] : kTypes)
        if (SameText(folder, name))
            return type;
    return std::nullopt;
}

std::vector<TEmbeddedResource> TypeFolder(const fs::path& folder)
{
    const std::string typeText = folder.filename().string();
    const std::optional<WORD> standard = StandardType(typeText);
    // STRING, in any case through SameText, is handled before the file loop, so its files never
    // become resources one by one.
    if (standard == RT_STRING)
        return StringTables(folder);
    const TResourceName type = standard ? TResourceName(*standard) : TResourceName(typeText);

    std::vector<TEmbeddedResource> resources;
    for (const fs::path& file : EntriesOf(folder)) {
        // A subfolder inside a type folder is an error.
        if (!fs::is_regular_file(file))
            throw Exception(file.string() + ": only files belong in a type folder");
        std::vector<uint8_t> data = NamingFile(file, [&] {
            return standard == RT_BITMAP ? BitmapData(file)
                : standard == RT_VERSION ? VersionData(file)
                                         : FileBytes(file);
        });
        resources.push_back({type, NameOf(file), std::move(data), file.string()});
    }
    // Checked after all files are read, so a faulty second VERSION file reports its own error
    // first.
    if (standard == RT_VERSION && resources.size() > 1)
        throw Exception(folder.string() + ": a program has one version description");
    return resources;
}

} // namespace

std::vector<TEmbeddedResource> ReadResourceFolders(const std::vector<fs::path>& folders)
{
    std::vector<TEmbeddedResource> all;
    for (const fs::path& folder : folders) {
        if (!fs::is_directory(folder))
            throw Exception(folder.string() + ": no such folder");
        for (const fs::path& entry : EntriesOf(folder)) {
            // Files lying directly in a resource folder are refused.
            if (!fs::is_directory(entry))
                throw Exception(entry.string() + ": files belong in a type folder (TYPE/NAME.ext)");
            for (TEmbeddedResource& resource : TypeFolder(entry)) {
                // Compares with every resource already taken from every folder, so two folders
                // can't both define one type and name.
                for (const TEmbeddedResource& earlier : all)
                    if (earlier.Type == resource.Type && earlier.Name == resource.Name)
                        throw Exception(resource.Source + ": same type and name as " + earlier.Source);
                all.push_back(std::move(resource));
            }
        }
    }
    return all;
}
