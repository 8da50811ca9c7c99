/*
 * ChooseFace maps a logical font's face name and weight or italic bit to the path of a Liberation
 * TrueType file. The name is matched case-insensitively through SameText against the Families
 * table, the style picks the file suffix, and the test-font name or a missing file yields a choice
 * that marks the test font.
 */
#include "platform/win/gdi/FontFaces.h"

#include "platform/rtl/StrUtils.h"

#include <array>
#include <filesystem>

namespace detail {

namespace {

constexpr const char* LiberationFolder = "/usr/share/fonts/truetype/liberation/";

struct TFamily {
    const char* windowsName;
    const char* liberationName;
};

// The scan stops at the first match, so each Windows name must appear once.
constexpr std::array<TFamily, 13> Families = {{
    {"Arial", "LiberationSans"},
    {"Helvetica", "LiberationSans"},
    {"MS Sans Serif", "LiberationSans"},
    {"Microsoft Sans Serif", "LiberationSans"},
    {"System", "LiberationSans"},
    {"Arial Narrow", "LiberationSansNarrow"},
    {"Times New Roman", "LiberationSerif"},
    {"Times", "LiberationSerif"},
    {"MS Serif", "LiberationSerif"},
    {"Courier New", "LiberationMono"},
    {"Courier", "LiberationMono"},
    {"Fixedsys", "LiberationMono"},
    {"Terminal", "LiberationMono"},
}};

const char* LiberationFamily(const std::string& face)
{
    for (const TFamily& family : Families)
        if (SameText(face, family.windowsName))
            return family.liberationName;
    return "LiberationSans";
}

const char* StyleSuffix(bool bold, bool italic)
{
    if (bold)
        return italic ? "-BoldItalic.ttf" : "-Bold.ttf";
    return italic ? "-Italic.ttf" : "-Regular.ttf";
}

} // namespace

TFaceChoice ChooseFace(const LOGFONTA& font)
{
    const std::string face(font.lfFaceName);
    TFaceChoice choice;
    if (SameText(face, TestFontName)) {
        choice.testFont = true;
        return choice;
    }
    // A weight of 600 or more takes the bold file: "Arial" at weight 700 with italic gives
    // LiberationSans-BoldItalic.ttf in LiberationFolder.
    choice.bold = font.lfWeight >= 600;
    choice.italic = font.lfItalic != 0;
    choice.file = std::string(LiberationFolder) + LiberationFamily(face) + StyleSuffix(choice.bold, choice.italic);
    // The error_code overload keeps a missing folder or an unreadable path from throwing. Such a
    // failure becomes a test-font choice with no file and bold and italic cleared.
    std::error_code error;
    if (!std::filesystem::is_regular_file(choice.file, error))
        choice = TFaceChoice{true, {}, false, false};
    return choice;
}

} // namespace detail
