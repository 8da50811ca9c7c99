// An HTTP/1.0 client component: one request at a time (GET, POST or HEAD)
// over its own socket component, directly or through a proxy, with Basic
// authentication, a cookie, If-Modified-Since and relocations followed. The
// request advances in the socket's events and in messages to a hidden window
// of its own; Post runs a request and processes messages until it ends.
// Window thread only.
#pragma once

#include "lookup/HiddenWindow.h"
#include "lookup/HttpChunks.h"
#include "lookup/HttpReply.h"
#include "lookup/WSocket.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"

enum THttpRequest : uint8_t { httpGET = 1, httpPOST = 2, httpHEAD = 3 };
enum THttpState : uint8_t { hsIdle, hsConnecting, hsResolving, hsReadingHeader, hsReadingBody, hsAborting };

class EHttpException : public Exception {
public:
    EHttpException(const std::string& Msg, uint16_t ErrCode) : Exception(Msg), errorCode_(ErrCode) {}
    uint16_t ErrorCode() const { return errorCode_; }

private:
    uint16_t errorCode_;
};

// The parts of a URL: [protocol "://"] [user [":" password] "@"] host [":" port] [path].
struct THttpUrlParts {
    std::string Proto, User, Pass, Host, Port, Path;
};
THttpUrlParts ParseURL(const std::string& URL);

using THttpDataEvent = std::function<void(TObject* Sender, const char* Buffer, int32_t Len)>;
using THttpLineEvent = std::function<void(TObject* Sender, const std::string& Line)>;
using THttpUnexpectedData = std::function<void(TObject* Sender, const std::string& Line, uint16_t Error)>;
using THttpRequestDone = std::function<void(TObject* Sender, THttpRequest RqType, uint16_t Error)>;

class THttpCli : public TComponent {
public:
    static constexpr UINT WM_HTTP_REQUEST_DONE = 0x400 + 1;
    static constexpr UINT WM_HTTP_SET_READY = 0x400 + 2;
    static constexpr UINT WM_HTTP_RELOCATE = 0x400 + 3;
    static constexpr int32_t kMaxRelocations = 5;

    explicit THttpCli(TComponent* AOwner);
    ~THttpCli() override;

    // Settings (read and written directly).
    std::string URL;
    std::string Proxy;
    std::string ProxyPort = "80";
    std::string Sender;
    std::string Agent;
    std::string Reference;
    std::string Username;
    std::string Password;
    std::string ProxyUsername;
    std::string ProxyPassword;
    bool NoCache = false;
    TDateTime ModifiedSince = 0;
    std::string Cookie;
    std::string ContentTypePost = "application/x-www-form-urlencoded";
    // Seconds without any byte from the server before the request fails.
    int32_t Timeout = 60;
    // Seconds a whole request may take, relocations included, before it
    // fails (0: no limit), so a server that sends a byte now and then cannot
    // keep it alive.
    int32_t RequestTimeLimit = 120;
    // Copied to the socket; a synchronous request then waits through the
    // socket's own message pump.
    bool MultiThreaded = false;
    TStream* DocumentStream = nullptr;
    TStream* BodyStream = nullptr;

    THttpLineEvent OnHeaderData;
    THttpLineEvent OnCommand;
    TNotifyEvent OnHeaderBegin;
    TNotifyEvent OnHeaderEnd;
    TNotifyEvent OnDocBegin;
    THttpDataEvent OnDocData;
    TNotifyEvent OnDocEnd;
    TNotifyEvent OnSendBegin;
    THttpDataEvent OnSendData;
    TNotifyEvent OnSendEnd;
    TNotifyEvent OnStateChange;
    THttpRequestDone OnRequestDone;
    TNotifyEvent OnLocationChange;
    // A line received while no reply header or document is being read.
    THttpUnexpectedData OnUnexpectedData;

    THttpState RequestState() const { return state_; }
    int32_t StatusCode() const { return statusCode_; }
    const std::string& ReasonPhrase() const { return reasonPhrase_; }
    // -1 while the reply has announced none.
    int64_t ContentLength() const { return contentLength_; }
    const std::string& ContentType() const { return contentType_; }
    int64_t DocBytesReceived() const { return docBytesReceived_; }
    int64_t BodyBytesSent() const { return bodyBytesSent_; }
    TStrings& ReplyHeaderLines() { return replyHeaderLines_; }
    TStrings& AuthenticateValues() { return authenticateValues_; }
    const std::string& LocalDocName() const { return localDocName_; }
    THttpRequest RequestKind() const { return requestKind_; }
    uint16_t RequestErrorCode() const { return requestErrorCode_; }
    TWSocket& CtrlSocket() { return socket_; }

    void Get();
    void Post();
    void Head();
    void RunRequest(THttpRequest Rq);
    void StartRequest(THttpRequest Rq);
    void Abort();

private:
    struct Target {
        std::string Hostname, Port, TargetHost, Path, Username, Password;
    };

    LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void SetState(THttpState NewState);
    Target TargetOf(const std::string& Url) const;
    void BeginConnection();
    void ResetReply();
    void DnsLookupDone(uint16_t Error);
    void SessionConnected(uint16_t Error);
    void SessionClosed();
    void DataAvailable();
    void WaitUntilIdle();
    std::string RelocatedPath(const std::string& Location, const THttpUrlParts& Parts) const;
    void ReplyLine(const std::string& Line);
    void HeaderLine(const std::string& Line);
    void HeaderField(const THttpHeaderField& Field);
    void HeaderEnd();
    void BodyData(const char* Data, int32_t Len);
    void ChunkedData(const char* Data, int32_t Len);
    void DocumentData(const char* Data, int32_t Len);
    void TransferEncoding(const std::string& Value);
    std::string UnfinishedReply() const;
    void SendRequestHeader();
    void SendBodyChunk();
    void Relocate(const std::string& Location);
    void MarkFailed(const std::string& Reason);
    // Marks the request failed and ends it (through the socket's close).
    void Fail(const std::string& Reason);
    void EndRequest();
    void RestartSilenceTimer();
    void StopTimers();
    // The request's time limit, checked by its timer and as data arrives
    // (a server that never pauses keeps the timer's message waiting).
    bool PastTimeLimit() const;
    void FailPastTimeLimit();
    std::string LocalDocNameOf(const std::string& DocPath) const;

    TWSocket socket_;
    THiddenWindow window_;
    THttpState state_ = hsIdle;
    THttpRequest requestKind_ = httpGET;
    THttpRequest method_ = httpGET;
    uint32_t serial_ = 0;
    DWORD requestStart_ = 0;
    bool endPosted_ = false;
    bool connected_ = false;
    bool sending_ = false;
    bool headerStarted_ = false;
    bool docStarted_ = false;
    bool relocating_ = false;
    int32_t relocations_ = 0;
    Target target_;
    bool viaProxy_ = false;
    int32_t statusCode_ = 0;
    std::string reasonPhrase_;
    int64_t contentLength_ = -1;
    std::string contentType_;
    int64_t docBytesReceived_ = 0;
    int64_t bodyBytesSent_ = 0;
    int64_t bodyStart_ = 0;
    TStringList replyHeaderLines_;
    TStringList authenticateValues_;
    std::string localDocName_;
    uint16_t requestErrorCode_ = 0;
    // Received blocks, as large as the socket gives them.
    std::vector<char> receiveBuffer_;
    THttpLineSplitter lines_;
    THttpHeaderBudget headerBudget_;
    bool chunked_ = false;
    THttpChunkDecoder chunks_;
    // Set by Fail: nothing more of the reply is read or delivered.
    bool failed_ = false;
};
