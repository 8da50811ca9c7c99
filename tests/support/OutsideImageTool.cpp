/*
 * Runs ImageMagick's identify and convert through the shell with popen and collects their standard
 * output, giving nothing when a command exits non-zero. Identify, Pixels and Convert build their
 * command lines from single-quoted paths on top of Run. Pixels parses convert's text output into
 * colours.
 */
#include "tests/support/OutsideImageTool.h"

#include <cstdio>
#include <sstream>

namespace outside_tool {

namespace {

std::string Quoted(const std::string& text)
{
    // Single quotes make the shell take the text as one word, without expanding anything in it.
    return "'" + text + "'";
}

} // namespace

bool Available()
{
    // command -v fails when a program is not found, so both must be present; the output itself is
    // ignored.
    return Run("command -v identify && command -v convert").has_value();
}

std::optional<std::string> Run(const std::string& command)
{
    // Standard error is discarded, so the output holds only standard output.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    // pclose gives the command's exit status; any non-zero status drops the output.
    return pclose(pipe) == 0 ? std::optional<std::string>(output) : std::nullopt;
}

std::string Identify(const std::filesystem::path& file, const std::string& format)
{
    return Run("identify -format " + Quoted(format) + " " + Quoted(file.string())).value_or("");
}

std::vector<COLORREF> Pixels(const std::filesystem::path& file)
{
    // "x,y: (r,g,b)" lines after a header naming the largest value.
    const std::string text = Run("convert " + Quoted(file.string()) + " -depth 8 txt:-").value_or("");
    std::istringstream lines(text);
    std::string line;
    std::vector<COLORREF> pixels;
    while (std::getline(lines, line)) {
        int x, y, r, g, b;
        // A line "0,0: (255,0,0)" gives 5 fields and red; a grey line "0,0: (128)" gives 3,
        // becoming RGB(128,128,128). The header starts with no number, gives 0 fields and is
        // skipped.
        const int fields = std::sscanf(line.c_str(), "%d,%d: (%d,%d,%d", &x, &y, &r, &g, &b);
        if (fields == 5)
            pixels.push_back(RGB(BYTE(r), BYTE(g), BYTE(b)));
        else if (fields == 3) // grey images give one value
            pixels.push_back(RGB(BYTE(r), BYTE(r), BYTE(r)));
    }
    return pixels;
}

bool Convert(const std::filesystem::path& from, const std::string& options, const std::string& to)
{
    // options go in unquoted, so they may hold several arguments.
    return Run("convert " + Quoted(from.string()) + " " + options + " " + Quoted(to)).has_value();
}

} // namespace outside_tool
