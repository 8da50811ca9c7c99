/*
 * Runs one HTTP/1.0 request at a time over an event-driven socket. StartRequest resets per-request
 * state and starts a host lookup. Socket events then drive connecting, sending the header and any
 * POST body, reading header lines and passing on document bytes; the connection's close decides
 * between following a relocation, failing and finishing. Messages posted to the hidden window
 * carry serial_, so those of an earlier request are dropped. Failures go through MarkFailed, which
 * turns the reply into a 404 whose phrase is the reason. Get, Post and Head pump messages until
 * idle and raise on a status of 400 or more.
 */
#include "lookup/HttpProt.h"

#include "platform/classes/controls/MessagePump.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Timers.h"
#include "platform/win/user/Window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr const char* kWindowClass = "XHttpWindowClass";
// Timer ids on the hidden window: the silence timer is restarted on each received block, while the
// deadline timer runs once for the whole request.
constexpr UINT kSilenceTimer = 1;
constexpr UINT kDeadlineTimer = 2;
// Size of each POST body piece; the next piece is read and sent only when the socket reports the
// previous one sent.
constexpr int32_t kChunkSize = 8192;
constexpr size_t kReceiveBlock = 256 * 1024;

// Standard padded base64: each 3-byte group gives 4 characters, and positions past the input's end
// become '='. For "ab", i + k <= 2 holds for k = 0 to 2, so k = 3 is padded, giving "YWI=".
std::string Base64(const std::string& text)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (size_t i = 0; i < text.size(); i += 3) {
        uint32_t group = uint32_t(static_cast<unsigned char>(text[i])) << 16;
        if (i + 1 < text.size())
            group |= uint32_t(static_cast<unsigned char>(text[i + 1])) << 8;
        if (i + 2 < text.size())
            group |= static_cast<unsigned char>(text[i + 2]);
        for (size_t k = 0; k < 4; ++k)
            encoded += i + k <= text.size() ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return encoded;
}

// Only the text's head is lowered, so the prefix must already be in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    std::string head = text.substr(0, std::char_traits<char>::length(prefix));
    return LowerCase(head) == prefix;
}

// "Sun, 06 Nov 1994 08:49:37 GMT" from the value as it is (no zone conversion).
std::string HttpDate(TDateTime value)
{
    static constexpr char kDays[] = "MonTueWedThuFriSatSun";
    static constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    // Monday (2) maps to (2 + 5) % 7 = 0, the first name in kDays, and Sunday (1) maps to 6, the
    // last.
    int weekday = (DayOfWeek(value) + 5) % 7; // DayOfWeek counts from Sunday = 1
    char text[64];
    std::snprintf(text, sizeof text, "%.3s, %2.2d %.3s %4.4d %2.2d:%2.2d:%2.2d GMT", kDays + 3 * weekday, day,
                  kMonths + 3 * (month - 1), year, hour, minute, second);
    return text;
}

// The scheme a location names ("javascript" of "javascript:void(0)"), empty
// when it names none: "host:port/path" has a port, not a scheme, after its
// colon.
std::string SchemeOf(const std::string& location)
{
    const size_t colon = location.find(':');
    // A colon after a '/', '?' or '#' belongs to the path or query, so the location then names no
    // scheme.
    if (colon == std::string::npos || colon == 0 || location.find_first_of("/?#") < colon)
        return "";
    const bool schemeChars = std::all_of(location.begin(), location.begin() + std::ptrdiff_t(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    const size_t portEnd = location.find_first_not_of("0123456789", colon + 1);
    // Digits right after the colon that run to the end or to a '/' are a port: "host:80/a" has no
    // scheme, while "a:12x" keeps the scheme "a".
    const bool port = portEnd > colon + 1 && (portEnd == std::string::npos || location[portEnd] == '/');
    return schemeChars && !port ? location.substr(0, colon) : "";
}

std::string WithPort(const std::string& host, const std::string& port)
{
    // Port 80 is left out of the Host value, so "h" with "80" stays "h" and "h" with "8080"
    // becomes "h:8080".
    return port.empty() || port == "80" ? host : host + ":" + port;
}

} // namespace

THttpUrlParts ParseURL(const std::string& URL)
{
    THttpUrlParts parts;
    std::string rest = URL;
    if (rest.empty())
        return parts;
    if (size_t scheme = rest.find("://"); scheme != std::string::npos) {
        parts.Proto = rest.substr(0, scheme);
        rest = rest.substr(scheme + 3);
    } else if (rest[0] == '/') {
        parts.Proto = "http";
        if (rest.size() < 2 || rest[1] != '/') {
            parts.Path = rest;
            return parts;
        }
        rest = rest.substr(1);
    } else if (StartsWithNoCase(rest, "http:")) {
        parts.Proto = "http";
        if (rest.size() > 6 && rest[6] != '/') {
            parts.Path = rest.substr(5);
            return parts;
        }
        rest = rest.substr(std::min<size_t>(rest.size(), 6));
    } else if (StartsWithNoCase(rest, "mailto:")) {
        parts.Proto = "mailto";
        rest = rest.substr(7);
    }
    // The authority ends at the first '/'; Path keeps that slash and stays empty when there is
    // none.
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    parts.Path = slash == std::string::npos ? std::string() : rest.substr(slash);
    size_t at = authority.rfind('@');
    size_t colon = authority.rfind(':');
    size_t hostStart = at == std::string::npos ? 0 : at + 1;
    // The last '@' ends the credentials, and a colon counts as a port only after it, so "u:p@h"
    // has no port and keeps "u:p" as credentials.
    if (colon != std::string::npos && (at == std::string::npos || colon > at)) {
        parts.Port = authority.substr(colon + 1);
        parts.Host = authority.substr(hostStart, colon - hostStart);
    } else {
        parts.Host = authority.substr(hostStart);
    }
    if (at != std::string::npos) {
        std::string credentials = authority.substr(0, at);
        size_t split = credentials.find(':');
        parts.User = credentials.substr(0, split);
        parts.Pass = split == std::string::npos ? std::string() : credentials.substr(split + 1);
    }
    return parts;
}

// Each socket event goes to the matching member. OnDataSent sends the next body piece only while
// sending_ is set, so sends of the header alone do not read BodyStream.
THttpCli::THttpCli(TComponent* AOwner)
    : TComponent(AOwner), socket_(nullptr),
      window_(kWindowClass, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
          return WindowProcedure(hwnd, message, wParam, lParam);
      })
{
    socket_.OnDnsLookupDone = [this](TObject*, uint16_t error) { DnsLookupDone(error); };
    socket_.OnSessionConnected = [this](TObject*, uint16_t error) { SessionConnected(error); };
    socket_.OnDataAvailable = [this](TObject*, uint16_t) { DataAvailable(); };
    socket_.OnSessionClosed = [this](TObject*, uint16_t) { SessionClosed(); };
    socket_.OnDataSent = [this](TObject*, uint16_t) {
        if (sending_)
            SendBodyChunk();
    };
}

THttpCli::~THttpCli()
{
    // Cleared first, so a close of the socket during destruction no longer reaches SessionClosed
    // and posts nothing to the window.
    socket_.OnSessionClosed = nullptr;
    StopTimers();
}

void THttpCli::StopTimers()
{
    KillTimer(window_.Handle(), kSilenceTimer);
    KillTimer(window_.Handle(), kDeadlineTimer);
}

LRESULT THttpCli::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Request messages carry the serial_ at the time they were posted; one from an earlier request
    // fails this test and falls to the branch that drops it.
    bool current = wParam == serial_;
    if (message == WM_HTTP_REQUEST_DONE && current) {
        if (OnRequestDone)
            OnRequestDone(this, requestKind_, requestErrorCode_);
    } else if (message == WM_HTTP_SET_READY && current) {
        SetState(hsIdle);
    } else if (message == WM_HTTP_RELOCATE && current) {
        BeginConnection();
    } else if (message == WM_TIMER && wParam == kSilenceTimer) {
        // Each timer is killed when it fires, so it fires once; the silence timer is set again
        // only by RestartSilenceTimer.
        KillTimer(hwnd, kSilenceTimer);
        if (state_ != hsIdle)
            Fail("No reply from the server within " + std::to_string(Timeout) + " seconds");
    } else if (message == WM_TIMER && wParam == kDeadlineTimer) {
        KillTimer(hwnd, kDeadlineTimer);
        if (state_ != hsIdle)
            FailPastTimeLimit();
    } else if (message >= WM_HTTP_REQUEST_DONE && message <= WM_HTTP_RELOCATE) {
        return 0; // a message of an earlier request
    } else {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return 0;
}

// Reaching idle stops both timers and posts the done message, so OnRequestDone runs later from the
// message loop, not inside the call that ended the request.
void THttpCli::SetState(THttpState NewState)
{
    state_ = NewState;
    if (OnStateChange)
        OnStateChange(this);
    if (NewState == hsIdle) {
        StopTimers();
        PostMessageA(window_.Handle(), WM_HTTP_REQUEST_DONE, serial_, 0);
    }
}

void THttpCli::Get()
{
    RunRequest(httpGET);
}
void THttpCli::Post()
{
    RunRequest(httpPOST);
}
void THttpCli::Head()
{
    RunRequest(httpHEAD);
}

// Blocks until the request ends. A failure was already turned into a 404 by MarkFailed, so it
// raises here with its reason as the message.
void THttpCli::RunRequest(THttpRequest Rq)
{
    StartRequest(Rq);
    WaitUntilIdle();
    if (statusCode_ >= 400)
        throw EHttpException(reasonPhrase_, uint16_t(statusCode_));
}

void THttpCli::WaitUntilIdle()
{
    const auto Idle = [this] { return state_ == hsIdle; };
    // A quit ends the wait: the request is dropped and fails as aborted.
    if (!(MultiThreaded ? socket_.PumpUntil(Idle) : PumpMessagesUntil(Idle)))
        Abort();
}

THttpCli::Target THttpCli::TargetOf(const std::string& Url) const
{
    THttpUrlParts parts = ParseURL(Url);
    Target target;
    target.TargetHost = parts.Host;
    target.Username = parts.User.empty() && parts.Pass.empty() ? Username : parts.User;
    target.Password = parts.User.empty() && parts.Pass.empty() ? Password : parts.Pass;
    std::string proto = parts.Proto.empty() ? "http" : parts.Proto;
    std::string port = parts.Port.empty() ? "80" : parts.Port;
    if (Proxy.empty()) {
        target.Hostname = parts.Host;
        target.Port = port;
        target.Path = parts.Path;
        target.TargetHost = WithPort(parts.Host, port);
    } else {
        target.TargetHost = WithPort(parts.Host, port);
        target.Path = proto + "://" + target.TargetHost + parts.Path;
        THttpUrlParts proxy = ParseURL(Proxy);
        target.Hostname = proxy.Host;
        target.Port = proxy.Port.empty() ? ProxyPort : proxy.Port;
    }
    if (target.Path.empty())
        target.Path = "/";
    return target;
}

bool THttpCli::PastTimeLimit() const
{
    // Unsigned tick subtraction gives the elapsed time even across the tick counter's wraparound.
    return state_ != hsIdle && RequestTimeLimit > 0 && GetTickCount() - requestStart_ >= DWORD(RequestTimeLimit) * 1000;
}

void THttpCli::FailPastTimeLimit()
{
    Fail("No complete reply from the server within " + std::to_string(RequestTimeLimit) + " seconds");
}

// The last path segment without its query: "/dir/file.zip?x=1" gives "file.zip", and "/dir/" gives
// "dir". The name is cut to 255 characters before the query is removed.
std::string THttpCli::LocalDocNameOf(const std::string& DocPath) const
{
    if (DocPath.empty() || DocPath == "/")
        return "document.htm";
    std::string path = DocPath.back() == '/' ? DocPath.substr(0, DocPath.size() - 1) : DocPath;
    std::string name = path.substr(path.rfind('/') + 1).substr(0, 255);
    return name.substr(0, name.find('?'));
}

void THttpCli::StartRequest(THttpRequest Rq)
{
    if (state_ != hsIdle)
        throw EHttpException("HTTP component is busy", 1);
    if (Rq == httpPOST && BodyStream == nullptr)
        throw EHttpException("HTTP component has nothing to post", 2);
    // A new serial_ makes every message still queued for the previous request stale.
    ++serial_;
    endPosted_ = false;
    replyHeaderLines_.Clear();
    requestKind_ = method_ = Rq;
    requestErrorCode_ = 0;
    bodyBytesSent_ = 0;
    ResetReply();
    relocations_ = 0;
    relocating_ = false;
    viaProxy_ = !Proxy.empty();
    socket_.SetMultiThreaded(MultiThreaded);
    target_ = TargetOf(URL);
    localDocName_ = LocalDocNameOf(ParseURL(URL).Path);
    // Remembers where the body starts, so Content-Length counts only the rest of the stream and a
    // relocation can rewind to it.
    bodyStart_ = BodyStream != nullptr ? BodyStream->Position() : 0;
    requestStart_ = GetTickCount();
    if (RequestTimeLimit > 0)
        SetTimer(window_.Handle(), kDeadlineTimer, UINT(RequestTimeLimit) * 1000, nullptr);
    SetState(hsConnecting);
    BeginConnection();
}

// Used for the first connection and again for each relocation. TakeRest throws away bytes left
// from an earlier connection.
void THttpCli::BeginConnection()
{
    connected_ = sending_ = headerStarted_ = docStarted_ = false;
    lines_.TakeRest();
    ResetReply();
    RestartSilenceTimer();
    SetState(hsResolving);
    socket_.LookupHost(target_.Hostname);
}

// What one connection's reply sets: nothing of an earlier reply (a
// relocation's 302) stays when this one fails.
void THttpCli::ResetReply()
{
    statusCode_ = 0;
    reasonPhrase_.clear();
    contentLength_ = -1;
    contentType_.clear();
    docBytesReceived_ = 0;
    headerBudget_ = {};
    chunked_ = false;
    chunks_ = {};
    failed_ = false;
}

void THttpCli::RestartSilenceTimer()
{
    if (Timeout > 0)
        SetTimer(window_.Handle(), kSilenceTimer, UINT(Timeout) * 1000, nullptr);
}

void THttpCli::DnsLookupDone(uint16_t Error)
{
    // A lookup result that arrives after the request left resolving (for instance, after an abort)
    // is ignored.
    if (state_ != hsResolving)
        return;
    if (Error != 0) {
        Fail("can't resolve hostname to IP address");
        return;
    }
    SetState(hsConnecting);
    try {
        socket_.SetAddr(socket_.DnsResult());
        socket_.SetPort(target_.Port);
        socket_.SetProto("tcp");
        socket_.Connect();
    } catch (const ESocketException&) {
        requestErrorCode_ = uint16_t(socket_.LastError());
        Fail("can't connect: " + SocketErrorText(socket_.LastError()) + " (Error #" +
             std::to_string(socket_.LastError()) + ")");
    }
}

void THttpCli::SessionConnected(uint16_t Error)
{
    if (Error != 0) {
        requestErrorCode_ = Error;
        Fail(SocketErrorText(Error) + " (Error #" + std::to_string(Error) + ")");
        return;
    }
    connected_ = true;
    // Set before the header is sent so that reply lines are taken as header lines. A POST body
    // follows the header at once, one piece per data-sent event.
    SetState(hsReadingHeader);
    SendRequestHeader();
    if (method_ == httpPOST) {
        if (OnSendBegin)
            OnSendBegin(this);
        sending_ = true;
        SendBodyChunk();
    }
}

void THttpCli::SendRequestHeader()
{
    // Indexed by method_, so the request kinds' values select these names.
    static constexpr const char* kMethods[] = {"", "GET", "POST", "HEAD"};
    std::string command;
    auto line = [&](const std::string& text) {
        if (OnCommand)
            OnCommand(this, text);
        command += text + "\r\n";
    };
    if (OnHeaderBegin)
        OnHeaderBegin(this);
    // An HTTP/1.0 request: the server's close of the connection is what ends each request here.
    line(std::string(kMethods[method_]) + " " + target_.Path + " HTTP/1.0");
    if (!Sender.empty())
        line("From: " + Sender);
    if (!Reference.empty())
        line("Referer: " + Reference);
    if (method_ == httpPOST && !ContentTypePost.empty())
        line("Content-Type: " + ContentTypePost);
    if (!Agent.empty())
        line("User-Agent: " + Agent);
    line("Host: " + target_.TargetHost);
    if (NoCache)
        line("Pragma: no-cache");
    if (method_ == httpPOST)
        line("Content-Length: " + std::to_string(BodyStream->Size() - bodyStart_));
    if (ModifiedSince != 0)
        line("If-Modified-Since: " + HttpDate(ModifiedSince));
    if (!target_.Username.empty())
        line("Authorization: Basic " + Base64(target_.Username + ":" + target_.Password));
    if (viaProxy_ && !ProxyUsername.empty())
        line("Proxy-Authorization: Basic " + Base64(ProxyUsername + ":" + ProxyPassword));
    if (!Cookie.empty())
        line("Cookie: " + Cookie);
    if (OnHeaderEnd)
        OnHeaderEnd(this);
    command += "\r\n";
    socket_.SendStr(command);
}

void THttpCli::SendBodyChunk()
{
    char chunk[kChunkSize];
    int32_t count = BodyStream->Read(chunk, kChunkSize);
    // A read of zero or less ends the body and clears sending_, so later data-sent events send
    // nothing.
    if (count <= 0) {
        sending_ = false;
        if (OnSendEnd)
            OnSendEnd(this);
        return;
    }
    bodyBytesSent_ += count;
    if (OnSendData)
        OnSendData(this, chunk, count);
    socket_.Send(chunk, count);
}

void THttpCli::DataAvailable()
{
    receiveBuffer_.resize(kReceiveBlock);
    char* buffer = receiveBuffer_.data();
    int32_t got = socket_.Receive(buffer, int32_t(kReceiveBlock));
    // After a failure, blocks are still read so the socket keeps draining until its close ends the
    // request, but they are dropped.
    if (got <= 0 || failed_)
        return;
    if (PastTimeLimit()) {
        FailPastTimeLimit();
        return;
    }
    RestartSilenceTimer();
    // Line by line until the header ends: what follows it in the block is
    // document data, however long its lines.
    std::string_view data(buffer, size_t(got));
    while (!data.empty() && state_ != hsReadingBody && !failed_) {
        // Takes up to and including the next LF, or everything when there is none. "ab\ncd" gives
        // "ab\n", then "cd", which stays in lines_ until its LF arrives.
        const size_t take = std::min(data.find('\n'), data.size() - 1) + 1;
        if (!lines_.Append(data.substr(0, take))) {
            Fail("Reply header line too long");
            return;
        }
        data.remove_prefix(take);
        if (std::optional<std::string> line = lines_.NextLine())
            ReplyLine(*line);
    }
    // Once the header has ended within this block, the rest of the block is body data, passed on
    // whole.
    if (!data.empty() && state_ == hsReadingBody)
        BodyData(data.data(), int32_t(data.size()));
}

void THttpCli::ReplyLine(const std::string& Line)
{
    if (state_ == hsReadingHeader)
        HeaderLine(Line);
    else if (OnUnexpectedData)
        OnUnexpectedData(this, Line, uint16_t(socket_.LastError()));
}

void THttpCli::HeaderLine(const std::string& Line)
{
    if (!headerBudget_.Take(Line.size())) {
        Fail("Reply header too large (over " + std::to_string(THttpHeaderBudget::kMaxLines) + " lines or " +
             std::to_string(THttpHeaderBudget::kMaxBytes / 1024) + " KB)");
        return;
    }
    // The first line is the status line. The empty line ends the header. The budget counts every
    // line, the status line included.
    if (!headerStarted_) {
        headerStarted_ = true;
        if (OnHeaderBegin)
            OnHeaderBegin(this);
        std::optional<THttpStatusLine> status = ParseStatusLine(Line);
        if (!status) {
            Fail("Invalid reply from the server");
            return;
        }
        statusCode_ = status->StatusCode;
        reasonPhrase_ = status->ReasonPhrase;
        replyHeaderLines_.Add(Line);
    } else if (Line.empty()) {
        HeaderEnd();
        return;
    } else {
        replyHeaderLines_.Add(Line);
        if (std::optional<THttpHeaderField> field = ParseHeaderField(Line))
            HeaderField(*field);
        if (state_ != hsReadingHeader || failed_)
            return;
    }
    if (OnHeaderData)
        OnHeaderData(this, Line);
    // A status of 400 or more closes the connection without reading the body. The close then ends
    // the request with the server's status and phrase, which RunRequest raises.
    if (statusCode_ >= 400 && !relocating_)
        socket_.Close();
}

void THttpCli::HeaderField(const THttpHeaderField& Field)
{
    // Field names are matched as lowercase strings.
    if (Field.Name == "location") {
        Relocate(Field.Value);
    } else if (Field.Name == "content-length") {
        std::optional<int64_t> length = ParseContentLength(Field.Value);
        if (!length)
            Fail("Invalid content length from the server");
        else
            contentLength_ = *length;
    } else if (Field.Name == "content-type") {
        contentType_ = Field.Value;
    } else if (Field.Name == "www-authenticate") {
        authenticateValues_.Add(Field.Value);
    } else if (Field.Name == "transfer-encoding") {
        TransferEncoding(Field.Value);
    }
}

// Only a single coding is accepted: "chunked" or "identity" in any case; a list such as "gzip,
// chunked" fails.
void THttpCli::TransferEncoding(const std::string& Value)
{
    const std::string coding = LowerCase(Value);
    if (coding == "chunked")
        chunked_ = true;
    else if (coding != "identity")
        Fail("Unsupported transfer encoding from the server");
}

void THttpCli::HeaderEnd()
{
    // A relocation does not read the body; the close leads SessionClosed to connect again.
    if (relocating_) {
        socket_.Close();
        return;
    }
    // A document named ".exe" that arrives as HTML is stored under ".htm", so "setup.exe" becomes
    // "setup.htm".
    if (LowerCase(ExtractFileExt(localDocName_)) == ".exe" && contentType_ == "text/html")
        localDocName_ = localDocName_.substr(0, localDocName_.rfind('.')) + ".htm";
    SetState(hsReadingBody);
    if (OnHeaderEnd)
        OnHeaderEnd(this);
    std::string rest = lines_.TakeRest();
    if (!rest.empty())
        BodyData(rest.data(), int32_t(rest.size()));
}

void THttpCli::BodyData(const char* Data, int32_t Len)
{
    if (failed_)
        return;
    if (chunked_)
        ChunkedData(Data, Len);
    else
        DocumentData(Data, Len);
}

// The framing is taken off; the last chunk ends the connection.
void THttpCli::ChunkedData(const char* Data, int32_t Len)
{
    std::string document;
    if (!chunks_.Decode(std::string_view(Data, size_t(Len)), document)) {
        Fail("Invalid chunked document from the server: " + chunks_.Error());
        return;
    }
    if (!document.empty())
        DocumentData(document.data(), int32_t(document.size()));
    if (chunks_.Finished() && !failed_ && socket_.State() != wsClosed)
        socket_.Close();
}

void THttpCli::DocumentData(const char* Data, int32_t Len)
{
    if (!docStarted_) {
        docStarted_ = true;
        if (OnDocBegin)
            OnDocBegin(this);
    }
    docBytesReceived_ += Len;
    if (OnDocData)
        OnDocData(this, Data, Len);
    if (DocumentStream != nullptr)
        DocumentStream->WriteBuffer(Data, Len);
}

void THttpCli::Relocate(const std::string& Location)
{
    // Runs while the header is read, at the Location field. Any refusal fails the request instead
    // of relocating.
    if (relocations_ >= kMaxRelocations) {
        Fail("Too many relocations");
        return;
    }
    if (Trim(Location).empty()) {
        Fail("Relocation to an empty location");
        return;
    }
    if (std::string scheme = SchemeOf(Location); !scheme.empty() && LowerCase(scheme) != "http") {
        Fail("Relocation to an unsupported protocol (" + scheme.substr(0, 32) + ")");
        return;
    }
    THttpUrlParts parts = ParseURL(Location);
    if (!parts.Proto.empty() && LowerCase(parts.Proto) != "http") {
        Fail("Relocation to an unsupported protocol (" + parts.Proto + ")");
        return;
    }
    // A full URL with host and path can move the request to another server; anything else stays on
    // the current host.
    if (!parts.Host.empty() && !parts.Path.empty())
        target_ = TargetOf(Location);
    else
        target_.Path = RelocatedPath(Location, parts);
    // 303, and 301/302 after a POST, repeat the request as a GET.
    if (statusCode_ == 303 || (method_ == httpPOST && (statusCode_ == 301 || statusCode_ == 302)))
        method_ = httpGET;
    // Makes HeaderEnd close the connection and SessionClosed reconnect instead of ending the
    // request.
    relocating_ = true;
}

// A relocation on the same server: a path as it is, when it goes to the
// server itself; otherwise the absolute URL on the current host (a bare name
// becomes a path of its own).
std::string THttpCli::RelocatedPath(const std::string& Location, const THttpUrlParts& Parts) const
{
    std::string path = Parts.Path.empty() ? "/" + Parts.Host : Parts.Path;
    if (!viaProxy_ && Location.starts_with('/'))
        return path;
    return (Parts.Proto.empty() ? "http" : Parts.Proto) + "://" + target_.TargetHost + path;
}

void THttpCli::SessionClosed()
{
    // An aborted or already ended request does not follow its relocation.
    if (relocating_ && state_ != hsAborting && !endPosted_) {
        relocating_ = false;
        connected_ = false;
        ++relocations_;
        // A POST body is rewound to where it started; after a 303, or a 301/302 to a POST, the
        // repeat is a GET and sends no body.
        if (BodyStream != nullptr && method_ == httpPOST)
            BodyStream->SetPosition(bodyStart_);
        if (OnLocationChange)
            OnLocationChange(this);
        // Reconnects from the message loop, outside the socket's close event, and only if the
        // request is still current.
        PostMessageA(window_.Handle(), WM_HTTP_RELOCATE, serial_, 0);
        return;
    }
    connected_ = false;
    if (failed_) {
        EndRequest();
        return;
    }
    if (std::string unfinished = UnfinishedReply(); !unfinished.empty()) {
        MarkFailed(unfinished);
        EndRequest();
        return;
    }
    if (docStarted_ && OnDocEnd)
        OnDocEnd(this);
    EndRequest();
}

// Why the reply is not whole when the connection closes; empty when it is.
std::string THttpCli::UnfinishedReply() const
{
    if (state_ == hsReadingHeader && !headerStarted_)
        return "Connection closed before any reply";
    // A header cut short after a status of 400 or more is not a failure, because HeaderLine closed
    // that connection itself.
    if (state_ == hsReadingHeader && statusCode_ < 400)
        return "Connection closed before the end of the reply header";
    if (state_ != hsReadingBody)
        return "";
    if (chunked_)
        return chunks_.Finished() ? "" : "Connection closed before the end of the chunked document";
    // With Content-Length 1000 and 600 bytes received, the reply is reported unfinished. Without a
    // Content-Length, whatever arrived counts as the whole document.
    bool bodyExpected = method_ != httpHEAD && statusCode_ >= 200 && statusCode_ != 204 && statusCode_ != 304;
    if (bodyExpected && contentLength_ >= 0 && docBytesReceived_ < contentLength_)
        return "Connection closed after " + std::to_string(docBytesReceived_) + " of " +
            std::to_string(contentLength_) + " bytes of the document";
    return "";
}

// The 404 makes RunRequest raise with Reason as its message. Clearing relocating_ keeps the coming
// close from reconnecting.
void THttpCli::MarkFailed(const std::string& Reason)
{
    failed_ = true;
    statusCode_ = 404;
    reasonPhrase_ = Reason;
    relocating_ = false;
}

void THttpCli::Fail(const std::string& Reason)
{
    MarkFailed(Reason);
    // An open socket ends the request when it closes, through SessionClosed; a closed one has no
    // such event to wait for.
    if (socket_.State() != wsClosed)
        socket_.Close(); // its close ends the request
    else
        EndRequest();
}

void THttpCli::EndRequest()
{
    // Only one ready message per request. Its handling sets idle, which stops the timers and posts
    // the done message.
    if (endPosted_)
        return;
    endPosted_ = true;
    StopTimers();
    PostMessageA(window_.Handle(), WM_HTTP_SET_READY, serial_, 0);
}

void THttpCli::Abort()
{
    // With no request running, there is nothing to fail; only an open socket is closed.
    if (state_ == hsIdle) {
        if (socket_.State() != wsClosed)
            socket_.Close();
        return;
    }
    THttpState previous = state_;
    // The aborting state keeps SessionClosed from following a relocation. A lookup cannot be
    // cancelled while resolving, and any error from cancelling it is ignored.
    SetState(hsAborting);
    if (previous == hsResolving) {
        try {
            socket_.CancelHostLookup();
        } catch (const ESocketException&) {
        }
    }
    requestErrorCode_ = 3;
    Fail("Connection aborted on request");
}
