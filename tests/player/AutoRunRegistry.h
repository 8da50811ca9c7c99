// The registry values of the CD autorun policy and of the Audio CD "play"
// verb and command, as tests set and read them.
#pragma once

#include "platform/classes/core/Registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

inline constexpr char kPolicies[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
inline constexpr char kPolicy[] = "NoDriveTypeAutoRun";
inline constexpr char kLocalShell[] = "\\Software\\Classes\\AudioCD\\Shell";
inline constexpr char kClassesShell[] = "\\AudioCD\\Shell";
inline constexpr char kLocalPlayCommand[] = "\\Software\\Classes\\AudioCD\\Shell\\play\\command";

// Sets the default value of the key, made when missing.
inline void SetKeyDefault(HKEY Root, const std::string& Key, const std::string& Value)
{
    TRegistry Registry;
    Registry.SetRootKey(Root);
    ASSERT_TRUE(Registry.OpenKey(Key, true));
    Registry.WriteString("", Value);
}

// The default value of the key; nothing when the key is missing.
inline std::optional<std::string> KeyDefault(HKEY Root, const std::string& Key)
{
    TRegistry Registry;
    Registry.SetRootKey(Root);
    if (!Registry.OpenKeyReadOnly(Key))
        return std::nullopt;
    return Registry.ReadString("");
}

// Writes the policy as an integer, the key made when missing.
inline void WritePolicy(uint32_t Bits)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(kPolicies, true));
    Registry.WriteInteger(kPolicy, int32_t(Bits));
}

// The policy's type and bits; nothing when it is missing.
inline std::optional<std::pair<TRegDataType, uint32_t>> StoredPolicy()
{
    TRegistry Registry;
    if (!Registry.OpenKeyReadOnly(kPolicies) || !Registry.ValueExists(kPolicy))
        return std::nullopt;
    const TRegDataType Type = Registry.GetDataType(kPolicy);
    uint32_t Bits = 0;
    if (Type == rdInteger)
        Bits = uint32_t(Registry.ReadInteger(kPolicy));
    else
        Registry.ReadBinaryData(kPolicy, &Bits, sizeof Bits);
    return std::pair{Type, Bits};
}
