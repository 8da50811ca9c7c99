/*
 * Carries fixed-layout request packets between processes of one machine over Unix datagram sockets
 * in the abstract namespace. Each process binds a non-blocking socket under a name derived from
 * the machine folder and its pid, and registers it with the fd watcher. Receive drains all queued
 * datagrams and passes each one that decodes to the callback. Senders share one unbound socket and
 * reach a receiver by recomputing its name from the pid. EncodePacket and DecodePacket define the
 * wire form: five 32-bit words in host byte order, followed by the record bytes for SendRecord.
 */
#include "platform/win/user/ProcessMessenger.h"

#include "platform/win/kernel/MachineFolder.h"
#include "platform/win/user/FdWatch.h"

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The abstract socket name of a process of this machine.
sockaddr_un AddressOf(pid_t pid, socklen_t& length)
{
    uint32_t hash = 2166136261u; // FNV-1a of the machine folder
    for (unsigned char byte : MachineFolder().string())
        hash = (hash ^ byte) * 16777619u;
    // The name joins the folder hash and the pid, so only processes using the same machine folder
    // can address each other.
    std::string name = "velmorin-windows-" + std::to_string(hash) + "-" + std::to_string(pid);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size()); // leading zero: abstract
    // The length counts the leading zero byte and the name but no terminator. Abstract names are
    // matched by this exact length, so sender and receiver must compute it the same way.
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// The single listening socket of this process, with the folder it was bound for and its watch
// registration; fd is -1 while not listening.
struct Listener {
    int fd = -1;
    std::string folder; // the machine it listens for
    FdWatchId watch = 0;
};

Listener& TheListener()
{
    static Listener listener;
    return listener;
}

void Receive(int fd, const std::function<void(const detail::RemotePacket&)>& onPacket)
{
    // One byte beyond the largest valid packet, so an oversized datagram arrives with a size that
    // DecodePacket rejects rather than being truncated to a valid length.
    uint8_t bytes[detail::kRemotePacketHeaderSize + detail::kMaxRecordSize + 1];
    for (;;) {
        // Reads until recv fails, which with MSG_DONTWAIT includes an empty queue; datagrams that
        // fail to decode are dropped.
        ssize_t size = recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (size < 0)
            return;
        if (std::optional<detail::RemotePacket> packet = detail::DecodePacket({bytes, std::size_t(size)}))
            onPacket(*packet);
    }
}

void Stop(Listener& listener)
{
    if (listener.fd < 0)
        return;
    // The watch is removed before close, so it never refers to a descriptor number that close
    // frees for reuse.
    UnwatchFd(listener.watch);
    close(listener.fd);
    listener.fd = -1;
}

void PutWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Bytes go out in host order; both ends run on the same machine, so GetWord reads them back
    // unchanged.
    const auto* at = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), at, at + sizeof value);
}

uint32_t GetWord(std::span<const uint8_t> bytes, std::size_t at)
{
    uint32_t value;
    // memcpy avoids an unaligned read. DecodePacket has checked the size, so offsets up to 16 plus
    // four bytes stay inside the span.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

namespace detail {

void ListenForOtherProcesses(const std::function<void(const RemotePacket&)>& onPacket)
{
    Listener& listener = TheListener();
    std::string folder = MachineFolder().string();
    // If already listening for the same machine folder, nothing happens. If the folder has
    // changed, the old socket is closed and a new one is bound under the new name.
    if (listener.fd >= 0 && listener.folder == folder)
        return;
    Stop(listener);
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    sockaddr_un address = AddressOf(getpid(), length);
    // If socket creation or binding fails, the process simply does not listen and no error is
    // reported.
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (fd >= 0)
            close(fd);
        return;
    }
    listener.fd = fd;
    listener.folder = folder;
    // The lambda captures its own copy of the callback, because the parameter is only a reference.
    listener.watch = WatchFd(fd, POLLIN, [fd, onPacket](short) { Receive(fd, onPacket); });
}

bool SendToProcess(pid_t pid, const RemotePacket& packet)
{
    // Created once on first use and never bound; if creation fails it stays -1 and every send
    // returns false.
    static const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::vector<uint8_t> bytes = EncodePacket(packet);
    socklen_t length = 0;
    sockaddr_un address = AddressOf(pid, length);
    // Success means the whole datagram was accepted; a non-blocking send to a full receive queue
    // fails.
    return sender >= 0 &&
        sendto(sender, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), length) ==
        ssize_t(bytes.size());
}

namespace {

uint32_t PackPair(int32_t low, int32_t high)
{
    // Clamps to the signed 16-bit range, then keeps the low 16 bits of the two's-complement value:
    // -1 becomes 0xFFFF and 40000 becomes 32767.
    const auto word = [](int32_t value) { return uint32_t(uint16_t(int16_t(std::clamp(value, -32768, 32767)))); };
    return word(low) | (word(high) << 16);
}

int32_t Low(uint32_t pair)
{
    // Sign-extends the half word, so 0xFFFF reads back as -1.
    return int16_t(uint16_t(pair & 0xFFFF));
}

int32_t High(uint32_t pair)
{
    return int16_t(uint16_t(pair >> 16));
}

} // namespace

RemotePacket PackPlacement(HWND hwnd, const RemotePlacement& placement)
{
    return RemotePacket{RemoteRequest::Place,
                        hwnd,
                        placement.flags,
                        PackPair(placement.x, placement.y),
                        LPARAM(PackPair(placement.cx, placement.cy)),
                        {}};
}

RemotePlacement UnpackPlacement(const RemotePacket& packet)
{
    // The lParam holds cx in its low half and cy in its high half, and the flags travel in the
    // message field.
    const auto size = uint32_t(packet.lParam);
    return {Low(packet.wParam), High(packet.wParam), Low(size), High(size), packet.message};
}

std::vector<uint8_t> EncodePacket(const RemotePacket& packet)
{
    bool withRecord = packet.request == RemoteRequest::SendRecord;
    std::vector<uint8_t> bytes;
    PutWord(bytes, uint32_t(packet.request));
    PutWord(bytes, packet.hwnd);
    PutWord(bytes, packet.message);
    PutWord(bytes, packet.wParam);
    // The fifth word is the record's length for SendRecord, and otherwise the lParam cut to 32
    // bits.
    PutWord(bytes, withRecord ? uint32_t(packet.record.size()) : uint32_t(packet.lParam));
    if (withRecord)
        bytes.insert(bytes.end(), packet.record.begin(), packet.record.end());
    return bytes;
}

std::optional<RemotePacket> DecodePacket(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kRemotePacketHeaderSize)
        return std::nullopt;
    uint32_t request = GetWord(bytes, 0);
    // Request numbers outside the enum's range 1 to 5 are rejected.
    if (request < uint32_t(RemoteRequest::Post) || request > uint32_t(RemoteRequest::Place))
        return std::nullopt;
    RemotePacket packet{RemoteRequest(request), GetWord(bytes, 4),          GetWord(bytes, 8),
                        GetWord(bytes, 12),     LPARAM(GetWord(bytes, 16)), {}};
    // A non-SendRecord packet must be exactly 20 bytes. A SendRecord must be exactly 20 plus its
    // declared size, and that size may be at most kMaxRecordSize.
    std::size_t recordSize = packet.request == RemoteRequest::SendRecord ? GetWord(bytes, 16) : 0;
    if (recordSize > kMaxRecordSize || bytes.size() != kRemotePacketHeaderSize + recordSize)
        return std::nullopt;
    if (packet.request == RemoteRequest::SendRecord) {
        packet.record.assign(bytes.begin() + kRemotePacketHeaderSize, bytes.end());
        // On the wire the lParam held the size; it is cleared so that the record vector alone
        // carries it.
        packet.lParam = 0;
    }
    return packet;
}

} // namespace detail
