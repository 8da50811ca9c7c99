/*
 * Makes a fresh temporary folder, points VELMORIN_MACHINE at it and starts the machine; the
 * destructor restores the variable, the current folder and both path mappers, then deletes the
 * folder.
 */
#include "tests/support/TemporaryMachine.h"

#include "platform/win/kernel/Machine.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path MakeTemporaryFolder()
{
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a mutable string.
    std::string pattern = (fs::temp_directory_path() / "velmorin-machine-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary machine folder");
    return pattern;
}

} // namespace

TTemporaryMachine::TTemporaryMachine(const std::optional<std::string>& machineIni)
    : folder_(MakeTemporaryFolder()), previousCurrent_(fs::current_path()), previousToHost_(InstalledHostPathMapper()),
      previousToWindows_(InstalledWindowsPathMapper())
{
    // The earlier value is saved so the destructor can restore it, or unset the variable if there
    // was none.
    if (const char* previous = std::getenv("VELMORIN_MACHINE"))
        previous_ = previous;
    if (machineIni)
        std::ofstream(folder_ / "machine.ini", std::ios::binary) << *machineIni;
    setenv("VELMORIN_MACHINE", folder_.c_str(), 1);
    setenv("VELMORIN_SOUND", "none", 1); // tests never play sound
    StartMachine();
    Machine();
}

TTemporaryMachine::~TTemporaryMachine()
{
    std::error_code error;
    // The error_code overloads keep the destructor from throwing when the folder or path is gone.
    fs::current_path(previousCurrent_, error);
    if (previous_)
        setenv("VELMORIN_MACHINE", previous_->c_str(), 1);
    else
        unsetenv("VELMORIN_MACHINE");
    SetHostPathMapper(previousToHost_);
    SetWindowsPathMapper(previousToWindows_);
    fs::remove_all(folder_, error);
}
