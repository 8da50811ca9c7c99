/*
 * Implements part of the WinINet API (sessions, FTP and HTTP connections, file and request
 * handles) on libcurl. Each handle maps, in a locked table, to a TInternetObject with exactly one
 * non-null member, which gives its kind. FindObject returns copies of the shared pointers, so an
 * object closed mid-call lives until that call returns. A file or request owns a TTransfer, an
 * easy handle on its own multi handle that RunUntil drives synchronously. FtpOpenFileA and
 * HttpSendRequestA start it and run until data or headers arrive, InternetReadFile then drains its
 * buffer, and libcurl is paused while the buffer is full.
 */
#include "platform/win/net/WinInet.h"

#include "platform/win/kernel/LastError.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Each blocking step of a transfer waits this long for the server at most.
constexpr long kConnectTimeoutSeconds = 30;
// Together with a speed limit of 1 byte per second, a transfer that delivers less than that for
// this long is aborted.
constexpr long kStallSeconds = 60;
// This bounds how long one Step waits for socket activity.
constexpr int kPollMilliseconds = 100;
// libcurl's receive buffer: large blocks mean few callbacks on a fast link.
constexpr long kReceiveBuffer = 256 << 10;

struct TSession {
    std::string Agent;
};

struct TConnection {
    std::string Host;
    INTERNET_PORT Port = 0;
    std::string User, Password;
    DWORD Service = 0;
    // The FTP folder: from the root when it starts with "/", else below the
    // login folder (empty: the login folder itself).
    std::string Directory;
};

// One running download: an easy handle on a multi handle of its own.
class TTransfer {
public:
    explicit TTransfer(const std::string& Url);
    ~TTransfer();
    TTransfer(const TTransfer&) = delete;
    TTransfer& operator=(const TTransfer&) = delete;

    // Start only queues the easy handle; nothing moves until Step runs. RunUntil checks Ready
    // before each step, so a condition already met returns at once.
    CURL* Easy() const { return easy_; }
    void SetHeaders(curl_slist* Headers)
    {
        headers_ = Headers;
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, Headers);
    }
    void Start() { curl_multi_add_handle(multi_, easy_); }
    // Drives the transfer until Ready says so or it ends.
    template <class F>
    void RunUntil(F Ready)
    {
        while (!done_ && !Ready())
            Step();
    }
    bool Done() const { return done_; }
    CURLcode Result() const { return result_; }
    bool HeaderComplete() const { return headerComplete_; }
    const std::string& Header() const { return header_; }
    size_t Pending() const { return buffer_.size() - readAt_; }
    DWORD Read(void* Buffer, DWORD Count);

private:
    static size_t Write(char* Data, size_t Size, size_t Count, void* Self);
    static size_t HeaderLine(char* Data, size_t Size, size_t Count, void* Self);
    void Step();

    CURL* easy_;
    CURLM* multi_;
    curl_slist* headers_ = nullptr;
    // The bytes received but not yet read are buffer_[readAt_, size()).
    std::string buffer_;
    size_t readAt_ = 0;
    // Set when Write refused a chunk; Step resumes the transfer before its next perform.
    bool paused_ = false;
    bool done_ = false;
    CURLcode result_ = CURLE_OK;
    bool headerComplete_ = false;
    // HeaderLine stops adding lines here once it reaches kInternetBufferLimit.
    std::string header_;
};

struct TFile {
    std::unique_ptr<TTransfer> Transfer;
    // Sent marks a started transfer: an FTP file at open, an HTTP request at send. A second send
    // is refused, and reads and queries are refused before the first.
    bool Sent = false;
    std::string Url;
};

struct TInternetObject {
    std::shared_ptr<TSession> Session;
    std::shared_ptr<TConnection> Connection;
    std::shared_ptr<TFile> File;
};

struct TInternetTable {
    std::mutex Lock;
    std::map<HINTERNET, TInternetObject> Objects;
    // Handles start non-zero and grow by 4, so they differ from each other and from the null value
    // Fail returns.
    HINTERNET Next = 0x00CC0004;
};

TInternetTable& Table()
{
    static TInternetTable table;
    return table;
}

std::string& LastResponse()
{
    // The storage is thread-local, so each thread sees the reply line last received on its own
    // transfers.
    thread_local std::string response;
    return response;
}

HINTERNET AddObject(TInternetObject Object)
{
    TInternetTable& table = Table();
    std::lock_guard guard(table.Lock);
    const HINTERNET handle = table.Next;
    table.Next += 4;
    table.Objects[handle] = std::move(Object);
    return handle;
}

TInternetObject FindObject(HINTERNET Handle)
{
    TInternetTable& table = Table();
    std::lock_guard guard(table.Lock);
    const auto found = table.Objects.find(Handle);
    return found == table.Objects.end() ? TInternetObject{} : found->second;
}

template <class T>
T Fail(DWORD Error)
{
    // The value-initialised T is the failure result: a null handle or FALSE.
    SetLastError(Error);
    return T{};
}

DWORD ErrorOf(CURLcode Code)
{
    switch (Code) {
    case CURLE_OK: return 0;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_LOGIN_DENIED: return ERROR_INTERNET_LOGIN_FAILURE;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    // These file errors map to the extended error, whose text the caller reads through
    // InternetGetLastResponseInfoA.
    case CURLE_FTP_COULDNT_RETR_FILE: return ERROR_INTERNET_EXTENDED_ERROR;
    default: return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

void CommonOptions(CURL* Easy, const std::string& Url)
{
    curl_easy_setopt(Easy, CURLOPT_URL, Url.c_str());
    // NOSIGNAL keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(Easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(Easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(Easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
}

std::string Escaped(const std::string& Text)
{
    std::string escaped;
    for (const char c : Text) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits and path characters, '/' among them, stay as they are, so folders remain
        // separated. Other bytes become uppercase %XX; a space becomes "%20".
        if (std::isalnum(byte) || std::strchr("-._~/!$&'()*+,;=:@", c))
            escaped += c;
        else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            escaped += hex;
        }
    }
    return escaped;
}

// The URL of Path on the connection's server. An FTP path from the root
// starts with "%2F", so the server does not take it from the login folder;
// any other FTP path is taken from there. An HTTP path is always from the root.
std::string UrlOf(const TConnection& Connection, const std::string& Path)
{
    const bool ftp = Connection.Service == INTERNET_SERVICE_FTP;
    std::string url = ftp ? "ftp://" : "http://";
    url += Connection.Host;
    if (Connection.Port)
        url += ":" + std::to_string(Connection.Port);
    if (ftp && Path.starts_with('/'))
        return url + "/%2F" + Escaped(Path.substr(1));
    return url + "/" + Escaped(Path.starts_with('/') ? Path.substr(1) : Path);
}

// Name within the FTP folder Folder ("" is the login folder).
std::string InFolder(const std::string& Folder, const std::string& Name)
{
    // "a" with "b" gives "a/b", "a/" with "b" gives "a/b", and "" with "b" gives "b". An empty
    // Name leaves a trailing slash, which ProbeFolder uses to address the folder itself.
    return Folder.empty() || Folder.ends_with('/') ? Folder + Name : Folder + "/" + Name;
}

void SetLogin(CURL* Easy, const TConnection& Connection)
{
    // Credentials are set only when one of them is given; otherwise libcurl's own defaults apply.
    if (!Connection.User.empty() || !Connection.Password.empty()) {
        curl_easy_setopt(Easy, CURLOPT_USERNAME, Connection.User.c_str());
        curl_easy_setopt(Easy, CURLOPT_PASSWORD, Connection.Password.c_str());
    }
}

// A command that only logs in and changes folder (FTP): the folder exists.
CURLcode ProbeFolder(const TConnection& Connection, const std::string& Folder)
{
    TTransfer probe(UrlOf(Connection, InFolder(Folder, "")));
    SetLogin(probe.Easy(), Connection);
    // NOBODY keeps the probe from fetching a listing or a file.
    curl_easy_setopt(probe.Easy(), CURLOPT_NOBODY, 1L);
    probe.Start();
    // Ready is always false, so the probe runs until libcurl reports it done.
    probe.RunUntil([] { return false; });
    return probe.Result();
}

} // namespace

// The callbacks receive this, so a TTransfer must never move; copying is deleted, and files hold
// it through a unique_ptr.
TTransfer::TTransfer(const std::string& Url) : easy_(curl_easy_init()), multi_(curl_multi_init())
{
    CommonOptions(easy_, Url);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &TTransfer::Write);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &TTransfer::HeaderLine);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
}

TTransfer::~TTransfer()
{
    // The easy handle leaves the multi handle before either is cleaned up. The header list is
    // freed last because the easy handle refers to it until its cleanup.
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
    curl_slist_free_all(headers_);
}

size_t TTransfer::Write(char* Data, size_t Size, size_t Count, void* Self)
{
    auto* transfer = static_cast<TTransfer*>(Self);
    const size_t bytes = Size * Count;
    // Write pauses only when bytes are already pending and the new chunk would pass
    // kInternetBufferLimit. An empty buffer always takes the whole chunk, however large, so a
    // pause never lasts with nothing left to read. After a pause, libcurl delivers the same chunk
    // again once resumed.
    if (transfer->Pending() > 0 && transfer->Pending() + bytes > kInternetBufferLimit) {
        transfer->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // Resetting only once everything is read keeps the buffer from growing across many reads.
    if (transfer->readAt_ == transfer->buffer_.size()) {
        transfer->buffer_.clear();
        transfer->readAt_ = 0;
    }
    transfer->buffer_.append(Data, bytes);
    return bytes;
}

size_t TTransfer::HeaderLine(char* Data, size_t Size, size_t Count, void* Self)
{
    auto* transfer = static_cast<TTransfer*>(Self);
    const std::string line(Data, Size * Count);
    // The blank line ends the header block.
    if (line == "\r\n" || line == "\n")
        transfer->headerComplete_ = true;
    else if (transfer->header_.size() < kInternetBufferLimit)
        transfer->header_ += line;
    // Trailing CR and LF are stripped; each non-empty line libcurl passes here becomes the
    // thread's last response.
    const std::string trimmed = line.substr(0, line.find_last_not_of("\r\n") + 1);
    if (!trimmed.empty())
        LastResponse() = trimmed;
    return Size * Count;
}

void TTransfer::Step()
{
    // CONT makes libcurl deliver the held chunk again, and Write may pause once more.
    if (paused_) {
        paused_ = false;
        curl_easy_pause(easy_, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    // All queued messages are drained; DONE records the final result.
    while (CURLMsg* message = curl_multi_info_read(multi_, &left))
        if (message->msg == CURLMSG_DONE) {
            done_ = true;
            result_ = message->data.result;
        }
    // Waiting is skipped once the transfer is done or paused, so the caller can read at once.
    if (!done_ && !paused_)
        curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
}

DWORD TTransfer::Read(void* Buffer, DWORD Count)
{
    // Blocks until some data is buffered or the transfer ends. At the end, with nothing left, the
    // result is 0.
    RunUntil([this] { return Pending() > 0; });
    const DWORD bytes = static_cast<DWORD>(std::min<size_t>(Pending(), Count));
    std::memcpy(Buffer, buffer_.data() + readAt_, bytes);
    readAt_ += bytes;
    return bytes;
}

HINTERNET InternetOpenA(const char* agent, DWORD, const char*, const char*, DWORD)
{
    // The function-local static runs curl_global_init once, thread-safely. A failure is remembered
    // and returned on every call.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        return Fail<HINTERNET>(ERROR_INTERNET_INTERNAL_ERROR);
    auto session = std::make_shared<TSession>();
    session->Agent = agent ? agent : "";
    return AddObject({session, nullptr, nullptr});
}

HINTERNET InternetConnectA(HINTERNET session, const char* serverName, INTERNET_PORT serverPort, const char* userName,
                           const char* password, DWORD service, DWORD, DWORD)
{
    if (!FindObject(session).Session)
        return Fail<HINTERNET>(ERROR_INVALID_HANDLE);
    if (!serverName || !*serverName || (service != INTERNET_SERVICE_FTP && service != INTERNET_SERVICE_HTTP))
        return Fail<HINTERNET>(ERROR_INTERNET_INVALID_URL);
    auto connection = std::make_shared<TConnection>();
    connection->Host = serverName;
    connection->Port = serverPort;
    connection->User = userName ? userName : "";
    connection->Password = password ? password : "";
    connection->Service = service;
    // An FTP connection logs in at once, as WinINet's does.
    if (service == INTERNET_SERVICE_FTP) {
        // A failed login returns its error and no handle.
        if (const CURLcode result = ProbeFolder(*connection, ""); result != CURLE_OK)
            return Fail<HINTERNET>(ErrorOf(result));
    }
    return AddObject({nullptr, connection, nullptr});
}

BOOL FtpSetCurrentDirectoryA(HINTERNET connection, const char* directory)
{
    const std::shared_ptr<TConnection> target = FindObject(connection).Connection;
    if (!target || target->Service != INTERNET_SERVICE_FTP || !directory)
        return Fail<BOOL>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    // A path starting with "/" replaces the folder; any other is joined to it, so folder "pub"
    // with "x" becomes "pub/x". The probe runs before the assignment, so a failed change leaves
    // Directory as it was.
    const std::string folder = std::string(directory).starts_with('/') ? directory
                                                                       : InFolder(target->Directory, directory);
    if (const CURLcode result = ProbeFolder(*target, folder); result != CURLE_OK)
        return Fail<BOOL>(ErrorOf(result));
    target->Directory = folder;
    return TRUE;
}

HINTERNET FtpOpenFileA(HINTERNET connection, const char* fileName, DWORD, DWORD, DWORD)
{
    const std::shared_ptr<TConnection> target = FindObject(connection).Connection;
    if (!target || target->Service != INTERNET_SERVICE_FTP || !fileName)
        return Fail<HINTERNET>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    auto file = std::make_shared<TFile>();
    file->Url = UrlOf(*target, InFolder(target->Directory, fileName));
    file->Transfer = std::make_unique<TTransfer>(file->Url);
    SetLogin(file->Transfer->Easy(), *target);
    file->Transfer->Start();
    // The server answers RETR before any data: a missing file fails here.
    file->Transfer->RunUntil([&] { return file->Transfer->Pending() > 0; });
    // An empty file ends with CURLE_OK and still gets a handle.
    if (file->Transfer->Done() && file->Transfer->Result() != CURLE_OK)
        return Fail<HINTERNET>(ErrorOf(file->Transfer->Result()));
    file->Sent = true;
    return AddObject({nullptr, nullptr, file});
}

DWORD FtpGetFileSize(HINTERNET file, DWORD* fileSizeHigh)
{
    const std::shared_ptr<TFile> target = FindObject(file).File;
    curl_off_t size = -1;
    // Libcurl knows a size only when the server reported one; otherwise it is -1, which yields
    // INVALID_FILE_SIZE.
    if (!target || curl_easy_getinfo(target->Transfer->Easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK ||
        size < 0) {
        SetLastError(ERROR_INTERNET_EXTENDED_ERROR);
        return INVALID_FILE_SIZE;
    }
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size) >> 32);
    return static_cast<DWORD>(size);
}

HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* objectName, const char*, const char*,
                           const char**, DWORD, DWORD)
{
    const std::shared_ptr<TConnection> target = FindObject(connection).Connection;
    if (!target || target->Service != INTERNET_SERVICE_HTTP)
        return Fail<HINTERNET>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    // Only GET is allowed; a null or empty verb counts as GET. The transfer is built here but
    // starts only at send.
    if (verb && *verb && std::strcmp(verb, "GET") != 0)
        return Fail<HINTERNET>(ERROR_INVALID_PARAMETER);
    auto file = std::make_shared<TFile>();
    file->Url = UrlOf(*target, objectName ? objectName : "/");
    file->Transfer = std::make_unique<TTransfer>(file->Url);
    SetLogin(file->Transfer->Easy(), *target);
    return AddObject({nullptr, nullptr, file});
}

BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headersLength, void*, DWORD)
{
    const std::shared_ptr<TFile> target = FindObject(request).File;
    if (!target || target->Sent)
        return Fail<BOOL>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    curl_slist* list = nullptr;
    if (headers) {
        // A length of DWORD(-1) means a NUL-terminated string. Lines are split at CRLF, empty ones
        // are skipped, and a last piece without CRLF is kept. Example: "A: 1\r\n\r\nB: 2" gives
        // "A: 1" and "B: 2".
        const std::string text(headers, headersLength == DWORD(-1) ? std::strlen(headers) : headersLength);
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find("\r\n", at), text.size());
            if (end > at)
                list = curl_slist_append(list, text.substr(at, end - at).c_str());
            at = end + 2;
        }
    }
    // The list now belongs to the transfer, which frees it in its destructor.
    target->Transfer->SetHeaders(list);
    target->Transfer->Start();
    target->Sent = true;
    target->Transfer->RunUntil([&] { return target->Transfer->HeaderComplete(); });
    if (target->Transfer->Done() && target->Transfer->Result() != CURLE_OK)
        return Fail<BOOL>(ErrorOf(target->Transfer->Result()));
    return TRUE;
}

namespace {

BOOL CopyAnswer(const std::string& Text, void* Buffer, DWORD* Length)
{
    // The buffer needs room for the text and its NUL. On failure, *Length is set to that size; on
    // success, it is set to the size without the NUL. Example: "200" with *Length 3 fails and sets
    // 4; with 4 it copies and sets 3.
    if (!Buffer || !Length || *Length <= Text.size()) {
        if (Length)
            *Length = static_cast<DWORD>(Text.size() + 1);
        return Fail<BOOL>(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(Buffer, Text.c_str(), Text.size() + 1);
    *Length = static_cast<DWORD>(Text.size());
    return TRUE;
}

// The value of a header line Name: value of the reply's header; nothing
// when it is missing.
bool HeaderValue(const std::string& Header, const std::string& Name, std::string& Value)
{
    size_t at = 0;
    while (at < Header.size()) {
        // The header is scanned line by line, and the first match wins. A line matches only when
        // the colon comes right after the name, compared case-insensitively. The value is trimmed
        // of spaces and tabs, so "content-length:  42\r" gives "42".
        const size_t end = std::min(Header.find('\n', at), Header.size());
        const std::string line = Header.substr(at, end - at);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && colon == Name.size() &&
            std::equal(Name.begin(), Name.end(), line.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            const size_t first = line.find_first_not_of(" \t", colon + 1);
            const size_t last = line.find_last_not_of(" \t\r");
            Value = first == std::string::npos ? "" : line.substr(first, last - first + 1);
            return true;
        }
        at = end + 1;
    }
    return false;
}

} // namespace

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD*)
{
    const std::shared_ptr<TFile> target = FindObject(request).File;
    if (!target || !target->Sent)
        return Fail<BOOL>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    if (infoLevel == HTTP_QUERY_STATUS_CODE) {
        long status = 0;
        // The status is 0 when no response has come.
        curl_easy_getinfo(target->Transfer->Easy(), CURLINFO_RESPONSE_CODE, &status);
        return CopyAnswer(std::to_string(status), buffer, bufferLength);
    }
    std::string value;
    // Only the status code and Content-Length are answered; any other level is reported as not
    // found.
    if (infoLevel != HTTP_QUERY_CONTENT_LENGTH || !HeaderValue(target->Transfer->Header(), "Content-Length", value))
        return Fail<BOOL>(ERROR_HTTP_HEADER_NOT_FOUND);
    return CopyAnswer(value, buffer, bufferLength);
}

BOOL InternetQueryDataAvailable(HINTERNET file, DWORD* bytesAvailable, DWORD, DWORD)
{
    const std::shared_ptr<TFile> target = FindObject(file).File;
    if (!target || !bytesAvailable)
        return Fail<BOOL>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    *bytesAvailable = static_cast<DWORD>(target->Transfer->Pending());
    return TRUE;
}

BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD bytesToRead, DWORD* bytesRead)
{
    const std::shared_ptr<TFile> target = FindObject(file).File;
    if (!target || !target->Sent || !bytesRead || (!buffer && bytesToRead))
        return Fail<BOOL>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    *bytesRead = target->Transfer->Read(buffer, bytesToRead);
    // Zero bytes with CURLE_OK is the end of the file and returns TRUE; zero bytes after an error
    // fails with it.
    if (*bytesRead == 0 && target->Transfer->Result() != CURLE_OK)
        return Fail<BOOL>(ErrorOf(target->Transfer->Result()));
    return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle)
{
    TInternetTable& table = Table();
    std::lock_guard guard(table.Lock);
    // Erasing drops only the table's reference; a call still holding its own copy keeps the object
    // until it returns. A file holds its own transfer, so closing its connection leaves it
    // working.
    return table.Objects.erase(handle) ? TRUE : Fail<BOOL>(ERROR_INVALID_HANDLE);
}

BOOL InternetGetLastResponseInfoA(DWORD* error, char* buffer, DWORD* bufferLength)
{
    // The error is always reported as 0; the text is this thread's last reply line.
    if (error)
        *error = 0;
    return CopyAnswer(LastResponse(), buffer, bufferLength);
}
