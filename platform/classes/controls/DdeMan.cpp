/*
 * A DDE client conversation: each link gets a hidden window, mapped to its object so the window
 * procedure routes messages to HandleMessage. OpenLink broadcasts WM_DDE_INITIATE and keeps the
 * first server that acknowledges. ExecuteMacro and RequestData send to that server and return what
 * HandleMessage recorded during the synchronous send. CloseLink terminates the server's side and
 * destroys the window.
 */
#include "platform/classes/controls/DdeMan.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/win/kernel/GlobalMemory.h"
#include "platform/win/user/Dde.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/ProgmanShell.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowClass.h"

#include <cstring>
#include <map>

namespace {

const char* const kWindowClass = "DDEClientConversation";

// Window-to-conversation map; entries are added in OpenLink and removed in CloseLink.
std::map<HWND, TDdeClientConv*>& Conversations()
{
    static std::map<HWND, TDdeClientConv*> conversations;
    return conversations;
}

LRESULT ConversationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = Conversations().find(hwnd);
    // Messages for unmapped windows, such as those sent while CreateWindowExA runs, get the
    // default procedure.
    if (found == Conversations().end())
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return found->second->HandleMessage(message, wParam, lParam);
}

HWND CreateConversationWindow()
{
    WNDCLASSA existing;
    // The class is registered on first use only; later conversations reuse it.
    if (!GetClassInfoA(0, kWindowClass, &existing)) {
        WNDCLASSA windowClass;
        windowClass.lpfnWndProc = &ConversationProcedure;
        windowClass.lpszClassName = kWindowClass;
        RegisterClassA(&windowClass);
    }
    return CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

// The text of WM_DDE_DATA's memory, after its flags and format.
std::string DataText(HGLOBAL Memory)
{
    const auto* bytes = static_cast<const char*>(GlobalLock(Memory));
    const uint32_t size = GlobalSize(Memory);
    std::string text;
    // A block no longer than the header gives empty text; strnlen stops at the first zero or the
    // block's end, so unterminated text is not overrun.
    if (bytes && size > kDdeDataHeaderSize)
        text.assign(bytes + kDdeDataHeaderSize, strnlen(bytes + kDdeDataHeaderSize, size - kDdeDataHeaderSize));
    GlobalUnlock(Memory);
    return text;
}

} // namespace

TDdeClientConv::TDdeClientConv(TComponent* AOwner) : TComponent(AOwner)
{
}

const TMetaClass& TDdeClientConv::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TDdeClientConv>("TDdeClientConv", &TComponent::StaticClass()).Build();
    return Class;
}

TDdeClientConv::~TDdeClientConv()
{
    CloseLink();
}

bool TDdeClientConv::SetLink(const std::string& Service, const std::string& Topic)
{
    // Any earlier conversation ends first, so a new service or topic never leaves the old server
    // connected.
    CloseLink();
    service_ = Service;
    topic_ = Topic;
    // In ddeManual mode the link is only stored and true returned; otherwise the result is whether
    // a server answered.
    return connectMode_ == ddeManual || OpenLink();
}

bool TDdeClientConv::OpenLink()
{
    if (server_)
        return true;
    // The machine's shell is always there to answer, as Windows' shell is.
    ShellDdeWindow();
    window_ = CreateConversationWindow();
    if (!window_)
        return false;
    // Mapping before the broadcast is needed: servers acknowledge during SendMessageA, and only
    // mapped windows reach HandleMessage.
    Conversations()[window_] = this;
    const ATOM application = GlobalAddAtomA(service_.c_str());
    const ATOM topic = GlobalAddAtomA(topic_.c_str());
    // Tells HandleMessage that acks now are initiate replies carrying atoms, not packed lParams.
    initiating_ = true;
    SendMessageA(HWND_BROADCAST, WM_DDE_INITIATE, window_, MAKELPARAM(application, topic));
    initiating_ = false;
    GlobalDeleteAtom(application);
    GlobalDeleteAtom(topic);
    // With no server, the window is destroyed so a failed open leaves nothing behind.
    if (!server_)
        CloseLink();
    return server_ != 0;
}

void TDdeClientConv::CloseLink()
{
    if (server_ && IsWindow(server_))
        SendMessageA(server_, WM_DDE_TERMINATE, window_, 0);
    server_ = 0;
    if (window_) {
        Conversations().erase(window_);
        DestroyWindow(window_);
        window_ = 0;
    }
}

bool TDdeClientConv::ExecuteMacro(const std::string& Cmd, bool)
{
    if (!server_)
        return false;
    const HGLOBAL commands = GlobalText(Cmd);
    // The server's WM_DDE_ACK sets this during the send, so a missing or negative acknowledgement
    // returns false.
    acknowledged_ = false;
    SendMessageA(server_, WM_DDE_EXECUTE, window_, static_cast<LPARAM>(commands));
    GlobalFree(commands);
    return acknowledged_;
}

std::optional<std::string> TDdeClientConv::RequestData(const std::string& Item)
{
    if (!server_)
        return std::nullopt;
    const ATOM item = GlobalAddAtomA(Item.c_str());
    // Cleared so nullopt is returned when no WM_DDE_DATA arrives during the send.
    data_.reset();
    SendMessageA(server_, WM_DDE_REQUEST, window_, MAKELPARAM(CF_TEXT, item));
    GlobalDeleteAtom(item);
    return data_;
}

LRESULT TDdeClientConv::HandleMessage(UINT Message, WPARAM wParam, LPARAM lParam)
{
    switch (Message) {
    case WM_DDE_ACK:
        if (initiating_) {
            // The first server to answer holds the conversation; any other
            // is told at once that it ends.
            if (!server_)
                server_ = static_cast<HWND>(wParam);
            else
                SendMessageA(static_cast<HWND>(wParam), WM_DDE_TERMINATE, window_, 0);
            // Initiate replies carry the server's application and topic atoms in lParam's low and
            // high words; they are deleted here.
            GlobalDeleteAtom(LOWORD(static_cast<DWORD>(lParam)));
            GlobalDeleteAtom(HIWORD(static_cast<DWORD>(lParam)));
        } else {
            uint32_t status = 0;
            UnpackDDElParam(WM_DDE_ACK, lParam, &status, nullptr);
            FreeDDElParam(WM_DDE_ACK, lParam);
            // Only the DDE_FACK bit of the status counts as acceptance.
            acknowledged_ = (status & DDE_FACK) != 0;
        }
        return 0;
    case WM_DDE_DATA: ReceiveData(lParam); return 0;
    // The server ended the conversation; later calls fail and CloseLink sends no terminate.
    case WM_DDE_TERMINATE: server_ = 0; return 0;
    default: return DefWindowProcA(window_, Message, wParam, lParam);
    }
}

void TDdeClientConv::ReceiveData(LPARAM lParam)
{
    // The lParam unpacks to the data's global memory handle; its text is copied out and the block
    // freed.
    uint32_t memory = 0;
    UnpackDDElParam(WM_DDE_DATA, lParam, &memory, nullptr);
    FreeDDElParam(WM_DDE_DATA, lParam);
    const auto data = static_cast<HGLOBAL>(memory);
    data_ = DataText(data);
    GlobalFree(data);
}
