// An event-driven socket component: one Winsock socket whose events arrive as
// messages to a hidden window of its own and fire as the component's events.
// It connects (TCP or UDP), listens and accepts, looks names up, buffers
// what it sends in blocks until the network takes them, reads text line by
// line, and can wait for a state, a line or its sending to end while the
// window thread's messages keep being handled. Window thread only.
#pragma once

#include "lookup/HiddenWindow.h"
#include "lookup/WSockbuf.h"
#include "lookup/WSocketLine.h"
#include "lookup/Wait.h"
#include "platform/classes/core/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/win/net/Winsock.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

enum TSocketState : uint8_t {
    wsInvalidState,
    wsOpened,
    wsBound,
    wsConnecting,
    wsConnected,
    wsAccepting,
    wsListening,
    wsClosed
};
enum TSocketSendFlags : uint8_t { wsSendNormal, wsSendUrgent };
enum TSocketLingerOnOff : uint8_t { wsLingerOff, wsLingerOn, wsLingerNoSet };

class TCustomWSocket;
using TDataAvailable = std::function<void(TObject* Sender, uint16_t Error)>;
using TDataSent = TDataAvailable;
using TSessionClosed = TDataAvailable;
using TSessionAvailable = TDataAvailable;
using TSessionConnected = TDataAvailable;
using TDnsLookupDone = TDataAvailable;
using TChangeState = std::function<void(TObject* Sender, TSocketState OldState, TSocketState NewState)>;

// A time value as select takes it: seconds and microseconds.
struct TTimeVal {
    int32_t tv_sec = 0;
    int32_t tv_usec = 0;
};

class ESocketException : public Exception {
public:
    using Exception::Exception;
};

// The description of a Winsock error number.
std::string SocketErrorText(int32_t ErrCode);

class TCustomWSocket : public TComponent {
public:
    static constexpr UINT WM_ASYNCSELECT = 0x400 + 1;
    static constexpr UINT WM_ASYNCGETHOSTBYNAME = 0x400 + 2;

    explicit TCustomWSocket(TComponent* AOwner);
    ~TCustomWSocket() override;

    const std::string& Addr() const { return addrText_; }
    void SetAddr(const std::string& Value);
    const std::string& Port() const { return portText_; }
    void SetPort(const std::string& Value);
    const std::string& Proto() const { return protoText_; }
    void SetProto(const std::string& Value);
    const std::string& DnsResult() const { return dnsResult_; }
    TStrings& DnsResultList() { return dnsResultList_; }
    TSocketState State() const { return state_; }
    int64_t ReadCount() const { return readCount_; }
    // Bytes waiting in the socket; -1 (and LastError) on failure.
    int32_t RcvdCount();
    int32_t LastError() const { return lastError_; }
    bool AllSent() const { return allSent_; }
    TSocketSendFlags SendFlags() const { return sendFlags_; }
    void SetSendFlags(TSocketSendFlags Value);
    // Waits pump the thread's messages themselves instead of running WaitCtrl.
    bool MultiThreaded() const { return multiThreaded_; }
    void SetMultiThreaded(bool Value) { multiThreaded_ = Value; }
    TWait* WaitCtrl() const { return waitCtrl_; }
    void SetWaitCtrl(TWait* Value);
    // Seconds FlushSendBuffer waits at most.
    int32_t FlushTimeout() const { return flushTimeout_; }
    void SetFlushTimeout(int32_t Value) { flushTimeout_ = Value; }
    TSocketLingerOnOff LingerOnOff() const { return lingerOnOff_; }
    void SetLingerOnOff(TSocketLingerOnOff Value) { lingerOnOff_ = Value; }
    int32_t LingerTimeout() const { return lingerTimeout_; }
    void SetLingerTimeout(int32_t Value) { lingerTimeout_ = Value; }
    winsock::SOCKET HSocket() const { return socket_; }
    HWND Handle() const { return window_.Handle(); }
    // The send blocks, first to last (for looking at them).
    const std::deque<std::unique_ptr<TBuffer>>& SendBlocks() const { return blocks_; }

    TDataAvailable OnDataAvailable;
    TDataSent OnDataSent;
    TSessionClosed OnSessionClosed;
    TSessionAvailable OnSessionAvailable;
    TSessionConnected OnSessionConnected;
    TChangeState OnChangeState;
    TDnsLookupDone OnDnsLookupDone;
    TNotifyEvent OnError;
    TNotifyEvent OnLineTooLong;

    virtual void ResetDefaults();
    virtual void RaiseSocketErrorFmt(const std::string& Fmt, std::initializer_list<TVarRec> Args);
    virtual void RaiseSocketError(const std::string& Msg);
    virtual void Connect();
    virtual void Close();
    virtual void CloseNoShutdown();
    virtual int32_t Listen();
    virtual winsock::SOCKET Accept();
    virtual void Dup(winsock::SOCKET NewHSocket);
    virtual int32_t Receive(char* Buffer, int32_t BufferSize);
    virtual int32_t ReceiveFrom(char* Buffer, int32_t BufferSize, winsock::sockaddr_in& From, int32_t& FromLen);
    virtual int32_t Send(const char* Data, int32_t Len);
    virtual int32_t SendStr(const std::string& Str);
    virtual void LookupHost(const std::string& HostName);
    virtual void CancelHostLookup();
    virtual std::string PeerAddressText();
    // The peer's address as getpeername gives it: its result, -1 unless connected.
    virtual int32_t PeerSockAddr(winsock::sockaddr& Addr, int32_t& AddrLen);
    virtual std::string LocalPortText();
    // The socket's own address as getsockname gives it, with its result.
    virtual int32_t LocalSockAddr(winsock::sockaddr& Addr, int32_t& AddrLen);
    virtual bool TimerIsSet(const TTimeVal& Time) const;
    // Equal (or, with Equal false, unequal) time values.
    virtual bool TimerCmp(const TTimeVal& A, const TTimeVal& B, bool Equal) const;
    virtual void TimerClear(TTimeVal& Time) const;
    // Handles the thread's queued messages, then returns.
    virtual void ProcessMessages();
    // The wait of MultiThreaded mode, whose thread has no application to
    // pump for it: ProcessMessages, sleeping between rounds, until Done holds
    // or a WM_QUIT is queued (left for the thread's own loop), as the class
    // library's PumpMessagesUntil ends. Gives Done().
    bool PumpUntil(const std::function<bool()>& Done);
    virtual void ShutdownSocket(int32_t How);
    virtual void PauseEvents();
    virtual void ResumeEvents();

    // Waits at most Timeout seconds for the state (wsConnected also ends at
    // wsClosed); true when it was reached.
    virtual bool Wait(int32_t Timeout, TSocketState State);
    // Reads one line (without CR and LF; at most TSocketLine::kMaxLine
    // characters), waiting at most Timeout seconds for its end; Buffer gets
    // what was read.
    virtual void ReadLine(int32_t Timeout, std::string& Buffer);
    // Waits (at most FlushTimeout seconds) until everything is sent.
    virtual void FlushSendBuffer();
    // Handles messages until the connection is closed; data that arrives goes
    // to the line being read or OnDataAvailable, else it is dropped.
    virtual void DrainUntilClosed();

protected:
    virtual void BindAnyPort();
    virtual void FireDataAvailable(uint16_t Error);
    virtual void FireSessionAvailable(uint16_t Error);
    virtual void FireSessionConnected(uint16_t Error);
    virtual void FireSessionClosed(uint16_t Error);
    virtual void FireDataSent(uint16_t Error);
    virtual void FireChangeState(TSocketState OldState, TSocketState NewState);
    virtual void FireDnsLookupDone(uint16_t Error);
    virtual void FireError();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void SocketEvent(winsock::SOCKET socket, WORD events, WORD error);
    void LookupDone(HANDLE request, WORD error);
    void DataLoop(int32_t Reads);
    void ReadLineBytes();
    void EndLine();
    // Without MultiThreaded a WaitCtrl is needed: reports Missing when not.
    bool CanWait(const std::function<void()>& Missing);
    // Waits until Done holds or Timeout seconds have passed; true when Done.
    bool WaitUntil(int32_t Timeout, const std::function<bool()>& Done);
    // Ends a running WaitCtrl wait once what it waits for happened.
    void CheckAwaited();
    void ChangeState(TSocketState NewState);
    // Reports a failed call: "Error n in function name" and the description.
    void SocketError(const std::string& Operation);
    void SocketError(int32_t Code, const std::string& Operation);
    bool AskForEvents(int32_t Events, const std::string& Operation);
    void SetLinger();
    void SetOption(int32_t Name, int32_t Value, const std::string& Operation);
    void TryToSend();
    void CloseSocket(bool ShutdownFirst);
    bool Designing() const { return ComponentState().Contains(csDesigning); }

    THiddenWindow window_;
    winsock::SOCKET socket_ = winsock::INVALID_SOCKET;
    winsock::sockaddr_in sin_;
    int32_t socketType_ = winsock::SOCK_STREAM;
    int32_t protocol_ = winsock::IPPROTO_TCP;
    bool portAssigned_ = false;
    bool addrAssigned_ = false;
    bool protoAssigned_ = false;
    std::string addrText_;
    std::string portText_;
    std::string protoText_;
    std::string dnsResult_;
    TStringList dnsResultList_;
    TSocketState state_ = wsClosed;
    int64_t readCount_ = 0;
    int32_t lastError_ = 0;
    bool allSent_ = true;
    bool paused_ = false;
    bool closeFired_ = false;
    bool lineMode_ = false;
    TSocketLine line_;
    bool draining_ = false;
    // The last receive took less than it asked for: nothing else was waiting.
    bool receivedAll_ = false;
    bool multiThreaded_ = false;
    TWait* waitCtrl_ = nullptr;
    int32_t flushTimeout_ = 60;
    std::function<bool()> awaited_;
    bool waitTimedOut_ = false;
    TSocketSendFlags sendFlags_ = wsSendNormal;
    TSocketLingerOnOff lingerOnOff_ = wsLingerOn;
    int32_t lingerTimeout_ = 0;
    std::deque<std::unique_ptr<TBuffer>> blocks_;
    HANDLE lookup_ = 0;
    alignas(winsock::hostent) char lookupBuffer_[1025] = {};
    winsock::SOCKET accepted_ = winsock::INVALID_SOCKET;
};

class TWSocket : public TCustomWSocket {
public:
    using TCustomWSocket::TCustomWSocket;
};
