/*
 * Turns the success-code setting into a judge, where a leading x or X turns judging off, and
 * checks outcomes: only an exited program succeeds, and a judged one needs exactly that code.
 */
#include "player/recording/ExitJudge.h"

#include "cdcommon/Misc.h"
#include "platform/rtl/StrUtils.h"

TExitJudge TExitJudge::FromSetting(const std::string& SuccessExitCode)
{
    TExitJudge judge;
    judge.judged_ = UpperCase(SuccessExitCode).rfind('X', 0) != 0;
    if (judge.judged_)
        judge.successCode_ = StrToIntLenient(SuccessExitCode);
    return judge;
}

bool TExitJudge::Succeeded(const TProcessOutcome& Outcome) const
{
    if (Outcome.status != TProcessStatus::Exited)
        return false;
    return !judged_ || Outcome.exitCode == static_cast<DWORD>(successCode_);
}
