/*
 * Helpers behind the fixture: they map Windows paths onto the temporary machine's host folders,
 * copy the built library into its system folder, and have ImageMagick draw the test pictures. The
 * fixture's destructor unbinds the library after each test.
 */
#include "tests/pictures/NViewLibTestSupport.h"

#include "pictures/NViewLib.h"
#include "platform/win/kernel/Machine.h"

namespace nviewlib_test {

std::filesystem::path HostPath(const std::string& WindowsPath)
{
    return Machine()->HostPath(WindowsPath);
}

void InstallLibrary()
{
    std::filesystem::copy_file(VELMORIN_NVIEWLIB, HostPath("C:\\WINDOWS\\SYSTEM\\NViewLib.dll"),
                               std::filesystem::copy_options::overwrite_existing);
}

bool MakePicture(const std::filesystem::path& File, int32_t Width, int32_t Height, const std::string& Options)
{
    const std::string Size = std::to_string(Width) + "x" + std::to_string(Height);
    const std::string Corner = std::to_string(Width - 1) + "," + std::to_string(Height - 1);
    // Options ending in ':' are a format prefix, so the quoted path follows with no space, as in
    // BMP3:'path'. Any other options are followed by a space.
    return outside_tool::Run("convert -size " + Size + " gradient:red-blue -fill lime -draw 'line 0,0 " + Corner +
                             "' -fill yellow -draw 'rectangle 2,2 6,5' -alpha off " + Options +
                             (Options.ends_with(':') ? "'" : " '") + File.string() + "'")
        .has_value();
}

} // namespace nviewlib_test

NViewLibFixture::~NViewLibFixture()
{
    FreeNViewLib();
}
