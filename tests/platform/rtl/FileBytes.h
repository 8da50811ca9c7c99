// Whole host files as bytes, for tests that check what a unit wrote or give it
// something to read.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline void WriteHostFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
