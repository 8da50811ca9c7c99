// A DDE client conversation: opens a link with a server's service and topic
// (WM_DDE_INITIATE to every top-level window), executes macros and requests
// items as text through a hidden window of its own, and terminates the link.
// The server answers each message before the call returns.
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/win/kernel/WinTypes.h"

#include <optional>
#include <string>

enum TDataMode : uint8_t { ddeAutomatic, ddeManual };

class TDdeClientConv : public TComponent {
public:
    explicit TDdeClientConv(TComponent* AOwner);
    ~TDdeClientConv() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TDataMode ConnectMode() const { return connectMode_; }
    void SetConnectMode(TDataMode Value) { connectMode_ = Value; }
    const std::string& DdeService() const { return service_; }
    const std::string& DdeTopic() const { return topic_; }
    // Ends an open link; with ddeAutomatic opens the new one at once.
    bool SetLink(const std::string& Service, const std::string& Topic);
    bool OpenLink();
    void CloseLink();
    bool Connected() const { return server_ != 0; }
    // False when the server refuses the macros or no link is open.
    bool ExecuteMacro(const std::string& Cmd, bool WaitFlg);
    // The item's text; nothing when the server has no such item.
    std::optional<std::string> RequestData(const std::string& Item);

    // The conversation's window procedure.
    LRESULT HandleMessage(UINT Message, WPARAM wParam, LPARAM lParam);

private:
    void ReceiveData(LPARAM lParam);

    TDataMode connectMode_ = ddeAutomatic;
    std::string service_, topic_;
    HWND window_ = 0;
    HWND server_ = 0;
    bool initiating_ = false;
    bool acknowledged_ = false;
    std::optional<std::string> data_;
};
