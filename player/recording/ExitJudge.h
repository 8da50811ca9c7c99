// Judges how an outside program ended against the one configured success
// code: "X" at the first position of the setting means the code is not
// judged, any other text is read as a lenient number. A program that was
// still running, ended by a signal or was ended by the user never succeeds.
#pragma once

#include "platform/win/kernel/Process.h"

#include <string>

class TExitJudge {
public:
    static TExitJudge FromSetting(const std::string& SuccessExitCode);

    bool Succeeded(const TProcessOutcome& Outcome) const;
    bool Judged() const { return judged_; }
    // The code a program the user ended is terminated with: never the
    // success code.
    UINT TerminationCode() const { return ~static_cast<UINT>(successCode_); }

private:
    bool judged_ = false;
    int32_t successCode_ = 0;
};
