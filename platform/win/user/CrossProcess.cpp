/*
 * Carries window requests between this process and the other processes of the machine. Publishing
 * a top-level window puts its pid, start time, styles, owner, class name, text and rect in the
 * shared registry, and also starts listening, so that Answer runs for each packet another process
 * sends here. An outgoing request looks up its target in the registry and goes to the owning
 * process as a RemotePacket. Broadcasts go to each process that OtherWindowProcesses lists. A
 * window that is neither local nor registered gets no request and reports pid 0.
 */
#include "platform/win/user/CrossProcess.h"

#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

namespace {

// Acts on a packet from another process. A post is delivered only while the window is still one of
// this process's, since it may have been destroyed after the sender looked it up. A broadcast post
// goes to this process's top-level windows.
void Answer(const detail::RemotePacket& packet)
{
    switch (packet.request) {
    case detail::RemoteRequest::Post:
        if (packet.hwnd == HWND_BROADCAST)
            detail::PostToTopLevelWindows(packet.message, packet.wParam, packet.lParam);
        else if (detail::IsLocalWindow(packet.hwnd))
            PostMessageA(packet.hwnd, packet.message, packet.wParam, packet.lParam);
        break;
    case detail::RemoteRequest::Show: ShowWindow(packet.hwnd, int32_t(packet.wParam)); break;
    case detail::RemoteRequest::Foreground: SetForegroundWindow(packet.hwnd); break;
    case detail::RemoteRequest::Place:
        if (detail::IsLocalWindow(packet.hwnd)) {
            const detail::RemotePlacement place = detail::UnpackPlacement(packet);
            // SWP_NOZORDER is added whatever flags the sender packed, so a remote request can move
            // and size a window but never restack it.
            SetWindowPos(packet.hwnd, 0, place.x, place.y, place.cx, place.cy, place.flags | SWP_NOZORDER);
        }
        break;
    case detail::RemoteRequest::SendRecord:
        detail::SendRecordToTopLevelWindows(packet.message, packet.wParam, packet.record);
        break;
    }
}

} // namespace

BOOL BroadcastRecordMessage(UINT message, WPARAM wParam, std::span<const uint8_t> record)
{
    // This process's windows get the record before the size check. An oversized record still
    // reaches them; only the result is FALSE and no packet is built.
    detail::SendRecordToTopLevelWindows(message, wParam, record);
    if (record.size() > detail::kMaxRecordSize)
        return FALSE;
    detail::RemotePacket packet{detail::RemoteRequest::SendRecord, HWND_BROADCAST, message, wParam, 0,
                                {record.begin(), record.end()}};
    for (pid_t pid : detail::OtherWindowProcesses())
        detail::SendToProcess(pid, packet);
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    DWORD pid = 0;
    if (detail::IsLocalWindow(hwnd))
        pid = DWORD(detail::ThisProcess());
    else if (std::optional<detail::RegisteredWindow> remote = detail::FindRegisteredWindow(hwnd))
        pid = DWORD(remote->pid);
    if (processId)
        *processId = pid;
    return pid;
}

namespace detail {

void PublishWindowState(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    PublishWindow(RegisteredWindow{hwnd, ThisProcess(), ThisProcessStartTime(), window->style, window->exStyle,
                                   window->owner, window->windowClass->name, window->text, window->rect});
    ListenForOtherProcesses(&Answer);
}

void WithdrawWindowState(HWND hwnd)
{
    WithdrawWindow(hwnd);
}

bool PostAcross(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<RegisteredWindow> remote = FindRegisteredWindow(hwnd);
    // False both when no registry entry names the window and when SendToProcess fails.
    return remote && SendToProcess(remote->pid, RemotePacket{RemoteRequest::Post, hwnd, message, wParam, lParam, {}});
}

bool RequestAcross(HWND hwnd, RemoteRequest request, WPARAM argument)
{
    std::optional<RegisteredWindow> remote = FindRegisteredWindow(hwnd);
    return remote && SendToProcess(remote->pid, RemotePacket{request, hwnd, 0, argument, 0, {}});
}

bool PlaceAcross(HWND hwnd, const RemotePlacement& placement)
{
    std::optional<RegisteredWindow> remote = FindRegisteredWindow(hwnd);
    return remote && SendToProcess(remote->pid, PackPlacement(hwnd, placement));
}

void SendRecordToTopLevelWindows(UINT message, WPARAM wParam, std::span<const uint8_t> record)
{
    std::vector<uint8_t> copy(record.begin(), record.end()); // a receiver may write into it
    ScopedPointerParam recordParam(copy.data());
    // The top-level list is taken once, before any send. A window that an earlier handler
    // destroyed no longer has a record and is skipped.
    std::vector<HWND> topLevel = ZOrder(0);
    for (HWND hwnd : topLevel)
        if (FindWindowRecord(hwnd))
            SendMessageA(hwnd, message, wParam, recordParam.Value());
}

void BroadcastAcross(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (pid_t pid : OtherWindowProcesses())
        SendToProcess(pid, RemotePacket{RemoteRequest::Post, HWND_BROADCAST, message, wParam, lParam, {}});
}

} // namespace detail
