// Any bytes as the lines of an uninstall log, which any program may have
// written: a path the uninstaller would remove is a full path of plain names
// only, and leads to such a path on the machine's own drive C (never Z:, the
// host).
#include "installer/uninstaller/LoggedPaths.h"
#include "platform/win/kernel/Machine.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

constexpr size_t kMostLines = 64;

// A machine in a temporary folder of its own, removed when the run ends.
class TFuzzMachine {
public:
    TFuzzMachine() : folder_(std::filesystem::temp_directory_path() / ("uninstall-fuzz-" + std::to_string(getpid())))
    {
        setenv("VELMORIN_MACHINE", folder_.c_str(), 1);
        StartMachine();
        Machine();
    }
    ~TFuzzMachine()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

void StartFuzzMachine()
{
    static const TFuzzMachine machine;
}

// Names as the file system keeps them: none empty, none ending in a dot or
// a blank (the file system drops those, so "..", "..." and "WINDOWS." are
// other spellings of other folders).
bool PlainNames(const std::string& Path)
{
    std::istringstream names(Path.substr(3));
    for (std::string name; std::getline(names, name, '\\');)
        if (name.empty() || name.back() == '.' || name.back() == ' ')
            return false;
    return Path.back() != '\\';
}

bool Plain(const std::string& Path)
{
    for (const char c : Path)
        if (static_cast<unsigned char>(c) < 0x20 || c == '/')
            return false;
    return Path.size() > 3 && (Path[0] == 'C' || Path[0] == 'c') && Path.compare(1, 2, ":\\") == 0 && PlainNames(Path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzMachine();
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    size_t count = 0;
    for (std::string line; count < kMostLines && std::getline(lines, line, '\n'); ++count) {
        if (const std::optional<std::string> resolved = ResolveMachinePath(line))
            if (!Plain(line) || !Plain(*resolved))
                std::abort();
        IsSystemFolder(line);
    }
    return 0;
}
