// The program's version text set for one test.
#pragma once

#include "cdcommon/Globalv.h"

#include <string>

// Saves ProgramVersion when made and restores it when destroyed, so one test's version text never
// reaches the next; copying is deleted so the value is restored only once.
class ProgramVersionScope {
public:
    explicit ProgramVersionScope(const std::string& Version) : saved_(ProgramVersion) { ProgramVersion = Version; }
    ~ProgramVersionScope() { ProgramVersion = saved_; }
    ProgramVersionScope(const ProgramVersionScope&) = delete;
    ProgramVersionScope& operator=(const ProgramVersionScope&) = delete;

private:
    std::string saved_;
};
