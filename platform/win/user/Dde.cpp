/*
 * Keeps two process-wide tables behind one mutex: counted atoms that name DDE services, topics and
 * items, and the stored pairs behind packed lParams. It also has helpers that move text into and
 * out of global memory. Atoms are shared by name without regard to case. A second add of the same
 * name returns the same number and raises its count, and the atom lives until it has been deleted
 * as many times. A packed lParam is a key into a map, not the values themselves.
 */
#include "platform/win/user/Dde.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/GlobalMemory.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace {

// Global atoms are numbered from 0xC000, as Windows numbers string atoms.
constexpr ATOM kFirstAtom = 0xC000;

struct TAtomEntry {
    std::string Name;
    int32_t Count = 0;
};

struct TDdeTables {
    std::mutex Lock;
    std::map<ATOM, TAtomEntry> Atoms;
    std::map<LPARAM, std::pair<uint32_t, uint32_t>> Packed;
    LPARAM NextPacked = 1;
};

TDdeTables& Tables()
{
    static TDdeTables tables;
    return tables;
}

// A linear scan comparing with SameText; the caller holds the lock.
ATOM FindLocked(TDdeTables& Tables, const std::string& Name)
{
    for (const auto& [atom, entry] : Tables.Atoms)
        if (SameText(entry.Name, Name))
            return atom;
    return 0;
}

// Returns the lowest unused number from kFirstAtom up, so a freed number is reused. Returns 0 when
// all 16384 are taken.
ATOM FreeAtomNumber(const TDdeTables& Tables)
{
    for (uint32_t atom = kFirstAtom; atom <= 0xFFFF; ++atom)
        if (!Tables.Atoms.count(static_cast<ATOM>(atom)))
            return static_cast<ATOM>(atom);
    return 0;
}

} // namespace

ATOM GlobalAddAtomA(const char* name)
{
    // Null, empty and over-255-character names get no atom.
    if (!name || !*name || std::strlen(name) > 255)
        return 0;
    TDdeTables& tables = Tables();
    std::lock_guard guard(tables.Lock);
    ATOM atom = FindLocked(tables, name);
    if (!atom && (atom = FreeAtomNumber(tables)) != 0)
        tables.Atoms[atom].Name = name;
    if (atom)
        ++tables.Atoms[atom].Count;
    return atom;
}

ATOM GlobalFindAtomA(const char* name)
{
    TDdeTables& tables = Tables();
    std::lock_guard guard(tables.Lock);
    return name ? FindLocked(tables, name) : 0;
}

UINT GlobalGetAtomNameA(ATOM atom, char* buffer, int32_t size)
{
    const std::string name = AtomName(atom);
    if (name.empty() || !buffer || size <= 0)
        return 0;
    // Truncates to leave room for the NUL: size 4 and name "System" copy "Sys" and return 3.
    const size_t length = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<UINT>(length);
}

// Returns 0 on success and the atom itself when it is unknown. The entry goes only when its count
// reaches 0.
ATOM GlobalDeleteAtom(ATOM atom)
{
    TDdeTables& tables = Tables();
    std::lock_guard guard(tables.Lock);
    const auto found = tables.Atoms.find(atom);
    if (found == tables.Atoms.end())
        return atom;
    if (--found->second.Count == 0)
        tables.Atoms.erase(found);
    return 0;
}

std::string AtomName(ATOM atom)
{
    TDdeTables& tables = Tables();
    std::lock_guard guard(tables.Lock);
    const auto found = tables.Atoms.find(atom);
    return found == tables.Atoms.end() ? std::string() : found->second.Name;
}

LPARAM PackDDElParam(UINT, uint32_t low, uint32_t high)
{
    TDdeTables& tables = Tables();
    std::lock_guard guard(tables.Lock);
    // Keys count up from 1 and are never reused, and the message is ignored. UnpackDDElParam
    // leaves the pair stored; only FreeDDElParam removes it.
    const LPARAM packed = tables.NextPacked++;
    tables.Packed[packed] = {low, high};
    return packed;
}

BOOL UnpackDDElParam(UINT, LPARAM lParam, uint32_t* low, uint32_t* high)
{
    TDdeTables& tables = Tables();
    std::lock_guard guard(tables.Lock);
    const auto found = tables.Packed.find(lParam);
    if (found == tables.Packed.end())
        return FALSE;
    if (low)
        *low = found->second.first;
    if (high)
        *high = found->second.second;
    return TRUE;
}

BOOL FreeDDElParam(UINT, LPARAM lParam)
{
    TDdeTables& tables = Tables();
    std::lock_guard guard(tables.Lock);
    return tables.Packed.erase(lParam) ? TRUE : FALSE;
}

HGLOBAL GlobalText(const std::string& Text)
{
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<uint32_t>(Text.size() + 1));
    if (auto* bytes = static_cast<char*>(GlobalLock(memory))) {
        std::memcpy(bytes, Text.c_str(), Text.size() + 1);
        GlobalUnlock(memory);
    }
    return memory;
}

std::string TextOfGlobal(HGLOBAL Memory)
{
    const auto* bytes = static_cast<const char*>(GlobalLock(Memory));
    if (!bytes)
        return "";
    // The length is bounded by the block's size, so a block without a NUL is not read past its
    // end.
    const std::string text(bytes, strnlen(bytes, GlobalSize(Memory)));
    GlobalUnlock(Memory);
    return text;
}
