/*
 * Each registry call opens a fresh TRegistry on the root chosen by number. Any Exception is turned
 * into a default value, a false result, a silent return or a single EIRCannotWriteValue.
 */
#include "installer/engine/routines_Registry.h"

#include "platform/classes/core/Registry.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/RegistryApi.h"

#include <functional>
#include <memory>

namespace {

constexpr int32_t kLocalMachine = 4;
constexpr const char* kRunOnceKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The registry object is freed when the returned pointer goes out of scope, at the end of each
// caller's block.
std::unique_ptr<TRegistry> RegistryAt(int32_t Root)
{
    auto registry = std::make_unique<TRegistry>();
    registry->SetRootKey(RegistryRootOfNumber(Root));
    return registry;
}

// Opens Key (making it) and runs Write; Failure when either fails.
void WriteValue(int32_t Root, const std::string& Key, const std::function<void(TRegistry&)>& Write,
                const std::function<EIRCannotWriteValue()>& Failure)
{
    // A failed OpenKey and a thrown Exception both end in the same Failure exception.
    try {
        auto registry = RegistryAt(Root);
        if (registry->OpenKey(Key, true)) {
            Write(*registry);
            return;
        }
    } catch (const Exception&) {
    }
    // Failure is only called here, so the error text is built only when a write fails.
    throw Failure();
}

// Default unless the key exists, opens and Read succeeds.
template <class T>
T ReadValue(int32_t Root, const std::string& Key, const T& Default, const std::function<T(TRegistry&)>& Read)
{
    try {
        auto registry = RegistryAt(Root);
        // A missing key, a key that will not open read-only, and any Exception from Read (such as
        // a value of another type) all fall through to Default.
        if (registry->KeyExists(Key) && registry->OpenKeyReadOnly(Key))
            return Read(*registry);
    } catch (const Exception&) {
    }
    return Default;
}

} // namespace

void RegWriteString(int32_t Root, const std::string& Key, const std::string& Name, const std::string& Value)
{
    WriteValue(
        Root, Key, [&](TRegistry& registry) { registry.WriteString(Name, Value); },
        [&] {
            return CreateFmt<EIRCannotWriteValue>("Cannot install into registry. Key: %s Ident: %s Value %s",
                                                  {Key, Name, Value});
        });
}

void RegWriteInteger(int32_t Root, const std::string& Key, const std::string& Name, int32_t Value)
{
    WriteValue(
        Root, Key, [&](TRegistry& registry) { registry.WriteInteger(Name, Value); },
        [&] { return EIRCannotWriteValue(Key); });
}

std::string RegReadString(int32_t Root, const std::string& Key, const std::string& Name, const std::string& Default)
{
    return ReadValue<std::string>(Root, Key, Default, [&](TRegistry& registry) {
        return registry.ValueExists(Name) ? registry.ReadString(Name) : Default;
    });
}

int32_t RegReadInteger(int32_t Root, const std::string& Key, const std::string& Name, int32_t Default)
{
    return ReadValue<int32_t>(Root, Key, Default, [&](TRegistry& registry) {
        return registry.ValueExists(Name) ? registry.ReadInteger(Name) : Default;
    });
}

void RegDeleteKeyTree(int32_t Root, const std::string& Key)
{
    // Subkey names are collected and the key closed before recursing, so no handle to Key is held
    // while its subkeys are deleted.
    TStringList subkeys;
    try {
        auto registry = RegistryAt(Root);
        if (!registry->OpenKey(Key, false))
            return;
        registry->GetKeyNames(&subkeys);
        registry->CloseKey();
    } catch (const Exception&) {
        return;
    }
    // Depth first: for Key "A" with subkey "B" holding "C", A\B\C is deleted first, then A\B, then
    // A.
    for (int32_t i = 0; i < subkeys.Count(); ++i)
        RegDeleteKeyTree(Root, Key + "\\" + subkeys.Strings(i));
    try {
        // A new registry object is made because the first one ended with its try block.
        RegistryAt(Root)->DeleteKey(Key);
    } catch (const Exception&) {
    }
}

bool WriteRunOnce(const std::string& Name, const std::string& Command, bool Unique)
{
    try {
        auto registry = RegistryAt(kLocalMachine);
        if (!registry->OpenKey(kRunOnceKey, true))
            return false;
        std::string valueName = Name;
        // With Unique false the loop never runs, and an existing value of that name is
        // overwritten.
        for (int32_t number = 1; Unique && registry->ValueExists(valueName); ++number)
            valueName = Name + std::to_string(number);
        registry->WriteString(valueName, Command);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
