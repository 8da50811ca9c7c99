// Requests between the processes of the machine. Each process that has
// top-level windows listens on a datagram socket whose (abstract) name comes
// from the machine folder and its pid; the message loop watches it. A request
// is one fixed-size packet: post a message, show a window, bring one to the
// foreground.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace detail {

enum class RemoteRequest : uint32_t { Post = 1, Show = 2, Foreground = 3 };

struct RemotePacket {
    RemoteRequest request = RemoteRequest::Post;
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

constexpr std::size_t kRemotePacketSize = 20;

// Starts listening once; each packet that arrives is handed to `onPacket` on
// the window thread.
void ListenForOtherProcesses(const std::function<void(const RemotePacket&)>& onPacket);
// False when the process does not listen (it has ended, or has no windows).
bool SendToProcess(pid_t pid, const RemotePacket& packet);

void EncodePacket(const RemotePacket& packet, unsigned char (&bytes)[kRemotePacketSize]);
std::optional<RemotePacket> DecodePacket(const unsigned char* bytes, std::size_t size);

} // namespace detail
