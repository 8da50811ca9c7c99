// Registry access by the installer's root numbers (0 HKEY_CLASSES_ROOT,
// 1 HKEY_CURRENT_CONFIG, 2 HKEY_CURRENT_USER, 3 HKEY_DYN_DATA,
// 4 HKEY_LOCAL_MACHINE, 5 HKEY_USERS). Each call opens and frees its own
// registry object.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>

class EIRCannotWriteValue : public Exception {
public:
    using Exception::Exception;
};

// Open (making it when missing) and write; EIRCannotWriteValue on failure.
void RegWriteString(int32_t Root, const std::string& Key, const std::string& Name, const std::string& Value);
void RegWriteInteger(int32_t Root, const std::string& Key, const std::string& Name, int32_t Value);

// Default unless the key exists and holds the value in the asked type.
std::string RegReadString(int32_t Root, const std::string& Key, const std::string& Name, const std::string& Default);
int32_t RegReadInteger(int32_t Root, const std::string& Key, const std::string& Name, int32_t Default);

// Deletes Key's subkeys depth first, then Key; every failure is swallowed.
void RegDeleteKeyTree(int32_t Root, const std::string& Key);

// Writes Command under HKEY_LOCAL_MACHINE's RunOnce key: as Name, or when
// Unique is set as the first of Name, Name1, Name2 ... not taken yet. False on
// any failure.
bool WriteRunOnce(const std::string& Name, const std::string& Command, bool Unique);
