// The archive's exceptions. Their messages are fixed English texts.
#pragma once

#include "installer/engine/exceptions_Harvicor.h"

#include <string>

class EHrvcCompress : public EHarvicorAbnormal {
public:
    using EHarvicorAbnormal::EHarvicorAbnormal;
};
class EhcDiskFull : public EHrvcCompress {
public:
    EhcDiskFull() : EHrvcCompress("The disk is full") {}
};
class EhcAborted : public EHrvcCompress {
public:
    EhcAborted() : EHrvcCompress("Operation aborted by user") {}
};

// The texts that more than one place raises.
inline EHrvcCompress CannotCreateFile(const std::string& Name)
{
    return EHrvcCompress("Cannot create the file " + Name);
}
inline EHrvcCompress CannotOpenFile(const std::string& Name)
{
    return EHrvcCompress("Cannot open the file " + Name);
}
inline EHrvcCompress CorruptHeaders()
{
    return EHrvcCompress(
        "Could not read the file headers for the compressed file. The Archive file could possible be corrupt");
}
