/*
 * Downloads one remote file at a time over WinINet, from an FTP or HTTP server, into a local file,
 * and keeps the registry of live locations, the current location and the abort flag. Download
 * drives the steps in order: Connect (session, then Login, then the FTP folder), OpenRemote,
 * CheckHttpStatus for HTTP only, RemoteSize, Transfer, then the close and the events. Transfer
 * reads blocks of up to kBlockSize, reports each through the two data callbacks and pumps
 * messages, then hands the block to TLocalFileWriter, which gathers blocks and writes them in
 * large pieces. Every failure throws an ENIL descendant built by NetError.
 */
#include "installer/engine/cmp_TNetInstallLocation.h"

#include "installer/engine/cmp_TInstall.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/win/kernel/LastError.h"

#include <algorithm>
#include <exception>
#include <map>

namespace {

// Size of the buffer handed to each InternetReadFile call; 32 full blocks of 8192 bytes fill one
// kWriteGather of 262144 bytes.
constexpr DWORD kBlockSize = 8192;
// Blocks are gathered up to this size before they go to the local file.
constexpr size_t kWriteGather = 256 << 10;
// WinINet's request flags: reload, keep the connection, write no cache.
constexpr DWORD kRequestFlags = 0xA4000000u;

// Maps WinINet and Win32 error codes to their symbolic names for error texts; only the codes
// listed here get a name.
const std::map<uint32_t, const char*>& ErrorNames()
{
    // Built once on first use and shared by every later lookup.
    static const std::map<uint32_t, const char*> names{
        {6, "ERROR_INVALID_HANDLE"},
        {12001, "ERROR_INTERNET_OUT_OF_HANDLES"},
        {12002, "ERROR_INTERNET_TIMEOUT"},
        {12003, "ERROR_INTERNET_EXTENDED_ERROR"},
        {12004, "ERROR_INTERNET_INTERNAL_ERROR"},
        {12005, "ERROR_INTERNET_INVALID_URL"},
        {12006, "ERROR_INTERNET_UNRECOGNIZED_SCHEME"},
        {12007, "ERROR_INTERNET_NAME_NOT_RESOLVED"},
        {12008, "ERROR_INTERNET_PROTOCOL_NOT_FOUND"},
        {12009, "ERROR_INTERNET_INVALID_OPTION"},
        {12010, "ERROR_INTERNET_BAD_OPTION_LENGTH"},
        {12011, "ERROR_INTERNET_OPTION_NOT_SETTABLE"},
        {12012, "ERROR_INTERNET_SHUTDOWN"},
        {12013, "ERROR_INTERNET_INCORRECT_USER_NAME"},
        {12014, "ERROR_INTERNET_INCORRECT_PASSWORD"},
        {12015, "ERROR_INTERNET_LOGIN_FAILURE"},
        {12016, "ERROR_INTERNET_INVALID_OPERATION"},
        {12017, "ERROR_INTERNET_OPERATION_CANCELLED"},
        {12018, "ERROR_INTERNET_INCORRECT_HANDLE_TYPE"},
        {12019, "ERROR_INTERNET_INCORRECT_HANDLE_STATE"},
        {12020, "ERROR_INTERNET_NOT_PROXY_REQUEST"},
        {12021, "ERROR_INTERNET_REGISTRY_VALUE_NOT_FOUND"},
        {12022, "ERROR_INTERNET_BAD_REGISTRY_PARAMETER"},
        {12023, "ERROR_INTERNET_NO_DIRECT_ACCESS"},
        {12024, "ERROR_INTERNET_NO_CONTEXT"},
        {12025, "ERROR_INTERNET_NO_CALLBACK"},
        {12026, "ERROR_INTERNET_REQUEST_PENDING"},
        {12027, "ERROR_INTERNET_INCORRECT_FORMAT"},
        {12028, "ERROR_INTERNET_ITEM_NOT_FOUND"},
        {12029, "ERROR_INTERNET_CANNOT_CONNECT"},
        {12030, "ERROR_INTERNET_CONNECTION_ABORTED"},
        {12031, "ERROR_INTERNET_CONNECTION_RESET"},
        {12032, "ERROR_INTERNET_FORCE_RETRY"},
        {12036, "ERROR_INTERNET_HANDLE_EXISTS"},
        {12041, "ERROR_INTERNET_MIXED_SECURITY"},
        {12110, "ERROR_FTP_TRANSFER_IN_PROGRESS"},
        {12111, "ERROR_FTP_DROPPED"},
        {12130, "ERROR_GOPHER_PROTOCOL_ERROR"},
        {12131, "ERROR_GOPHER_NOT_FILE"},
        {12132, "ERROR_GOPHER_DATA_ERROR"},
        {12133, "ERROR_GOPHER_END_OF_DATA"},
        {12134, "ERROR_GOPHER_INVALID_LOCATOR"},
        {12135, "ERROR_GOPHER_INCORRECT_LOCATOR_TYPE"},
        {12136, "ERROR_GOPHER_NOT_GOPHER_PLUS"},
        {12137, "ERROR_GOPHER_ATTRIBUTE_NOT_FOUND"},
        {12138, "ERROR_GOPHER_UNKNOWN_LOCATOR"},
        {12150, "ERROR_HTTP_HEADER_NOT_FOUND"},
        {12151, "ERROR_HTTP_DOWNLEVEL_SERVER"},
        {12152, "ERROR_HTTP_INVALID_SERVER_RESPONSE"},
        {12153, "ERROR_HTTP_INVALID_HEADER"},
        {12154, "ERROR_HTTP_INVALID_QUERY_REQUEST"},
        {12155, "ERROR_HTTP_HEADER_ALREADY_EXISTS"},
    };
    return names;
}

// Fetches the server's last textual reply through WinINet, or a fixed text when the call fails or
// returns nothing.
std::string ServerResponse()
{
    char text[3000] = {};
    DWORD length = sizeof text;
    DWORD error = 0;
    if (!InternetGetLastResponseInfoA(&error, text, &length) || length == 0)
        return "No server response";
    // The length is capped at 2999 so the copy never reads past the 3000-byte buffer, even if the
    // reported length is larger.
    return std::string(text, std::min<DWORD>(length, sizeof text - 1));
}

// An ENIL error: the text, the last error's name, the current host and the
// server's last reply.
template <class E>
E NetError(const std::string& Format_, std::initializer_list<TVarRec> Arguments)
{
    // The caller's text is formatted first; the last error code is read next and turned into a
    // name.
    const std::string text = Format(Format_, Arguments);
    const std::string error = InternetErrorName(GetLastError());
    // The host comes from the location that connected last, and is empty when there is none.
    const std::string host = CurrentNetLocation() ? CurrentNetLocation()->LoginInformation()->Hostname() : "";
    return E(Format("%s. Error message %s. Server %s. Response from server %s", {text, error, host, ServerResponse()}));
}

// The local file of a download, written in large pieces; whatever was
// handed to it is in the file when it goes, also after an abort or a failure.
class TLocalFileWriter {
public:
    // The stream is opened with fmCreate here, so the local file is created or emptied before the
    // first byte arrives; Failure is the message kept for a short write.
    TLocalFileWriter(const std::string& FileName, std::string Failure)
        : stream_(FileName, fmCreate), failure_(std::move(Failure))
    {
    }
    // Flushes the gathered bytes on every exit from the owning scope, including an abort return or
    // a thrown exception.
    ~TLocalFileWriter() noexcept(false) { Flush(); }
    TLocalFileWriter(const TLocalFileWriter&) = delete;
    TLocalFileWriter& operator=(const TLocalFileWriter&) = delete;

    // Appends to the buffer and writes only once at least kWriteGather bytes are pending; with
    // full 8 KB blocks that happens on the 32nd block.
    void Write(const char* Data, size_t Size)
    {
        pending_.append(Data, Size);
        if (pending_.size() >= kWriteGather)
            Flush();
    }

    // Writes everything pending in one call and empties the buffer whether or not the write was
    // complete.
    void Flush()
    {
        const auto size = static_cast<int32_t>(pending_.size());
        const bool whole = stream_.Write(pending_.data(), size) == size;
        pending_.clear();
        // Throws only when no exception is already unwinding, so a flush from the destructor
        // during another failure can't end the program.
        if (!whole && std::uncaught_exceptions() == 0)
            throw ENIL_WriteDestFile(failure_);
    }

private:
    TFileStream stream_;
    std::string failure_;
    std::string pending_;
};

// Builds the HTTP object path from the login Directory and the file name: "pub\files" with
// "setup.exe" gives "/pub/files/setup.exe", and an empty Directory gives "/setup.exe".
std::string ObjectName(const std::string& Directory, const std::string& File)
{
    std::string folder = ServerDirectory(Directory);
    if (!folder.starts_with('/'))
        folder.insert(0, "/");
    return (folder.ends_with('/') ? folder : folder + "/") + File;
}

} // namespace

const TEnumType& InternetProtocolType()
{
    static const TEnumType Type("TInternetProtocol", {"ipFTP", "ipHTTP"});
    return Type;
}

// Falls back to a fixed text for any code not in the table.
std::string InternetErrorName(uint32_t Code)
{
    const auto found = ErrorNames().find(Code);
    return found == ErrorNames().end() ? "Unregistered error code" : found->second;
}

// Empty input becomes "/", anything else only has its backslashes turned into slashes; leading and
// trailing slashes are left as given.
std::string ServerDirectory(const std::string& Directory)
{
    if (Directory.empty())
        return "/";
    std::string folder = Directory;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

// Locations add themselves in the constructor and remove themselves in the destructor.
std::vector<TCustomNetInstallLocation*>& NetInstallLocations()
{
    static std::vector<TCustomNetInstallLocation*> locations;
    return locations;
}

// Returned by reference so callers can set it; Connect points it at the connecting location, and
// the destructor clears it when that location goes.
TCustomNetInstallLocation*& CurrentNetLocation()
{
    static TCustomNetInstallLocation* current = nullptr;
    return current;
}

// Transfer checks it after each block; this file only reads it.
bool& DownloadAborted()
{
    static bool aborted = false;
    return aborted;
}

// Copies all six login fields from another login object and hands any other source to the base
// class.
void TCustomLoginInformation::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TCustomLoginInformation*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    anonymous_ = source->anonymous_;
    directory_ = source->directory_;
    hostname_ = source->hostname_;
    password_ = source->password_;
    protocol_ = source->protocol_;
    username_ = source->username_;
}

// Example: hostname "  " trims to empty, but a non-anonymous login with username "bob" still
// counts as valid.
bool TCustomLoginInformation::Valid() const
{
    return !Trim(hostname_).empty() || (!anonymous_ && (!Trim(username_).empty() || !Trim(password_).empty()));
}

const TMetaClass& TLoginInformation::StaticClass()
{
    using L = TLoginInformation;
    // The defaults registered here match the field initializers, anonymous true and ipHTTP.
    static const TMetaClass Class = TClassBuilder<L>("TLoginInformation", nullptr)
                                        .Boolean("Anonymous", &L::Anonymous, &L::SetAnonymous)
                                        .Default(true)
                                        .String("Directory", &L::Directory, &L::SetDirectory)
                                        .String("Hostname", &L::Hostname, &L::SetHostname)
                                        .String("Password", &L::Password, &L::SetPassword)
                                        .Enum("Protocol", InternetProtocolType(), &L::Protocol, &L::SetProtocol)
                                        .Default(ipHTTP)
                                        .String("Username", &L::Username, &L::SetUsername)
                                        .Build();
    return Class;
}

// Registers itself so the location can be found through NetInstallLocations.
TCustomNetInstallLocation::TCustomNetInstallLocation(TComponent* AOwner) : TComponent(AOwner)
{
    NetInstallLocations().push_back(this);
}

// Closes the handles and clears the current pointer if it is this one, so neither the registry nor
// CurrentNetLocation keeps a dangling pointer.
TCustomNetInstallLocation::~TCustomNetInstallLocation()
{
    Disconnect();
    if (CurrentNetLocation() == this)
        CurrentNetLocation() = nullptr;
    std::erase(NetInstallLocations(), this);
}

const TMetaClass& TCustomNetInstallLocation::StaticClass()
{
    using N = TCustomNetInstallLocation;
    static const TMetaClass Class = TClassBuilder<N>("TCustomNetInstallLocation", &TComponent::StaticClass())
                                        .Object("LoginInformation", &N::LoginInformation, &N::SetLoginInformation)
                                        .Event("OnAfterDownload", &N::OnAfterDownload)
                                        .Event("OnAfterLogin", &N::OnAfterLogin)
                                        .Event("OnBeforeLogin", &N::OnBeforeLogin)
                                        .Event("OnBeforeDownload", &N::OnBeforeDownload)
                                        .Event("OnDataReceived", &N::OnDataReceived)
                                        .Build();
    return Class;
}

void TCustomNetInstallLocation::Connect()
{
    // Set before any handle is opened, so an error thrown from here on names this location's host.
    CurrentNetLocation() = this;
    // The session is opened once and reused by later Connect calls until Disconnect closes it.
    if (!session_) {
        const std::string agent = CurrentInstallHost().ProgramName();
        session_ = InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!session_)
            throw NetError<ENIL_OpenSession>("Cannot open internet connection", {});
    }
    // The server connection is likewise reused; Login runs only when there is none.
    if (!connection_)
        Login();
    // Runs on every Connect for FTP, but EnterFolder returns at once when the connection already
    // stands in that folder.
    if (IsFtp())
        EnterFolder(ServerDirectory(login_->Directory()));
}

void TCustomNetInstallLocation::EnterFolder(const std::string& Folder)
{
    if (Folder == folder_)
        return;
    // A folder is taken from the one the connection stands in, and the
    // Directory from the login folder: after a change the connection logs in
    // again. A folder refused before is asked for again, and refused again.
    if (!folder_.empty()) {
        // Closing and logging in again puts the connection back in the login folder; Login also
        // empties folder_.
        InternetCloseHandle(connection_);
        connection_ = 0;
        Login();
    }
    if (!FtpSetCurrentDirectoryA(connection_, Folder.c_str()))
        throw NetError<ENIL_FTPSetDir>("Cannot set directory on server to %s", {Folder});
    folder_ = Folder;
}

// Empties folder_ first because a fresh connection stands in the login folder, then opens the
// connection between the two login events.
void TCustomNetInstallLocation::Login()
{
    folder_.clear();
    if (OnBeforeLogin)
        OnBeforeLogin(this);
    const bool anonymous = login_->Anonymous();
    // Anonymous FTP passes null user and password; anonymous HTTP passes empty strings; otherwise
    // the stored credentials are used.
    const char* user = anonymous ? (IsFtp() ? nullptr : "") : login_->Username().c_str();
    const char* password = anonymous ? (IsFtp() ? nullptr : "") : login_->Password().c_str();
    connection_ = InternetConnectA(session_, login_->Hostname().c_str(), INTERNET_DEFAULT_PORT, user, password,
                                   IsFtp() ? INTERNET_SERVICE_FTP : INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection_)
        throw NetError<ENIL_OpenService>("Cannot connect to host %s", {login_->Hostname()});
    if (OnAfterLogin)
        OnAfterLogin(this);
}

// A handle is zeroed only when closing it succeeds; folder_ is not touched here, the next Login
// empties it.
void TCustomNetInstallLocation::Disconnect()
{
    if (connection_ && InternetCloseHandle(connection_))
        connection_ = 0;
    if (session_ && InternetCloseHandle(session_))
        session_ = 0;
}

// Returns an open handle on the remote file, which the caller must close; FTP opens the name
// relative to the current folder, HTTP sends a GET for the path ObjectName builds.
HINTERNET TCustomNetInstallLocation::OpenRemote()
{
    if (IsFtp()) {
        const HINTERNET file = FtpOpenFileA(connection_, remoteFile_.c_str(), GENERIC_READ_ACCESS,
                                            FTP_TRANSFER_TYPE_BINARY, 0x80000000u);
        if (!file)
            throw NetError<ENIL_FTPOpenFile>("Cannot open file %s on server", {remoteFile_});
        return file;
    }
    const std::string object = ObjectName(login_->Directory(), remoteFile_);
    const char* accept[] = {nullptr};
    const HINTERNET request = HttpOpenRequestA(connection_, "GET", object.c_str(), nullptr, nullptr, accept,
                                               kRequestFlags, 0);
    if (!request)
        throw NetError<ENIL_HTTPOpenFile>("Cannot open file %s on server", {remoteFile_});
    const std::string headers = "Accept: */*\r\n\r\n";
    // A request that cannot be sent is closed here before the throw, because the caller never
    // receives its handle.
    if (!HttpSendRequestA(request, headers.c_str(), static_cast<DWORD>(headers.size()), nullptr, 0)) {
        InternetCloseHandle(request);
        throw NetError<ENIL_HTTPSendRequest>("Cannot send request for file %s to the server", {remoteFile_});
    }
    return request;
}

// Turns the response status into an exception for anything outside 200 to 299.
void TCustomNetInstallLocation::CheckHttpStatus(HINTERNET Request)
{
    char text[33] = {};
    DWORD length = sizeof text;
    // A failed query or a non-numeric text gives 0, which then fails the range check.
    const int32_t status = HttpQueryInfoA(Request, HTTP_QUERY_STATUS_CODE, text, &length, nullptr)
        ? StrToIntDef(text, 0)
        : 0;
    // 404 and 410 become ENIL_FileNotFound; other failing codes such as 302 or 500 become
    // ENIL_HTTPOpenFile.
    if (status == 404 || status == 410)
        throw NetError<ENIL_FileNotFound>("Could not find the file %s on the server", {remoteFile_});
    if (status < 200 || status > 299)
        throw NetError<ENIL_HTTPOpenFile>("Cannot open file %s on server", {remoteFile_});
}

// Returns the size passed on to the data callbacks, clamped to 0 through INT32_MAX.
int32_t TCustomNetInstallLocation::RemoteSize(HINTERNET File)
{
    if (IsFtp()) {
        DWORD high = 0;
        const DWORD size = FtpGetFileSize(File, &high);
        // INVALID_FILE_SIZE is an error only when a last error is set; otherwise it is the true
        // low part of the size.
        if (size == INVALID_FILE_SIZE && GetLastError() != 0)
            throw NetError<ENIL_FailDataQuery>("Could not query file %s on server", {remoteFile_});
        // Any nonzero high part, or a low part above INT32_MAX, reports INT32_MAX.
        return high ? INT32_MAX : static_cast<int32_t>(std::min<DWORD>(size, INT32_MAX));
    }
    char text[33] = {};
    DWORD length = sizeof text;
    // A missing Content-Length header is not an error; the buffer stays empty and the size is 0.
    if (!HttpQueryInfoA(File, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr) &&
        GetLastError() != ERROR_HTTP_HEADER_NOT_FOUND)
        throw NetError<ENIL_FailDataQuery>("Could not query file %s on server", {remoteFile_});
    return std::max(StrToIntDef(text, 0), 0);
}

// Reads the body block by block into the local file; false when the user
// aborted.
bool TCustomNetInstallLocation::Transfer(HINTERNET File, int32_t FileSize)
{
    // The writer lives for the whole loop, so its destructor flushes every block handed to it,
    // also on the abort return or an exception.
    TLocalFileWriter local(localFile_, Format("%s could not write to the local dest file %s", {Name(), localFile_}));
    char block[kBlockSize];
    // Counted wide, so a body past 2 GB reports INT32_MAX rather than wrap.
    int64_t total = 0;
    for (;;) {
        DWORD read = 0;
        // A failed read throws; the blocks already written are flushed by the writer's destructor.
        if (!InternetReadFile(File, block, kBlockSize, &read))
            throw NetError<ENIL_ReadFile>("Could not read from file %s on the server", {remoteFile_});
        // A successful read of zero bytes marks the end of the body.
        if (read == 0)
            break;
        total += read;
        const auto reported = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
        if (OnDataReceived)
            OnDataReceived(this, remoteFile_, static_cast<int32_t>(read), reported, FileSize, block);
        if (DataReceivedHandler)
            DataReceivedHandler(this, remoteFile_, static_cast<int32_t>(read), reported, FileSize, block);
        // Handles pending window messages so a Cancel can set DownloadAborted before the next
        // check.
        CurrentInstallHost().ProcessMessages();
        // The check comes before Write, so the block received when the abort is seen never reaches
        // the local file.
        if (DownloadAborted())
            return false;
        local.Write(block, read);
    }
    // A body with no bytes at all is treated as a missing file.
    if (total == 0)
        throw NetError<ENIL_FileNotFound>("Could not find the file %s on the server", {remoteFile_});
    return true;
}

// Connect runs first; the file names are stored afterwards, so OnBeforeDownload and later errors
// see them.
void TCustomNetInstallLocation::Download(const std::string& RemoteFile, const std::string& LocalFile)
{
    Connect();
    remoteFile_ = RemoteFile;
    localFile_ = LocalFile;
    if (OnBeforeDownload)
        OnBeforeDownload(this);
    const HINTERNET file = OpenRemote();
    // Closes the remote handle if any later step throws before the normal close.
    DismissableScopeGuard closeAfterFailure([file] { InternetCloseHandle(file); });
    if (!IsFtp())
        CheckHttpStatus(file);
    // RemoteSize is evaluated before Transfer starts, so a failed size query ends the download
    // before the local file is created.
    const bool finished = Transfer(file, RemoteSize(file));
    // Dismissed before the explicit close so the handle is never closed twice.
    closeAfterFailure.Dismiss();
    if (!InternetCloseHandle(file))
        throw NetError<ENIL_FTPCloseFile>("Cannot close the file %s on the server", {remoteFile_});
    // The flag is true when the user aborted; an aborted download still closes the handle first.
    if (OnAfterDownload)
        OnAfterDownload(this, !finished);
}

const TMetaClass& TNetInstallLocation::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TNetInstallLocation>("TNetInstallLocation", &TCustomNetInstallLocation::StaticClass()).Build();
    return Class;
}
