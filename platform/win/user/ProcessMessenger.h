// Requests between the processes of the machine. Each process that has
// top-level windows listens on a datagram socket whose (abstract) name comes
// from the machine folder and its pid; the message loop watches it. A request
// is one packet: post a message, show a window, bring one to the foreground,
// or send a message with a record (a few hundred bytes at most) to every
// top-level window.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <sys/types.h>
#include <vector>

namespace detail {

enum class RemoteRequest : uint32_t { Post = 1, Show = 2, Foreground = 3, SendRecord = 4, Place = 5 };

struct RemotePacket {
    RemoteRequest request = RemoteRequest::Post;
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::vector<uint8_t> record; // SendRecord only
};

constexpr std::size_t kRemotePacketHeaderSize = 20;
constexpr std::size_t kMaxRecordSize = 256;

// SetWindowPos's place and flags. In a Place packet the flags are the
// message field, x and y the wParam and cx and cy the lParam, 16 signed bits
// each (a request beyond that range is cut to it).
struct RemotePlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    UINT flags = 0;
};
RemotePacket PackPlacement(HWND hwnd, const RemotePlacement& placement);
RemotePlacement UnpackPlacement(const RemotePacket& packet);

// Starts listening once; each packet that arrives is handed to `onPacket` on
// the window thread.
void ListenForOtherProcesses(const std::function<void(const RemotePacket&)>& onPacket);
// False when the process does not listen (it has ended, or has no windows).
bool SendToProcess(pid_t pid, const RemotePacket& packet);

// A SendRecord packet carries the record's size in the lParam field and the
// record after the header.
std::vector<uint8_t> EncodePacket(const RemotePacket& packet);
std::optional<RemotePacket> DecodePacket(std::span<const uint8_t> bytes);

} // namespace detail
