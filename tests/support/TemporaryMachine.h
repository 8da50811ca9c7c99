// A throwaway machine in a fresh temporary host folder, for tests: it points
// $VELMORIN_MACHINE at the folder, starts the machine and, when destroyed,
// removes the folder and puts the variable, the current folder and the
// runtime's path mappings back as they were, so that machines may nest (a
// machine kept for a whole benchmark program outlives the ones its
// benchmarks make).
#pragma once

#include "platform/rtl/HostPath.h"

#include <filesystem>
#include <optional>
#include <string>

class TTemporaryMachine {
public:
    // machineIni replaces the default machine.ini when given.
    explicit TTemporaryMachine(const std::optional<std::string>& machineIni = std::nullopt);
    ~TTemporaryMachine();
    TTemporaryMachine(const TTemporaryMachine&) = delete;
    TTemporaryMachine& operator=(const TTemporaryMachine&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // The host folder of C:.
    std::filesystem::path DriveC() const { return folder_ / "drives" / "c"; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> previous_;
    std::filesystem::path previousCurrent_;
    THostPathMapper previousToHost_;
    TWindowsPathMapper previousToWindows_;
};
