/*
 * Resolves IPv4 host names with getaddrinfo and packs the result as a Winsock hostent inside the
 * caller's buffer, either on the calling thread or on a detached worker. Resolve fills a
 * HostAddresses with the canonical name and the distinct addresses, LookupError maps resolver
 * failures to WSA codes, and Pack lays out the hostent. Each asynchronous lookup gets an
 * increasing handle registered in a locked map together with a shared PendingLookup. The worker
 * and CancelHostLookup meet under that lookup's own mutex, so either the reply is posted or the
 * cancel succeeds, never both.
 */
#include "platform/win/net/HostLookup.h"

#include "platform/win/user/MessageQueue.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace detail {

namespace {

struct HostAddresses {
    std::string name;
    std::vector<uint32_t> addresses; // network order
};

int32_t LookupError(int error)
{
    switch (error) {
    case EAI_AGAIN: return winsock::WSATRY_AGAIN;
    case EAI_FAIL:
    case EAI_MEMORY:
    case EAI_SYSTEM: return winsock::WSANO_RECOVERY;
    case EAI_NODATA:
    case EAI_ADDRFAMILY: return winsock::WSANO_DATA;
    default: return winsock::WSAHOST_NOT_FOUND;
    }
}

int32_t Resolve(const std::string& name, HostAddresses& result)
{
    // Names longer than 255 bytes are refused before resolving, and so are names with an embedded
    // NUL, which would otherwise cut c_str short.
    if (name.empty() || name.size() > 255 || name.find('\0') != std::string::npos)
        return winsock::WSAHOST_NOT_FOUND;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // The canonical name becomes h_name; the name as asked is used when none comes back.
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found); error != 0)
        return LookupError(error);
    result.name = found->ai_canonname != nullptr ? found->ai_canonname : name;
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        // Duplicates are dropped while keeping the resolver's order.
        if (std::find(result.addresses.begin(), result.addresses.end(), address) == result.addresses.end())
            result.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return 0;
}

// The hostent, then its two pointer lists, the addresses and the name.
int32_t Pack(const HostAddresses& host, char* buffer, int32_t length)
{
    // The layout is the hostent, the alias list (only its terminator), the address pointers plus a
    // terminator, the raw 4-byte addresses, then the name. The buffer must hold at least one
    // address slot.
    constexpr size_t kFixed = sizeof(winsock::hostent) + 2 * sizeof(char*); // the lists' terminators
    constexpr size_t kPerAddress = sizeof(char*) + 4;
    // The name is cut to 255 bytes, plus its NUL.
    size_t nameSize = std::min<size_t>(host.name.size(), 255) + 1;
    if (length < 0 || size_t(length) < kFixed + kPerAddress + nameSize)
        return winsock::WSAENOBUFS;
    // Addresses that do not fit are dropped. Example: with 8-byte pointers kPerAddress is 12, so a
    // length of kFixed + nameSize + 30 holds 30 / 12 = 2 addresses.
    size_t count = std::min(host.addresses.size(), (size_t(length) - kFixed - nameSize) / kPerAddress);
    auto* entry = new (buffer) winsock::hostent;
    auto** aliases = reinterpret_cast<char**>(buffer + sizeof(winsock::hostent));
    char** list = aliases + 1;
    char* addresses = reinterpret_cast<char*>(list + count + 1);
    char* name = addresses + 4 * count;
    aliases[0] = nullptr;
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(addresses + 4 * i, &host.addresses[i], 4);
        list[i] = addresses + 4 * i;
    }
    list[count] = nullptr;
    std::memcpy(name, host.name.data(), nameSize - 1);
    name[nameSize - 1] = '\0';
    entry->h_name = name;
    entry->h_aliases = aliases;
    entry->h_addrtype = int16_t(AF_INET); // the same number in Winsock
    entry->h_length = 4;
    entry->h_addr_list = list;
    return 0;
}

struct PendingLookup {
    std::mutex lock;
    bool cancelled = false;
    bool finished = false;
};

std::mutex lookupsLock;
std::map<HANDLE, std::shared_ptr<PendingLookup>> lookups;
HANDLE lastLookup = 0;

void RunLookup(HANDLE handle, std::shared_ptr<PendingLookup> pending, HWND hwnd, UINT message, std::string name,
               char* buffer, int32_t length)
{
    HostAddresses host;
    int32_t error = Resolve(name, host);
    {
        std::lock_guard guard(pending->lock);
        // Packing happens under the lock, so once a cancel has returned true the buffer is never
        // written. The reply's low word is the buffer length and its high word is the error.
        if (!pending->cancelled) {
            if (error == 0)
                error = Pack(host, buffer, length);
            PostMessageA(hwnd, message, handle, winsock::WSAMAKEASYNCREPLY(WORD(length), WORD(error)));
        }
        pending->finished = true;
    }
    std::lock_guard guard(lookupsLock);
    // The entry is erased only after the reply is posted, so a later cancel finds nothing and
    // returns false. The shared_ptr keeps PendingLookup alive for a cancel that already took it.
    lookups.erase(handle);
}

} // namespace

int32_t LookUpHostInto(const std::string& name, char* buffer, int32_t length)
{
    HostAddresses host;
    int32_t error = Resolve(name, host);
    return error != 0 ? error : Pack(host, buffer, length);
}

HANDLE StartHostLookup(HWND hwnd, UINT message, const std::string& name, char* buffer, int32_t length)
{
    auto pending = std::make_shared<PendingLookup>();
    HANDLE handle = 0;
    {
        std::lock_guard guard(lookupsLock);
        // LastLookup starts at 0 and is incremented first, so the first handle is 1.
        handle = ++lastLookup;
        lookups[handle] = pending;
    }
    // The name is copied into the thread. The caller's buffer must stay valid until the reply
    // arrives or a cancel succeeds.
    std::thread(RunLookup, handle, pending, hwnd, message, name, buffer, length).detach();
    return handle;
}

bool CancelHostLookup(HANDLE request)
{
    std::shared_ptr<PendingLookup> pending;
    {
        std::lock_guard guard(lookupsLock);
        auto found = lookups.find(request);
        if (found == lookups.end())
            return false;
        pending = found->second;
    }
    // The map lock is released before this lock is taken, and RunLookup likewise never holds both
    // at once.
    std::lock_guard guard(pending->lock);
    if (pending->finished)
        return false;
    pending->cancelled = true;
    return true;
}

} // namespace detail
