// The installer library's families of abnormal states. Archive and system
// routine failures derive from EHarvicorAbnormal and keep fixed English texts;
// the component exceptions (IException) translate theirs.
#pragma once

#include "platform/rtl/Exceptions.h"

class ECustomHarvicorAbnormal : public Exception {
public:
    using Exception::Exception;
};
class EHarvicorAbnormal : public ECustomHarvicorAbnormal {
public:
    using ECustomHarvicorAbnormal::ECustomHarvicorAbnormal;
};

// The install run's own failures, and the user's abort.
class EAI : public Exception {
public:
    using Exception::Exception;
};
class EAIUserAbort : public EAI {
public:
    EAIUserAbort();
};
